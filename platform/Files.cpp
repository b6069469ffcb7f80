/*
 * Reads, writes, lists and names files over POSIX calls and std::filesystem. Output first goes to
 * a temporary name beside its target: AtomicFileWriter fills it, Finish flushes and closes it, and
 * PlaceFiles renames one or more finished writers to their final names, so the target name never
 * shows a half-written file. Commit does both closing steps for a single file. A writer keeps its
 * first error in errno_, which turns later writes into no-ops until Finish reports it. On the
 * reading side, ReadableFile opens and checks a file, and FileReader takes its descriptor over for
 * reads at chosen offsets.
 */
#include "Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "CountWords.h"
#include "Interrupts.h"
#include "SystemError.h"

namespace fs = std::filesystem;

namespace {

// An open file to read from: a regular file only, opened non-blocking, so that a FIFO under a
// file's name cannot hold the reader up.
struct ReadableFile {
  // The type is checked with fstat on the open descriptor, not on the path, so the file checked is
  // the very one read later. Failures are kept in problem; nothing is thrown for them.
  explicit ReadableFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (fd < 0) {
      problem = errno == ENOENT ? Message(NoSuchFile) : SystemError(errno);
    } else if (::fstat(fd, &st) != 0) {
      problem = SystemError(errno);
    } else if (!S_ISREG(st.st_mode)) {
      // A folder gets this far, since opening one read-only succeeds.
      problem = Wording{"это не файл", "not a file"};
    }
  }
  ~ReadableFile() {
    // FileReader sets fd to -1 when it takes the descriptor; closing it here as well would break
    // its reads.
    if (fd >= 0) ::close(fd);
  }
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  // Up to count bytes from the start; false with problem set on a read error.
  bool Read(std::vector<uint8_t>& bytes, size_t count) {
    // The buffer gets its full size first and is cut to what arrived: asking for 100 bytes of a
    // 30-byte file gives 30 bytes and true. Call it only while problem is empty.
    bytes.resize(count);
    size_t done = 0;
    while (done < count) {
      const ssize_t n = ::read(fd, bytes.data() + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        problem = SystemError(errno);
        return false;
      }
      if (n == 0) break;  // shorter (or cut short while being read): what is there
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return true;
  }

  int fd;
  // Zeroed so that st_size reads as 0 after a failed open: callers take the size before they look
  // at problem.
  struct stat st {};
  Message problem;  // empty while the file can be read
};

// A file longer than the largest of its kind; empty when it is not.
Message sizeProblem(uint64_t size, uint64_t maxSize) {
  // A file exactly at the limit still passes.
  if (size <= maxSize) return {};
  return Message("в файле ", "the file is ") + ByteCount(size) +
         Message(", а файлы этого вида бывают не больше ", ", more than the largest of its kind (") +
         ByteCount(maxSize, CountCase::Genitive) + Message("", ")");
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxSize,
                                                  Message* problem) {
  ReadableFile file(path);
  const uint64_t size = static_cast<uint64_t>(file.st.st_size);
  // An open or type problem takes precedence, because the size says nothing then.
  if (file.problem.empty()) file.problem = sizeProblem(size, maxSize);
  std::vector<uint8_t> bytes;
  // An empty file gives a vector with no bytes, which is not the same as nullopt. The size is the
  // one seen at opening, so bytes appended during the read are left out.
  if (file.problem.empty() && file.Read(bytes, static_cast<size_t>(size))) return bytes;
  if (problem) *problem = file.problem;
  return std::nullopt;
}

std::vector<uint8_t> ReadFileStart(const std::string& path, size_t count) {
  ReadableFile file(path);
  std::vector<uint8_t> bytes;
  // An unreadable file and an empty one both give an empty vector. A read that fails halfway drops
  // the bytes it already had.
  if (!file.problem.empty() || !file.Read(bytes, count)) bytes.clear();
  return bytes;
}

Message FileAlreadyExists(const std::string& path) {
  return Message::Verbatim(path) + Message(" уже существует", " already exists");
}

// RemoveStaleTemporaries recognises names by this mark and skips its four characters by number, so
// the two must change together.
static const char* const TemporaryMark = ".tmp";

// The process id separates programs running at once, the counter separates writers within one:
// process 812 may get "map.bmp.tmp812-0", then "map.bmp.tmp812-1". Staying in the target's folder
// lets the final step be a plain rename.
static std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + TemporaryMark + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path), temporary_(temporaryNameFor(path)) {
  if (InterruptSignal()) {
    // The writer starts out failed and no file is made; Finish will report EINTR.
    errno_ = EINTR;
    return;
  }
  // A new file only: a name already taken (a stale file, or a link planted in a shared folder)
  // is never written through, the next number is tried instead.
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    if (attempt > 0) temporary_ = temporaryNameFor(path);
    fd = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a taken name is worth another number. Other errors, such as a missing folder, would
    // just repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  // Read too: a map streamed as it is made reads back tiles it wrote.
  if (fd >= 0) out_ = ::fdopen(fd, "w+b");
  if (!out_) {
    // Finish takes zero for success, so a failure must leave errno_ nonzero; EIO fills in when
    // errno says nothing.
    errno_ = errno ? errno : EIO;
    if (fd >= 0) {
      ::close(fd);
      // No stream owns the descriptor here and temporaryExists_ will be false, so discard would
      // leave this file behind.
      std::remove(temporary_.c_str());
    }
  }
  temporaryExists_ = out_ != nullptr;
  // Large pieces: a map's tiles would otherwise go out in thousands of 4 KiB writes.
  if (out_) std::setvbuf(out_, nullptr, _IOFBF, size_t{1} << 20);
}

AtomicFileWriter::~AtomicFileWriter() {
  discard();
}

// May run more than once, as each step clears the state it acted on. A file already placed has
// temporaryExists_ false and is left alone when the writer is destroyed.
void AtomicFileWriter::discard() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  if (temporaryExists_) std::remove(temporary_.c_str());
  temporaryExists_ = finished_ = false;
}

void AtomicFileWriter::Write(const uint8_t* data, size_t size) {
  // Data after the first error is dropped, so a caller can write in a loop and check only the
  // result of Finish or Commit.
  if (!out_ || errno_ != 0 || size == 0) return;
  if (InterruptSignal()) {
    errno_ = EINTR;
    // This makes out_ null, just as a successful Finish does; the EINTR in errno_ is what tells
    // the two apart.
    discard();
  } else if (std::fwrite(data, 1, size, out_) != size) {
    errno_ = errno ? errno : EIO;
  }
}

void AtomicFileWriter::WriteAt(uint64_t offset, const uint8_t* data, size_t size) {
  if (!out_ || errno_ != 0 || size == 0) return;
  // pwrite goes past the stream's buffer, so pending bytes must go out first, or they could land
  // later on top of these. pwrite also leaves the file position alone, and the next Write
  // continues where the last one ended.
  if (std::fflush(out_) != 0) {
    errno_ = errno ? errno : EIO;
    return;
  }
  // Cleared so that a failure that sets no errno, such as a write of 0 bytes, is stored as EIO and
  // not as some older error.
  errno = 0;
  if (!WriteAtOffset(fileno(out_), offset, data, size)) errno_ = errno ? errno : EIO;
}

bool AtomicFileWriter::ReadAt(uint64_t offset, uint8_t* out, size_t size) {
  if (!out_ || errno_ != 0) return false;
  // pread sees only what has reached the descriptor, not what still waits in the stream's buffer.
  if (std::fflush(out_) != 0) {
    errno_ = errno ? errno : EIO;
    return false;
  }
  errno = 0;
  if (ReadAtOffset(fileno(out_), offset, out, size)) return true;
  // What was written cannot be read back: the file is not to be trusted either.
  errno_ = errno ? errno : EIO;
  return false;
}

// The file needs no clean-up by name, since tmpfile's file goes away when closed. If it cannot be
// made, file_ is null, Append returns -1 and ReadAt returns false.
ScratchFile::ScratchFile() : file_(std::tmpfile()) {
  if (file_) std::setvbuf(file_, nullptr, _IOFBF, size_t{1} << 20);
}

ScratchFile::~ScratchFile() {
  if (file_) std::fclose(file_);
}

int64_t ScratchFile::Append(const uint8_t* data, size_t size) {
  if (!file_ || failed_) return -1;
  if (std::fwrite(data, 1, size, file_) != size) {
    failed_ = true;  // what follows a short write is not where the offsets say
    return -1;
  }
  // The offset returned is where this piece starts: pieces of 100 and 50 bytes give 0 and 100, and
  // size_ ends at 150.
  const uint64_t at = size_;
  size_ += size;
  return static_cast<int64_t>(at);
}

bool ScratchFile::ReadAt(uint64_t offset, uint8_t* out, size_t size) {
  // Compared by subtraction because offset + size could wrap around; the test before it keeps
  // size_ - offset from going below zero. The flush makes appended bytes visible to pread.
  if (!file_ || offset > size_ || size > size_ - offset || std::fflush(file_) != 0) return false;
  return ReadAtOffset(fileno(file_), offset, out, size);
}

bool ReadAtOffset(int fd, uint64_t offset, uint8_t* out, size_t count) {
  for (size_t done = 0; done < count;) {
    const ssize_t n = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // End of file before count bytes is a failure too, and out may then be partly filled. pread
    // may return less than asked without an error, hence the loop.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAtOffset(int fd, uint64_t offset, const uint8_t* data, size_t count) {
  for (size_t done = 0; done < count;) {
    const ssize_t n = ::pwrite(fd, data + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

FileReader::FileReader(const std::string& path, uint64_t maxSize) {
  ReadableFile file(path);
  size_ = static_cast<uint64_t>(file.st.st_size);
  problem_ = file.problem.empty() ? sizeProblem(size_, maxSize) : file.problem;
  // Returning here leaves the descriptor with ReadableFile, whose destructor closes it.
  if (!problem_.empty()) return;
  fd_ = file.fd;
  file.fd = -1;  // kept open here
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileReader::ReadAt(uint64_t offset, uint8_t* out, size_t count) const {
  // A range reaching past the size seen at opening is refused whole, never read short.
  if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
  return ReadAtOffset(fd_, offset, out, count);
}

// Spreads one continuous range of the file over separate buffers, in order: with offset 1000 and
// pieceSize 256, piece 3 receives bytes 1768 to 2023. Each buffer must hold pieceSize bytes; on
// failure some may already be filled.
bool FileReader::ReadPiecesAt(uint64_t offset, const std::vector<uint8_t*>& pieces, size_t pieceSize) const {
  if (fd_ < 0 || offset > size_ || (pieceSize && pieces.size() > (size_ - offset) / pieceSize)) return false;
  constexpr size_t Batch = 512;  // below IOV_MAX
  std::vector<iovec> parts;
  for (size_t first = 0; first < pieces.size(); first += Batch) {
    const size_t count = std::min(Batch, pieces.size() - first);
    parts.clear();
    for (size_t i = 0; i < count; ++i) parts.push_back({pieces[first + i], pieceSize});
    const uint64_t at = offset + first * pieceSize;
    ssize_t n;
    do {
      n = ::preadv(fd_, parts.data(), static_cast<int>(count), static_cast<off_t>(at));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    // A short read leaves the rest to piece-by-piece reads.
    for (size_t i = static_cast<size_t>(n) / pieceSize; i < count; ++i) {
      // Only the first unfinished piece can be partly filled. With pieceSize 256 and n = 600,
      // pieces 0 and 1 are complete, piece 2 has 88 bytes and continues after them, and the rest
      // start from 0.
      const size_t done = i == static_cast<size_t>(n) / pieceSize ? static_cast<size_t>(n) % pieceSize : 0;
      if (!ReadAtOffset(fd_, at + i * pieceSize + done, pieces[first + i] + done, pieceSize - done)) return false;
    }
  }
  return true;
}

static void failure(Message* error, const std::string& path, int number) {
  if (error) *error = Message::Verbatim(path + ": ") + SystemError(number);
}

// A second call is harmless: with out_ already null only the stored state is checked, so Commit
// works after an explicit Finish.
bool AtomicFileWriter::Finish(Message* error) {
  if (out_ && errno_ == 0) {
    // The data must be on disk before the rename, or a crash could leave the final name on a file
    // with missing contents.
    const bool flushed = std::fflush(out_) == 0 && fsync(fileno(out_)) == 0;
    // Saved before fclose, which may change errno. A close error counts only if the flush
    // succeeded, so the first cause is the one reported.
    if (!flushed) errno_ = errno;
    const bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    if (flushed && !closed) errno_ = errno;
    finished_ = errno_ == 0;
  }
  // Catches a signal that came after the last Write, while the file is still under its temporary
  // name.
  if (InterruptSignal() && errno_ == 0) errno_ = EINTR;
  if (errno_ != 0) {
    discard();
    failure(error, path_, errno_);
  }
  return errno_ == 0;
}

bool AtomicFileWriter::Commit(Message* error, ExistingFile existing) {
  if (!Finish(error)) return false;
  return PlaceFiles({{this, path_}}, existing, nullptr, error);
}

namespace {

// Names from as path unless path exists: atomic where the file system allows it, else by a
// hard link; a file system with neither is checked first (not atomic, but never replacing).
int placeWithoutReplacing(const std::string& from, const std::string& path) {
  // The check and the rename are one step in the kernel, so two programs after the same name
  // cannot both get it. The function returns 0 or an errno value.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  // These three codes mean the flag is not supported here; another code is a real failure, and a
  // different method would not help.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // link never replaces an existing name. Its EEXIST is passed on by the errno test that follows.
  if (link(from.c_str(), path.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
  if (access(path.c_str(), F_OK) == 0) return EEXIST;
  return std::rename(from.c_str(), path.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool PlaceFiles(const std::vector<std::pair<AtomicFileWriter*, std::string>>& files, ExistingFile existing,
                bool* taken, Message* error) {
  if (taken) *taken = false;
  const HeldSignals held;
  // All writers are checked before the first rename, so one that failed or was never finished
  // stops the batch while no target has changed.
  for (const auto& [file, path] : files) {
    if (file->finished_ && InterruptSignal() == 0) continue;
    // The writer's own error comes first, then a pending signal; EIO covers a writer on which
    // Finish was not called.
    failure(error, path, file->errno_ ? file->errno_ : InterruptSignal() ? EINTR : EIO);
    return false;
  }
  size_t done = 0;
  int problem = 0;
  for (; done < files.size() && problem == 0; ++done) {
    const auto& [file, path] = files[done];
    problem = existing == ExistingFile::Replace ? (std::rename(file->temporary_.c_str(), path.c_str()) == 0 ? 0 : errno)
                                                : placeWithoutReplacing(file->temporary_, path);
    // The temporary name is gone, so the writer's destructor has nothing to remove.
    if (problem == 0) file->temporaryExists_ = false;
  }
  if (problem == 0) return true;
  // The files placed before the one that failed go back to their temporary names.
  for (size_t i = 0; i + 1 < done; ++i) {
    const auto& [file, path] = files[i];
    // Under its temporary name again, the file is the writer's to delete once more.
    if (std::rename(path.c_str(), file->temporary_.c_str()) == 0) file->temporaryExists_ = true;
  }
  // The loop has already stepped past the failing file: if the second of three fails, done is 2,
  // so only index 0 was moved back and index 1 is named in the message.
  const std::string& failed = files[done - 1].second;
  if (problem == EEXIST) {
    if (taken) *taken = true;
    if (error) *error = FileAlreadyExists(failed);
  } else {
    failure(error, failed, problem);
  }
  return false;
}

void RemoveStaleTemporaries(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // NAME.tmpPID-N with NAME not empty.
    const size_t mark = name.rfind(TemporaryMark);
    const size_t dash = name.rfind('-');
    if (mark == std::string::npos || mark == 0 || dash == std::string::npos || dash < mark) continue;
    // "map.bmp.tmp812-3" gives pid "812" and number "3".
    const std::string pid = name.substr(mark + 4, dash - mark - 4), number = name.substr(dash + 1);
    const auto digits = [](const std::string& t) {
      // At most nine digits keep the value within stol and a 32-bit pid_t, so the conversion
      // cannot throw.
      return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(pid) || !digits(number)) continue;
    const pid_t owner = static_cast<pid_t>(std::stol(pid));
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it gone;
    // EPERM means it runs under another user, so its file stays.
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
  }
}

bool PrepareOutputFolder(const std::string& folder, Message* error) {
  const std::string shown = folder.empty() ? std::string(".") : folder;
  const std::string dir = folder.empty() ? std::string(".") + PathSeparator : WithTrailingSeparator(folder);
  std::error_code ec;
  if (!fs::exists(dir, ec)) fs::create_directories(dir, ec);
  // Judged by what is there now, not by what create_directories returned, so a folder made by
  // another program in the meantime is accepted.
  if (!DirectoryExists(dir)) {
    const Message quoted = Message::Verbatim("\"" + shown + "\"");
    if (error)
      *error = fs::exists(shown, ec)
                   ? quoted + Message(" — это не папка", " is not a folder")
                   : Message("не удаётся создать папку ", "cannot make the folder ") + quoted +
                         (ec ? Message::Verbatim(": ") + SystemError(ec.value()) : Message());
    return false;
  }
  // The one sure test of writing is to make a file.
  const std::string probe = temporaryNameFor(dir + ".shoreline-probe");
  // The probe carries a temporary name, so one left by a crash is cleared by a later
  // RemoveStaleTemporaries.
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    if (error)
      *error = Message("не удаётся записать в папку \"", "cannot write into the folder \"") +
               Message::Verbatim(shown + "\": ") + SystemError(errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  RemoveStaleTemporaries(dir);
  return true;
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, Message* error,
                     ExistingFile existing) {
  AtomicFileWriter out(path);
  // No check is needed here: an error stays in the writer until Commit reports it, and the
  // temporary file is then removed.
  out.Write(bytes.data(), bytes.size());
  return out.Commit(error, existing);
}

bool WriteFileAtomic(const std::string& path, const std::string& text, Message* error,
                     ExistingFile existing) {
  return WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()), error, existing);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // Links are followed, so a link to a regular file counts. A folder, a dangling link or a failed
  // query gives false.
  return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return DirectoryExists(path);
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  // Also false when there was nothing to remove.
  return fs::remove(path, ec);
}

std::optional<uint64_t> FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return static_cast<uint64_t>(size);
}

static char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

static bool matchFrom(const char* name, const char* mask) {
  for (; *mask; ++mask) {
    if (*mask == '*') {
      // The star tries each tail of the name, the empty one included, and the recursive call
      // settles the rest of the mask. For "*.bmp" and "sea.bmp" it succeeds at the tail ".bmp".
      for (const char* rest = name;; ++rest) {
        if (matchFrom(rest, mask + 1)) return true;
        if (!*rest) return false;
      }
    }
    if (!*name) return false;
    if (*mask != '?' && lowerAscii(*mask) != lowerAscii(*name)) return false;
    ++name;
  }
  return *name == 0;
}

// The mask must cover the whole name. Case is ignored for ASCII letters only, and "?" takes one
// byte, not one UTF-8 character.
bool MatchesMask(const std::string& name, const std::string& mask) {
  return matchFrom(name.c_str(), mask.c_str());
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (MatchesMask(name, mask)) names.push_back(name);
  }
  // Directories are read in no set order; sorting by bytes gives the same list on each run. A
  // folder that cannot be opened gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string BackslashesToSeparators(const std::string& path) {
  std::string result = path;
  std::replace(result.begin(), result.end(), '\\', PathSeparator);
  return result;
}

std::string WithTrailingSeparator(const std::string& folder) {
  std::string result = BackslashesToSeparators(folder);
  // An empty folder becomes a lone separator, which is the root. A caller that means the current
  // folder has to handle empty first, as PrepareOutputFolder does.
  if (result.empty() || result.back() != PathSeparator) result += PathSeparator;
  return result;
}

// The separator stays with the folder, so FolderOf and FileNameOf join back into the path:
// "a/b.txt" splits into "a/" and "b.txt".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of(PathSeparator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of(PathSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  // Works on the text alone: ".." is folded away without looking at links, and the path need not
  // exist.
  return ec ? path : full.lexically_normal().string();
}

std::string ShortForMessage(const std::string& text) {
  constexpr size_t Keep = 60;  // bytes of each end
  // Texts of up to 140 bytes stay whole. One of 141 ASCII bytes loses the 21 in the middle.
  if (text.size() <= 2 * Keep + 20) return text;
  // Cut between characters, never inside a UTF-8 sequence.
  auto continuation = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  // The head shrinks and the tail starts later, so a character lying across a cut is dropped
  // entirely.
  size_t head = Keep, tail = text.size() - Keep;
  while (head > 0 && continuation(head)) --head;
  while (tail < text.size() && continuation(tail)) ++tail;
  return text.substr(0, head) + " … " + text.substr(tail);
}

std::string FileNameProblem(const std::string& text, UiLanguage language) {
  // The explicit length 3 puts the NUL byte into the set; a plain C string would end before it. An
  // empty result means the name is usable.
  const bool plain = !text.empty() && text != "." && text != ".." &&
                     text.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
  if (plain) return {};
  if (language == UiLanguage::Russian)
    return "\"" + text + "\" не имя файла: введите имя без папок (без \"/\", \"\\\" и \"..\").";
  return "\"" + text + "\" is not a file name: type a name without folders (no \"/\", \"\\\" or \"..\").";
}

std::string LowerAscii(std::string text) {
  for (char& c : text) c = lowerAscii(c);
  return text;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

namespace {

// The next character of a UTF-8 name as a code point with Latin and Cyrillic capitals folded to
// small letters; a byte that starts no valid sequence stands for itself.
char32_t nextFolded(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  char32_t c = byte(i++);
  // Decodes two-byte sequences only, which covers Cyrillic: D0 96 gives 0x416 (Ж), folded below to
  // 0x436. Longer sequences come out byte by byte, and i moves past whatever was taken.
  if (c >= 0xC0 && c < 0xE0 && i < text.size() && (byte(i) & 0xC0) == 0x80) c = ((c & 0x1F) << 6) | (byte(i++) & 0x3F);
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  // Ё is 0x401 and ё is 0x451, hence a different step from the main alphabet.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ, Ё among them
  return c;
}

}  // namespace

bool LessNoCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = nextFolded(a, i), y = nextFolded(b, j);
    if (x != y) return x < y;
  }
  // One name is the beginning of the other once case is ignored; the shorter goes first.
  if (i < a.size() || j < b.size()) return j < b.size();
  return a < b;  // names that differ only in case keep one fixed order
}

std::string ResolveCaseInsensitive(const std::string& path) {
  std::error_code ec;
  // An exact match wins without a scan, so where both "Sea.bmp" and "sea.bmp" exist the one asked
  // for is used.
  if (fs::exists(path, ec)) return path;
  const std::string folder = FolderOf(path);
  // Only the last part is matched without case, and for ASCII letters only; the folder must be
  // spelled as on disk.
  const std::string wanted = LowerAscii(FileNameOf(path));
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (LowerAscii(name) == wanted) return folder + name;
  }
  // Nothing matched: the path goes back unchanged, so a later open names the file the caller asked
  // for.
  return path;
}

std::string ExecutableDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc link, the current folder stands in for the program's own.
  if (ec) return WithTrailingSeparator(fs::current_path(ec).string());
  return WithTrailingSeparator(self.parent_path().string());
}
