// Typed numbers: the one way the program cleans and reads them.
#pragma once

#include <string>

// Cleans a typed number: "." and "," become one decimal ",", a leading "-" stays, other
// characters go; an empty result becomes fallback.
std::string CleanNumberText(const std::string& text, const std::string& fallback);
// The integer value of a cleaned text's leading sign and digits (0 when there are none).
int NumberOfText(const std::string& text);
