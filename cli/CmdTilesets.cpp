// shoreline-cli tilesets: lists the tilesets of a folder and draws a sheet of one of them;
// write-default-tileset: writes a built-in tileset as a ".res" file (used by the build).
#include <algorithm>
#include <ostream>

#include "CommandLine.h"
#include "Commands.h"
#include "Json.h"
#include "TerminalHost.h"
#include "platform/Files.h"
#include "platform/Picture8.h"
#include "platform/Png8.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

namespace {

// Background pixels between neighbouring items, and also along all four edges of the sheet.
constexpr int SheetGap = 4;
constexpr int SheetPerRow = 16;
// The limit is on width times height, 67108864 pixels: a sheet of 8192 x 8192 just fits.
constexpr uint64_t SheetMaxPixels = 64ull * 1024 * 1024;

// A colour pack's colours in proportion to their weights, in horizontal bands.
void drawSwatch(const TileSample& sprite, Picture8& sheet, int left, int top) {
  // Sums the weights first, so that each band can end at its running share of TileSide. Colour 0
  // and colours without a count are skipped, and a weight of 0 counts as 1. The loop below must
  // skip and weigh in the same way, or the last sum would not reach total and the bands would not
  // fill the tile.
  uint64_t total = 0;
  for (size_t i = 0; i < sprite.Colours.size(); ++i)
    if (sprite.Colours[i] != 0 && i < sprite.Counts.size()) total += std::max<uint16_t>(sprite.Counts[i], 1);
  // Nothing to show: the square keeps the sheet's background, and the division by total below is
  // avoided.
  if (total == 0) return;
  int row = 0;
  uint64_t sum = 0;
  for (size_t i = 0; i < sprite.Colours.size() && row < TileSide; ++i) {
    if (sprite.Colours[i] == 0 || i >= sprite.Counts.size()) continue;
    sum += std::max<uint16_t>(sprite.Counts[i], 1);
    // The end comes from the running sum, not from each band's own height, so rounding losses
    // don't add up. With weights 1 and 3 the first band ends at a quarter of TileSide and the
    // second exactly at TileSide. A very light colour may round to no row at all.
    const int end = static_cast<int>(sum * TileSide / total);
    for (; row < end; ++row)
      for (int x = 0; x < TileSide; ++x) sheet.At(left + x, top + row) = sprite.Colours[i];
  }
}

// Copies one tile with its top left pixel at (left, top). Mind the argument order: a tile is read
// as (row, column), the sheet is written as (column, row).
void drawTile(const TileRecord& tile, Picture8& sheet, int left, int top) {
  for (int y = 0; y < TileSide; ++y)
    for (int x = 0; x < TileSide; ++x) sheet.At(left + x, top + y) = tile.At(y, x);
}

// One thing to draw and its place on the sheet, in pixels. Either sprite or obstacle is set, never
// both, and it points into the tileset being drawn, which must outlive the item. The size defaults
// to one tile; obstacles bring their own.
struct SheetItem {
  const TileSample* sprite = nullptr;
  const Obstacle* obstacle = nullptr;
  int width = TileSide;
  int height = TileSide;
  int left = 0, top = 0;
};

// Rows of land, water, beach and obstacles, each wrapping after SheetPerRow items.
Picture8 drawSheet(const Tileset& tileset) {
  // Works in three passes: collect the items into rows, give each item its place while measuring
  // the sheet, then draw. The picture can only be made once the second pass knows its size.
  std::vector<std::vector<SheetItem>> rows;
  auto addRow = [&rows](std::vector<SheetItem> items) {
    // Cuts a list into rows of SheetPerRow: 35 items give rows of 16, 16 and 3. An empty list adds
    // no row, so a missing kind leaves no blank strip.
    for (size_t i = 0; i < items.size(); i += SheetPerRow)
      rows.emplace_back(items.begin() + i, items.begin() + std::min(items.size(), i + SheetPerRow));
  };
  for (const auto* list : {&tileset.Land, &tileset.Water, &tileset.Beach}) {
    std::vector<SheetItem> items;
    for (const TileSample& sprite : *list) items.push_back({&sprite, nullptr});
    addRow(std::move(items));
  }
  std::vector<SheetItem> obstacles;
  for (const Obstacle& obstacle : tileset.Obstacles) {
    // Only as far as its tiles reach, so that a huge empty rectangle takes no room.
    int cellsX = 1, cellsY = 1;
    // Cells outside the declared rectangle don't count. Cells (0,0) and (2,1) in a 100 x 100
    // obstacle give an item of 3 x 2 tiles; an obstacle without usable cells still takes 1 x 1.
    for (const Point& cell : obstacle.Cells)
      if (cell.x >= 0 && cell.y >= 0 && cell.x < obstacle.Width && cell.y < obstacle.Height) {
        cellsX = std::max(cellsX, cell.x + 1);
        cellsY = std::max(cellsY, cell.y + 1);
      }
    obstacles.push_back({nullptr, &obstacle, cellsX * TileSide, cellsY * TileSide});
  }
  addRow(std::move(obstacles));

  // Both start with the leading gap, and height doubles as the top of the row being placed. A
  // tileset without any items therefore ends as a 4 x 4 sheet of background.
  uint64_t width = SheetGap, height = SheetGap;
  for (auto& row : rows) {
    uint64_t x = SheetGap, rowHeight = 0;
    for (SheetItem& item : row) {
      // The sums are kept in 64 bits, and positions are capped before they are narrowed to int. A
      // capped position never reaches the drawing: its sheet is over the limit and is refused
      // below.
      item.left = static_cast<int>(std::min<uint64_t>(x, SheetMaxPixels));
      item.top = static_cast<int>(std::min<uint64_t>(height, SheetMaxPixels));
      x += item.width + SheetGap;
      rowHeight = std::max<uint64_t>(rowHeight, item.height);
    }
    // The sheet is as wide as its widest row, while each row is only as high as its tallest item.
    // Three single tiles need 4 + 3 * (TileSide + 4) pixels.
    width = std::max(width, x);
    height += rowHeight + SheetGap;
  }
  // Tested before the picture is made, so an oversized sheet is refused without its pixels being
  // allocated.
  if (width * height > SheetMaxPixels)
    throw RejectedError("the sheet of tileset \"" + tileset.Name + "\" would be too large (" +
                        std::to_string(width) + " x " + std::to_string(height) + " pixels)");
  Picture8 sheet(static_cast<int>(width), static_cast<int>(height), 0);
  // Sprites and tiles are copied as palette indices, so they show the right colours only together
  // with this tileset's palette.
  sheet.Colours = tileset.Palette;
  for (const auto& row : rows)
    for (const SheetItem& item : row) {
      if (item.sprite) {
        if (item.sprite->Kind == SpriteKindPicture)
          drawTile(item.sprite->Tile, sheet, item.left, item.top);
        else
          drawSwatch(*item.sprite, sheet, item.left, item.top);
        continue;
      }
      const Obstacle& obstacle = *item.obstacle;
      // Tiles and Cells run in parallel, entry i of one belonging to entry i of the other; the
      // loop ends with the shorter list.
      for (size_t i = 0; i < obstacle.Tiles.size() && i < obstacle.Cells.size(); ++i) {
        const Point cell = obstacle.Cells[i];
        // Keeps every tile within the box measured above, so that a stray cell cannot paint over a
        // neighbour or beyond the sheet. Places without a tile stay background.
        if (cell.x < 0 || cell.y < 0 || cell.x * TileSide >= item.width || cell.y * TileSide >= item.height)
          continue;
        drawTile(obstacle.Tiles[i], sheet, item.left + cell.x * TileSide, item.top + cell.y * TileSide);
      }
    }
  return sheet;
}

// The file's name, or its whole path where tilesets come from two folders.
std::string fileColumn(const Tileset& tileset, bool wholePath) {
  // An empty FileName marks a tileset that came from no file.
  if (tileset.FileName.empty()) return "(built-in)";
  return wholePath ? tileset.FileName : FileNameOf(tileset.FileName);
}

}  // namespace

int RunTilesetsCommand(CliContext& context, const CommandArgs& args) {
  // Looked at before any option is parsed, so from-map must be the very first argument. The word
  // itself is dropped, as the other command parses only what follows it.
  if (!args.empty() && args[0] == "from-map")
    return RunTilesetFromMapCommand(context, CommandArgs(args.begin() + 1, args.end()));
  std::string dir;
  std::string sheetPath, tilesetName, format;
  bool named = false, force = false, json = false;
  CommandLine line("tilesets", "[--dir DIR] [--sheet OUT.png|OUT.bmp|-] [--tileset NAME] [options]",
                   "Lists every tileset of the \"*.res\" files in DIR (default: the program's tileset folders:\n"
                   "the program folder, or when installed the user's and the shared one) with its file and the\n"
                   "counts of its land, water and beach sprites and obstacles; \"*\" marks the current one.\n"
                   "Without any tileset file the built-in tileset is listed. The build writes the built-in\n"
                   "climates beside the program: green (\"Shoreline default\"), desert, snow and lava\n"
                   "(\"Shoreline desert\", ...); --tileset and generate --tileset also take these keys.\n"
                   "tilesets from-map MAP.wrl -o NAME.res takes a tileset from a map (from-map --help).");
  line.Value("--dir", "DIR", "folder of the tileset files", [&dir](const std::string& v) { dir = v; });
  line.Value("--sheet", "OUT",
             "draws every sprite and obstacle of the current tileset (or of NAME)\n"
             "side by side into an 8-bit PNG or BMP (by OUT's ending; \"-\": PNG to\n"
             "stdout instead of the list); colour packs show a swatch of their colours",
             [&sheetPath](const std::string& v) { sheetPath = v; });
  line.Value("--format", "png|bmp", "the picture format of --sheet - (default png)", [&format](const std::string& v) {
    if (v != "png" && v != "bmp") throw UsageError("--format: \"" + v + "\" is not one of png, bmp");
    format = v;
  });
  line.Value("--tileset", "NAME", "the tileset to draw (by name, or a climate's key)", [&](const std::string& v) {
    tilesetName = v;
    // Kept apart from the name itself, so that --tileset "" also counts as given and is looked up
    // like any other name.
    named = true;
  });
  line.Flag("--force", "replace OUT when it exists", [&force] { force = true; });
  line.Flag("--json", "print the list as one JSON object (the README lists its keys)", [&json] { json = true; });
  AddQuietOption(line, context);
  line.Examples({"tilesets", "tilesets --sheet sheet.png --tileset \"Shoreline default\"", "tilesets --json"});
  if (!line.Parse(args, context.out)) return ExitOk;
  // This and the checks that follow compare options with each other, so they wait until all are
  // parsed. They come before any output is prepared or tileset loaded.
  if (named && sheetPath.empty()) throw UsageError("--tileset needs --sheet");
  const bool toStdout = ToStdout(sheetPath);
  if (!format.empty() && !toStdout) throw UsageError("--format goes with --sheet -; OUT's ending names the format");
  if (json && toStdout) throw UsageError("--json and --sheet - would both write to stdout");
  // On stdout anything but an explicit bmp means PNG, including no --format at all. For a file the
  // ending decides, and the next check refuses any other ending.
  const bool png = toStdout ? format != "bmp" : MatchesMask(sheetPath, "*.png");
  if (!sheetPath.empty() && !toStdout && !png && !MatchesMask(sheetPath, "*.bmp"))
    throw UsageError("--sheet: \"" + sheetPath + "\" must end in .png or .bmp");
  if (!sheetPath.empty()) PrepareOutput(context, sheetPath, force);
  const ProgramFolders folders = dir.empty() ? context.folders : PortableFolders(WithTrailingSeparator(dir));
  // Only a folder named with --dir is checked here; a missing default folder is not refused at
  // this point.
  if (!dir.empty() && !DirectoryExists(folders.Tilesets))
    throw RejectedError("folder \"" + folders.Tilesets + "\" does not exist", folders.Tilesets);

  TilesetLibrary library;
  std::vector<Message> problems;
  library.Create(folders.Tilesets, folders.SharedTilesets, &problems);
  const bool wholePath = !folders.SharedTilesets.empty();
  // A problem while loading doesn't end the command: it becomes a note, and the list shows what
  // the library holds.
  for (const Message& problem : problems) Note(context, "tilesets: " + problem.En);

  if (json) {
    // A tileset without a file gets null under "file", where the text list prints "(built-in)", so
    // a program reading the JSON need not know that wording.
    Json list = Json::array();
    for (const auto& item : library.Items)
      list.push_back({{"current", item.get() == library.Current}, {"name", item->Name},
                      {"file", item->FileName.empty() ? Json() : Json(fileColumn(*item, wholePath))},
                      {"land", item->Land.size()}, {"water", item->Water.size()}, {"beach", item->Beach.size()},
                      {"obstacles", item->Obstacles.size()}});
    PrintJson(context.out, {{"folder", folders.Tilesets}, {"tilesets", list}});
  } else if (!toStdout) {
    // The fields are separated by tabs, and the first one stays empty for tilesets that are not
    // current. With --sheet - this list is left out, as stdout then carries the picture.
    context.out << "current\tname\tfile\tland\twater\tbeach\tobstacles\n";
    for (const auto& item : library.Items)
      context.out << (item.get() == library.Current ? "*" : "") << "\t" << item->Name << "\t" << fileColumn(*item, wholePath)
                  << "\t" << item->Land.size() << "\t" << item->Water.size() << "\t" << item->Beach.size()
                  << "\t" << item->Obstacles.size() << "\n";
  }

  if (sheetPath.empty()) return ExitOk;
  // The list has already been printed here. A climate made only for the sheet therefore doesn't
  // appear in it, and an unknown name is rejected after the list.
  const Tileset* chosen = library.PaintTileset();
  if (named) {
    chosen = library.FindOrMakeTileset(tilesetName);
    if (!chosen) throw RejectedError("there is no tileset named \"" + tilesetName + "\" in \"" + folders.Tilesets + "\"");
  }
  const Picture8 sheet = drawSheet(*chosen);
  Message error;
  const std::vector<uint8_t> bytes = png ? EncodePng8(sheet, &error) : EncodeBmp8(sheet);
  // No bytes means failure with either encoder, but only the PNG one is handed error to explain
  // itself.
  if (bytes.empty()) throw RejectedError(CannotWrite(sheetPath, error.En), sheetPath);
  WriteOutput(context, sheetPath, bytes, force);
  // stdout holds the list (or the sheet); what was written is a note.
  Note(context, "sheet of \"" + chosen->Name + "\" written to " + (toStdout ? "stdout" : sheetPath));
  return ExitOk;
}

// Starts from the first built-in tileset, so --climate may be left out. An existing file is
// replaced without --force, unlike the sheet above.
int RunWriteDefaultTilesetCommand(CliContext& context, const CommandArgs& args) {
  std::string outPath;
  const BuiltInTileset* builtIn = &BuiltInTilesets().front();
  CommandLine line("write-default-tileset", "[--climate green|desert|snow|lava] -o PATH",
                   "Writes a built-in tileset (start: green) as a one-tileset \".res\" file.");
  line.Value("--climate", "KEY", "green, desert, snow or lava", [&builtIn](const std::string& key) {
    builtIn = FindBuiltInTileset(key);
    // Throwing here ends the parse, so builtIn is never null when its Kind is read below.
    if (!builtIn) throw UsageError("--climate: unknown climate \"" + key + "\" (green, desert, snow, lava)");
  });
  line.Value("-o", "PATH", "the file to write (replaced when it exists)", [&outPath](const std::string& v) { outPath = v; });
  if (!line.Parse(args, context.out)) return ExitOk;
  if (outPath.empty()) throw UsageError("-o PATH is required");
  const std::unique_ptr<Tileset> tileset = MakeBuiltInTileset(builtIn->Kind);
  Message error;
  if (!WriteFileAtomic(outPath, BuildTilesetFile({tileset.get()}), &error))
    throw RejectedError(CannotWrite(outPath, error.En), outPath);
  return ExitOk;
}
