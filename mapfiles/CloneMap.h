// The clone map writer: a compiled map written into the terrain and maps folders of Orvo's MAX
// Clone (named by its "max.ini"), with one PCX picture and one ".sps" descriptor per new tile,
// a section per new tile in "terrain.ini", the ".map" index file and the minimap BMP.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/TileRecord.h"
#include "generator/MapGenerator.h"
#include "generator/Startup.h"
#include "platform/Host.h"

struct Workspace;

// The look of the map (its water choice: CloneWaterOwn, or the clone's own water) and how the
// writer goes about it.
struct CloneMapOptions : CloneLook {
  bool StatusControl = true;            // show the "Saving Orvo..." progress
  std::string CloneDir;                 // folder of "max.ini"; the maps folder when empty
  bool AskWithoutIni = false;           // ask before writing into a folder without "max.ini"
};

enum class CloneMapResult {
  Written,     // every file is in place
  NoTileset,   // nothing to paint with: nothing written
  Declined,    // the user declined a size question: nothing written
  Refused,     // "max.ini" or the map name named a place outside the clone's folders, or the map
               // is not square: nothing written
  Failed,      // a folder or file could not be made: what the save made is taken back
  Incomplete,  // a replacement was declined or a move failed: what is left stays in "tmp"
};

struct CloneMapReport {
  CloneMapResult Result = CloneMapResult::Written;
  std::string TerrainDir;              // T, ending in the separator (once read)
  std::string MapsDir;                 // M
  int NewTiles = 0;                    // tiles written as new pictures
  std::vector<std::string> KeptInTmp;  // paths of new files left in a "tmp" folder
  std::vector<std::string> Written;    // paths of the files put in place, terrain files first
};

// Writes the context's compiled map (after HandOver, so CurrentMap holds its minimap) into the
// clone's folders. Questions, messages and progress go through the workspace's host.
CloneMapReport WriteCloneMap(Workspace& workspace, MapGenerator& context, const std::string& mapName,
                             const CloneMapOptions& options);

// The compile command for the clone map type: clears Stopped, compiles, and only when the
// compilation ran to the end (and stopRequested, when given, does not ask to stop) hands the
// map over to CurrentMap and runs the clone writer; Stopped is set again at the end. Without
// a tileset it reports "No tileset to paint with" and writes nothing. Result is Written only
// when the writer put every file in place (report.Result says why not otherwise).
struct CloneCompileOutcome {
  CompileCommandResult Result = CompileCommandResult::Stopped;
  CloneMapReport Report;
};
CloneCompileOutcome CompileAndWriteClone(Workspace& ws, const GeneratorSettings& settings,
                                         const std::string& mapName, const CloneMapOptions& options,
                                         const std::function<bool()>& stopRequested = {});

// --- pieces of the writer, open for tests and the fuzz target ---

constexpr size_t CloneDescriptorMagicSize = 5;  // "QmSp" and a zero byte
constexpr size_t CloneDescriptorMinimumSize = CloneDescriptorMagicSize + 256 + TileRecordSize + 1 + 3;
// With the longest tileset name; a longer file is of other origin and is not read.
constexpr size_t CloneDescriptorLargestSize = CloneDescriptorMinimumSize + 64 * 1024;

// One ".sps" descriptor as read. Own is false for files of other origin, which never match.
struct CloneDescriptor {
  bool Own = false;
  std::array<uint8_t, 256> Key{};
  TileRecord Shape;
  std::string TilesetName;  // UTF-8 (Windows-1251 on disk)
  std::array<uint8_t, 3> Options{};
};

// Reads a descriptor image; anything too short for the layout or not starting with "QmSp" and
// a zero byte counts as of other origin. Never reads past size.
CloneDescriptor ReadCloneDescriptor(const uint8_t* data, size_t size);
std::vector<uint8_t> CloneDescriptorBytes(const std::array<uint8_t, 256>& key, const TileRecord& shape,
                                          const std::string& tilesetName,
                                          const std::array<uint8_t, 3>& options);

// "Qmzt" + k with leading zeros to 4 digits.
std::string CloneTileName(int k);

// The folder base + value of a "max.ini" key: backslashes become separators and each name is
// matched case-insensitively when the exact one is missing. Empty (with problem set) when the
// value is absolute, climbs out of base with ".." or holds a zero byte.
std::string CloneFolder(const std::string& base, const std::string& value, Message* problem);

// T and M as named by cloneDir + "max.ini" (section "max", keys "terrain" and "maps"; a missing
// file or key gives cloneDir itself). False with problem set when a value is refused.
bool ReadCloneFolders(const std::string& cloneDir, std::string& terrainDir, std::string& mapsDir,
                      Message* problem);

// The folder with every link followed (its missing end as named), ending in the separator;
// empty when it cannot be followed (a link loop, a path too long).
std::string RealFolder(const std::string& folder);
// Empty when folder and its "tmp" work folder really lie inside cloneDir (every link
// followed) and that "tmp" folder is no link; else a message naming the folder and where it leads.
Message CloneFolderLinkProblem(const std::string& cloneDir, const std::string& folder);

// The first "random_NN" name (random_00 .. random_09, random_10, ...) without a ".map" file in
// the maps folder named by cloneDir + "max.ini" (cloneDir itself when that folder is refused).
std::string FindOrvoName(const std::string& cloneDir);
// The files of map mapName in that maps folder that a clone compile writes (".map", ".bmp").
std::vector<std::string> CloneMapFiles(const std::string& cloneDir, const std::string& mapName);
