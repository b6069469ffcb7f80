#include "CacheFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"

namespace {

bool sameFile(const struct stat& a, dev_t device, ino_t inode) {
  return a.st_dev == device && a.st_ino == inode;
}

// What a cache file of ours can be: empty, or the header holding the last index of the entries
// that follow; one name only, since emptying it would empty every other name too.
bool ownCache(int fd, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size == 0) return true;
  if (size < CacheHeaderSize || size > CacheLargestFileSize || (size - CacheHeaderSize) % CacheEntrySize != 0)
    return false;
  uint8_t header[4];
  if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return false;
  const int64_t high = static_cast<int32_t>(static_cast<uint32_t>(header[0]) | header[1] << 8 | header[2] << 16 |
                                            static_cast<uint32_t>(header[3]) << 24);
  // An entry is written before the header that counts it: a run may have ended in between.
  const int64_t entries = static_cast<int64_t>((size - CacheHeaderSize) / CacheEntrySize);
  return high + 1 == entries || high + 2 == entries;
}

std::string candidateName(int k) {
  if (k == 0) return "GenCache.res";
  const std::string pid = std::to_string(static_cast<long>(getpid()));
  // More than one context of this process in one folder (tests) take numbered files.
  return k == 1 ? "GenCache-" + pid + ".res" : "GenCache-" + pid + "-" + std::to_string(k) + ".res";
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
  if (!DirectoryExists(folder)) MakeDirectories(folder);  // an installed program's cache folder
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
        if (!ownCache(fd, opened)) {
          ::close(fd);
          break;  // a file that is not ours stays as it is: try the next name
        }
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
  return ReadAtOffset(fd_, offset, out, count);
}

bool CacheFile::WriteAt(uint64_t offset, const uint8_t* data, size_t count) {
  return WriteAtOffset(fd_, offset, data, count);
}

void CacheFile::Reset(const std::string& folder) {
  struct stat st {};
  const bool alone = fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink == 1;
  if (alone && AtPath() && ::ftruncate(fd_, 0) == 0) {
    Entries = 0;
    return;
  }
  close(false);
  open(folder);
}
