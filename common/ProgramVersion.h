// The program's name, version and licence, as --version, the About box and JSON output show them.
#pragma once

#include <string>

// The project version ("0.3.0").
const char* ProgramVersion();
// `git describe` of the checkout the program was built from; empty outside a checkout.
const char* ProgramGitDescription();
// "shoreline 0.3.0 (DESCRIPTION)", or "shoreline 0.3.0" without a description.
std::string ProgramVersionLine();
// The licence's short name.
inline const char* ProgramLicense() { return "GPL-3.0-or-later"; }
// What --version prints: the version line, the copyright and the licence.
std::string ProgramVersionText();
