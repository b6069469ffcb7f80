// The map file argument of the commands that read one map (info, stats, render, convert,
// techno-demo).
#pragma once

#include <string>

class MaxMap;

// Takes arg, an argument no option claimed, as the map file: a leftover option or a second
// file is a usage error.
void TakeMapArgument(const std::string& arg, std::string& path);
// Reads the map file at path; one that cannot be read is rejected with the reader's message.
// With leaveTiles the tile pictures stay in the file until a picture of the map draws them.
void ReadMapOrReject(MaxMap& map, const std::string& path, bool leaveTiles = false);
