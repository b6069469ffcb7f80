// The user's trash as freedesktop.org lays it out: the home trash ($XDG_DATA_HOME/Trash, its
// files/ and info/ folders made when missing) for files on the home trash's file system, else
// the trash of the file's own mount ($topdir/.Trash/$uid or $topdir/.Trash-$uid). Files are
// moved in by rename only, never copied.
#pragma once

#include <string>

#include "Host.h"
#include "ProgramFolders.h"

// Moves path into a trash; true with the trashed file's new path in trashedAs.
bool MoveToTrash(const std::string& path, const EnvironmentReader& environment = ProcessEnvironment(),
                 std::string* trashedAs = nullptr, Message* error = nullptr);

enum class PutAside { Trashed, KeptAsBackup, Failed };
// Puts a file that is about to be replaced aside: into the trash, else renamed to path + ".bak"
// beside it (an older backup is replaced).
PutAside PutReplacedFileAside(const std::string& path, const EnvironmentReader& environment = ProcessEnvironment());

// The text of a .trashinfo file; path is written percent-encoded as the specification asks.
std::string TrashInfoText(const std::string& path, const std::string& deletionDate);
