# The boss shots' cost: 300 shots in flight over the reference level (time and heap allocations per
# frame), the frame that launches them reported apart.
add_executable(bench_bosses ${CMAKE_CURRENT_LIST_DIR}/bosses_bench.cpp)
target_link_libraries(bench_bosses PRIVATE ridgeline_options rl_game rl_components rl_ui rl_headless benchmark::benchmark)
target_include_directories(bench_bosses PRIVATE ${CMAKE_SOURCE_DIR}/bench)
