/*
 * Joins the project version, the git description and the licence notice into the texts shown to
 * users.
 */
#include "ProgramVersion.h"

std::string ProgramVersionLine() {
  std::string line = std::string("shoreline ") + ProgramVersion();
  // Looks at the first character, so an empty description adds no brackets; the pointer must not
  // be null.
  if (*ProgramGitDescription()) line += std::string(" (") + ProgramGitDescription() + ")";
  return line;
}

std::string ProgramVersionText() {
  return ProgramVersionLine() +
         "\n"
         "Copyright (C) 2026 the Shoreline authors\n"
         "License GPL-3.0-or-later: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}
