# Renderer benchmark: a 1280x720 frame (full tile layer, 2,000 sprites, 50 labels) on SDL's
# software renderer. Run: build/bench/bench/render_bench (or wherever the bench build puts it).
if(TARGET rl_render)
  add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
  target_link_libraries(render_bench PRIVATE rl_render ridgeline_options benchmark::benchmark SDL2::SDL2)
  target_compile_definitions(render_bench PRIVATE RENDER_BENCH_DATA="${CMAKE_SOURCE_DIR}/tests/host/render/data")
endif()

# The windowed game's frame: levels 1 and 4 replaying their finish scripts at 1280x720, drawn by the
# window's software renderer and presented (under Xvfb when DISPLAY is set, else SDL's offscreen
# video driver).
if(TARGET rl_game AND TARGET rl_sdl AND TARGET rl_app)
  add_executable(bench_render_level ${CMAKE_CURRENT_LIST_DIR}/render_level_bench.cpp)
  target_link_libraries(bench_render_level PRIVATE ridgeline_options rl_game rl_app rl_components rl_ui rl_sdl
                        benchmark::benchmark)
  target_include_directories(bench_render_level PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_compile_definitions(bench_render_level PRIVATE RIDGELINE_LEVEL_SCRIPTS="${CMAKE_SOURCE_DIR}/tests/levels")
endif()
