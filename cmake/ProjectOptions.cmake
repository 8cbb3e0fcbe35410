# Build options shared by every target of the tree.

option(SX_WERROR "Treat compiler warnings in our code as errors" OFF)
option(SX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SX_BUILD_TESTS "Build the GoogleTest suites" ON)
option(SX_BUILD_BENCH "Build the Google Benchmark programs" OFF)

# -pipe: the compiler hands its assembly to the assembler through a pipe instead of a
# temporary file, which saves the writing and reading of those (large) files.
add_compile_options(-Wall -Wextra -pipe)
if(SX_WERROR)
  add_compile_options(-Werror)
endif()

if(SX_SANITIZE)
  # Line tables only (-g1, after the build type's -g): sanitizer reports keep
  # their file:line frames, and the full debug info, a large part of compiling
  # and linking this build, is left out.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Leaks of system libraries that sanitized runs leave out of their reports.
set(SX_LSAN_OPTIONS "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan-suppressions.txt")

# Folder subdirectories that carry a CMakeLists.txt are added in name order, so
# that new components join the build without touching a shared list.
function(sx_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A test source is short next to the headers it parses (GoogleTest, the simulated host, the kit),
# so most of compiling a test binary is parsing the same headers again for every source.
# SX_TEST_UNITY compiles each binary's sources in batches of eight, one compiler run per batch:
# file-local names must then differ between the test sources of one binary.
option(SX_TEST_UNITY "Compile each test binary's sources in batches" ON)

# sx_add_test_area(<area> [LONG] [SHARDS <n>] LIBS <targets...>): one GoogleTest binary from
# every *_test.cpp of the calling folder, registered with ctest under the area's name. LONG
# marks the areas that run longest: parallel ctest starts them first (highest COST) even on a fresh
# machine without the timings of an earlier run, instead of last in declaration order, where
# they would end the run alone on one core. SHARDS splits the area into n ctest entries
# <area>.1 ... <area>.n, each running every n-th test of the binary (GoogleTest's sharding), so
# that a long area keeps several cores busy instead of one.
function(sx_add_test_area area)
  cmake_parse_arguments(ARG "LONG" "SHARDS" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${area}_tests ${sources})
  target_link_libraries(${area}_tests PRIVATE ${ARG_LIBS} test_support GTest::gmock
                        GTest::gtest_main)
  if(SX_TEST_UNITY)
    set_target_properties(${area}_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A batch includes the test sources, so GCC takes their file-local fixtures for types of a
    # header and warns when a test derives from one.
    target_compile_options(${area}_tests PRIVATE -Wno-subobject-linkage)
  endif()
  set(environment
      "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;${SX_LSAN_OPTIONS}")
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    set(test ${area})
    set(shard_environment ${environment})
    if(ARG_SHARDS GREATER 1)
      set(test ${area}.${shard})
      math(EXPR index "${shard} - 1")
      list(APPEND shard_environment GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${index})
    endif()
    add_test(NAME ${test} COMMAND ${area}_tests --gtest_brief=1)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${shard_environment}")
    if(ARG_LONG)
      set_tests_properties(${test} PROPERTIES COST 1000)
    endif()
  endforeach()
endfunction()

include(Plugins)

# sx_check_headers_compile_alone(<target> <headers...>): adds to <target> one generated source per
# header that includes only that header (as "<folder>/<name>.h"), so a header that does not
# compile on its own breaks the build.
function(sx_check_headers_compile_alone target)
  foreach(header IN LISTS ARGN)
    get_filename_component(name ${header} NAME_WE)
    get_filename_component(folder ${header} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/standalone/${folder}_${name}.cpp)
    file(GENERATE OUTPUT ${source} CONTENT "#include \"${folder}/${name}.h\"\n")
    target_sources(${target} PRIVATE ${source})
    # In a batch, the sources before it would hand the header what it fails to include itself.
    set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
