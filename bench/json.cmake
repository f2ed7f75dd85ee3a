# JSON documents: reading and writing a catalogue-sized document, and typed model reads.
add_executable(bench_json "${CMAKE_CURRENT_LIST_DIR}/json_bench.cpp")
target_link_libraries(bench_json PRIVATE framework_core platform_json benchmark::benchmark)
