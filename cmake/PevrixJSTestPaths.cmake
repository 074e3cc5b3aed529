# Test and benchmark programs reach files of the build by path: fixtures,
# goldens, the programs they run. A path given as a compile definition would be
# part of every source that uses it, so none of them would be found in the
# compiler cache from a checkout in another folder (CI's). The paths are
# variables instead (tests/support/BuildPaths.h), defined for each program in
# one small source that the build writes: only that source is compiled anew in
# another checkout.

# Gives a program the paths named, each PEVRIXJS_<NAME> of
# tests/support/BuildPaths.h. A path may hold generator expressions
# ($<TARGET_FILE:...>). A program may be given its paths in several calls, each
# name once.
#
#   pevrixjs_test_paths(<target> <PEVRIXJS_NAME> <path> [<PEVRIXJS_NAME> <path>]...)
function(pevrixjs_test_paths target)
  list(LENGTH ARGN count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "pevrixjs_test_paths: usage: pevrixjs_test_paths(<target> <PEVRIXJS_NAME> <path>...)")
  endif()
  get_target_property(source ${target} PEVRIXJS_TEST_PATHS_SOURCE)
  if(NOT source)
    # Written when the build is generated, with every path the program was given by then.
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}-build-paths.cpp)
    file(GENERATE OUTPUT ${source} CONTENT "// The paths of ${target}, written by the build (pevrixjs_test_paths).
#include \"support/BuildPaths.h\"

namespace testsupport::buildpaths {

$<JOIN:$<GENEX_EVAL:$<TARGET_PROPERTY:${target},PEVRIXJS_TEST_PATHS>>,$<SEMICOLON>\n>$<SEMICOLON>

} // namespace testsupport::buildpaths
")
    target_sources(${target} PRIVATE ${source})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # Kept out of the units, which would otherwise hold the paths.
    set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    set_target_properties(${target} PROPERTIES PEVRIXJS_TEST_PATHS_SOURCE ${source})
  endif()
  while(ARGN)
    list(POP_FRONT ARGN name path)
    if(NOT name MATCHES "^PEVRIXJS_([A-Z0-9_]+)$")
      message(FATAL_ERROR "pevrixjs_test_paths: ${name} is not a PEVRIXJS_<NAME> of tests/support/BuildPaths.h")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY PEVRIXJS_TEST_PATHS "const char* const ${CMAKE_MATCH_1} = \"${path}\"")
  endwhile()
endfunction()

# The tests' and benchmarks' servers run on the system's Python. A version
# manager's "python3" in PATH is a shell script that takes longer to start each
# server (about a second of processor time) than most tests take.
find_program(PEVRIXJS_TEST_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PEVRIXJS_TEST_PYTHON NAMES python3 REQUIRED)
