// A generator with its own random sources and a recording host.
#pragma once

#include <cstdint>
#include <vector>

#include "TestSupport.h"
#include "common/RandomSources.h"
#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"
#include "generator/Startup.h"

// Bundles a generator with the random sources and host it needs, so layouts can be tested without
// a workspace. Prepare comes first: it takes the seed and draws the geometry. Build then fills
// LayoutGrid at a given scale, and Count tallies its cells by code.
struct GeneratorFixture {
  RecordingHost host;
  RandomSources random;
  MapGenerator g;

  LayoutBuildResult Prepare(const GeneratorSettings& settings, int seed) {
    return g.Prepare(settings, random, host, seed);
  }
  LayoutBuildResult Build(int scale, const GeneratorSettings& settings) {
    return g.BuildLayout(scale, settings, random.Table, host);
  }
  int Count(uint8_t code) const {
    int count = 0;
    for (uint8_t c : g.LayoutGrid) count += c == code;
    return count;
  }
};

inline GeneratorSettings SettingsFor(GeneratorMode mode) {
  GeneratorSettings s;
  s.Mode = mode;
  return s;
}
