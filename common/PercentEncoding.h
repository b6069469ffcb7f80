#pragma once

#include <string>

// text with every byte but ASCII letters, digits and the characters of kept written as %XX
// (upper-case hex), as file URLs and our map codes want it.
std::string PercentEncoded(const std::string& text, const char* kept);
