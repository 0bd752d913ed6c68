# The main menu's world choice, Options panel and shop, idle and with the keyboard focus moving: time
# and heap allocations per frame of the whole menu scene.
add_executable(bench_menu ${CMAKE_CURRENT_LIST_DIR}/menu_bench.cpp)
target_link_libraries(bench_menu PRIVATE ridgeline_options rl_app rl_game rl_components rl_ui rl_headless benchmark::benchmark)
target_include_directories(bench_menu PRIVATE ${CMAKE_SOURCE_DIR}/bench)
