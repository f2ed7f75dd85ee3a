# The game against the floor of its work (bench_floor): whole matches and crowded frames against
# the same physics replayed into bare Box2D worlds.
if(TARGET app_core)
  add_executable(bench_floor "${CMAKE_CURRENT_LIST_DIR}/floor_bench.cpp")
  target_link_libraries(bench_floor PRIVATE app_core platform_physics box2d::box2d benchmark::benchmark)
endif()

# Whole programs against their floors (bench_startup): a window's first frame against a minimal SDL
# program, screenshots against one software blit and one PNG write, the simulator's workers against
# one worker's time divided by the cores.
if(TARGET horn-rush)
  add_executable(floor_first_frame "${CMAKE_CURRENT_LIST_DIR}/floor_first_frame.cpp")
  target_link_libraries(floor_first_frame PRIVATE PkgConfig::SDL2)
  add_executable(floor_screenshot "${CMAKE_CURRENT_LIST_DIR}/floor_screenshot.cpp")
  target_link_libraries(floor_screenshot PRIVATE PkgConfig::SDL2 platform_png)
  add_executable(bench_startup "${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp")
  target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
  target_compile_definitions(bench_startup PRIVATE HR_GAME_EXECUTABLE="$<TARGET_FILE:horn-rush>"
    HR_FLOOR_FIRST_FRAME="$<TARGET_FILE:floor_first_frame>" HR_FLOOR_SCREENSHOT="$<TARGET_FILE:floor_screenshot>")
  add_dependencies(bench_startup horn-rush floor_first_frame floor_screenshot)
endif()
