# The key-value store: reads on the card-stat path and whole-file writes.
add_executable(bench_storage "${CMAKE_CURRENT_LIST_DIR}/storage_bench.cpp")
target_link_libraries(bench_storage PRIVATE game_battle framework_storage benchmark::benchmark)
