// shoreline-cli render MAP.wrl [--step S] [--overlay] -o OUT.png|OUT.bmp|-: the whole map as a picture.
#include <ostream>

#include "CommandLine.h"
#include "Commands.h"
#include "Json.h"
#include "MapArgument.h"
#include "TerminalHost.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Png8.h"

// Reads a map, draws it as an 8-bit picture, encodes that as PNG or BMP and writes it to a file or
// stdout. The options are checked and the output prepared before the map is read, so a wrong
// ending costs no work. If the tinted drawing fails, the map is drawn once more without tints, and
// the report says which of the two came out. The map object has to live until the drawing is over,
// because its tiles may still be read from the file at that time.
int RunRenderCommand(CliContext& context, const CommandArgs& args) {
  std::string path, output, format;
  int step = 16;
  bool overlay = false, force = false, json = false;
  CommandLine line("render", "MAP.wrl [--step S] [--overlay] -o OUT.png|OUT.bmp|- [--force]",
                   "Draws the whole map, every cell as its tile sampled at every S-th pixel (64 / S pixels a\n"
                   "side), into an 8-bit PNG or BMP picture with the map's palette.");
  AddMapArgument(line, path);
  line.Value("--step", "S",
             "sampling step 0..255 (default 16: 4 pixels a cell, 448 x 448 for a\n"
             "112 x 112 map; 1 or 0: full size, 7168 x 7168; 64 and above: one\n"
             "pixel per cell)",
             [&step](const std::string& v) { step = ParseIntInRange("--step", v, 0, 255); });
  line.Flag("--overlay", "tint water blue, coast grey and blocked cells red (needs free palette\n"
            "slots; without enough of them the map is drawn untinted)",
            [&overlay] { overlay = true; });
  line.Value("-o", "OUT", "output file, ending in .png or .bmp; \"-\": stdout (PNG, or --format)",
             [&output](const std::string& v) { output = v; });
  line.Value("--format", "png|bmp", "the picture format of -o - (default png)", [&format](const std::string& v) {
    if (v != "png" && v != "bmp") throw UsageError("--format: \"" + v + "\" is not one of png, bmp");
    format = v;
  });
  line.Flag("--force", "replace OUT when it exists", [&force] { force = true; });
  line.Flag("--json", "print one JSON object about the picture (not with -o -)", [&json] { json = true; });
  AddQuietOption(line, context);
  line.Examples({"render build/bin/random_00.wrl --step 4 --overlay -o random_00.png",
                 "render random_00.wrl -o - | display", "render random_00.wrl --step 64 -o cells.bmp"});
  if (!line.Parse(args, context.out)) return ExitOk;
  if (path.empty()) throw UsageError("needs a map file (render MAP.wrl -o OUT.png)");
  if (output.empty()) throw UsageError("needs an output file (-o OUT.png or -o OUT.bmp)");
  // On stdout everything but an explicit "bmp" means PNG, including no --format at all. For a file
  // the ending decides, and the check below refuses one that is neither .png nor .bmp.
  const bool png = ToStdout(output) ? format != "bmp" : MatchesMask(output, "*.png");
  if (!ToStdout(output) && !png && !MatchesMask(output, "*.bmp"))
    throw UsageError("-o: \"" + output + "\" must end in .png or .bmp");
  if (!format.empty() && !ToStdout(output)) throw UsageError("--format goes with -o -; OUT's ending names the format");
  if (json && ToStdout(output)) throw UsageError("--json and -o - would both write to stdout");

  // Done ahead of the reading and drawing, which can take long for a full-size picture.
  PrepareOutput(context, output, force);
  MaxMap map;
  // A picture that samples the tiles reads them one at a time; the overlay's palette analysis
  // and the full-size picture take every tile anyway.
  path = ReadMapOrReject(map, path, !overlay && ClampRenderStep(step) >= 2);
  // Caught here so that the message can name the real cause, rather than the general one used when
  // no picture comes back.
  if (map.MapTileCount() == 0) throw RejectedError(path + ": the map has no tiles to draw", path);

  // Declared outside the condition because MapPicture gets a pointer to it; without --overlay it
  // stays empty and a null pointer is passed instead.
  PassabilityGrid grid;
  if (overlay) grid = BuildPassGrid(map);
  std::optional<Picture8> picture = MapPicture(map, step, overlay ? &grid : nullptr, context.host);
  // Records what was drawn, not what was asked for: it falls back to false when the second,
  // untinted attempt is made.
  bool tinted = overlay;
  if (!picture && overlay) {
    // The analysis has said why through the host; the map is still worth a picture.
    picture = MapPicture(map, step, nullptr, context.host);
    tinted = false;
    // The note is given only if the second attempt worked; otherwise one of the errors below
    // explains the failure.
    if (picture)
      Note(context, "render: " + path + ": the palette has too few free colours for the overlay tints; drawn without them");
  }
  if (!picture && map.TileFile && map.TileFile->Failed())
    throw RejectedError(path + ": the file could not be read while it was drawn", path);
  // Reached when the tile file reported no read error, which leaves a map without any area as the
  // cause.
  if (!picture) throw RejectedError(path + ": nothing to draw (the map's width or height is 0)", path);
  Message error;
  // Both encoders lead to the same check for an empty result, but only the PNG encoder fills in a
  // reason.
  const std::vector<uint8_t> bytes = png ? EncodePng8(*picture, &error) : EncodeBmp8(*picture);
  if (bytes.empty()) throw RejectedError(CannotWrite(output, error.En), output);
  WriteOutput(context, output, bytes, force);
  // JSON together with stdout output was refused above, so this object can't end up among the
  // picture's bytes.
  if (json) {
    PrintJson(context.out, {{"map", path}, {"file", output}, {"format", png ? "png" : "bmp"},
                            {"width", picture->Width}, {"height", picture->Height}, {"tinted", tinted}});
    return ExitOk;
  }
  const std::string said = output + ": " + std::to_string(picture->Width) + " x " +
                           std::to_string(picture->Height) + " pixels";
  // With the picture itself on stdout, the size is told as a note so that the byte stream stays
  // intact.
  if (ToStdout(output))
    Note(context, said);
  else
    context.out << said << "\n";
  return ExitOk;
}
