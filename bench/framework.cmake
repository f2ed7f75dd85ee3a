# The framework's per-frame costs: jobs waiting on their routines, the dispatcher's queue, an idle
# HTTP client poll, and the bounded term search on a hostile pattern.
add_executable(bench_framework "${CMAKE_CURRENT_LIST_DIR}/framework_bench.cpp")
target_link_libraries(bench_framework PRIVATE framework_util framework_jobs platform_net platform_scene
  benchmark::benchmark)
