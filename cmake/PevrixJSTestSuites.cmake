# Registers a GoogleTest program's tests with CTest one suite at a time: each
# suite runs in a process of its own, its tests one after another in it.
#
# A test program links the whole system, and under the sanitizers starting one
# takes most of a second of processor time (mapping the shadow memory,
# describing every global, the leak check at its end): started once for each
# of some 1,500 tests, that start was most of the sanitizer runs' time. A
# suite's tests share their fixture and their subject, so they run together;
# the suites still run in parallel. A failing test is named in the suite's
# output.
#
#   pevrixjs_add_test_suites(<target> [PROPERTIES <name> <value>...])
#
# The suites are listed when CTest starts and the program is newer than the
# last listing, as gtest_discover_tests(... DISCOVERY_MODE PRE_TEST) does
# (listing starts the program, which under the sanitizers on a busy machine
# can take far longer than a few seconds). A suite whose every test skipped
# itself is reported as skipped.

set(_PEVRIXJS_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# Run by CTest: lists the suites of PROGRAM and writes their tests to
# SUITES_FILE, each with the properties written out in PROPERTIES_TEXT.
function(pevrixjs_write_test_suites program working_directory suites_file properties_text timeout)
  execute_process(COMMAND "${program}" --gtest_list_tests
                  WORKING_DIRECTORY "${working_directory}"
                  TIMEOUT ${timeout}
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${listing}\n${errors}")
  endif()
  # A suite's line is its name and a dot, a typed suite's followed by its
  # type; the tests' lines are indented; the program's own log lines are
  # neither.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND text
        "add_test([==[${suite}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${working_directory}]==]"
        " SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests]==]${properties_text})\n")
    endif()
  endforeach()
  file(WRITE "${suites_file}" "${text}")
endfunction()

#   pevrixjs_add_test_suites(<target> [ENVIRONMENT <variable>...] [LABELS <label>...])
function(pevrixjs_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT;LABELS")
  # Each property is written as one bracket argument, so that a list (several
  # variables of the environment) stays one value.
  set(properties_text "")
  if(arg_ENVIRONMENT)
    string(APPEND properties_text " ENVIRONMENT [=[${arg_ENVIRONMENT}]=]")
  endif()
  if(arg_LABELS)
    string(APPEND properties_text " LABELS [=[${arg_LABELS}]=]")
  endif()

  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  if(NOT EXISTS [==[${suites_file}]==] OR [==[$<TARGET_FILE:${target}>]==] IS_NEWER_THAN [==[${suites_file}]==])
    include([==[${_PEVRIXJS_TEST_SUITES_SCRIPT}]==])
    pevrixjs_write_test_suites([==[$<TARGET_FILE:${target}>]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==]
      [==[${suites_file}]==] [==[${properties_text}]==] 300)
  endif()
  include([==[${suites_file}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
