# How the programs are linked, for a quick start: every process, --help included, pays for
# each library the loader maps, each symbol it binds and each page it touches.

# Only the libraries a program calls become its dependencies.
add_link_options(LINKER:--as-needed)

# The command line links the C++ runtime statically: no libstdc++ to map and bind at every
# start. The sanitizers bring their own operator new and stay with the shared runtime.
# Dropping the sections nothing uses leaves fewer relocations to apply and pages to map.
set(SHORELINE_CLI_LINK_OPTIONS LINKER:--gc-sections)
if(NOT SHORELINE_SANITIZE AND NOT SHORELINE_FUZZ)
  list(APPEND SHORELINE_CLI_LINK_OPTIONS -static-libstdc++ -static-libgcc)
endif()
