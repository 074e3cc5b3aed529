# Classes register themselves while the program loads, and configuration
# creates them by name, so a class that no code names must still be linked in.
# A static library's unreferenced objects would be dropped by the linker, so
# the subsystem libraries are always linked whole.
#
# The subsystems call one another both ways (the core reaches the application
# for its scheduler, the application holds the device services, which reach
# the application again), so the libraries declare no links among themselves:
# every program links the whole system, once, through pevrixjs_link_system.

# Compiles a target's sources eight to a unit, so that the headers they share
# are read once instead of eight times.
#
#   pevrixjs_compile_in_units(<target>)
function(pevrixjs_compile_in_units target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# Compiles sources (paths relative to the calling folder) each on its own,
# outside the units of their library or program: those whose file-local names
# (helpers in an anonymous namespace, static functions, a namespace a using
# directive makes ambiguous) are also another source's, and those that set a
# library's headers up before including them.
#
#   pevrixjs_compile_alone(<source>...)
function(pevrixjs_compile_alone)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  set_source_files_properties(${sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Adds one subsystem's static library; its external libraries are linked to it
# by the caller and reach every program that links the system.
#
#   pevrixjs_add_subsystem(<name> <source>...)
function(pevrixjs_add_subsystem name)
  add_library(${name} STATIC ${ARGN})
  pevrixjs_compile_in_units(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_property(GLOBAL APPEND PROPERTY PEVRIXJS_SUBSYSTEMS ${name})
endfunction()

# Links every subsystem library, whole, into a program, and builds the
# modules (pevrixjs_add_module) before it.
#
#   pevrixjs_link_system(<target>)
function(pevrixjs_link_system target)
  get_property(subsystems GLOBAL PROPERTY PEVRIXJS_SUBSYSTEMS)
  foreach(library IN LISTS subsystems)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
  add_dependencies(${target} pevrixjs_modules)
endfunction()

# Libraries that only some runs need (WebKitGTK's pages, the media libraries)
# are not linked into the programs: each lives in a module of its own that the
# platform layer loads when a run first needs it (platform::LoadableModule),
# from lib/pevrixjs/ in the build folder. Every program that links the system
# may load them, so every such program depends on them (pevrixjs_link_system).
add_custom_target(pevrixjs_modules)

# Adds a module: a library loaded at run time, named <file>.so in the modules'
# folder. It exports only what it marks so itself (its entry point), and must
# be complete as linked: it may not reach back into the program that loads
# it, which exports nothing to it.
#
#   pevrixjs_add_module(<name> FILE <file> SOURCES <source>...)
function(pevrixjs_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE" "SOURCES")
  if(NOT arg_FILE OR NOT arg_SOURCES OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pevrixjs_add_module: usage: pevrixjs_add_module(<name> FILE <file> SOURCES <source>...)")
  endif()
  add_library(${name} MODULE ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${arg_FILE}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/pevrixjs
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # Clang links a sanitizer's run time into the program alone, so a module
  # built with one finds it there when loaded.
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (PEVRIXJS_SANITIZE OR PEVRIXJS_SANITIZE_THREADS)))
    target_link_options(${name} PRIVATE "LINKER:-z,defs")
  endif()
  add_dependencies(pevrixjs_modules ${name})
endfunction()
