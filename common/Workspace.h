// The process-wide objects of one running program (desktop app, CLI run or test), owned in one
// place and passed by reference instead of living in globals.
#pragma once

#include <memory>
#include <string>

#include "RandomSources.h"
#include "platform/ProgramFolders.h"

class Host;
class MaxMap;
class TilesetLibrary;
class SpriteGenerator;
class MapGenerator;

struct Workspace {
  Workspace(Host& host, ProgramFolders folders);
  // Portable: every folder is programDir.
  Workspace(Host& host, const std::string& programDir);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  Host& host;
  ProgramFolders Folders;  // tilesets, cache and maps; every folder ends in the separator
  std::string MapDir;      // the converter's folder; ends in the separator
  RandomSources Random;
  std::unique_ptr<MaxMap> CurrentMap;
  std::unique_ptr<TilesetLibrary> Tilesets;
  std::unique_ptr<SpriteGenerator> MainSpriteGenerator;
  std::unique_ptr<SpriteGenerator> ExtPicGenerator;
  std::unique_ptr<MapGenerator> Generator;
};
