// shoreline-cli techno-demo MAP.wrl [--sprite N] [--number n] [-o DIR]: the demonstration map of
// a map's palette, with its tile N as the sprite.
#include <climits>
#include <ostream>

#include "CommandLine.h"
#include "Commands.h"
#include "Json.h"
#include "MapArgument.h"
#include "TerminalHost.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

// Reads a map into a workspace, loads one of its tiles into the workspace's sprite generator and
// writes a numbered demonstration map from the two. The tile has to be loaded before TechnoDemo is
// called, because the workspace is all that links the two steps. The sprite and file numbers are
// settled only after the map has been read, since the range of one and the default of the other
// depend on it.
int RunTechnoDemoCommand(CliContext& context, const CommandArgs& args) {
  // The sprite is kept as text while parsing, because its upper limit is the map's last tile and
  // the map has not been read yet.
  std::string path, spriteText, outDir = CurrentFolder();
  // A value below 0 means "not given"; the option itself accepts only 0 and above, so the two
  // can't be confused.
  int number = -1;
  bool force = false, json = false;
  CommandLine line("techno-demo", "MAP.wrl [--sprite N] [--number n] [-o DIR] [--force] [--progress]",
                   "Writes the demonstration map \"DemoMap\" + n + \".wrl\": every palette index of MAP.wrl as a\n"
                   "numbered tile (cell row i, column j shows index 16 i + j), the map's tile N as a mosaic of\n"
                   "those tiles and in the minimap, and a palette chart.");
  AddMapArgument(line, path);
  line.Value("--sprite", "N", "the tile of MAP.wrl to show (0 .. its tile count - 1; default 0)",
             [&spriteText](const std::string& v) { spriteText = v; });
  line.Value("--number", "n", "the number in the file name and the minimap title (default N)",
             [&number](const std::string& v) { number = ParseIntInRange("--number", v, 0, INT_MAX); });
  line.Value("-o", "DIR", "folder to write into (default: the current folder; made if missing)",
             [&outDir](const std::string& v) { outDir = v; });
  line.Flag("--force", "replace the demonstration map when it exists", [&force] { force = true; });
  line.Flag("--json", "print one JSON object (file, sprite, number) instead of text", [&json] { json = true; });
  AddProgressOptions(line, context);
  line.Examples({"techno-demo build/bin/random_00.wrl --sprite 12 -o build/bin", "techno-demo random_00.wrl --number 3"});
  if (!line.Parse(args, context.out)) return ExitOk;
  if (path.empty()) throw UsageError("needs a map file (techno-demo MAP.wrl)");
  // The separator is needed because the file name is joined directly to the folder below.
  outDir = WithTrailingSeparator(outDir);
  PrepareOutputDir(outDir);

  Workspace workspace(context.host, outDir);
  path = ReadMapOrReject(*workspace.CurrentMap, path);
  // Refers to the map inside the workspace, so the sprite and the demonstration map are made from
  // the same object.
  const MaxMap& map = *workspace.CurrentMap;
  if (map.TileCount() == 0) throw RejectedError(path + ": the map has no tiles to show");
  // An empty text picks tile 0, which exists because a map without tiles was refused just above.
  const int sprite = spriteText.empty() ? 0 : ParseIntInRange("--sprite", spriteText, 0, map.TileHigh());
  // With --sprite 12 and no --number the file is numbered 12; with --number 3 as well, tile 12 is
  // shown in the file numbered 3.
  if (number < 0) number = sprite;
  // Can't be checked earlier, as the name depends on the number, but still comes before anything
  // is generated.
  if (!force && FileExists(outDir + DemoMapFileName(number)))
    throw RejectedError(AlreadyExists(outDir + DemoMapFileName(number)), outDir + DemoMapFileName(number));

  TileToSpriteGenerator(map, sprite, MainGenerator(workspace));
  Message error;
  if (!TechnoDemo(workspace, number, true, &error)) throw RejectedError(error.En);
  // Built with the same function as the check for an existing file, so the reported path and the
  // checked one agree.
  const std::string file = outDir + DemoMapFileName(number);
  if (json)
    PrintJson(context.out, {{"map", path}, {"file", file}, {"sprite", sprite}, {"number", number}});
  else
    context.out << "demonstration map written to " << file << "\n";
  return ExitOk;
}
