# Helpers shared by every layer's CMakeLists.

# gapshot_module(<target> <folder> [DEPS <targets>...])
# A static library made of every .cpp under <folder>; headers are included as "engine/...".
function(gapshot_module target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# gapshot_test(<target> <folder> [DEPS <targets>...])
# One GoogleTest program from every .cpp under <folder>.
function(gapshot_test target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The tree's and the build's paths come from a generated header (tests/CMakeLists.txt), not
  # from the command line: a definition holding an absolute path would make every file of the
  # program miss the compiler cache in a clone at another place.
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  gtest_discover_tests(${target} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "GAPSHOT_ASSETS=${PROJECT_SOURCE_DIR}/assets"
                       ENVIRONMENT_MODIFICATION "GAPSHOT_VIDEOS=set:${CMAKE_BINARY_DIR}/package/videos")
endfunction()
