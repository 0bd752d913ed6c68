# Fuzz target for the animation controller, WAV and ad settings loaders (clang only).
# Run: build/fuzz/fuzz/assets_fuzz fuzz/corpus/assets -max_total_time=600
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND TARGET rl_anim AND TARGET rl_audio AND TARGET rl_ads)
  foreach(lib rl_anim rl_audio rl_ads)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(${lib} INTERFACE -fsanitize=address,undefined)
  endforeach()
  add_executable(assets_fuzz ${CMAKE_CURRENT_LIST_DIR}/assets_fuzz.cpp)
  target_compile_options(assets_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(assets_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(assets_fuzz PRIVATE rl_anim rl_audio rl_ads)
endif()
