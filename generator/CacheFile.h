// The file of the generation cache: an int32 with the last entry's index, then entries of a key
// and a class pattern record.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "common/TileRecord.h"
#include "generator/TileKey.h"

// Entry layout of the cache file.
constexpr uint64_t CacheHeaderSize = 4;
constexpr uint64_t CacheEntrySize = KeySize + TileRecordSize;  // 4360
// Entries are found by int32 offsets: the largest file the cache can have.
constexpr uint64_t CacheLargestFileSize =
    CacheHeaderSize + (INT32_MAX - CacheHeaderSize) / CacheEntrySize * CacheEntrySize;

// The cache file of one generator context: "GenCache.res" in the program folder, locked
// (flock) for as long as the context lives; when another process holds that lock, a file of
// this process's own, "GenCache-" + pid + ".res". A file that is locked afresh belongs to no
// running program, so it starts empty. The file is deleted when the context ends. A file of that
// name that is not a cache of this program's (its length and header do not fit, or it has other
// names: hard links) is left as it is, and the next name is taken.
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
