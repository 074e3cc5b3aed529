# Runs the program as a user would and checks that it registered every class
# of the system's sources while it loaded: the proof that linking dropped none
# of them, also those that no code of the program names.
#
#   cmake -DPROGRAM=<pevrixjs> -DSOURCE_DIR=<src> -P RegistersEveryClassTest.cmake

# A run of a package that is not there: the classes load, and the run ends at once. Its storage is a folder of
# its own.
string(RANDOM LENGTH 12 suffix)
set(folder "${CMAKE_CURRENT_BINARY_DIR}/registers-every-class-${suffix}")
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${folder}" "TMPDIR=${folder}"
                        "${PROGRAM}" --headless --log-level debug "${folder}/no-package"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_QUIET)
file(REMOVE_RECURSE "${folder}")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "'${PROGRAM}' on a missing package ended with ${status}, not 1:\n${output}")
endif()

file(GLOB_RECURSE sources "${SOURCE_DIR}/*.cpp")
set(expected 0)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" registrations
    REGEX "^QPLX_(REGISTER_CLASS|REGISTER_ABSTRACT_CLASS|REGISTER_INTERFACE|DEFINE_CLASS_OBJECT)\\(")
  foreach(registration IN LISTS registrations)
    # The registered name: the quoted name where one is given, else the type itself.
    if(registration MATCHES "\"([^\"]+)\"")
      set(name "${CMAKE_MATCH_1}")
    elseif(registration MATCHES "\\(([^),]+)\\)")
      set(name "${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "Cannot read the class name in ${source}: ${registration}")
    endif()
    math(EXPR expected "${expected} + 1")
    string(FIND "${output}" "Reflective class '${name}' registered." found)
    if(found EQUAL -1)
      message(FATAL_ERROR "The program did not register ${name} (${source}): the linker dropped it")
    endif()
  endforeach()
endforeach()
if(expected LESS 1)
  message(FATAL_ERROR "No class registrations found under ${SOURCE_DIR}")
endif()
message(STATUS "${expected} classes registered")
