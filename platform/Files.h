// Files on this platform: whole-file read, atomic write, listing with masks, names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Host.h"

// The platform separator; the folders the system keeps always end in it.
constexpr char PathSeparator = '/';

// The reason a missing file gives, after its name.
constexpr Wording NoSuchFile{"нет такого файла", "no such file"};
// "PATH already exists", for a file that may not be replaced.
Message FileAlreadyExists(const std::string& path);

// Reads a whole file of at most maxSize bytes (the largest its format allows). The length is
// checked before anything is read, so a huge or sparse file costs nothing. nullopt when the file
// is missing, not a regular file, longer than maxSize or cannot be read; problem (when given)
// then says which, without the path.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxSize,
                                                  Message* problem = nullptr);
// The first count bytes of a file (fewer when it is shorter; none when it cannot be read), to
// tell what a file is before its length is held against it.
std::vector<uint8_t> ReadFileStart(const std::string& path, size_t count);

// What putting a finished file in place does when a file of its name exists already.
enum class ExistingFile { Replace, Refuse };

// Writes a whole file atomically (temporary file in the same folder, then rename). On failure
// the old file (if any) is untouched and error (when given) says why; with Refuse an existing
// file is a failure too ("PATH already exists").
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, Message* error = nullptr,
                     ExistingFile existing = ExistingFile::Replace);
bool WriteFileAtomic(const std::string& path, const std::string& text, Message* error = nullptr,
                     ExistingFile existing = ExistingFile::Replace);

// A file written in pieces and put in place atomically, for files too big to build in memory
// first: the pieces go to a temporary file in the same folder, named path + ".tmp" + process
// id + "-" + a number (so that RemoveStaleTemporaries knows it), made new (never through a file
// or link already there); Commit flushes it to the disk
// and renames it over path. Without a Commit, when a piece could not be written, or once an
// interrupt came (platform/Interrupts.h), the temporary file is removed and the old file (if
// any) stays as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(const uint8_t* data, size_t size);
  // Overwrites bytes already written (or leaves a gap of zeros before them), without moving
  // where Write goes on.
  void WriteAt(uint64_t offset, const uint8_t* data, size_t size);
  // Reads back bytes already written; false when they are not there or cannot be read.
  bool ReadAt(uint64_t offset, uint8_t* out, size_t size);
  // True when every piece is in the file and the file is in place; error (when given) says why not.
  bool Commit(Message* error = nullptr, ExistingFile existing = ExistingFile::Replace);
  // Flushes every piece to the disk and closes the file, which keeps its temporary name until
  // PlaceFiles names it.
  bool Finish(Message* error = nullptr);

 private:
  friend bool PlaceFiles(const std::vector<std::pair<AtomicFileWriter*, std::string>>&, ExistingFile, bool*,
                         Message*);
  void discard();
  std::string path_, temporary_;
  std::FILE* out_ = nullptr;
  bool temporaryExists_ = false;  // made and not yet placed
  bool finished_ = false;
  int errno_ = 0;  // of the first failure
};

// Gives finished writers their names as one step: each file becomes its path, or, when one of
// the paths exists and existing is Refuse, none does (taken set, the writers stay finished, so
// a caller can try other names). An interrupt before the step leaves every file unplaced.
bool PlaceFiles(const std::vector<std::pair<AtomicFileWriter*, std::string>>& files, ExistingFile existing,
                bool* taken, Message* error);

// Removes the temporary files of AtomicFileWriter in folder whose process has ended (killed
// before it could clean up).
void RemoveStaleTemporaries(const std::string& folder);
// Makes folder (and its parents) when missing and checks that a file can be made in it; false
// with error naming the folder when not. Removes the stale temporary files it holds.
bool PrepareOutputFolder(const std::string& folder, Message* error);

// A file open for reading at offsets, for readers that take only the parts they need of a big
// file (a map's tiles, one at a time).
class FileReader {
 public:
  // As ReadWholeFile opens and checks a file: a regular file of at most maxSize bytes.
  FileReader(const std::string& path, uint64_t maxSize);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // False when the path is no regular file that can be opened, or a longer one; Problem says
  // which (without the path).
  bool IsOpen() const { return fd_ >= 0; }
  const Message& Problem() const { return problem_; }
  uint64_t Size() const { return size_; }
  // False when the bytes are not all there or cannot be read.
  bool ReadAt(uint64_t offset, uint8_t* out, size_t count) const;
  // Consecutive pieces of pieceSize bytes from offset on, each into its own place, in few reads.
  bool ReadPiecesAt(uint64_t offset, const std::vector<uint8_t*>& pieces, size_t pieceSize) const;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  Message problem_;
};

// An unnamed temporary file, gone when it is closed or the process ends, for records written
// once and read back now and then: kept on the disk instead of in memory.
class ScratchFile {
 public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Appends the bytes; where they start, or -1 when they could not be written.
  int64_t Append(const uint8_t* data, size_t size);
  // False when the bytes are not all there or cannot be read.
  bool ReadAt(uint64_t offset, uint8_t* out, size_t size);

 private:
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
  bool failed_ = false;
};

// count bytes at offset of an open file descriptor, retried until done; false on an error or
// (reading) the end of the file.
bool ReadAtOffset(int fd, uint64_t offset, uint8_t* out, size_t count);
bool WriteAtOffset(int fd, uint64_t offset, const uint8_t* data, size_t count);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool MakeDirectories(const std::string& path);
bool RemoveFile(const std::string& path);
std::optional<uint64_t> FileSize(const std::string& path);

// File names (not paths) of the regular files in folder matching a "*"/"?" mask,
// case-insensitively, sorted by name.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask);
bool MatchesMask(const std::string& name, const std::string& mask);
// ASCII letters folded to lower case, as names from Windows folders are compared.
std::string LowerAscii(std::string text);
bool EqualNoCase(const std::string& a, const std::string& b);
// Name order without regard to letter case (Latin and Cyrillic letters of UTF-8 names), as a
// file list shows names to a person; names equal but for case are ordered by their bytes.
bool LessNoCase(const std::string& a, const std::string& b);

// Adds a trailing separator when missing; backslashes from Windows become separators.
std::string WithTrailingSeparator(const std::string& folder);
std::string BackslashesToSeparators(const std::string& path);
// The folder part of a path, with its trailing separator ("" when there is none).
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
// The path made absolute against the current folder, with "." and ".." resolved.
std::string AbsolutePath(const std::string& path);
// A path or value for a message: a long one keeps its start and its end around " … ", so a
// message stays readable whatever a file named.
std::string ShortForMessage(const std::string& text);
// Text typed where the program asks for a file name (it is put into a folder the program
// chooses): empty when it is one, else a message naming the text. Empty text, separators of
// either platform and the names "." and ".." would leave that folder or name none.
// The message is in language.
std::string FileNameProblem(const std::string& text, UiLanguage language = UiLanguage::English);
// Returns path itself when it exists, else a case-insensitive match of its file name in the
// same folder, else path unchanged.
std::string ResolveCaseInsensitive(const std::string& path);

// The folder of the running executable, ending in the separator.
std::string ExecutableDir();
