// generate --count N: N maps, each made by a generate run of its own (a process, so that every
// map is exactly what that single run writes), at most J at a time, and a table of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CliContext;

struct MapPackRequest {
  std::vector<std::string> Arguments;  // the generate command's, repeated for every map
  int Count = 1;
  int Jobs = 0;       // 0: one per core
  int FirstSeed = 1;  // map i gets the seed index after it by i (wrapping at 13332)
  uint64_t Clock = 0;
  bool Json = false;
};

// Runs the maps and prints the table (or one JSON object with the list of every map's object).
// The exit code is the first failing map's, or 128 + the signal that stopped the pack.
int RunMapPack(CliContext& context, const MapPackRequest& request);
