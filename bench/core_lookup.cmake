# A standing player's frame on a ground 1 and 100 times as wide, and interface lookups on an
# object with many colliders.
if(TARGET rl_game)
  add_executable(bench_core_lookup ${CMAKE_CURRENT_LIST_DIR}/core_lookup_bench.cpp)
  target_link_libraries(bench_core_lookup PRIVATE rl_game benchmark::benchmark)
endif()
