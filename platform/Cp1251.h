// Windows-1251 <-> UTF-8 at the file boundary (tileset and descriptor names, INI values, SVA cfg).
#pragma once

#include <string>

std::string Cp1251ToUtf8(const std::string& bytes);
// Characters with no Windows-1251 form become "?".
std::string Utf8ToCp1251(const std::string& text);
