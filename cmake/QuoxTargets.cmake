# Helpers that keep each folder's CMakeLists to a line or two: sources are found
# by glob, so adding a file never needs an edit here.

# quox_library(NAME [DEPS dep...] [PRIVATE_DEPS dep...])
# Builds the .cpp files of the current folder (and its sub-folders) into a static
# library; a folder without sources yet becomes an interface target so that
# others can already link against it.
function(quox_library name)
  cmake_parse_arguments(Q "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${Q_DEPS} PRIVATE ${Q_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${Q_DEPS})
  endif()
endfunction()

# quox_tests(NAME DEPS dep...)
# One test program per folder of tests/, made of every *_test.cpp below it.
function(quox_tests name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${Q_DEPS} quox_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QUOX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  # GoogleTest's headers are most of a test file's compile time: build them once per
  # program. Test code itself needs little optimisation (the libraries keep -O2).
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <cstring> <cstdint>
                            <algorithm>)
  if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT QUOX_SANITIZE)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QUOX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
