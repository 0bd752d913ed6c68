# Animation and audio services: per-frame cost and heap allocations once running.
if(TARGET rl_anim AND TARGET rl_audio)
  add_executable(animaudio_bench ${CMAKE_CURRENT_LIST_DIR}/animaudio_bench.cpp)
  target_link_libraries(animaudio_bench PRIVATE rl_anim rl_audio benchmark::benchmark)
endif()
