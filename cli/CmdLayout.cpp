// shoreline-cli layout: builds the land/water layout of the generator and writes its preview
// picture or its raw grid.
#include <ostream>

#include "Commands.h"
#include "GeneratorOptions.h"
#include "common/RandomSources.h"
#include "generator/MapGenerator.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "platform/Png8.h"
#include "tilesets/TilesetLibrary.h"

namespace {

void printLayoutHelp(std::ostream& out) {
  out << "Usage: shoreline-cli layout [generator options] [--scale S] -o FILE\n"
         "Builds the generator's land/water layout and writes it:\n"
         "  FILE.bmp   the preview picture (2 x 2 pixels per layout cell, 256 colours)\n"
         "  FILE.grid  the raw layout grid: \"SLGRID1\" and a zero byte, the int32 number of x and\n"
         "             of y values, then one byte per cell with x as the outer index\n"
         "             (0 land, 1 water, 2 coast)\n"
         "  FILE.png   the same preview picture as a paletted PNG\n"
         "Prints the seed index and the map code of what it made; --code CODE builds it again.\n"
         "  --scale S  layout cells per map cell, 1..16 (start 1)\n"
         "  -o FILE    the output file\n\n"
      << GeneratorOptionsHelp();
}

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

int RunLayoutCommand(CliContext& context, const CommandArgs& args) {
  GeneratorOptions options;
  int scale = 1;
  std::string outPath;
  ArgCursor cursor(args);
  while (!cursor.Done()) {
    const std::string arg = cursor.Next();
    if (IsHelp(arg)) {
      printLayoutHelp(context.out);
      return ExitOk;
    }
    if (ParseGeneratorOption(arg, cursor, options)) continue;
    if (arg == "--scale")
      scale = cursor.IntValue(arg, 1, 16);
    else if (arg == "-o")
      outPath = cursor.Value(arg);
    else
      throw UsageError("unknown option \"" + arg + "\" (--help lists the options)");
  }
  if (outPath.empty()) throw UsageError("-o FILE is required (FILE.bmp, FILE.png or FILE.grid)");
  const bool png = MatchesMask(outPath, "*.png");
  const bool bmp = png || MatchesMask(outPath, "*.bmp"), grid = MatchesMask(outPath, "*.grid");
  if (!bmp && !grid) throw UsageError("-o: \"" + outPath + "\" must end in .bmp, .png or .grid");
  CheckGeneratorOptions(options);

  TilesetLibrary library;
  if (bmp) LoadTilesetsFor(library, options, FoldersFor(options, context.folders), "layout", context.err);

  RandomSources random;
  MapGenerator generator;
  GeneratorSettings settings = options.Settings;
  if (generator.Prepare(settings, random, context.host, options.SeedIndex).MirrorSwitchedOff)
    settings.Mirror = MirrorEffect::Off;  // as the page turns the mirror off
  if (scale != 1) generator.BuildLayout(scale, settings, random.Table, context.host);

  std::vector<uint8_t> bytes;
  if (bmp) {
    const Picture8* picture = generator.PreviewBitmap(&library);
    if (!picture) throw RejectedError("there is no tileset to draw the preview with");
    if (png) {
      std::string error;
      bytes = EncodePng8(*picture, &error);
      if (bytes.empty()) throw RejectedError("cannot make the PNG of the preview: " + error);
    } else {
      bytes = EncodeBmp8(*picture);
    }
  } else {
    bytes = gridBytes(generator);
  }
  std::string error;
  if (!WriteFileAtomic(outPath, bytes, &error))
    throw RejectedError(CannotWrite(outPath, error));
  context.out << "seed index: " << generator.SeedIndex << "\n"
              << "map code: " << MapCodeOf(options, settings, generator.SeedIndex, options.TilesetName) << "\n"
              << "layout written to " << outPath << "\n";
  return ExitOk;
}
