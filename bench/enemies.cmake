# The enemies' cost: 100 smart enemies awake on the reference level (time and heap allocations
# per frame), and the ballistic launcher's worst aim search.
add_executable(bench_enemies ${CMAKE_CURRENT_LIST_DIR}/enemies_bench.cpp)
target_link_libraries(bench_enemies PRIVATE ridgeline_options rl_game rl_components rl_ui rl_headless benchmark::benchmark)
target_include_directories(bench_enemies PRIVATE ${CMAKE_SOURCE_DIR}/bench)
