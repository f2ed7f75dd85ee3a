# One configured game event from the tracker through the hub and providers to the SDK record.
add_executable(bench_analytics "${CMAKE_CURRENT_LIST_DIR}/analytics_bench.cpp")
target_link_libraries(bench_analytics PRIVATE analytics_tracking platform_sdk benchmark::benchmark)
