# The game against the floor of its work (bench_floor): whole matches and crowded frames against
# the same physics replayed into bare Box2D worlds.
if(TARGET app_core)
  add_executable(bench_floor "${CMAKE_CURRENT_LIST_DIR}/floor_bench.cpp")
  target_link_libraries(bench_floor PRIVATE app_core platform_physics box2d::box2d benchmark::benchmark)
endif()
