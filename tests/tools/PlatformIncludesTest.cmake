# Checks that the Linux layer is the system's leaf: its files include only one
# another and the system's and libraries' headers, never a header of the
# layers above it. Lists every include that breaks the rule.
#
#   cmake -DSOURCE_DIR=<src> -P PlatformIncludesTest.cmake

file(GLOB_RECURSE files "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp")
if(NOT files)
  message(FATAL_ERROR "No files found under ${SOURCE_DIR}/platform")
endif()
# The top folders of the system's own headers, besides the layer's.
file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(above "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND NOT entry STREQUAL "platform")
    list(APPEND above "${entry}")
  endif()
endforeach()
list(JOIN above "|" above)

set(offending "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[\"<]([^\">]+)[\">]" quoted "${line}")
    set(header "${CMAKE_MATCH_1}")
    # Quoted includes name the layer's own headers; any header of a folder above is refused, however spelled.
    if((line MATCHES "\"" AND NOT header MATCHES "^platform/") OR header MATCHES "^(${above})/")
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
      string(APPEND offending "\n  ${name}: ${header}")
    endif()
  endforeach()
endforeach()
if(offending)
  message(FATAL_ERROR "The Linux layer includes headers from outside it:${offending}")
endif()
list(LENGTH files count)
message(STATUS "${count} files of the Linux layer include nothing above it")
