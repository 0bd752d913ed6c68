# Platform services: preference store reads and writes, idle ad-service frames, analytics lines.
if(TARGET rl_prefs AND TARGET rl_ads AND TARGET rl_analytics)
  add_executable(platform_bench ${CMAKE_CURRENT_LIST_DIR}/platform_bench.cpp)
  target_link_libraries(platform_bench PRIVATE ridgeline_options rl_prefs rl_ads rl_analytics SQLite::SQLite3
    benchmark::benchmark)
endif()
