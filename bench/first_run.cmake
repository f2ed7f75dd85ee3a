# A new player's first run: splash, both tutorial matches, picker and one match against the computer.
if(TARGET app_core)
  add_executable(bench_first_run "${CMAKE_CURRENT_LIST_DIR}/first_run_bench.cpp")
  target_link_libraries(bench_first_run PRIVATE app_core framework_storage benchmark::benchmark)
endif()
