# One whole headless match against the computer, from the match scene's load to its result.
if(TARGET app_core)
  add_executable(bench_match "${CMAKE_CURRENT_LIST_DIR}/match_bench.cpp")
  target_link_libraries(bench_match PRIVATE app_core benchmark::benchmark)
endif()
