# The debug overlay: a crowded match's frame with no overlay, the overlay hidden and shown.
add_executable(bench_overlay "${CMAKE_CURRENT_LIST_DIR}/overlay_bench.cpp")
target_link_libraries(bench_overlay PRIVATE game_battle game_shell platform_app benchmark::benchmark_main)
