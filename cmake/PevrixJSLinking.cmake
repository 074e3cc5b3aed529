# Classes register themselves while the program loads, and configuration
# creates them by name, so a class that no code names must still be linked in.
# A static library's unreferenced objects would be dropped by the linker, so
# the subsystem libraries are always linked whole.
#
# The subsystems call one another both ways (the core reaches the application
# for its scheduler, the application holds the device services, which reach
# the application again), so the libraries declare no links among themselves:
# every program links the whole system, once, through pevrixjs_link_system.

# Adds one subsystem's static library; its external libraries are linked to it
# by the caller and reach every program that links the system.
#
#   pevrixjs_add_subsystem(<name> <source>...)
function(pevrixjs_add_subsystem name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_property(GLOBAL APPEND PROPERTY PEVRIXJS_SUBSYSTEMS ${name})
endfunction()

# Links every subsystem library, whole, into a program.
#
#   pevrixjs_link_system(<target>)
function(pevrixjs_link_system target)
  get_property(subsystems GLOBAL PROPERTY PEVRIXJS_SUBSYSTEMS)
  foreach(library IN LISTS subsystems)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
endfunction()
