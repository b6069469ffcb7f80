// shoreline-cli layout: builds the land/water layout of the generator and writes its preview
// picture or its raw grid.
#include <ostream>

#include "CommandLine.h"
#include "Commands.h"
#include "GeneratorOptions.h"
#include "Json.h"
#include "TerminalHost.h"
#include "common/RandomSources.h"
#include "generator/MapGenerator.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "platform/Png8.h"
#include "tilesets/TilesetLibrary.h"

namespace {

// Packs the layout as the .grid format: seven letters and a zero byte, two 32-bit counts, then the
// cells as they lie in LayoutGrid. The header takes 8 + 4 + 4 = 16 bytes. The counts are one more
// than GridN and GridM, which are the highest indices: a GridN of 112 is written as 113. The
// buffer is moved out, since the writer ends here anyway.
std::vector<uint8_t> gridBytes(const MapGenerator& g) {
  ByteWriter out;
  out.Text("SLGRID1");
  out.U8(0);
  out.I32(g.GridN() + 1);
  out.I32(g.GridM() + 1);
  out.Bytes(g.LayoutGrid);
  return std::move(out.Buffer());
}

}  // namespace

// Settles the output format and checks the options before any work, then prepares the generator,
// turns its layout into bytes for the chosen format and writes them in one go. The seed and the
// map code are reported last, on a channel that can't mix with the output bytes.
int RunLayoutCommand(CliContext& context, const CommandArgs& args) {
  GeneratorOptions options;
  int scale = 1;
  bool force = false, json = false;
  std::string outPath, format;
  CommandLine line("layout", "[generator options] [--scale S] -o FILE [--force]",
                   "Builds the generator's land/water layout and writes it:\n"
                   "  FILE.bmp   the preview picture (2 x 2 pixels per layout cell, 256 colours)\n"
                   "  FILE.grid  the raw layout grid: \"SLGRID1\" and a zero byte, the int32 number of x and\n"
                   "             of y values, then one byte per cell with x as the outer index\n"
                   "             (0 land, 1 water, 2 coast)\n"
                   "  FILE.png   the same preview picture as a paletted PNG\n"
                   "Prints the seed index and the map code of what it made; --code CODE builds it again.");
  line.Value("--scale", "S", "layout cells per map cell, 1..16 (default 1)",
             [&scale](const std::string& v) { scale = ParseIntInRange("--scale", v, 1, 16); });
  line.Value("-o", "FILE", "the output file; \"-\": stdout (PNG, or --format)",
             [&outPath](const std::string& v) { outPath = v; });
  line.Value("--format", "png|bmp|grid", "what -o - writes (default png)", [&format](const std::string& v) {
    if (v != "png" && v != "bmp" && v != "grid")
      throw UsageError("--format: \"" + v + "\" is not one of png, bmp, grid");
    format = v;
  });
  line.Flag("--force", "replace FILE when it exists", [&force] { force = true; });
  line.Flag("--json", "print one JSON object (seed, code, file) instead of text", [&json] { json = true; });
  AddQuietOption(line, context);
  AddGeneratorOptions(line, options);
  line.Examples({"layout --mode islands --scale 4 -o islands.bmp", "layout --code v1_s42_lakes -o lakes.grid",
                 "layout --mode swamp -o - > swamp.png"});
  if (!line.Parse(args, context.out)) return ExitOk;
  if (outPath.empty()) throw UsageError("-o FILE is required (FILE.bmp, FILE.png or FILE.grid)");
  const bool toStdout = ToStdout(outPath);
  if (!format.empty() && !toStdout) throw UsageError("--format goes with -o -; FILE's ending names the format");
  if (json && toStdout) throw UsageError("--json and -o - would both write to stdout");
  // On stdout the format comes from --format, with PNG as the default; otherwise the file's ending
  // decides.
  const bool png = toStdout ? format.empty() || format == "png" : MatchesMask(outPath, "*.png");
  const bool grid = toStdout ? format == "grid" : MatchesMask(outPath, "*.grid");
  // Means "a preview picture is needed", so it is true for PNG as well. For "-o - --format grid"
  // png and bmp are false and grid is true; for "x.png" png and bmp are both true.
  const bool bmp = png || (toStdout ? format == "bmp" : MatchesMask(outPath, "*.bmp"));
  if (!bmp && !grid) throw UsageError("-o: \"" + outPath + "\" must end in .bmp, .png or .grid");
  CheckGeneratorOptions(options);
  // Comes before the layout is built, so that an output that can't be used is refused without
  // waiting for the generator.
  PrepareOutput(context, outPath, force);

  TilesetLibrary library;
  // Only the preview picture is drawn with a tileset; the raw grid does without one.
  if (bmp) LoadTilesetsFor(library, options, FoldersFor(options, context.folders), "layout", context.err);

  RandomSources random;
  MapGenerator generator;
  // A copy, so that the options stay as they were given; MapCodeOf later receives both.
  GeneratorSettings settings = options.Settings;
  // Has to come first, since it sets up the generator with the seed that is reported at the end.
  // The layout is built again only for a scale other than 1, from the same settings and random
  // table.
  generator.Prepare(settings, random, context.host, options.SeedIndex);
  if (scale != 1) generator.BuildLayout(scale, settings, random.Table, context.host);

  std::vector<uint8_t> bytes;
  if (bmp) {
    // The picture belongs to the generator and is only borrowed here; null means that it could not
    // be drawn.
    const Picture8* picture = generator.PreviewBitmap(&library);
    if (!picture) throw RejectedError("there is no tileset to draw the preview with");
    if (png) {
      Message error;
      bytes = EncodePng8(*picture, &error);
      // An empty result is how the encoder reports failure, with the reason in error.
      if (bytes.empty()) throw RejectedError("cannot make the PNG of the preview: " + error.En);
    } else {
      bytes = EncodeBmp8(*picture);
    }
  } else {
    bytes = gridBytes(generator);
  }
  WriteOutput(context, outPath, bytes, force);
  const std::string code = MapCodeOf(options, settings, generator.SeedIndex, options.TilesetName);
  if (json) {
    PrintJson(context.out, {{"seed", generator.SeedIndex}, {"code", code}, {"file", outPath}});
  } else if (toStdout) {
    // Goes out as a note because context.out already carries the bytes of the picture or grid;
    // text there would spoil the file at the other end of a pipe.
    Note(context, "seed index: " + std::to_string(generator.SeedIndex) + "\nmap code: " + code);
  } else {
    context.out << "seed index: " << generator.SeedIndex << "\n"
                << "map code: " << code << "\n"
                << "layout written to " << outPath << "\n";
  }
  return ExitOk;
}
