// shoreline-cli render MAP.wrl [--step S] [--overlay] -o OUT.png|OUT.bmp: the whole map as a picture.
#include <ostream>

#include "Commands.h"
#include "MapArgument.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Png8.h"

static const char* const renderHelp =
    "Usage: shoreline-cli render MAP.wrl [--step S] [--overlay] -o OUT.png|OUT.bmp\n"
    "Draws the whole map, every cell as its tile sampled at every S-th pixel (64 / S pixels a\n"
    "side), into an 8-bit PNG or BMP picture with the map's palette.\n"
    "  --step S    sampling step 0..255 (default 16: 4 pixels a cell, 448 x 448 for a 112 x 112\n"
    "              map; 1 or 0: full size, 7168 x 7168; 64 and above: one pixel per cell)\n"
    "  --overlay   tint water blue, coast grey and blocked cells red (needs free palette slots;\n"
    "              without enough of them the map is drawn untinted)\n"
    "  -o OUT      output file, ending in .png or .bmp\n";

int RunRenderCommand(CliContext& context, const CommandArgs& args) {
  ArgCursor cursor(args);
  std::string path, output;
  int step = 16;
  bool overlay = false;
  while (!cursor.Done()) {
    const std::string arg = cursor.Next();
    if (IsHelp(arg)) {
      context.out << renderHelp;
      return ExitOk;
    }
    if (arg == "--step") {
      step = cursor.IntValue(arg, 0, 255);
    } else if (arg == "--overlay") {
      overlay = true;
    } else if (arg == "-o") {
      output = cursor.Value(arg);
    } else {
      TakeMapArgument(arg, path);
    }
  }
  if (path.empty()) throw UsageError("needs a map file (render MAP.wrl -o OUT.png)");
  if (output.empty()) throw UsageError("needs an output file (-o OUT.png or -o OUT.bmp)");
  const bool png = MatchesMask(output, "*.png");
  if (!png && !MatchesMask(output, "*.bmp"))
    throw UsageError("-o: \"" + output + "\" must end in .png or .bmp");

  MaxMap map;
  // A picture that samples the tiles reads them one at a time; the overlay's palette analysis
  // and the full-size picture take every tile anyway.
  ReadMapOrReject(map, path, !overlay && ClampRenderStep(step) >= 2);
  if (map.PassTable.empty()) throw RejectedError(path + ": the map has no tiles to draw");

  PassabilityGrid grid;
  if (overlay) grid = BuildPassGrid(map);
  std::optional<Picture8> picture = MapPicture(map, step, overlay ? &grid : nullptr, context.host);
  if (!picture && overlay) {
    // The analysis has said why through the host; the map is still worth a picture.
    picture = MapPicture(map, step, nullptr, context.host);
    if (picture)
      context.err << "render: " << path
                  << ": the palette has too few free colours for the overlay tints; drawn without them\n";
  }
  if (!picture && map.TileFile && map.TileFile->Failed())
    throw RejectedError(path + ": the file could not be read while it was drawn");
  if (!picture) throw RejectedError(path + ": nothing to draw (the map's width or height is 0)");
  std::string error;
  const bool written =
      png ? WritePng8File(output, *picture, &error) : WriteFileAtomic(output, EncodeBmp8(*picture), &error);
  if (!written) throw RejectedError(CannotWrite(output, error));
  context.out << output << ": " << picture->Width << " x " << picture->Height << " pixels\n";
  return ExitOk;
}
