/*
 * Moves a file onto another name by rename, falling back to copy and delete when the names lie on
 * different file systems, and empties or deletes folders. The host is asked before anything
 * happens to an existing target, and a refusal ends the move with the source untouched. Results
 * come back as return values, with the wording in an optional error.
 */
#include "FileMoves.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Files.h"
#include "Host.h"
#include "SystemError.h"

namespace fs = std::filesystem;

bool CopyFileWhole(const std::string& from, const std::string& to, Message* error) {
  // What is copied is the program's own new file, whatever its size.
  const auto bytes = ReadWholeFile(from, UINT64_MAX);
  if (!bytes) {
    if (error) *error = Message::Verbatim(from) + Message(": файл не удаётся прочитать", ": cannot be read");
    return false;
  }
  return WriteFileAtomic(to, *bytes, error);
}

MoveResult MoveReplacing(const std::string& from, const std::string& to, Host& host, Message* error) {
  if (!FileExists(from)) {
    if (error) *error = Message::Verbatim(from + ": ") + NoSuchFile;
    return MoveResult::Failed;
  }
  if (FileExists(to)) {
    // A refusal leaves error unset; the result alone tells it from a failure.
    if (!host.ConfirmReplace(to)) return MoveResult::Declined;
    if (!host.DisposeReplaced(to)) {
      if (error)
        *error = Message::Verbatim(to) + Message(": прежний файл не удалось убрать в корзину",
                                                 ": the existing file could not be put aside");
      return MoveResult::Failed;
    }
  }
  if (std::rename(from.c_str(), to.c_str()) == 0) return MoveResult::Moved;
  // Across file systems: copy whole, then remove the source.
  if (errno == EXDEV && CopyFileWhole(from, to, error)) {
    // Reached only once the copy stands complete under its final name, so a failed copy keeps the
    // source.
    RemoveFile(from);
    return MoveResult::Moved;
  }
  if (error && error->empty()) *error = Message::Verbatim(to + ": ") + SystemError(errno);
  return MoveResult::Failed;
}

bool EmptyFolder(const std::string& folder) {
  std::error_code ec;
  fs::path named(folder);
  // "a/link/" has no file name, and its trailing separator would make the link check follow the
  // link.
  if (!named.has_filename()) named = named.parent_path();
  if (fs::is_symlink(fs::symlink_status(named, ec))) return false;
  bool all = true;
  for (fs::directory_iterator it(named, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    const fs::file_status own = it->symlink_status(typeError);
    if ((fs::is_regular_file(own) || fs::is_symlink(own)) && !fs::remove(it->path(), typeError)) all = false;
  }
  return all;
}

bool RemoveFolderTree(const std::string& folder) {
  std::error_code ec;
  // A folder that does not exist is no error to remove_all, so it counts as removed.
  fs::remove_all(folder, ec);
  return !ec;
}
