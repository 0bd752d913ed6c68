# Interface module: a 200-widget HUD with four touches, per frame (hit tests, layout, drawing into
# the overlay), its heap allocations, and its cost against painting that overlay.
if(TARGET rl_ui AND TARGET rl_headless)
  add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp)
  target_link_libraries(bench_ui PRIVATE ridgeline_options rl_ui rl_headless benchmark::benchmark)
  target_compile_definitions(bench_ui PRIVATE UI_BENCH_DATA="${CMAKE_SOURCE_DIR}/tests/host/ui/data")
endif()
