# The level map loader's fuzz target.
if(TARGET rl_level)
  ridgeline_fuzz_target(map_loader_fuzz SOURCE ${CMAKE_CURRENT_LIST_DIR}/map_loader_fuzz.cpp LIBS rl_level)
  target_compile_definitions(map_loader_fuzz PRIVATE RIDGELINE_FUZZ_MAP_DIR="${CMAKE_CURRENT_LIST_DIR}/corpus/map")
endif()
