/*
 * Builds the program's folder paths from the executable's folder and an environment reader,
 * falling back on the password database when HOME gives nothing. FindProgramFolders chooses
 * between the portable and the installed layout, and either one fills a whole ProgramFolders
 * without creating anything on disk. Paths are made by plain concatenation, so a base folder has
 * to end in a separator before a name is added to it. MakeStartFolders is the step that touches
 * the disk, and it takes the finished set.
 */
#include "ProgramFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Files.h"

#ifndef SHORELINE_SHARED_TILESETS_FROM_BIN
#define SHORELINE_SHARED_TILESETS_FROM_BIN "../share/shoreline/tilesets"
#endif

namespace {

const char* const MapsFolderName = "M.A.X. maps";

// Tries HOME, then the user's password entry, then the root folder, so the result is never empty.
// It ends in a separator, which lets callers append names directly.
std::string homeFolder(const EnvironmentReader& environment) {
  if (const auto home = environment("HOME"); home && !home->empty()) return WithTrailingSeparator(*home);
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return WithTrailingSeparator(user->pw_dir);
  return "/";
}

// An XDG base folder: the variable when it holds an absolute path (the specification ignores
// relative ones), else its place under HOME.
std::string baseFolder(const EnvironmentReader& environment, const char* variable, const std::string& home,
                       const char* underHome) {
  // With XDG_CACHE_HOME set to /var/c the result is /var/c/. With it unset, empty or relative, and
  // home /home/u/, the result is /home/u/.cache/, so underHome has to bring its own trailing
  // slash.
  if (const auto value = environment(variable); value && !value->empty() && value->front() == '/')
    return WithTrailingSeparator(*value);
  return home + underHome;
}

std::string configHome(const EnvironmentReader& environment, const std::string& home) {
  return baseFolder(environment, "XDG_CONFIG_HOME", home, ".config/");
}

std::string settingsFile(const EnvironmentReader& environment, const std::string& home) {
  return configHome(environment, home) + "shoreline/shoreline.conf";
}

// With the default macro, /usr/bin/ becomes /usr/share/shoreline/tilesets/. The ".." is resolved
// in the text alone, so the folder need not exist and symbolic links are not followed.
std::string sharedTilesets(const std::string& programDir) {
  namespace fs = std::filesystem;
  return WithTrailingSeparator((fs::path(programDir) / SHORELINE_SHARED_TILESETS_FROM_BIN).lexically_normal().string());
}

// Also false when the folder does not exist, because access fails for that too.
bool writable(const std::string& folder) { return access(folder.c_str(), W_OK) == 0; }

}  // namespace

EnvironmentReader ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

ProgramFolders PortableFolders(const std::string& programDir, const EnvironmentReader& environment) {
  ProgramFolders folders;
  folders.Program = WithTrailingSeparator(programDir);
  // SharedTilesets stays empty and Installed stays false, which later makes MakeStartFolders do
  // nothing.
  folders.Tilesets = folders.Cache = folders.Maps = folders.Program;
  folders.Settings = settingsFile(environment, homeFolder(environment));
  return folders;
}

ProgramFolders InstalledFolders(const std::string& programDir, const EnvironmentReader& environment) {
  const std::string home = homeFolder(environment);
  ProgramFolders folders;
  folders.Installed = true;
  folders.Program = WithTrailingSeparator(programDir);
  folders.Tilesets = baseFolder(environment, "XDG_DATA_HOME", home, ".local/share/") + "shoreline/tilesets/";
  folders.SharedTilesets = sharedTilesets(folders.Program);
  folders.Cache = baseFolder(environment, "XDG_CACHE_HOME", home, ".cache/") + "shoreline/";
  const std::optional<std::string> documents = DocumentsFolder(home, configHome(environment, home), environment);
  // Without a documents folder the maps go directly under home, which already ends in a separator.
  folders.Maps = WithTrailingSeparator((documents ? WithTrailingSeparator(*documents) : home) + MapsFolderName);
  folders.Settings = settingsFile(environment, home);
  return folders;
}

ProgramFolders FindProgramFolders(const std::string& programDir, const EnvironmentReader& environment) {
  // The second test matters for a user who may write to the installation, such as root in
  // /usr/bin: the folder is writable, yet the shared tilesets beside it still mark an installed
  // layout.
  const bool installed = !writable(programDir) || DirectoryExists(sharedTilesets(WithTrailingSeparator(programDir)));
  return installed ? InstalledFolders(programDir, environment) : PortableFolders(programDir, environment);
}

ProgramFolders FindProgramFolders() { return FindProgramFolders(ExecutableDir()); }

// Scans line by line. With home /home/u/, the value $HOME/Docs gives /home/u/Docs. home must end
// in a separator, since the slash after $HOME is dropped.
std::optional<std::string> DocumentsFolderInUserDirs(const std::string& text, const std::string& home) {
  // Lines of the form XDG_DOCUMENTS_DIR="$HOME/Documents" or XDG_DOCUMENTS_DIR="/abs/path".
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  size_t start = 0;
  std::optional<std::string> found;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // When the last line has no newline, this lands past the end of the text and stops the loop.
    start = end + 1;
    const size_t first = line.find_first_not_of(" \t");
    // The key must be the first thing after the indentation, so a line commented out with # does
    // not match.
    if (first == std::string::npos || line.compare(first, key.size(), key) != 0) continue;
    const size_t open = first + key.size();
    const size_t close = line.find('"', open);
    if (close == std::string::npos) continue;
    std::string value = line.substr(open, close - open);
    // Only a whole $HOME counts: size 5 is the bare variable, otherwise a slash must follow. A
    // value like $HOMEX/a falls to the next branch and is skipped, because it does not start with
    // a slash.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
      value = home + value.substr(value.size() == 5 ? 5 : 6);
    else if (value.empty() || value.front() != '/')
      continue;
    found = value;  // the last line counts, as when the file is sourced by a shell
  }
  return found;
}

std::optional<std::string> DocumentsFolder(const std::string& home, const std::string& configHome,
                                           const EnvironmentReader& environment) {
  if (const auto value = environment("XDG_DOCUMENTS_DIR"); value && !value->empty() && value->front() == '/')
    return *value;
  // A user-dirs file is a few lines; a megabyte is far more than any holds.
  const auto bytes = ReadWholeFile(WithTrailingSeparator(configHome) + "user-dirs.dirs", 1u << 20);
  if (!bytes) return std::nullopt;
  return DocumentsFolderInUserDirs(std::string(bytes->begin(), bytes->end()), WithTrailingSeparator(home));
}

// A portable layout or a tileset folder that already exists succeeds without creating anything.
bool MakeStartFolders(const ProgramFolders& folders, Message* error) {
  if (!folders.Installed || DirectoryExists(folders.Tilesets) || MakeDirectories(folders.Tilesets)) return true;
  if (error)
    *error = Message("не удаётся создать папку тайлсетов \"", "cannot make the tileset folder \"") +
             Message::Verbatim(folders.Tilesets + "\"");
  return false;
}
