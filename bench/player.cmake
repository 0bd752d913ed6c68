# One player frame on a test level (time and heap allocations), and 200 collision controllers
# moving at once.
if(TARGET rl_game)
  add_executable(bench_player ${CMAKE_CURRENT_LIST_DIR}/player_bench.cpp)
  target_link_libraries(bench_player PRIVATE rl_game benchmark::benchmark)
endif()
