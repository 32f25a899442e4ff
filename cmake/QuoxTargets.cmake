# Helpers that keep each folder's CMakeLists to a line or two: sources are found
# by glob, so adding a file never needs an edit here.

# quox_library(NAME [FILE_BY_FILE] [DEPS dep...] [PRIVATE_DEPS dep...] [SOURCES f...] [EXCLUDE f...])
# Builds the .cpp files of the current folder (and its sub-folders), or only the
# SOURCES named, less those EXCLUDE names, into a static library; a folder without sources yet becomes an interface target so that
# others can already link against it.
# The files are compiled in batches of eight, as the test programs are: the
# command-line parser's header-only code and the standard headers are then
# compiled once a batch instead of once a file, which halves a cold build. Names
# local to a file must therefore differ between the files of one library.
# FILE_BY_FILE keeps one compilation per file, for folders whose files repeat one
# pattern with the same local names on purpose (one file per barcode kind).
function(quox_library name)
  cmake_parse_arguments(Q "FILE_BY_FILE" "" "DEPS;PRIVATE_DEPS;SOURCES;EXCLUDE" ${ARGN})
  if(Q_SOURCES)
    list(TRANSFORM Q_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  foreach(excluded IN LISTS Q_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    if(NOT Q_FILE_BY_FILE)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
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
  # Test files are compiled in batches: each file's share of header parsing and of
  # GoogleTest's template code (instrumented in the sanitizer build) is paid once per
  # batch. Names local to a test file must therefore differ between the files of
  # one program.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # GoogleTest's assertions expand to an if/else of their own: `if (x) EXPECT_EQ(...)`
  # is what it looks like, not a dangling else.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  # Under the sanitizers, instrumenting GoogleTest's expanded assertions at -O1 cost
  # four times the compile time of -O0, for test code that runs in moments.
  if(QUOX_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  # A process per test spent more time loading shared libraries than testing: ctest
  # runs each program in shards instead (one per two test files), and GoogleTest
  # prints only the failures. One test alone: the program with --gtest_filter.
  list(LENGTH srcs nfiles)
  math(EXPR shards "(${nfiles} + 1) / 2")
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}/${i} COMMAND ${name})
    set_tests_properties(${name}/${i} PROPERTIES ENVIRONMENT
      "QUOX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i};GTEST_BRIEF=1")
  endforeach()
endfunction()
