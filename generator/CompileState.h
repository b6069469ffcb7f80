// Working state of the compilation that the spec's linear scans do not need: hash indexes
// over the map tiles and the cache index, and the locked cache file. Private to generator/.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "MapGenerator.h"

uint64_t HashBytes(const uint8_t* data, size_t size);

// Positions of a list that only grows, by a hash of each entry. Entries appended since the
// last look are taken in on the next one; a list that shrank, or whose last indexed entry
// changed (emptied and refilled), is indexed anew. A look answers exactly what a scan of the
// list in order would find. Flat arrays rather than a node per entry: a swamp indexes over
// 11,000 tiles in each of three lists.
class HashIndex {
 public:
  void Clear() {
    hashes_.clear();
    older_.clear();
    newest_.clear();
  }
  template <class HashOf>
  void Sync(size_t count, HashOf hashOf) {
    if (count < hashes_.size() || (!hashes_.empty() && hashOf(hashes_.size() - 1) != hashes_.back())) Clear();
    if (hashes_.empty()) {
      hashes_.reserve(count);
      older_.reserve(count);
    }
    while (hashes_.size() < count) {
      if (hashes_.size() >= newest_.size()) rehash(std::max<size_t>(64, 2 * newest_.size()));
      const uint64_t hash = hashOf(hashes_.size());
      int32_t& head = newest_[bucketOf(hash)];
      hashes_.push_back(hash);
      older_.push_back(head);
      head = static_cast<int32_t>(hashes_.size() - 1);
    }
  }
  // The lowest (or highest) position whose entry equals, or -1.
  template <class Equal>
  int32_t Lowest(uint64_t hash, Equal equal) const {
    int32_t best = -1;
    for (int32_t p = first(hash); p >= 0; p = older_[p])
      if (hashes_[p] == hash && equal(p)) best = p;
    return best;
  }
  template <class Equal>
  int32_t Highest(uint64_t hash, Equal equal) const {
    for (int32_t p = first(hash); p >= 0; p = older_[p])
      if (hashes_[p] == hash && equal(p)) return p;
    return -1;
  }

 private:
  size_t bucketOf(uint64_t hash) const { return (hash ^ (hash >> 29)) & (newest_.size() - 1); }
  int32_t first(uint64_t hash) const { return newest_.empty() ? -1 : newest_[bucketOf(hash)]; }
  // Chains run from the newest position of a bucket to older ones.
  void rehash(size_t buckets) {
    newest_.assign(buckets, -1);
    for (size_t p = 0; p < hashes_.size(); ++p) {
      int32_t& head = newest_[bucketOf(hashes_[p])];
      older_[p] = head;
      head = static_cast<int32_t>(p);
    }
  }
  std::vector<uint64_t> hashes_;  // by position
  std::vector<int32_t> older_;    // by position: the next older position in its bucket, or -1
  std::vector<int32_t> newest_;   // by bucket (a power of two): its newest position, or -1
};

// Entry layout of the cache file.
constexpr uint64_t CacheHeaderSize = 4;
constexpr uint64_t CacheEntrySize = KeySize + TileRecordSize;  // 4360

// The cache file of one generator context: "GenCache.res" in the program folder, locked
// (flock) for as long as the context lives; when another process holds that lock, a file of
// this process's own, "GenCache-" + pid + ".res". A file that is locked afresh belongs to no
// running program, so it starts empty. The file is deleted when the context ends.
class CacheFile {
 public:
  CacheFile() = default;
  ~CacheFile();
  CacheFile(const CacheFile&) = delete;
  CacheFile& operator=(const CacheFile&) = delete;

  // Opens (or reopens, when it vanished) the file in folder; false when none can be made.
  bool Ensure(const std::string& folder);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // The folder still names the file this context holds.
  bool AtPath() const;
  // Size of the open file; -1 when it cannot be told.
  int64_t Size() const;
  // The size the file has with Entries entries.
  bool SizeFits(int64_t size) const;
  bool ReadAt(uint64_t offset, uint8_t* out, size_t count) const;
  bool WriteAt(uint64_t offset, const uint8_t* data, size_t count);
  // Empties the file (or makes a new one when the old vanished); Entries becomes 0.
  void Reset(const std::string& folder);

  int32_t Entries = 0;  // entries the file holds as far as this context knows

 private:
  bool open(const std::string& folder);
  void close(bool remove);
  std::string path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

struct CompileState {
  HashIndex TileKeys;     // MapTiles by key: the first tile with a key
  HashIndex BitmapIndex;  // MapTiles by pixels and pass: the last such tile
  HashIndex CacheKeys;    // CacheIndex by key: the first entry with a key
  CacheFile File;
};

inline uint64_t KeyHash(const TileKey& key) {
  return HashBytes(key.data(), key.size());
}
uint64_t BitmapHash(const TileRecord& bitmap, uint8_t pass);

// The tileset a compilation paints with: the context's CompileTileset, else the library's paint tileset.
const Tileset* CompilingTileset(const MapGenerator& generator, const Workspace& ws);
// Appends a map tile (usage 0, context all 0) whose shape is the given class pattern and whose
// bitmap is painted from it with the compiling tileset; pass is the shape's Passability.
int32_t AppendPaintedTile(MapGenerator& generator, const TileKey& key, const TileRecord& shape,
                          Workspace& ws);
