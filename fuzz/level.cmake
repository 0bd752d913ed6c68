# The whole level path (map loader, then the level builder with the game's components).
# Run: cmake --preset fuzz && cmake --build build/fuzz --target level_build_fuzz &&
#      build/fuzz/fuzz/level_build_fuzz fuzz/corpus/map -dict=fuzz/map.dict -max_total_time=1800
if(TARGET rl_game AND TARGET rl_components)
  ridgeline_fuzz_target(level_build_fuzz SOURCE ${CMAKE_CURRENT_LIST_DIR}/level_build_fuzz.cpp
                        LIBS rl_game rl_components rl_level rl_data rl_core)
  target_compile_definitions(level_build_fuzz PRIVATE RIDGELINE_FUZZ_MAP_DIR="${CMAKE_CURRENT_LIST_DIR}/corpus/map")
endif()
