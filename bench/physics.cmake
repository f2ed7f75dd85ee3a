# The lanes' physics: five lane worlds of eight pushing bulls each, raw and through the engine.
add_executable(bench_physics "${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp")
target_link_libraries(bench_physics PRIVATE platform_physics platform_scene benchmark::benchmark)
