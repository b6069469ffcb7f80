#include "MapArgument.h"

#include "CliSupport.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"

void TakeMapArgument(const std::string& arg, std::string& path) {
  if (!arg.empty() && arg[0] == '-') throw UsageError("unknown option " + arg);
  if (!path.empty()) throw UsageError("only one map file is taken (got " + path + " and " + arg + ")");
  path = arg;
}

void ReadMapOrReject(MaxMap& map, const std::string& path, bool leaveTiles) {
  std::string message;
  const bool read = leaveTiles ? ReadMaxMapLeavingTiles(map, FolderOf(path), FileNameOf(path), &message)
                               : ReadMaxMap(map, FolderOf(path), FileNameOf(path), &message);
  if (!read) throw RejectedError(message);
}
