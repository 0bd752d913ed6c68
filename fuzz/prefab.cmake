# The prefab and scene loader's fuzz target (clang only; the including fuzz/CMakeLists.txt checks).
# Run: cmake --preset fuzz && cmake --build build/fuzz --target prefab_loader_fuzz &&
#      build/fuzz/fuzz/prefab_loader_fuzz fuzz/corpus/prefab -max_total_time=600
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND TARGET rl_data)
  foreach(lib rl_core rl_data)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(${lib} INTERFACE -fsanitize=address,undefined)
  endforeach()
  add_executable(prefab_loader_fuzz ${CMAKE_CURRENT_LIST_DIR}/prefab_loader_fuzz.cpp)
  target_compile_options(prefab_loader_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(prefab_loader_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(prefab_loader_fuzz PRIVATE rl_data)
endif()
