// The generation cache "GenCache.res": an int32 with the last entry's index, then entries of a
// 256-byte key and a 4104-byte class pattern record. Keys are read at load, records on first
// use. A file that does not fit what this context wrote counts as empty.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CompileState.h"
#include "common/Workspace.h"

uint64_t HashBytes(const uint8_t* data, size_t size) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ (w * 0xBF58476D1CE4E5B9ull)) * 0x94D049BB133111EBull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
  h ^= h >> 32;
  return h * 0xD6E8FEB86659FD93ull;
}

uint64_t BitmapHash(const TileRecord& bitmap, uint8_t pass) {
  return HashBytes(bitmap.Pixels.data(), bitmap.Pixels.size()) ^
         (static_cast<uint64_t>(pass) * 0x9E3779B97F4A7C15ull);
}

CompileState& MapGenerator::compileState() {
  if (!compile_) compile_ = std::make_shared<CompileState>();
  return *compile_;
}

// --- the cache file ---

namespace {

bool sameFile(const struct stat& a, dev_t device, ino_t inode) {
  return a.st_dev == device && a.st_ino == inode;
}

std::string candidateName(int k) {
  if (k == 0) return "GenCache.res";
  const std::string pid = std::to_string(static_cast<long>(getpid()));
  // More than one context of this process in one folder (tests) take numbered files.
  return k == 1 ? "GenCache-" + pid + ".res" : "GenCache-" + pid + "-" + std::to_string(k) + ".res";
}

// The index counts as empty until the next load.
void forgetCache(MapGenerator& g, CompileState& state) {
  g.CacheIndex.clear();
  g.CacheLoaded = false;
  state.CacheKeys.Clear();
}

}  // namespace

CacheFile::~CacheFile() {
  close(true);
}

void CacheFile::close(bool remove) {
  if (fd_ < 0) return;
  // Only our own file goes: a folder entry that now names another file is left alone.
  if (remove && AtPath()) ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
  Entries = 0;
}

bool CacheFile::open(const std::string& folder) {
  for (int k = 0; k < 64; ++k) {
    const std::string path = folder + candidateName(k);
    for (int attempt = 0; attempt < 4; ++attempt) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
      if (fd < 0) {
        if (errno == EACCES || errno == EROFS || errno == ENOENT || errno == ENOTDIR) return false;
        break;  // not a file we can use: try the next name
      }
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        break;  // held by another process (or context): try the next name
      }
      struct stat opened {
      }, named{};
      // The holder before us may have deleted the name between our open and our lock.
      if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && S_ISREG(opened.st_mode) &&
          sameFile(named, opened.st_dev, opened.st_ino)) {
        if (::ftruncate(fd, 0) != 0) {
          ::close(fd);
          return false;
        }
        fd_ = fd;
        path_ = path;
        device_ = opened.st_dev;
        inode_ = opened.st_ino;
        Entries = 0;
        return true;
      }
      ::close(fd);
    }
  }
  return false;
}

bool CacheFile::Ensure(const std::string& folder) {
  if (fd_ >= 0 && AtPath()) return true;
  close(false);
  return open(folder);
}

bool CacheFile::AtPath() const {
  if (fd_ < 0) return false;
  struct stat named {};
  return ::stat(path_.c_str(), &named) == 0 && sameFile(named, device_, inode_);
}

int64_t CacheFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool CacheFile::SizeFits(int64_t size) const {
  if (Entries == 0) return size == 0 || size == static_cast<int64_t>(CacheHeaderSize);
  return size == static_cast<int64_t>(CacheHeaderSize + CacheEntrySize * static_cast<uint64_t>(Entries));
}

bool CacheFile::ReadAt(uint64_t offset, uint8_t* out, size_t count) const {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool CacheFile::WriteAt(uint64_t offset, const uint8_t* data, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(fd_, data + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void CacheFile::Reset(const std::string& folder) {
  if (fd_ >= 0 && AtPath() && ::ftruncate(fd_, 0) == 0) {
    Entries = 0;
    return;
  }
  close(false);
  open(folder);
}

// --- the cache operations ---

std::string MapGenerator::CacheFilePath() const {
  return compile_ ? compile_->File.Path() : std::string();
}

void MapGenerator::LoadCache(Workspace& ws) {
  CompileState& state = compileState();
  forgetCache(*this, state);
  CacheFile& file = state.File;
  if (!file.Ensure(ws.ProgramDir)) return;
  const int64_t size = file.Size();
  if (size <= 0) {  // no cache yet
    file.Entries = 0;
    return;
  }
  uint8_t header[4];
  const uint64_t body =
      static_cast<uint64_t>(size) - std::min<uint64_t>(static_cast<uint64_t>(size), CacheHeaderSize);
  const uint64_t count = body / CacheEntrySize;
  bool fits = size >= static_cast<int64_t>(CacheHeaderSize) && body % CacheEntrySize == 0 &&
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
    file.Reset(ws.ProgramDir);
    return;
  }
  file.Entries = static_cast<int32_t>(count);
  CacheLoaded = true;
}

int32_t MapGenerator::CacheLookup(const TileKey& key, Workspace& ws) {
  if (!CacheLoaded) return -1;
  HashIndex& keys = compileState().CacheKeys;
  keys.Sync(CacheIndex.size(), [this](size_t i) { return KeyHash(CacheIndex[i].key); });
  const int32_t i = keys.Lowest(KeyHash(key), [&](int32_t k) { return CacheIndex[k].key == key; });
  return i < 0 ? -1 : FetchCachedTile(i, ws);
}

int32_t MapGenerator::FetchCachedTile(int32_t index, Workspace& ws) {
  if (index < 0 || index > CacheHigh()) return -1;
  CompileState& state = compileState();
  CacheEntry& item = CacheIndex[index];
  if (item.tile.empty()) {
    CacheFile& file = state.File;
    // The record must still be the one written after this key in an unchanged file.
    bool fits = file.IsOpen() && file.AtPath() && file.SizeFits(file.Size()) &&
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
      file.Reset(ws.ProgramDir);
      return -1;
    }
    item.tile.assign(1, record);
  }
  const TileKey key = item.key;
  const TileRecord shape = item.tile.front();
  return AppendPaintedTile(*this, key, shape, ws);
}

void MapGenerator::AppendToCache(const TileKey& key, const TileRecord& shape, Workspace& ws) {
  CompileState& state = compileState();
  CacheFile& file = state.File;
  // A file that vanished is made anew, one that changed is emptied: the index starts over.
  const bool vanished = file.IsOpen() && !file.AtPath();
  if (!file.Ensure(ws.ProgramDir)) return;  // no writable program folder: no cache
  const bool changed = !file.SizeFits(file.Size());
  if (vanished || changed) {
    forgetCache(*this, state);
    if (changed) file.Reset(ws.ProgramDir);
    if (!file.IsOpen()) return;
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
    file.Reset(ws.ProgramDir);
    return;
  }
  file.Entries = k + 1;
  CacheEntry item;
  item.key = key;
  item.offset = static_cast<int32_t>(at + KeySize);
  CacheIndex.push_back(std::move(item));
}
