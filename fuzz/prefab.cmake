# The prefab and scene loader's fuzz target.
# Run: cmake --preset fuzz && cmake --build build/fuzz --target prefab_loader_fuzz &&
#      build/fuzz/fuzz/prefab_loader_fuzz fuzz/corpus/prefab -max_total_time=600
if(TARGET rl_data)
  ridgeline_fuzz_target(prefab_loader_fuzz SOURCE ${CMAKE_CURRENT_LIST_DIR}/prefab_loader_fuzz.cpp LIBS rl_core rl_data)
endif()
