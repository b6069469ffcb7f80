// A whole workspace in a temporary program folder (so with the built-in tileset), started
// the way the programs start it, for compilation tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/Workspace.h"
#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"
#include "generator/Startup.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/CoastShape.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"

struct CompileFixture {
  RecordingHost host;
  TempDir dir;
  Workspace ws{host, dir.Path()};

  explicit CompileFixture(const GeneratorSettings& settings = GeneratorSettings{}, int seed = 1234) {
    StartGenerator(ws, settings, seed);
  }
  MapGenerator& g() { return *ws.Generator; }
  Tileset& tileset() { return *ws.Tilesets->PaintTileset(); }
  CompileResult Compile(const GeneratorSettings& settings) {
    g().Stopped = false;
    const CompileResult result = g().Compile(settings, ws);
    g().Stopped = true;
    return result;
  }
  int CountProgress(const std::string& prefix) const {
    return static_cast<int>(std::count_if(host.Progress.begin(), host.Progress.end(),
                                          [&](const std::string& p) { return p.rfind(prefix, 0) == 0; }));
  }
};

inline GeneratorSettings QualitySettings(GeneratorMode mode, BeachQuality quality) {
  GeneratorSettings s;
  s.Mode = mode;
  s.Quality = quality;
  return s;
}

// A small map, so that the sanitizer run stays quick.
inline GeneratorSettings SmallMapSettings(GeneratorMode mode, BeachQuality quality = BeachQuality::Normal,
                                          int side = 24) {
  GeneratorSettings s = QualitySettings(mode, quality);
  s.MapWidth = s.MapHeight = side;
  s.IslandSize.Position = 10;  // islands that leave water between them on a small map
  return s;
}
