# Writes the program's version source at build time: the project version and, when built from
# a git checkout, its description. The file is rewritten only when the text changes, so that a
# build without new commits recompiles nothing.
# Inputs: SOURCE_DIR, OUTPUT, VERSION.
set(description "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty
                  OUTPUT_VARIABLE description OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(description "")
  endif()
endif()
set(text "// Made by the build (cmake/ProgramVersion.cmake); not kept in the source tree.
#include \"common/ProgramVersion.h\"

const char* ProgramVersion() { return \"${VERSION}\"; }
const char* ProgramGitDescription() { return \"${description}\"; }
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
