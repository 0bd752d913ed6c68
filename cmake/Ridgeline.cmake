# Shared build helpers: warnings, sanitizers and the one-line declarations of a library and a test.

function(ridgeline_folder_enabled folder out)
  if(RIDGELINE_ONLY STREQUAL "")
    set(${out} ON PARENT_SCOPE)
  elseif(folder IN_LIST RIDGELINE_ONLY)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

add_library(ridgeline_options INTERFACE)
target_compile_options(ridgeline_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(RIDGELINE_SANITIZE)
  target_compile_options(ridgeline_options INTERFACE -fsanitize=address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ridgeline_options INTERFACE -fsanitize=address,undefined)
endif()
# A unity build compiles each source as if it were included, which makes GCC warn about every test
# fixture kept in an anonymous namespace; those warnings say nothing there.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(ridgeline_options INTERFACE -Wno-subobject-linkage)
endif()
target_compile_definitions(ridgeline_options INTERFACE
  RIDGELINE_VERSION="${PROJECT_VERSION}"
  RIDGELINE_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets"
  RIDGELINE_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")

# Precompiled headers: nearly every file of the engine, the game and the tests parses the same
# standard headers (and the tests GoogleTest) again; parsing them once per target roughly halves
# the build, which keeps ./test inside its time on a 2-core machine. Off for the fuzz build, whose
# libraries get extra instrumentation flags per target.
option(RIDGELINE_PCH "Build with precompiled headers" ON)
set(RIDGELINE_PCH_STD <algorithm> <cmath> <cstdint> <functional> <map> <memory> <string> <string_view>
    <unordered_map> <vector>)
function(ridgeline_precompile target)
  if(NOT RIDGELINE_PCH OR RIDGELINE_FUZZ)
    return()
  endif()
  if(ARGN)
    target_precompile_headers(${target} PRIVATE ${RIDGELINE_PCH_STD} ${ARGN})
    return()
  endif()
  # The engine's libraries all parse the same standard headers with the same flags: one
  # precompiled header serves them all.
  if(NOT TARGET rl_lib_pch)
    file(WRITE ${CMAKE_BINARY_DIR}/rl_lib_pch.cpp "// the shared precompiled header of the libraries\n")
    add_library(rl_lib_pch OBJECT ${CMAKE_BINARY_DIR}/rl_lib_pch.cpp)
    target_link_libraries(rl_lib_pch PRIVATE ridgeline_options)
    target_precompile_headers(rl_lib_pch PRIVATE ${RIDGELINE_PCH_STD})
  endif()
  target_precompile_headers(${target} REUSE_FROM rl_lib_pch)
endfunction()

# ridgeline_library(name folder-relative sources... DEPS libs...)
function(ridgeline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ridgeline_options ${ARG_DEPS})
  ridgeline_precompile(${name})
endfunction()

# Every test executable parses the same standard and GoogleTest headers, compiled with the same
# flags: one precompiled header serves them all. (One per test target cost over 100 MB each in the
# sanitized build, most of its size on disk.)
function(ridgeline_test_precompile target)
  if(NOT RIDGELINE_PCH OR RIDGELINE_FUZZ)
    return()
  endif()
  if(NOT TARGET rl_test_pch)
    file(WRITE ${CMAKE_BINARY_DIR}/rl_test_pch.cpp "// the shared precompiled header of the tests\n")
    add_library(rl_test_pch OBJECT ${CMAKE_BINARY_DIR}/rl_test_pch.cpp)
    target_link_libraries(rl_test_pch PRIVATE ridgeline_options GTest::gtest)
    target_precompile_headers(rl_test_pch PRIVATE ${RIDGELINE_PCH_STD} <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM rl_test_pch)
endfunction()

# ridgeline_test(name SOURCES ... DEPS ...): one GoogleTest executable, discovered by ctest.
function(ridgeline_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ridgeline_options ${ARG_DEPS} rl_testmain)
  ridgeline_test_precompile(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# ridgeline_backend(name): a backend folder (sdl, headless) whose sources are every .cpp in it,
# linked with SDL and whichever engine services exist.
function(ridgeline_backend name)
  file(GLOB backend_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT backend_sources)
    return()
  endif()
  set(backend_deps SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  foreach(dep rl_core rl_render rl_audio rl_input rl_anim rl_ui)
    if(TARGET ${dep})
      list(APPEND backend_deps ${dep})
    endif()
  endforeach()
  ridgeline_library(rl_${name} SOURCES ${backend_sources} DEPS ${backend_deps})
endfunction()
