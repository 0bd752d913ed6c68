# Darts in flight over the reference level (time and heap allocations per frame).
if(TARGET rl_game)
  add_executable(bench_combat ${CMAKE_CURRENT_LIST_DIR}/combat_bench.cpp)
  target_link_libraries(bench_combat PRIVATE rl_game benchmark::benchmark)
endif()
