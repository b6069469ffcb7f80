/*
 * Takes a command's map argument from the command line to a loaded map: the parser callback stores
 * the path, which is then resolved, checked on disk and read. Failures leave as exceptions,
 * UsageError while parsing and RejectedError afterwards.
 */
#include "MapArgument.h"

#include "CliSupport.h"
#include "CommandLine.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"

void AddMapArgument(CommandLine& line, std::string& path) {
  line.Arguments("MAP.wrl", "the map file (after \"--\" also a name that starts with \"-\")",
                 [&path](const std::string& arg) {
                   // path itself marks an argument as taken, so it must start empty and outlive
                   // the parsing.
                   if (!path.empty())
                     throw UsageError("only one map file is taken (got " + path + " and " + arg + ")");
                   path = arg;
                 });
}

std::string ResolveMapArgument(const std::string& path, bool wrlOnly) {
  const std::string file = ResolveCaseInsensitive(path);
  if (DirectoryExists(file)) throw RejectedError(path + ": a folder, not a map file", path);
  if (!FileExists(file)) throw RejectedError(path + ": no such file", path);
  if (wrlOnly && !MatchesMask(file, "*.wrl")) throw RejectedError(path + ": not a .wrl map file", path);
  return file;
}

std::string ReadMapOrReject(MaxMap& map, const std::string& path, bool leaveTiles) {
  const std::string file = ResolveMapArgument(path);
  Message message;
  const bool read = leaveTiles ? ReadMaxMapLeavingTiles(map, FolderOf(file), FileNameOf(file), &message)
                               : ReadMaxMap(map, FolderOf(file), FileNameOf(file), &message);
  if (read) return file;
  throw RejectedError(NamingThePath(message.En, file), file);
}

std::string NamingThePath(const std::string& message, const std::string& file) {
  const std::string name = FileNameOf(file);
  // With file "maps/A.wrl", "A.wrl: bad size" becomes "maps/A.wrl: bad size"; rfind at 0 matches
  // only at the start.
  if (message.rfind(name + ":", 0) == 0) return file + message.substr(name.size());
  return file + ": " + (message.empty() ? "the map could not be read" : message);
}

// Held only grows here; switching Holding off neither shows nor drops the kept messages.
void HoldingHost::ShowMessage(const std::string& text) {
  if (Holding)
    Held.push_back(text);
  else
    inner_.ShowMessage(text);
}
