# Shared build helpers: one warnings function for every target, the
# sanitizer flags and a test registration helper.

function(orbis_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
      -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wformat=2
      -Wimplicit-fallthrough)
    if(ORBIS_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
      # With optimisation gcc's flow analysis also flags paths inside the
      # standard library (stream buffers, strings in aggregate tables) that
      # cannot happen; optimised builds keep these as warnings.
      target_compile_options(${target} PRIVATE
        $<$<NOT:$<CONFIG:Debug>>:-Wno-error=null-dereference -Wno-error=maybe-uninitialized -Wno-error=array-bounds>)
    endif()
  endif()
  if(ORBIS_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# orbis_library(name SOURCES ... [DEPS ...] [PUBLIC_INCLUDE dir])
function(orbis_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS;INCLUDE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  orbis_warnings(${name})
  if(ARG_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# orbis_test(name SOURCES ... DEPS ... [PROPERTIES ...]): one GoogleTest
# executable per module; PROPERTIES (CTest test properties) go to each of
# its tests.
function(orbis_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  orbis_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ORBIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORBIS_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ORBIS_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  # Sanitizer reports halt through the compile flags
  # (-fno-sanitize-recover=all). The tests need a fixed time zone, their
  # scratch folders under the build's own temporary folder (so the suites
  # of two checkouts run at the same time never share one), and a writable
  # directory of their own for what a test that sets none stores (the
  # stored settings a first start writes), not the user's. The program sets
  # these itself before main (tests/support/TestEnvironment.cpp): CTest's
  # ENVIRONMENT property keeps only the first of several variables handed
  # through test discovery, which splits the list.
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/test_tmp")
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_compile_definitions(${name} PRIVATE
    ORBIS_TEST_TMPDIR="${PROJECT_BINARY_DIR}/test_tmp"
    ORBIS_TEST_WRITABLE_PATH="${CMAKE_CURRENT_BINARY_DIR}/${name}_writable")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ${ARG_PROPERTIES})
endfunction()
