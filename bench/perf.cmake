# Performance figures the README's performance section reports, beside the area benchmarks: the
# software-rendered battle frame, the card catalogue's load and the store's atomic replace.
if(TARGET app_core)
  file(GLOB perf_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/perf_*.cpp")
  add_executable(bench_perf ${perf_sources})
  target_link_libraries(bench_perf PRIVATE app_core benchmark::benchmark_main)
endif()
