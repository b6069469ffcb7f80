// shoreline-cli techno-demo MAP.wrl [--sprite N] [--number n] [-o DIR]: the demonstration map of
// a map's palette, with its tile N as the sprite.
#include <climits>
#include <ostream>

#include "Commands.h"
#include "MapArgument.h"
#include "TerminalHost.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

static const char* const technoDemoHelp =
    "Usage: shoreline-cli techno-demo MAP.wrl [--sprite N] [--number n] [-o DIR] [--progress]\n"
    "Writes the demonstration map \"DemoMap\" + n + \".wrl\": every palette index of MAP.wrl as a\n"
    "numbered tile (cell row i, column j shows index 16 i + j), the map's tile N as a mosaic of\n"
    "those tiles and in the minimap, and a palette chart.\n"
    "  --sprite N   the tile of MAP.wrl to show (0 .. its tile count - 1; default 0)\n"
    "  --number n   the number in the file name and the minimap title (default N)\n"
    "  -o DIR       folder to write into (default: the current folder)\n"
    "  --progress   show the progress also where stderr is no terminal, a line a step\n";

int RunTechnoDemoCommand(CliContext& context, const CommandArgs& args) {
  ArgCursor cursor(args);
  std::string path, spriteText, outDir = CurrentFolder();
  int number = -1;
  while (!cursor.Done()) {
    const std::string arg = cursor.Next();
    if (IsHelp(arg)) {
      context.out << technoDemoHelp;
      return ExitOk;
    }
    if (TakeProgressOption(arg, context.host)) continue;
    if (arg == "--sprite")
      spriteText = cursor.Value(arg);
    else if (arg == "--number")
      number = cursor.IntValue(arg, 0, INT_MAX);
    else if (arg == "-o")
      outDir = cursor.Value(arg);
    else if (!arg.empty() && arg[0] == '-')
      throw UsageError("unknown option \"" + arg + "\" (options: --sprite, --number, -o, --progress)");
    else
      TakeMapArgument(arg, path);
  }
  if (path.empty()) throw UsageError("needs a map file (techno-demo MAP.wrl)");
  outDir = WithTrailingSeparator(outDir);
  if (!DirectoryExists(outDir)) throw RejectedError("folder \"" + outDir + "\" does not exist");

  Workspace workspace(context.host, outDir);
  ReadMapOrReject(*workspace.CurrentMap, path);
  const MaxMap& map = *workspace.CurrentMap;
  if (map.TileCount() == 0) throw RejectedError(path + ": the map has no tiles to show");
  const int sprite = spriteText.empty() ? 0 : ParseIntInRange("--sprite", spriteText, 0, map.TileHigh());
  if (number < 0) number = sprite;

  TileToSpriteGenerator(map, sprite, MainGenerator(workspace));
  std::string error;
  if (!TechnoDemo(workspace, number, true, &error)) throw RejectedError(error);
  context.out << "demonstration map written to " << outDir + DemoMapFileName(number) << "\n";
  return ExitOk;
}
