add_executable(bench_level ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp)
target_link_libraries(bench_level PRIVATE ridgeline_options rl_game rl_components rl_ui rl_headless benchmark::benchmark)
target_include_directories(bench_level PRIVATE ${CMAKE_SOURCE_DIR}/bench)

# A frame as the level grows: level 1 laid end to end 1, 10 and 100 times, headless and drawn.
if(TARGET rl_sdl)
  add_executable(bench_level_length ${CMAKE_CURRENT_LIST_DIR}/level_length_bench.cpp)
  target_link_libraries(bench_level_length PRIVATE ridgeline_options rl_game rl_components rl_ui rl_sdl
                        nlohmann_json::nlohmann_json benchmark::benchmark)
  target_include_directories(bench_level_length PRIVATE ${CMAKE_SOURCE_DIR}/bench)
endif()
