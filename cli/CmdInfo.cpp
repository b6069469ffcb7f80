// shoreline-cli info MAP.wrl [--json]: what a map file holds and whether its size fits.
#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>

#include "Commands.h"
#include "CommandLine.h"
#include "Json.h"
#include "MapArgument.h"
#include "TerminalHost.h"
#include "common/ProgramVersion.h"
#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"

// Indexed by the passability code, so the order is fixed: code 2 is coast. The words serve both as
// JSON keys and as labels in the text.
static const char* const passNames[4] = {"land", "water", "coast", "blocked"};

// Reads the whole map, gathers all the counts first and then prints them as either JSON or text,
// so both forms rest on the same numbers. A file whose length does not match is still reported
// with ExitOk; only a map that cannot be read is rejected.
int RunInfoCommand(CliContext& context, const CommandArgs& args) {
  std::string path;
  bool json = false;
  CommandLine line("info", "MAP.wrl [--json]",
                   "Shows the header bytes, width, height and tile count of a M.A.X. map, how its sections are\n"
                   "laid out (112 x 112 as in the original game, or by the header's size) and how many trailing\n"
                   "bytes were ignored, the number of tiles and of cells of each passability class, the palette\n"
                   "entries set (not all zero) and the colours the tiles use, and whether the file length\n"
                   "matches the map's size and tile count.");
  AddMapArgument(line, path);
  line.Flag("--json", "print one JSON object instead of text (the README lists its keys)", [&json] { json = true; });
  AddQuietOption(line, context);
  line.Examples({"info build/bin/random_00.wrl", "info random_00.wrl --json", "info -- -odd-name.wrl"});
  if (!line.Parse(args, context.out)) return ExitOk;
  if (path.empty()) throw UsageError("needs a map file (info MAP.wrl)");

  MaxMap map;
  // The path handed back replaces the argument, so the size lookup and the printed name below
  // refer to the file that was actually read.
  path = ReadMapOrReject(map, path);

  // Codes of 4 and up have no slot in the array and go to a counter of their own. Together they
  // add up to the length of the pass table.
  std::array<int, 4> tilesByClass{};
  int otherTileCodes = 0;
  for (const uint8_t code : map.PassTable) {
    if (code < 4)
      ++tilesByClass[code];
    else
      ++otherTileCodes;
  }
  std::array<int, 4> cellsByClass{};
  int cellsOutOfRange = 0;
  int cellsOtherCodes = 0;
  // Every cell is counted once by class or as another code. The out-of-range count is separate and
  // overlaps with these, so it must not be added to them when comparing with the number of cells.
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x) {
      // Valid tile indices run from 0 to TileCount() - 1: with 200 tiles, index 199 is fine and
      // 200 is counted here.
      if (map.CellAt(x, y) >= map.TileCount()) ++cellsOutOfRange;
      const uint8_t code = TilePassability(map, x, y);
      if (code < 4)
        ++cellsByClass[code];
      else
        ++cellsOtherCodes;
    }
  // Entries with a colour, and the colours the tiles draw with (what stats --free leaves in use).
  const int paletteSet = static_cast<int>(map.Palette.size()) - FreePaletteSlots(map.Palette);
  // One flag for each value a pixel byte can take, so the index cannot leave the array. Tiles that
  // no cell uses count as well, and a colour used by many tiles counts once.
  std::array<bool, 256> drawn{};
  for (const TileRecord& tile : map.Tiles)
    for (const uint8_t pixel : tile.Pixels) drawn[pixel] = true;
  const int coloursDrawn = static_cast<int>(std::count(drawn.begin(), drawn.end(), true));
  // A size that cannot be read becomes 0, which then shows up as a mismatch and not as an error.
  const uint64_t size = FileSize(path).value_or(0);
  // Built from the cells and tiles that were read, so the comparison tells whether the file holds
  // just what this size and tile count call for.
  const uint64_t expected = WrlFileSize(map.CellCount(), static_cast<size_t>(map.TileCount()));
  const WrlReadLayout& layout = map.ReadLayout;
  const std::string layoutText = layout.HeaderSized ? "sections of the header's size" : "112 × 112 sections";
  // The map's own width and height are the ones the reader settled on, and they can differ from
  // what the header states. The text form prints the extra line only in that case, while JSON
  // gives both pairs each time.
  const bool headerDiffers = layout.HeaderWidth != map.Width || layout.HeaderHeight != map.Height;

  std::string headerHex;
  for (size_t i = 0; i < map.Header.size(); ++i) {
    // Room for two hex digits and the terminating zero. The format pads to two digits, so the
    // bytes 87, 0 and 10 come out as "57 00 0A".
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", map.Header[i]);
    headerHex += (i ? " " : "") + std::string(hex);
  }

  std::ostream& out = context.out;
  if (json) {
    // Turns four counts into an object keyed by class name; shared by the tile and cell counts so
    // that both have the same keys.
    const auto classes = [](const std::array<int, 4>& counts) {
      Json object;
      for (int i = 0; i < 4; ++i) object[passNames[i]] = counts[i];
      return object;
    };
    // The other-code and out-of-range counts appear here even when they are 0, so a reader of the
    // JSON finds the same keys for every map. The text form leaves those lines out at 0.
    PrintJson(out, {{"program", ProgramVersionLine()},
                    {"file", path},
                    {"header", std::vector<int>(map.Header.begin(), map.Header.end())},
                    {"width", map.Width},
                    {"height", map.Height},
                    {"headerWidth", layout.HeaderWidth},
                    {"headerHeight", layout.HeaderHeight},
                    {"layout",
                     {{"kind", layout.HeaderSized ? "sections-by-header" : "sections-112"},
                      {"width", layout.HeaderSized ? layout.HeaderWidth : ClassicMapSide},
                      {"height", layout.HeaderSized ? layout.HeaderHeight : ClassicMapSide},
                      {"trailingBytes", layout.TrailingBytes}}},
                    {"tileCount", map.TileCount()},
                    {"tilesByPassability", classes(tilesByClass)},
                    {"tilesWithOtherCodes", otherTileCodes},
                    {"cellsByPassability", classes(cellsByClass)},
                    {"cellsWithOtherCodes", cellsOtherCodes},
                    {"cellsWithTileOutOfRange", cellsOutOfRange},
                    {"paletteEntriesSet", paletteSet},
                    {"coloursInTiles", coloursDrawn},
                    {"fileSize", size},
                    {"expectedSize", expected},
                    {"sizeMatches", size == expected}});
    return ExitOk;
  }
  out << "file: " << path << "\n";
  out << "header: " << headerHex << "\n";
  out << "width: " << map.Width << "\n";
  out << "height: " << map.Height << "\n";
  if (headerDiffers)
    out << "the header says " << layout.HeaderWidth << " × " << layout.HeaderHeight
        << ", which the file's length does not fit\n";
  out << "layout: " << layoutText << "\n";
  out << "trailing bytes ignored: " << layout.TrailingBytes << "\n";
  out << "tiles: " << map.TileCount() << "\n";
  out << "tiles by passability:";
  // The comma follows the first three classes only; the optional part after the loop brings its
  // own.
  for (int i = 0; i < 4; ++i) out << " " << passNames[i] << " " << tilesByClass[i] << (i < 3 ? "," : "");
  if (otherTileCodes) out << ", other codes " << otherTileCodes;
  out << "\n";
  out << "cells by passability:";
  for (int i = 0; i < 4; ++i) out << " " << passNames[i] << " " << cellsByClass[i] << (i < 3 ? "," : "");
  if (cellsOtherCodes) out << ", other codes " << cellsOtherCodes;
  out << "\n";
  if (cellsOutOfRange) out << "cells with a tile index out of range: " << cellsOutOfRange << "\n";
  out << "palette entries set (not all zero): " << paletteSet << "\n";
  out << "palette colours the tiles use: " << coloursDrawn << "\n";
  // Shows both sizes next to the verdict, so that a mismatch also tells by how many bytes the file
  // is too long or too short.
  out << "file size: " << size << " bytes, " << expected << " expected for " << map.TileCount() << " tiles ("
      << (size == expected ? "matches" : "does not match") << ")\n";
  return ExitOk;
}
