// Working state of the compilation that plain linear scans do not need: hash indexes over the
// map tiles and the cache index, and the locked cache file. Private to generator/.
#pragma once

#include <memory>

#include "common/TileRecord.h"
#include "generator/CacheFile.h"
#include "generator/HashIndex.h"
#include "platform/Files.h"

struct CompileState {
  HashIndex TileKeys;     // MapTiles by key: the first tile with a key
  HashIndex BitmapIndex;  // MapTiles by pixels and pass: the last such tile
  HashIndex CacheKeys;    // CacheIndex by key: the first entry with a key
  CacheFile File;
  // Within a compilation the file is checked once (that it is still ours, with the size we
  // wrote), not before every record.
  bool Compiling = false;
  bool FileChecked = false;
  TileRecord Unpacked;  // the last pattern read from a cache in memory
  std::unique_ptr<ScratchFile> Shapes;  // the patterns of streaming compilations
};
