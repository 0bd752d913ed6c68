add_executable(bench_level ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp)
target_link_libraries(bench_level PRIVATE ridgeline_options rl_game rl_components rl_ui rl_headless benchmark::benchmark)
target_include_directories(bench_level PRIVATE ${CMAKE_SOURCE_DIR}/bench)
