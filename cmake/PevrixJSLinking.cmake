# Classes register themselves while the program loads, and configuration
# creates them by name, so a class that no code names must still be linked in.
# A static library's unreferenced objects would be dropped by the linker, so
# the subsystem libraries are always linked whole. Link them only through this
# function: CMake refuses a library linked both whole and plain.
#
#   pevrixjs_link_subsystems(<target> <PUBLIC|PRIVATE|INTERFACE> <library>...)
function(pevrixjs_link_subsystems target visibility)
  foreach(library IN LISTS ARGN)
    target_link_libraries(${target} ${visibility} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
endfunction()
