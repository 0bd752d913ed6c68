# Ray casts against a level-sized world (with a linear-scan comparison), trigger steps, allocations.
if(TARGET rl_physics)
  add_executable(physics_bench ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
  target_link_libraries(physics_bench PRIVATE rl_physics box2d::box2d benchmark::benchmark)
endif()
