# Application packages carry their configuration and resource manifest (and
# possibly game files) enciphered, and nothing in the running system
# enciphers them: the build does, with pevrixjs-cipher, from plain-text files
# kept in the repository.

# Enciphers each file at build time into OUTPUT_DIR (relative paths are taken
# from the current binary folder), again whenever the file or the tool
# changes. Without PASSWORD the tool's default password is used, the one the
# system reads its configuration and manifest with. An output is named after
# its file with the last extension replaced by EXTENSION (".cf" when not
# given), or, with KEEP_EXTENSION, with EXTENSION appended to the whole name
# (game.js with EXTENSION .cdf gives game.js.cdf). The files become part of
# the target <target>, built by default.
#
#   pevrixjs_encipher_files(<target> OUTPUT_DIR <dir> [PASSWORD <text>]
#                           [EXTENSION <ext>] [KEEP_EXTENSION] FILES <file>...)
function(pevrixjs_encipher_files target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "KEEP_EXTENSION" "OUTPUT_DIR;PASSWORD;EXTENSION" "FILES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pevrixjs_encipher_files: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_OUTPUT_DIR)
    message(FATAL_ERROR "pevrixjs_encipher_files: OUTPUT_DIR is required")
  endif()
  if(NOT arg_FILES)
    message(FATAL_ERROR "pevrixjs_encipher_files: FILES is required")
  endif()
  if(NOT DEFINED arg_EXTENSION)
    set(arg_EXTENSION ".cf")
  endif()
  cmake_path(ABSOLUTE_PATH arg_OUTPUT_DIR BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")

  set(password_arguments)
  if(NOT "${arg_PASSWORD}" STREQUAL "")
    set(password_arguments --password "${arg_PASSWORD}")
  endif()

  set(outputs)
  foreach(file IN LISTS arg_FILES)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE source)
    if(arg_KEEP_EXTENSION)
      cmake_path(GET source FILENAME name)
    else()
      cmake_path(GET source STEM LAST_ONLY name)
    endif()
    set(output "${arg_OUTPUT_DIR}/${name}${arg_EXTENSION}")
    # The tool's standard output carries only the class registry's start-up
    # log lines; its errors go to standard error and fail the build.
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${arg_OUTPUT_DIR}"
      COMMAND pevrixjs-cipher encipher ${password_arguments} "${source}" "${output}" > /dev/null
      DEPENDS pevrixjs-cipher "${source}"
      COMMENT "Enciphering ${file}"
      VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
