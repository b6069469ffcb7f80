#include "Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Files.h"
#include "SystemError.h"
#include "common/PercentEncoding.h"

namespace {

bool isAbsolute(const std::optional<std::string>& value) { return value && !value->empty() && value->front() == '/'; }

// $XDG_DATA_HOME/Trash/, or ~/.local/share/Trash/; empty when neither is an absolute path, so
// that no trash is ever made relative to the current folder.
std::string homeTrash(const EnvironmentReader& environment) {
  if (const auto data = environment("XDG_DATA_HOME"); isAbsolute(data)) return WithTrailingSeparator(*data) + "Trash/";
  if (const auto home = environment("HOME"); isAbsolute(home))
    return WithTrailingSeparator(*home) + ".local/share/Trash/";
  return "";
}

bool makeFolder(const std::string& folder, mode_t mode) {
  if (::mkdir(folder.c_str(), mode) == 0) return true;
  struct stat st {};
  return errno == EEXIST && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes trash/, trash/files/ and trash/info/ (only the user may look in).
bool makeTrash(const std::string& trash, bool withParents) {
  if (withParents && !DirectoryExists(trash)) {
    if (!MakeDirectories(FolderOf(trash.substr(0, trash.size() - 1)))) return false;
  }
  return makeFolder(trash, 0700) && makeFolder(trash + "files", 0700) && makeFolder(trash + "info", 0700);
}

std::optional<dev_t> deviceOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_dev;
}

// The top folder of the mount that holds path: the last folder upwards on the same device.
std::string mountTop(const std::string& absolutePath, dev_t device) {
  std::string top = FolderOf(absolutePath);
  while (top.size() > 1) {
    const std::string parent = FolderOf(top.substr(0, top.size() - 1));
    if (parent.empty() || deviceOf(parent) != device) break;
    top = parent;
  }
  return top;
}

// The trash of a mount: $top/.Trash/$uid when $top/.Trash is a real folder with the sticky
// bit, else $top/.Trash-$uid; empty when neither can be used.
std::string mountTrash(const std::string& top) {
  const std::string uid = std::to_string(::getuid());
  struct stat shared {};
  if (::lstat((top + ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
    const std::string trash = top + ".Trash/" + uid + "/";
    if (makeTrash(trash, false)) return trash;
  }
  const std::string own = top + ".Trash-" + uid + "/";
  struct stat st {};
  if (::lstat(own.substr(0, own.size() - 1).c_str(), &st) == 0 && (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()))
    return "";
  return makeTrash(own, false) ? own : "";
}

std::string now() {
  const std::time_t t = std::time(nullptr);
  std::tm local {};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// Claims a free name in trash/info (NAME.trashinfo, NAME.2.trashinfo, ...) by creating its
// info file exclusively, then renames the file into trash/files under that name.
bool moveInto(const std::string& trash, const std::string& absolutePath, const std::string& infoPath,
              std::string* trashedAs, Message* error) {
  const std::string name = FileNameOf(absolutePath);
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
    const std::string info = trash + "info/" + candidate + ".trashinfo";
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (error) *error = Message::Verbatim(info + ": ") + SystemError(errno);
      return false;
    }
    const std::string text = TrashInfoText(infoPath, now());
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    const std::string target = trash + "files/" + candidate;
    if (written && !FileExists(target) && std::rename(absolutePath.c_str(), target.c_str()) == 0) {
      if (trashedAs) *trashedAs = target;
      return true;
    }
    if (error) *error = Message::Verbatim(target + ": ") + SystemError(errno);
    ::unlink(info.c_str());
    return false;
  }
  if (error) *error = Message::Verbatim(trash) + Message(": нет свободного имени", ": no free name");
  return false;
}

}  // namespace

std::string TrashInfoText(const std::string& path, const std::string& deletionDate) {
  return "[Trash Info]\nPath=" + PercentEncoded(path, "/-_.~") + "\nDeletionDate=" + deletionDate + "\n";
}

bool MoveToTrash(const std::string& path, const EnvironmentReader& environment, std::string* trashedAs,
                 Message* error) {
  const std::string absolutePath = AbsolutePath(path);
  const std::optional<dev_t> device = deviceOf(absolutePath);
  if (!device) {
    if (error) *error = Message::Verbatim(path + ": ") + NoSuchFile;
    return false;
  }
  const std::string home = homeTrash(environment);
  if (!home.empty()) {
    // The home trash's device is that of the nearest folder of it that exists.
    std::string existing = home;
    while (existing.size() > 1 && !DirectoryExists(existing)) existing = FolderOf(existing.substr(0, existing.size() - 1));
    if (deviceOf(existing) == device) {
      if (!makeTrash(home, true)) {
        if (error)
          *error =
              Message::Verbatim(home) + Message(": не удаётся создать корзину", ": the trash cannot be made");
        return false;
      }
      return moveInto(home, absolutePath, absolutePath, trashedAs, error);
    }
  }
  const std::string top = mountTop(absolutePath, *device);
  const std::string trash = mountTrash(top);
  if (trash.empty()) {
    if (error)
      *error = Message::Verbatim(path) +
               Message(": на диске этого файла нет корзины", ": no trash on its file system");
    return false;
  }
  // A mount's trash names its files relative to the mount's top folder.
  return moveInto(trash, absolutePath, absolutePath.substr(top.size()), trashedAs, error);
}

PutAside PutReplacedFileAside(const std::string& path, const EnvironmentReader& environment) {
  if (MoveToTrash(path, environment)) return PutAside::Trashed;
  return std::rename(path.c_str(), (path + ".bak").c_str()) == 0 ? PutAside::KeptAsBackup : PutAside::Failed;
}
