# The program's usage, asked for or after a command line it cannot read, is
# all it prints: none of the lines the system's classes log as they load.
#
#   cmake -DPROGRAM=<pevrixjs> -P UsageAloneTest.cmake

foreach(arguments IN ITEMS "--help" "--bogus" "--size;0x0;package" "--log-level;loud;package")
  execute_process(COMMAND "${PROGRAM}" ${arguments} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  set(everything "${output}${errors}")
  if(arguments STREQUAL "--help")
    set(expected 0)
  else()
    set(expected 2)
  endif()
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "'pevrixjs ${arguments}' ended with ${status}, not ${expected}:\n${everything}")
  endif()
  string(FIND "${everything}" "Usage: pevrixjs" usage)
  if(usage EQUAL -1)
    message(FATAL_ERROR "'pevrixjs ${arguments}' printed no usage:\n${everything}")
  endif()
  string(FIND "${everything}" "QPLX_LOG_" logged)
  if(NOT logged EQUAL -1)
    message(FATAL_ERROR "'pevrixjs ${arguments}' printed log lines besides its usage:\n${everything}")
  endif()
endforeach()
