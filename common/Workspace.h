// The process-wide objects of one running program (desktop app, CLI run or test), owned in one
// place and passed by reference instead of living in globals.
#pragma once

#include <memory>
#include <string>

#include "RandomSources.h"

class Host;
class MaxMap;
class TilesetLibrary;
class SpriteGenerator;
class MapGenerator;

struct Workspace {
  Workspace(Host& host, std::string programDir);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  Host& host;
  std::string ProgramDir;  // ends in the separator
  std::string MapDir;      // ends in the separator
  RandomSources Random;
  std::unique_ptr<MaxMap> CurrentMap;
  std::unique_ptr<TilesetLibrary> Tilesets;
  std::unique_ptr<SpriteGenerator> MainSpriteGenerator;
  std::unique_ptr<SpriteGenerator> ExtPicGenerator;
  std::unique_ptr<MapGenerator> Generator;
};
