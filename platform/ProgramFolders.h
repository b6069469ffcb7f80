// Where the program reads and writes. Portable: beside the executable, when that folder is
// writable and not an installed layout (a build folder, an unpacked archive). Installed: the
// user's XDG folders and the shared data folder of the installation prefix. This is the one
// place that asks where the program lives.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct Message;

struct ProgramFolders {
  bool Installed = false;
  std::string Program;         // the executable's folder
  std::string Tilesets;        // read first; new and changed tileset files are saved here
  std::string SharedTilesets;  // installed: read after Tilesets, never written; empty when portable
  std::string Cache;           // the generation cache
  std::string Maps;            // the start of the app's maps folder setting
  std::string Settings;        // the app's settings file
};

// Reads an environment variable; nullopt when unset. Tests pass their own.
using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;
EnvironmentReader ProcessEnvironment();

// Every data folder is programDir itself (the settings file still follows XDG_CONFIG_HOME).
ProgramFolders PortableFolders(const std::string& programDir, const EnvironmentReader& environment = ProcessEnvironment());
// The folders of an installation whose executable lies in programDir (PREFIX/bin).
ProgramFolders InstalledFolders(const std::string& programDir, const EnvironmentReader& environment = ProcessEnvironment());
// Portable or installed, decided for programDir: installed when the folder is not writable
// or when the installation's shared tileset folder is found beside it.
ProgramFolders FindProgramFolders(const std::string& programDir, const EnvironmentReader& environment = ProcessEnvironment());
// The folders of the running executable.
ProgramFolders FindProgramFolders();

// The user's documents folder: XDG_DOCUMENTS_DIR, else its line in the user-dirs.dirs file of
// configHome; nullopt when neither names one.
std::optional<std::string> DocumentsFolder(const std::string& home, const std::string& configHome,
                                           const EnvironmentReader& environment);
// The value of XDG_DOCUMENTS_DIR in the text of a user-dirs.dirs file ("$HOME/..." or an
// absolute path in double quotes); nullopt when the text names none.
std::optional<std::string> DocumentsFolderInUserDirs(const std::string& text, const std::string& home);

// Makes the folders the program writes into at start (the user's tileset folder when
// installed); false with the reason when one cannot be made.
bool MakeStartFolders(const ProgramFolders& folders, Message* error = nullptr);
