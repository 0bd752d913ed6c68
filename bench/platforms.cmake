# The moving platforms' cost: 50 levels' platforms on the reference level, 46 carrying a walking
# enemy and one the hero (time and heap allocations per frame).
if(TARGET rl_game)
  add_executable(bench_platforms ${CMAKE_CURRENT_LIST_DIR}/platforms_bench.cpp)
  target_link_libraries(bench_platforms PRIVATE ridgeline_options rl_game rl_components rl_ui rl_headless benchmark::benchmark)
  target_include_directories(bench_platforms PRIVATE ${CMAKE_SOURCE_DIR}/bench)
endif()
