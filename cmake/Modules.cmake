# quarle_module(name folder deps...): a static library of the .cpp files directly in
# `folder` (sub-folders are modules of their own), named quarle_<name>. A folder with
# no sources yet becomes an interface library, so dependents link the same way.
function(quarle_module name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(quarle_${name} STATIC ${sources})
    target_include_directories(quarle_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(quarle_${name} PUBLIC ${ARGN})
  else()
    add_library(quarle_${name} INTERFACE)
    target_include_directories(quarle_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(quarle_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# quarle_test_suite(folder deps...): one GoogleTest executable test_<folder> from
# tests/<folder>/*.cpp; every test runs in its own process (some need a fresh runtime).
# The suites find the build and source folders through tests/support/test_support.h.
function(quarle_test_suite folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target test_${folder})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${HTTPLIB_INCLUDE_DIR})
  target_link_libraries(${target} PRIVATE ${ARGN} quarle_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
