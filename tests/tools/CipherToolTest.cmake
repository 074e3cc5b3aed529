# Runs pevrixjs-cipher as a user would: round trips with and without a
# password, and every kind of error with its message and a non-zero status.
#
#   cmake -DTOOL=<pevrixjs-cipher> -DWORK_DIR=<folder> -P CipherToolTest.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# Control bytes, and a length that is not a whole number of blocks.
string(ASCII 1 2 3 9 10 13 32 127 binary)
file(WRITE "${WORK_DIR}/plain.txt" "A package file\n${binary}\n")

function(run expected_status expected_error)
  execute_process(COMMAND "${TOOL}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  if(expected_status STREQUAL "0")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "'${ARGN}' failed (${status}): ${error}")
    endif()
  else()
    if(status EQUAL 0)
      message(FATAL_ERROR "'${ARGN}' succeeded but should have failed")
    endif()
    if(NOT status EQUAL expected_status)
      message(FATAL_ERROR "'${ARGN}' exited with ${status}, expected ${expected_status}: ${error}")
    endif()
    if(NOT error MATCHES "${expected_error}")
      message(FATAL_ERROR "'${ARGN}' said '${error}', expected '${expected_error}'")
    endif()
  endif()
endfunction()

function(expect_same_files a b)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${a}" "${b}" RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# Round trips, with the default password and with a given one.
run(0 "" encipher "${WORK_DIR}/plain.txt" "${WORK_DIR}/default.cf")
run(0 "" decipher "${WORK_DIR}/default.cf" "${WORK_DIR}/default.txt")
expect_same_files("${WORK_DIR}/plain.txt" "${WORK_DIR}/default.txt")
file(SIZE "${WORK_DIR}/default.cf" size)
if(NOT size EQUAL 32)
  message(FATAL_ERROR "24 plain bytes enciphered to ${size} bytes, not 32")
endif()

run(0 "" encipher --password "game key" "${WORK_DIR}/plain.txt" "${WORK_DIR}/keyed.cdf")
run(0 "" decipher "${WORK_DIR}/keyed.cdf" --password "game key" "${WORK_DIR}/keyed.txt")
expect_same_files("${WORK_DIR}/plain.txt" "${WORK_DIR}/keyed.txt")

# An empty file is a legal plain text.
file(WRITE "${WORK_DIR}/empty.txt" "")
run(0 "" encipher "${WORK_DIR}/empty.txt" "${WORK_DIR}/empty.cf")
run(0 "" decipher "${WORK_DIR}/empty.cf" "${WORK_DIR}/empty.out")
expect_same_files("${WORK_DIR}/empty.txt" "${WORK_DIR}/empty.out")

# Errors.
run(1 "cannot decipher '.*keyed.cdf': the password is wrong"
    decipher --password "other key" "${WORK_DIR}/keyed.cdf" "${WORK_DIR}/wrong.txt")
if(EXISTS "${WORK_DIR}/wrong.txt")
  message(FATAL_ERROR "a refused decipher left an output file")
endif()
run(1 "cannot decipher '.*plain.txt'" decipher "${WORK_DIR}/plain.txt" "${WORK_DIR}/x")
run(1 "cannot read '.*missing.txt'" encipher "${WORK_DIR}/missing.txt" "${WORK_DIR}/x")
run(1 "cannot write '.*no-folder/x'" encipher "${WORK_DIR}/plain.txt" "${WORK_DIR}/no-folder/x")
run(2 "missing arguments.*usage: pevrixjs-cipher encipher\\|decipher")
run(2 "unknown mode 'scramble'" scramble "${WORK_DIR}/plain.txt" "${WORK_DIR}/x")
run(2 "expected the files IN and OUT, got 1" encipher "${WORK_DIR}/plain.txt")
run(2 "--password needs a value" encipher "${WORK_DIR}/plain.txt" "${WORK_DIR}/x" --password)
run(2 "unknown option '--key'" encipher --key k "${WORK_DIR}/plain.txt" "${WORK_DIR}/x")
