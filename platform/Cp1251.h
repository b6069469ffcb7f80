// Windows-1251 <-> UTF-8 at the file boundary (tileset and descriptor names, INI values, SVA cfg).
#pragma once

#include <string>
#include <vector>

std::string Cp1251ToUtf8(const std::string& bytes);
// Characters with no Windows-1251 form become "?".
std::string Utf8ToCp1251(const std::string& text);
// The characters of a UTF-8 text that have no Windows-1251 form (each once, in order); a
// broken UTF-8 sequence counts as one.
std::vector<std::string> CharactersOutsideCp1251(const std::string& text);
