# The traps' cost: 100 traps watching on the reference level (time and heap allocations per frame).
if(TARGET rl_game)
  add_executable(bench_traps ${CMAKE_CURRENT_LIST_DIR}/traps_bench.cpp)
  target_link_libraries(bench_traps PRIVATE ridgeline_options rl_game rl_components rl_ui rl_headless benchmark::benchmark)
  target_include_directories(bench_traps PRIVATE ${CMAKE_SOURCE_DIR}/bench)
endif()
