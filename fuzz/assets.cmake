# Fuzz target for the animation controller, WAV and ad settings loaders.
# Run: build/fuzz/fuzz/assets_fuzz fuzz/corpus/assets -max_total_time=600
if(TARGET rl_anim AND TARGET rl_audio AND TARGET rl_ads)
  ridgeline_fuzz_target(assets_fuzz SOURCE ${CMAKE_CURRENT_LIST_DIR}/assets_fuzz.cpp LIBS rl_anim rl_audio rl_ads)
endif()
