// The map file argument of the commands that read one map (info, stats, render, convert,
// techno-demo).
#pragma once

#include <string>

class MaxMap;

// Takes arg, an argument no option claimed, as the map file: a leftover option or a second
// file is a usage error.
void TakeMapArgument(const std::string& arg, std::string& path);
// Reads the map file at path; one that cannot be read is rejected with the reader's message.
void ReadMapOrReject(MaxMap& map, const std::string& path);
