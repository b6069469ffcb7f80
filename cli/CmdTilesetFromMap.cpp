// shoreline-cli tilesets from-map: a tileset taken from a map in one step, written as a
// one-tileset ".res" file.
#include <ostream>

#include "CommandLine.h"
#include "Commands.h"
#include "MapArgument.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetFromMap.h"

namespace {

// Builds the help text with the limits read from the FromMap constants, so the figures shown
// follow the values they name. The moving layer gets FromMapBeachBands - 1 because the still layer
// takes the first of those bands.
std::string fromMapDescription() {
  return "Takes a tileset from a map: its palette; water and land samples from the tiles that are\n"
         "all water and all land (the most used and most varied first, up to " +
         std::to_string(FromMapWaterSamples) + " and " + std::to_string(FromMapLandSamples) +
         "); beach colour packs from the\n"
         "colours between water and land in its coast tiles, the still layer first, then up to " +
         std::to_string(FromMapBeachBands - 1) +
         "\n"
         "bands of the moving one from the land outwards; obstacles from its blocked regions of up\n"
         "to " +
         std::to_string(FromMapObstacleSide) + " x " + std::to_string(FromMapObstacleSide) + " cells (up to " +
         std::to_string(FromMapObstacles) +
         "). A map without water, land or coast is refused\n"
         "with what it lacks, and nothing is written. Put the file beside the program (or in --dir)\n"
         "to compile with it.";
}

}  // namespace

int RunTilesetFromMapCommand(CliContext& context, const CommandArgs& args) {
  std::string mapPath, outPath, name;
  bool force = false;
  CommandLine line("tilesets from-map", "MAP.wrl -o NAME.res [--name NAME] [--force]", fromMapDescription());
  AddMapArgument(line, mapPath);
  line.Value("-o", "NAME.res", "the tileset file to write", [&outPath](const std::string& v) { outPath = v; });
  line.Value("--name", "NAME", "the tileset's name (default: the map's file name without \".wrl\")",
             [&name](const std::string& v) {
               // An empty name stands for "not given" from here on, so an explicit --name "" is
               // refused instead of quietly falling back to the default.
               if (v.empty()) throw UsageError("--name needs a name");
               name = v;
             });
  line.Flag("--force", "replace NAME.res when it exists", [&force] { force = true; });
  line.Examples({"tilesets from-map Snow.wrl -o build/bin/SnowMap.res --name \"Snow map\""});
  // Parse returns false when only the help was asked for. This has to come before the checks for
  // missing arguments, or --help alone would end in a usage error.
  if (!line.Parse(args, context.out)) return ExitOk;
  if (mapPath.empty()) throw UsageError("needs a map file (tilesets from-map MAP.wrl -o NAME.res)");
  if (outPath.empty() || ToStdout(outPath)) throw UsageError("-o NAME.res is required (a file)");

  // Runs before the map is read, so an output it refuses ends the command ahead of the longer
  // work.
  PrepareOutputFile(outPath, force);
  MaxMap map;
  // The path that comes back replaces the one typed, and the rejection below names it.
  mapPath = ReadMapOrReject(map, mapPath);
  Message problem;
  const std::unique_ptr<Tileset> tileset = MakeTilesetFromMap(map, name, &problem);
  // A null tileset means the map could not supply one, with the reason in problem. WriteOutput
  // comes only after this test, which is what makes "Nothing was written" true.
  if (!tileset) throw RejectedError(problem.En + " Nothing was written.", mapPath);
  // BuildTilesetFile gets a plain pointer; the unique_ptr keeps ownership, and the report below
  // still reads the tileset.
  WriteOutput(context, outPath, BuildTilesetFile({tileset.get()}), force);
  context.out << "tileset \"" << tileset->Name << "\" written to " << outPath << ": " << tileset->Land.size()
              << " land, " << tileset->Water.size() << " water, " << tileset->Beach.size() << " beach samples, "
              << tileset->Obstacles.size() << " obstacles\n";
  return ExitOk;
}
