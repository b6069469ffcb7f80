// Moves that never destroy the file they replace: the host is asked first and puts the old
// file aside (desktop trash in the app, NAME.bak in the CLI).
#pragma once

#include <string>

class Host;
struct Message;

enum class MoveResult { Moved, Declined, Failed };

MoveResult MoveReplacing(const std::string& from, const std::string& to, Host& host,
                         Message* error = nullptr);
bool CopyFileWhole(const std::string& from, const std::string& to, Message* error = nullptr);
// Removes the files directly inside folder (not sub-folders; a link goes as a link, never what
// it points to); false when one stays. A folder that is itself a link is not emptied (false).
bool EmptyFolder(const std::string& folder);
bool RemoveFolderTree(const std::string& folder);
