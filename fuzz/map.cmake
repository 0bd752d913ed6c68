# The level map loader's fuzz target (clang only; the including fuzz/CMakeLists.txt checks).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND TARGET rl_level)
  # The loader itself needs coverage instrumentation, not just the entry point.
  target_compile_options(rl_level PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(rl_level INTERFACE -fsanitize=address,undefined)
  add_executable(map_loader_fuzz ${CMAKE_CURRENT_LIST_DIR}/map_loader_fuzz.cpp)
  target_compile_definitions(map_loader_fuzz PRIVATE
    RIDGELINE_FUZZ_MAP_DIR="${CMAKE_CURRENT_LIST_DIR}/corpus/map")
  target_compile_options(map_loader_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(map_loader_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(map_loader_fuzz PRIVATE rl_level)
endif()
