# The match scene's frame with every lane full of pushing bulls: lanes weighing their chains, bulls
# checking their ends and animating, sides filling mana, physics, routines and tweens.
add_executable(bench_battle "${CMAKE_CURRENT_LIST_DIR}/battle_bench.cpp")
target_link_libraries(bench_battle PRIVATE game_battle game_shell platform_app benchmark::benchmark)
