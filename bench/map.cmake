# Level map loading (rl_level): time to load a large map and how well colliders merge.
if(TARGET rl_level)
  add_executable(map_loader_bench ${CMAKE_CURRENT_LIST_DIR}/map_loader_bench.cpp)
  target_link_libraries(map_loader_bench PRIVATE rl_level ZLIB::ZLIB benchmark::benchmark)
endif()
