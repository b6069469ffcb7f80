// shoreline-cli tilesets from-map: a tileset taken from a map in one step, written as a
// one-tileset ".res" file.
#include <ostream>

#include "Commands.h"
#include "MapArgument.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetFromMap.h"

namespace {

void printFromMapHelp(std::ostream& out) {
  out << "Usage: shoreline-cli tilesets from-map MAP.wrl -o NAME.res [--name NAME]\n"
         "Takes a tileset from a map: its palette; water and land samples from the tiles that are\n"
         "all water and all land (the most used and most varied first, up to "
      << FromMapWaterSamples << " and " << FromMapLandSamples
      << "); beach colour packs\n"
         "from the colours between water and land in its coast tiles, in up to "
      << FromMapBeachBands
      << " bands from the land\n"
         "outwards; obstacles from its blocked regions of up to "
      << FromMapObstacleSide << " x " << FromMapObstacleSide << " cells (up to " << FromMapObstacles
      << "). A map\n"
         "without water, land or coast is refused with what it lacks, and nothing is written. Put\n"
         "the file beside the program (or in --dir) to compile with it.\n"
         "  -o NAME.res   the tileset file to write (an existing one is replaced only when confirmed)\n"
         "  --name NAME   the tileset's name (start: the map's file name without \".wrl\")\n";
}

}  // namespace

int RunTilesetFromMapCommand(CliContext& context, const CommandArgs& args) {
  std::string mapPath, outPath, name;
  ArgCursor cursor(args);
  while (!cursor.Done()) {
    const std::string arg = cursor.Next();
    if (IsHelp(arg)) {
      printFromMapHelp(context.out);
      return ExitOk;
    }
    if (arg == "-o") {
      outPath = cursor.Value(arg);
    } else if (arg == "--name") {
      name = cursor.Value(arg);
      if (name.empty()) throw UsageError("--name needs a name");
    } else {
      TakeMapArgument(arg, mapPath);
    }
  }
  if (mapPath.empty()) throw UsageError("needs a map file (tilesets from-map MAP.wrl -o NAME.res)");
  if (outPath.empty()) throw UsageError("-o NAME.res is required");

  MaxMap map;
  ReadMapOrReject(map, mapPath);
  std::string problem;
  const std::unique_ptr<Tileset> tileset = MakeTilesetFromMap(map, name, &problem);
  if (!tileset) throw RejectedError(problem + " Nothing was written.");

  if (FileExists(outPath)) {
    if (!context.host.ConfirmReplace(outPath))
      throw RejectedError("\"" + outPath + "\" exists and was not replaced; nothing was written");
    if (!context.host.DisposeReplaced(outPath))
      throw RejectedError("\"" + outPath + "\" could not be put aside; nothing was written");
  }
  std::string error;
  if (!WriteFileAtomic(outPath, BuildTilesetFile({tileset.get()}), &error))
    throw RejectedError(CannotWrite(outPath, error));
  context.out << "tileset \"" << tileset->Name << "\" written to " << outPath << ": " << tileset->Land.size()
              << " land, " << tileset->Water.size() << " water, " << tileset->Beach.size() << " beach samples, "
              << tileset->Obstacles.size() << " obstacles\n";
  return ExitOk;
}
