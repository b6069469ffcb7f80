// shoreline-cli info MAP.wrl [--json]: what a map file holds and whether its size fits.
#include <array>
#include <cstdio>
#include <ostream>

#include "Commands.h"
#include "MapArgument.h"
#include "common/ProgramVersion.h"
#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"

static const char* const infoHelp =
    "Usage: shoreline-cli info MAP.wrl [--json]\n"
    "Shows the header bytes, width, height and tile count of a M.A.X. map, how its sections are\n"
    "laid out (112 x 112 as in the original game, or by the header's size) and how many trailing\n"
    "bytes were ignored, the number of tiles and of cells of each passability class, the palette\n"
    "entries in use and whether the file length matches the map's size and tile count.\n"
    "  --json   print one JSON object instead of text\n";

static const char* const passNames[4] = {"land", "water", "coast", "blocked"};

int RunInfoCommand(CliContext& context, const CommandArgs& args) {
  ArgCursor cursor(args);
  std::string path;
  bool json = false;
  while (!cursor.Done()) {
    const std::string arg = cursor.Next();
    if (IsHelp(arg)) {
      context.out << infoHelp;
      return ExitOk;
    }
    if (arg == "--json") {
      json = true;
    } else {
      TakeMapArgument(arg, path);
    }
  }
  if (path.empty()) throw UsageError("needs a map file (info MAP.wrl)");

  MaxMap map;
  ReadMapOrReject(map, path);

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
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x) {
      if (map.CellAt(x, y) >= map.TileCount()) ++cellsOutOfRange;
      const uint8_t code = TilePassability(map, x, y);
      if (code < 4)
        ++cellsByClass[code];
      else
        ++cellsOtherCodes;
    }
  const int paletteInUse = static_cast<int>(map.Palette.size()) - FreePaletteSlots(map.Palette);
  const uint64_t size = FileSize(ResolveCaseInsensitive(path)).value_or(0);
  const uint64_t expected = WrlFileSize(map.CellCount(), static_cast<size_t>(map.TileCount()));
  const WrlReadLayout& layout = map.ReadLayout;
  const std::string layoutText = layout.HeaderSized ? "sections of the header's size" : "112 × 112 sections";
  const bool headerDiffers = layout.HeaderWidth != map.Width || layout.HeaderHeight != map.Height;

  std::string headerHex;
  for (size_t i = 0; i < map.Header.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", map.Header[i]);
    headerHex += (i ? " " : "") + std::string(hex);
  }

  std::ostream& out = context.out;
  if (json) {
    auto classes = [](const std::array<int, 4>& counts) {
      std::string s = "{";
      for (int i = 0; i < 4; ++i)
        s += std::string(i ? ", " : "") + "\"" + passNames[i] + "\": " + std::to_string(counts[i]);
      return s + "}";
    };
    out << "{\"program\": " << JsonText(ProgramVersionLine()) << ", \"file\": " << JsonText(path)
        << ", \"header\": [";
    for (size_t i = 0; i < map.Header.size(); ++i) out << (i ? ", " : "") << int(map.Header[i]);
    out << "], \"width\": " << map.Width << ", \"height\": " << map.Height
        << ", \"headerWidth\": " << layout.HeaderWidth << ", \"headerHeight\": " << layout.HeaderHeight
        << ", \"layout\": " << JsonText(layoutText) << ", \"trailingBytes\": " << layout.TrailingBytes
        << ", \"tileCount\": " << map.TileCount() << ", \"tilesByPassability\": " << classes(tilesByClass)
        << ", \"tilesWithOtherCodes\": " << otherTileCodes
        << ", \"cellsByPassability\": " << classes(cellsByClass)
        << ", \"cellsWithOtherCodes\": " << cellsOtherCodes
        << ", \"cellsWithTileOutOfRange\": " << cellsOutOfRange
        << ", \"paletteEntriesInUse\": " << paletteInUse << ", \"fileSize\": " << size
        << ", \"expectedSize\": " << expected
        << ", \"sizeMatches\": " << (size == expected ? "true" : "false") << "}\n";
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
  for (int i = 0; i < 4; ++i) out << " " << passNames[i] << " " << tilesByClass[i] << (i < 3 ? "," : "");
  if (otherTileCodes) out << ", other codes " << otherTileCodes;
  out << "\n";
  out << "cells by passability:";
  for (int i = 0; i < 4; ++i) out << " " << passNames[i] << " " << cellsByClass[i] << (i < 3 ? "," : "");
  if (cellsOtherCodes) out << ", other codes " << cellsOtherCodes;
  out << "\n";
  if (cellsOutOfRange) out << "cells with a tile index out of range: " << cellsOutOfRange << "\n";
  out << "palette entries in use: " << paletteInUse << "\n";
  out << "file size: " << size << " bytes, " << expected << " expected for " << map.TileCount() << " tiles ("
      << (size == expected ? "matches" : "does not match") << ")\n";
  return ExitOk;
}
