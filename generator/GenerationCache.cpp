// The generation cache "GenCache.res": an int32 with the last entry's index, then entries of a
// 256-byte key and a 4104-byte class pattern record. Keys are read at load, records on first
// use. A file that does not fit what this context wrote counts as empty.
#include <algorithm>
#include <cstring>

#include "CompileState.h"
#include "MapGenerator.h"
#include "common/Workspace.h"

namespace {

// The index counts as empty until the next load.
void forgetCache(MapGenerator& g, CompileState& state) {
  g.CacheIndex.clear();
  g.CacheLoaded = false;
  state.CacheKeys.Clear();
}

// A cache entry in memory whose pattern is in the map tile that made it, and that tile is still there.
bool heldByMapTile(const MapGenerator& g, const CacheEntry& item) {
  return item.mapTile >= 0 && static_cast<size_t>(item.mapTile) < g.MapTiles.size() &&
         g.MapTiles[item.mapTile].key == item.key;
}

}  // namespace

std::string MapGenerator::CacheFilePath() const {
  return compile_ ? compile_->File.Path() : std::string();
}

void MapGenerator::keepCachedShapes() {
  if (!CacheInMemory) return;
  bool lost = false;
  for (CacheEntry& item : CacheIndex) {
    if (item.mapTile < 0) continue;
    if (heldByMapTile(*this, item)) {
      CompiledTile& tile = MapTiles[item.mapTile];
      if (tile.spilled >= 0)
        item.spilled = tile.spilled;
      else
        item.shape = std::move(tile.shape);
    } else {
      lost = true;
    }
    item.mapTile = -1;
  }
  // A caller replaced map tiles the cache pointed to: it counts as empty, as a changed file.
  if (lost) forgetCache(*this, compileState());
}

void MapGenerator::LoadCache(Workspace& ws) {
  CompileState& state = compileState();
  forgetCache(*this, state);
  if (CacheInMemory) {  // nothing to read: what earlier compilations kept
    CacheLoaded = true;
    return;
  }
  CacheFile& file = state.File;
  if (!file.Ensure(ws.Folders.Cache)) return;
  const int64_t size = file.Size();
  if (size <= 0) {  // no cache yet
    file.Entries = 0;
    return;
  }
  uint8_t header[4];
  const uint64_t body =
      static_cast<uint64_t>(size) - std::min<uint64_t>(static_cast<uint64_t>(size), CacheHeaderSize);
  const uint64_t count = body / CacheEntrySize;
  bool fits = size >= static_cast<int64_t>(CacheHeaderSize) &&
              static_cast<uint64_t>(size) <= CacheLargestFileSize && body % CacheEntrySize == 0 &&
              count <= static_cast<uint64_t>(INT32_MAX) && file.ReadAt(0, header, 4);
  if (fits) {
    const int32_t high = static_cast<int32_t>(static_cast<uint32_t>(header[0]) | header[1] << 8 |
                                              header[2] << 16 | static_cast<uint32_t>(header[3]) << 24);
    fits = static_cast<int64_t>(high) + 1 == static_cast<int64_t>(count);
  }
  if (fits) {
    CacheIndex.resize(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count && fits; ++i) {
      CacheEntry& item = CacheIndex[i];
      const uint64_t at = CacheHeaderSize + CacheEntrySize * i;
      fits = file.ReadAt(at, item.key.data(), item.key.size());
      item.offset = static_cast<int32_t>(std::min<uint64_t>(at + KeySize, INT32_MAX));
      if (at + KeySize > static_cast<uint64_t>(INT32_MAX)) fits = false;
    }
  }
  if (!fits) {
    // Not what a cache of ours looks like: start it anew.
    CacheIndex.clear();
    file.Reset(ws.Folders.Cache);
    return;
  }
  file.Entries = static_cast<int32_t>(count);
  CacheLoaded = true;
}

int32_t MapGenerator::FindCached(const TileKey& key) {
  if (!CacheLoaded) return -1;
  HashIndex& keys = compileState().CacheKeys;
  keys.Sync(CacheIndex.size(), [this](size_t i) { return KeyHash(CacheIndex[i].key); });
  return keys.Lowest(KeyHash(key), [&](int32_t k) { return CacheIndex[k].key == key; });
}

const TileRecord* MapGenerator::CachedShape(int32_t index, Workspace& ws) {
  if (index < 0 || index > CacheHigh()) return nullptr;
  CompileState& state = compileState();
  CacheEntry& item = CacheIndex[index];
  if (CacheInMemory) {
    bool found = true;
    if (item.mapTile >= 0) {
      found = heldByMapTile(*this, item);
      if (found) state.Unpacked = ShapeOf(item.mapTile);
    } else if (item.spilled >= 0) {
      found = readSpilledShape(item.spilled, state.Unpacked);
    } else {
      state.Unpacked = item.shape.Unpack();
    }
    if (!found) {  // its map tile was replaced, or its record is lost: the cache counts as empty
      forgetCache(*this, state);
      return nullptr;
    }
    return &state.Unpacked;
  }
  if (item.tile.empty()) {
    CacheFile& file = state.File;
    // The record must still be the one written after this key in an unchanged file.
    bool fits = file.IsOpen() && (state.FileChecked || (file.AtPath() && file.SizeFits(file.Size()))) &&
                item.offset >= static_cast<int32_t>(CacheHeaderSize + KeySize) &&
                (static_cast<uint64_t>(item.offset) - CacheHeaderSize - KeySize) % CacheEntrySize == 0 &&
                static_cast<int64_t>(item.offset) + TileRecordSize <= file.Size();
    std::array<uint8_t, CacheEntrySize> entry;
    if (fits) fits = file.ReadAt(static_cast<uint64_t>(item.offset) - KeySize, entry.data(), entry.size());
    if (fits) fits = std::memcmp(entry.data(), item.key.data(), KeySize) == 0;
    TileRecord record;
    if (fits) {
      record = TileRecordFromBytes(entry.data() + KeySize);
      fits = record.Passability <= PassBlocked;
    }
    if (!fits) {
      // Changed or vanished: the cache counts as empty, and the file starts anew.
      forgetCache(*this, state);
      file.Reset(ws.Folders.Cache);
      state.FileChecked = false;
      return nullptr;
    }
    item.tile.assign(1, record);
  }
  return &item.tile.front();
}

void MapGenerator::AppendToCache(const TileKey& key, const TileRecord& shape, Workspace& ws) {
  AppendToCache(key, shape, -1, ws);
}

void MapGenerator::AppendToCache(const TileKey& key, const TileRecord& shape, int32_t mapTile, Workspace& ws) {
  CompileState& state = compileState();
  if (CacheInMemory) {
    CacheEntry item;
    item.key = key;
    const bool held = mapTile >= 0 && static_cast<size_t>(mapTile) < MapTiles.size() && MapTiles[mapTile].key == key;
    if (held)
      item.mapTile = mapTile;
    else
      item.shape = shape;
    CacheIndex.push_back(std::move(item));
    return;
  }
  CacheFile& file = state.File;
  if (!state.FileChecked) {
    // A file that vanished is made anew, one that changed is emptied: the index starts over.
    const bool vanished = file.IsOpen() && !file.AtPath();
    if (!file.Ensure(ws.Folders.Cache)) return;  // no writable program folder: no cache
    const bool changed = !file.SizeFits(file.Size());
    if (vanished || changed) {
      forgetCache(*this, state);
      if (changed) file.Reset(ws.Folders.Cache);
      if (!file.IsOpen()) return;
    }
    state.FileChecked = state.Compiling;
  } else if (!file.IsOpen()) {
    return;
  }
  const int32_t k = file.Entries;
  const uint64_t at = CacheHeaderSize + CacheEntrySize * static_cast<uint64_t>(k);
  if (at + CacheEntrySize > static_cast<uint64_t>(INT32_MAX)) return;
  std::array<uint8_t, CacheEntrySize> entry;
  std::memcpy(entry.data(), key.data(), KeySize);
  TileRecordToBytes(shape, entry.data() + KeySize);
  const uint8_t header[4] = {static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8),
                             static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 24)};
  if (!file.WriteAt(at, entry.data(), entry.size()) || !file.WriteAt(0, header, 4)) {
    forgetCache(*this, state);
    file.Reset(ws.Folders.Cache);
    state.FileChecked = false;
    return;
  }
  file.Entries = k + 1;
  CacheEntry item;
  item.key = key;
  item.offset = static_cast<int32_t>(at + KeySize);
  CacheIndex.push_back(std::move(item));
}
