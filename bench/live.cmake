# Live matches under load: hundreds of protocol-level matches on one local nats-server, paired by
# real matchmaker processes, beside real headless matches. A long run of its own (`make bench-live`),
# kept out of `make bench` and `make test` by its name.
if(TARGET game_live AND TARGET hr_nats_server AND TARGET horn-rush)
  find_package(Threads REQUIRED)
  add_executable(load_live "${CMAKE_CURRENT_LIST_DIR}/live_load_bench.cpp")
  target_link_libraries(load_live PRIVATE game_live hr_nats_server platform_net platform_crypto platform_json
    benchmark::benchmark Threads::Threads)
  target_compile_definitions(load_live PRIVATE HR_GAME_PROGRAM="$<TARGET_FILE:horn-rush>")
  add_dependencies(load_live horn-rush)
endif()
