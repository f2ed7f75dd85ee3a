# A headless frame of the engine core over a scene of the game's size.
add_executable(bench_engine_core "${CMAKE_CURRENT_LIST_DIR}/engine_core_bench.cpp")
target_link_libraries(bench_engine_core PRIVATE platform_scene platform_physics benchmark::benchmark)
