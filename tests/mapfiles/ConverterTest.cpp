/*
 * Runs the map converter on a small known map in a temporary folder and checks the files, reports
 * and messages that result. GreenFixture writes the model map as Green.wrl; selecting it loads the
 * map and fills the file name fields of the settings, which the exports then read, so a selection
 * has to come before an export. The export reports keep written paths in step order, while the
 * recording host collects messages and replacement questions. The later tests cover moving the map
 * file, listing map files in order and selecting one by its path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "PngDecode.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "common/Workspace.h"
#include "mapfiles/MapConverter.h"
#include "mapfiles/MaxMap.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// Cell patterns and expected sizes are both derived from this count; as a tile number it is the
// first one past the last tile.
constexpr int GreenTiles = 3;

// Three tiles (land, water, blocked) in rows: cell (x, y) shows tile (x + y) % 3.
MaxMap greenModel() {
  // Each tile has its own formula, so a wrong tile, row or column shows up in a single byte: tile
  // 0 holds 0 to 126, tile 1 holds 100 plus the row, tile 2 holds 200 to 249 by column.
  std::vector<TileRecord> tiles = {
      PatternTile([](int r, int c) { return static_cast<uint8_t>(r + c); }, PassLand),
      PatternTile([](int r, int) { return static_cast<uint8_t>(100 + r); }, PassWater),
      PatternTile([](int, int c) { return static_cast<uint8_t>(200 + c % 50); }, PassBlocked),
  };
  MaxMap map = LoadedMap(tiles, [](int x, int y) { return (x + y) % GreenTiles; });
  // 251 shares no factor with the row length of 112, so neighbouring rows differ and a shifted row
  // would be noticed. Cell 250 holds 250 and cell 251 starts again at 0.
  for (int i = 0; i < ClassicMapCellCount; ++i)
    map.Minimap[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 251);
  return map;
}

// A workspace whose MapDir holds Green.wrl, selected with the settings' modifiers.
struct GreenFixture {
  // Members are initialised in the order of declaration. The workspace takes the host and the
  // folder's path, so both must stay above it.
  TempDir dir;
  RecordingHost host;
  Workspace workspace{host, dir.Path()};
  ConverterSettings settings;

  // Pass false to leave the map unselected, for tests that change settings first or need a
  // workspace with no map loaded.
  explicit GreenFixture(bool select = true) {
    MaxMap map = greenModel();
    EXPECT_TRUE(WriteMaxMap(map, dir.Path(), "Green"));
    workspace.MapDir = dir.Path();
    // Switched off so that an export writes only the outputs a test ticks.
    settings.SpritesPng = false;
    if (select) {
      EXPECT_TRUE(SelectMapFile(workspace, settings, "Green.wrl"));
    }
  }
  // Can also be used before a selection or after a failed one; Loaded then is false.
  MaxMap& map() { return *workspace.CurrentMap; }
  // A missing file gives an empty vector, so a comparison fails normally instead of reading an
  // empty optional. A missing and an empty file therefore look alike here.
  std::vector<uint8_t> bytes(const std::string& name) const {
    return ReadWholeFile(dir.File(name)).value_or(std::vector<uint8_t>{});
  }
};

// A space follows every name, the last one included, which is why the expected strings end in a
// space. The order of writing is kept, so comparing the text checks that too.
std::string fileNames(const std::vector<std::string>& paths) {
  std::string names;
  for (const std::string& path : paths) names += FileNameOf(path) + " ";
  return names;
}

}  // namespace

TEST(Converter, SelectMapFileSetsNamesFromTheModifiersAndReadsWrl) {
  GreenFixture fixture(false);
  ConverterSettings& s = fixture.settings;
  // Must be set before the selection, because that is when file name and modifier are joined:
  // "Green.wrl" and "_mini" give "Green.wrl_mini".
  s.MinimapModifier = "_mini";
  ASSERT_TRUE(SelectMapFile(fixture.workspace, s, "Green.wrl"));
  EXPECT_EQ(s.HeaderName, "Green.wrl.header");
  EXPECT_EQ(s.MinimapName, "Green.wrl_mini");
  EXPECT_EQ(s.MapDataName, "Green.wrl.map");
  EXPECT_EQ(s.PassTableName, "Green.wrl.passtable");
  EXPECT_EQ(s.SpritesName, "Green.wrl.sprites");
  // The SVA name is the one field that takes the bare file name.
  EXPECT_EQ(s.SvaName, "Green.wrl");
  EXPECT_TRUE(fixture.map().Loaded);
  EXPECT_EQ(fixture.map().TileCount(), GreenTiles);
  EXPECT_EQ(fixture.map().FileName, "Green.wrl");
}

TEST(Converter, SelectMapFileGivesThePaletteToTheMainSpriteGenerator) {
  GreenFixture fixture(false);
  // The generator has to exist before the selection, since the palette is handed over during it.
  fixture.workspace.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  ASSERT_TRUE(SelectMapFile(fixture.workspace, fixture.settings, "Green.wrl"));
  EXPECT_EQ(fixture.workspace.MainSpriteGenerator->Palette, fixture.map().Palette);
  // Two empty palettes would be equal as well, so this makes sure that a real one was passed on.
  EXPECT_NE(fixture.map().Palette, ColourPalette{});
}

TEST(Converter, SelectMapFileReadsOnlyWrlNamesInAnyCase) {
  GreenFixture fixture(false);
  std::filesystem::copy_file(fixture.dir.File("Green.wrl"), fixture.dir.File("Copy.WRL"));
  std::filesystem::copy_file(fixture.dir.File("Green.wrl"), fixture.dir.File("Copy.bin"));
  // Copy.bin has the same bytes as the valid map, so it is refused for its name alone.
  EXPECT_FALSE(SelectMapFile(fixture.workspace, fixture.settings, "Copy.bin"));
  // The name fields are filled in even though the file is not read.
  EXPECT_EQ(fixture.settings.HeaderName, "Copy.bin.header");
  EXPECT_FALSE(fixture.map().Loaded);
  EXPECT_TRUE(SelectMapFile(fixture.workspace, fixture.settings, "Copy.WRL"));
  EXPECT_TRUE(fixture.map().Loaded);
  // Another extension is passed over silently, unlike a .wrl file that cannot be read.
  EXPECT_TRUE(fixture.host.Messages.empty());
}

TEST(Converter, SelectingATruncatedMapSaysWhyAndLeavesItUnloaded) {
  GreenFixture fixture(false);
  std::vector<uint8_t> bytes = fixture.bytes("Green.wrl");
  // The minimap alone takes 112 * 112 = 12544 bytes, so a file of 1000 bytes ends well before the
  // tiles.
  bytes.resize(1000);
  ASSERT_TRUE(WriteFileAtomic(fixture.dir.File("Short.wrl"), bytes));
  EXPECT_FALSE(SelectMapFile(fixture.workspace, fixture.settings, "Short.wrl"));
  EXPECT_FALSE(fixture.map().Loaded);
  ASSERT_EQ(fixture.host.Messages.size(), 1u);
  EXPECT_NE(fixture.host.Messages[0].find("Short.wrl"), std::string::npos) << fixture.host.Messages[0];
}

TEST(Converter, DatFilesOfGreenHaveTheirNamesSizesAndBytes) {
  GreenFixture fixture;
  ConverterSettings& s = fixture.settings;
  s.HeaderDat = s.MinimapDat = s.MapDataDat = s.PassTableDat = s.SpritesDat = true;
  const ConversionReport report = RunCustomExport(fixture.workspace, s);
  ASSERT_TRUE(report.Ok()) << CouldNotWriteMessage(report);
  EXPECT_EQ(fileNames(report.Written),
            "Green.wrl.header.dat Green.wrl.minimap.dat Green.wrl.map.dat Green.wrl.passtable.dat "
            "Green.wrl.sprites.dat ");

  EXPECT_EQ(fixture.bytes("Green.wrl.header.dat"),
            (std::vector<uint8_t>{0x57, 0x52, 0x58, 0x01, 0x00, 0x70, 0x00, 0x70, 0x00}));
  EXPECT_EQ(fixture.bytes("Green.wrl.minimap.dat"), fixture.map().Minimap);
  const std::vector<uint8_t> mapData = fixture.bytes("Green.wrl.map.dat");
  // Two bytes for each of the 112 * 112 cells.
  ASSERT_EQ(mapData.size(), 25088u);
  // Cell (5, 2) is byte pair (2 * 112 + 5), low byte first.
  EXPECT_EQ(mapData[2 * (2 * 112 + 5)], (5 + 2) % GreenTiles);
  // Tile numbers below 256 leave the high byte at zero.
  EXPECT_EQ(mapData[2 * (2 * 112 + 5) + 1], 0);
  // One byte a tile, in tile order.
  EXPECT_EQ(fixture.bytes("Green.wrl.passtable.dat"),
            (std::vector<uint8_t>{PassLand, PassWater, PassBlocked}));
  const std::vector<uint8_t> sprites = fixture.bytes("Green.wrl.sprites.dat");
  // Tiles follow one another without gaps, so a pixel lies at tile * 4096 + row * 64 + column.
  // Tile 1, row 7 holds 100 + 7 = 107; tile 2, column 60 holds 200 + 60 % 50 = 210.
  ASSERT_EQ(sprites.size(), 4096u * GreenTiles);
  EXPECT_EQ(sprites[1 * 4096 + 64 * 7], 107);       // tile 1, row 7
  EXPECT_EQ(sprites[2 * 4096 + 64 * 3 + 60], 210);  // tile 2, column 60
}

TEST(Converter, EveryOutputInItsStepOrderWithItsSize) {
  GreenFixture fixture;
  ConverterSettings& s = fixture.settings;
  // Moving the map file is not among these outputs: Green.wrl is missing from the written names
  // below.
  s.TickAllOutputs();
  s.SpritesGrid = true;
  const ConversionReport report = RunCustomExport(fixture.workspace, s);
  ASSERT_TRUE(report.Ok()) << CouldNotWriteMessage(report);
  EXPECT_TRUE(fixture.host.Messages.empty());
  EXPECT_EQ(fileNames(report.Written),
            "Green.wrl.header.dat Green.wrl.minimap.dat Green.wrl.minimap.bmp Green.wrl.minimap.png "
            "Green.wrl.map.dat Green.wrl.passtable.dat Green.wrl.sprites.dat Green.wrl.sprites.bmp "
            "Green.wrl.sprites.png Green.wrl.cfg Green.wrl.sprites.txt Green.wrl.spritesMap.bmp "
            "Green.wrl.spritesMap.png ");

  // Grid sheet of 3 tiles in 10 columns: one row of 65-pixel cells.
  const int sheetStride = BmpRowStride(650);
  // An 8-bit BMP has 1078 bytes before its pixels: 54 of headers and 256 palette entries of 4. The
  // minimap thus takes 1078 + 12544 = 13622. Rows are padded to a multiple of 4, so the 650-pixel
  // sheet uses 652 bytes a row. A text row has two characters for each of 112 cells and a line
  // end, 226 in all.
  const std::map<std::string, size_t> sizes = {
      {"Green.wrl.minimap.bmp", 13622},
      {"Green.wrl.sprites.bmp", 1078 + static_cast<size_t>(sheetStride) * 65},
      {"Green.wrl.sprites.txt", 112 * 226},
      {"Green.wrl.spritesMap.bmp", 1078 + 1792 * 1792},  // step 64 - 60 = 4: 16 pixels a cell
  };
  for (const auto& [name, size] : sizes) EXPECT_EQ(fixture.bytes(name).size(), size) << name;

  // PNG rows carry no padding into the picture size, so the sheet is 650 wide here.
  const std::map<std::string, std::pair<int, int>> pngs = {
      {"Green.wrl.minimap.png", {112, 112}},
      {"Green.wrl.sprites.png", {650, 65}},
      {"Green.wrl.spritesMap.png", {1792, 1792}},
  };
  for (const auto& [name, size] : pngs) {
    const DecodedPng png = DecodePng(fixture.bytes(name));
    EXPECT_EQ(static_cast<int>(png.width), size.first) << name;
    EXPECT_EQ(static_cast<int>(png.height), size.second) << name;
    EXPECT_EQ(png.paletteSize, 256) << name;
  }
}

// Outputs that only sample the tiles are the same when the tiles stay in the file.
TEST(Converter, OutputsWithoutEveryTileAreTheSameWithTheTilesLeftInTheFile) {
  // The first fixture selects its map with all tiles loaded; the second waits until its settings
  // are known, as these decide whether the tiles may stay in the file.
  GreenFixture whole, left(false);
  for (ConverterSettings* s : {&whole.settings, &left.settings}) {
    s->HeaderDat = s->MinimapPng = s->MapDataDat = s->MapDataTxt = s->PassTableDat = s->SvaCfg = true;
    s->SpritesSingleBmp = s->SpritesSinglePng = true;
  }
  // The condition for the selection below: an export that needs every tile could not work from a
  // map loaded without them.
  ASSERT_FALSE(ExportNeedsEveryTile(left.settings));
  ASSERT_TRUE(SelectMapFile(left.workspace, left.settings, "Green.wrl", true));
  // Proves that the two exports really take different routes; otherwise equal files would say
  // nothing.
  EXPECT_TRUE(left.map().Tiles.empty());
  const ConversionReport expected = RunCustomExport(whole.workspace, whole.settings);
  const ConversionReport got = RunCustomExport(left.workspace, left.settings);
  ASSERT_TRUE(expected.Ok() && got.Ok());
  ASSERT_EQ(fileNames(got.Written), fileNames(expected.Written));
  for (const std::string& path : expected.Written)
    EXPECT_EQ(left.bytes(FileNameOf(path)), whole.bytes(FileNameOf(path))) << FileNameOf(path);

  struct Case {
    // A plain function pointer, so the lambdas in the table must not capture anything.
    const char* name;
    void (*tick)(ConverterSettings&);
  } needEveryTile[] = {
      {"tile data", [](ConverterSettings& s) { s.SpritesDat = true; }},
      {"tile sheet", [](ConverterSettings& s) { s.SpritesPng = true; }},
      {"SVA map", [](ConverterSettings& s) { s.SvaDirection = true; }},
      {"full-size picture", [](ConverterSettings& s) { s.ScalePosition = 63; }},
  };
  for (const Case& c : needEveryTile) {
    // Every case starts from a copy of settings that need no tiles, so the one tick it adds must
    // be the reason for the changed answer. Scale position 63 gives step 64 - 63 = 1, which takes
    // every pixel.
    ConverterSettings s = left.settings;
    c.tick(s);
    EXPECT_TRUE(ExportNeedsEveryTile(s)) << c.name;
  }
}

TEST(Converter, TheTextGridIsNamedAfterTheTilesFieldAndDoublesEachCode) {
  GreenFixture fixture;
  ConverterSettings& s = fixture.settings;
  // The two names differ so that the file shows which field it was named after.
  s.MapDataName = "cells";
  s.SpritesName = "tiles";
  s.MapDataTxt = true;
  ASSERT_TRUE(RunCustomExport(fixture.workspace, s).Ok());
  EXPECT_FALSE(FileExists(fixture.dir.File("cells.txt")));
  const std::vector<uint8_t> bytes = fixture.bytes("tiles.txt");
  const std::string text(bytes.begin(), bytes.end());
  ASSERT_EQ(text.size(), 112u * 226);
  // Row 0: tiles 0, 1, 2, 0, ... = land, water, blocked.
  EXPECT_EQ(text.substr(0, 8), "00113300");
  // 112 cells of two characters put the line end at offset 224 and the next row at 226.
  EXPECT_EQ(text.substr(224, 2), "\r\n");
  // Row 1 starts with tile 1 (water).
  EXPECT_EQ(text.substr(226, 6), "113300");
}

TEST(Converter, PassGridTakesNoMoreThanTheMapsCells) {
  MaxMap map = greenModel();
  // Only the header size shrinks, the cell grid stays. Row 0 has tiles 0, 1, 2 and gives 00 11 33;
  // row 1 has tiles 1, 2, 0 and gives 11 33 00.
  map.CellsWidth = 3;
  map.CellsHeight = 2;
  EXPECT_EQ(PassGridText(map), "001133\r\n113300\r\n");
  map.CellsWidth = map.CellsHeight = 65535;  // a header claiming more than the grid holds
  EXPECT_EQ(PassGridText(map).size(), 112u * 226);
}

TEST(Converter, SvaCfgIsOneLineOfWindows1251) {
  GreenFixture fixture;
  // Just the cfg is ticked, yet its text names the map, tile, pass table and minimap files: it is
  // built from the name fields, not from what was written.
  fixture.settings.SvaCfg = true;
  ASSERT_TRUE(RunCustomExport(fixture.workspace, fixture.settings).Ok());
  const std::vector<uint8_t> bytes = fixture.bytes("Green.wrl.cfg");
  const std::string expected =
      "Размерx=112Размерy=112Карта=Green.wrl.map.datБлоки=Green.wrl.sprites.bmp"
      "Проходимость=Green.wrl.passtable.datМиникарта=Green.wrl.minimap.bmp";
  const std::string raw(bytes.begin(), bytes.end());
  EXPECT_EQ(Cp1251ToUtf8(raw), expected);
  EXPECT_EQ(raw, Utf8ToCp1251(expected));
  // One byte per letter: "Размерx=" is 8 bytes, its "Р" is 0xD0 in Windows-1251.
  EXPECT_EQ(static_cast<uint8_t>(raw[0]), 0xD0);
  // Offset 6 is right only with one byte a letter; in UTF-8 the six Cyrillic letters before it
  // would take 12 bytes.
  EXPECT_EQ(raw.substr(6, 5), "x=112");
  EXPECT_EQ(raw.find_first_of("\r\n"), std::string::npos);
}

TEST(Converter, SvaExportWritesItsFiveFilesWhateverTheCheckBoxes) {
  GreenFixture fixture;
  // No output is ticked in these settings; the set of files is fixed by the export itself.
  const ConversionReport report = RunSvaExport(fixture.workspace, fixture.settings);
  ASSERT_TRUE(report.Ok()) << CouldNotWriteMessage(report);
  EXPECT_EQ(
      fileNames(report.Written),
      "Green.wrl.minimap.bmp Green.wrl.map.dat Green.wrl.passtable.dat Green.wrl.sprites.bmp Green.wrl.cfg ");
  // Sheet without grid: 640 x 64.
  EXPECT_EQ(fixture.bytes("Green.wrl.sprites.bmp").size(), 1078u + 640 * 64);
  EXPECT_EQ(fixture.bytes("Green.wrl.map.dat").size(), 25088u);
}

TEST(Converter, AnEmptyNameFieldOfATickedOutputWritesNothing) {
  GreenFixture fixture;
  ConverterSettings& s = fixture.settings;
  // The header has a valid name but is not written either, because the names are checked before
  // the first file is made.
  s.HeaderDat = s.MinimapBmp = true;
  s.MinimapName.clear();
  const ConversionReport custom = RunCustomExport(fixture.workspace, s);
  EXPECT_TRUE(custom.Written.empty());
  ASSERT_EQ(custom.Failed.size(), 1u);
  EXPECT_EQ(custom.Failed[0].En, "A file name field is empty: nothing was written.");
  // An empty field of an output not ticked stands in no one's way.
  s.MinimapBmp = false;
  EXPECT_TRUE(RunCustomExport(fixture.workspace, s).Ok());
  EXPECT_FALSE(RunSvaExport(fixture.workspace, s).Ok());  // the SVA files need every name
  // An empty name plus its extension would leave a file such as ".bmp". The pattern looks for just
  // those, as the header written above is allowed to be there.
  EXPECT_EQ(ListFiles(fixture.dir.Path(), ".*"), std::vector<std::string>{});
}

TEST(Converter, NothingIsWrittenWithoutALoadedMap) {
  // Green.wrl lies in the folder but is not selected, so neither an export nor the move may touch
  // it.
  GreenFixture fixture(false);
  ConverterSettings& s = fixture.settings;
  s.TickAllOutputs();
  s.MoveToSubFolder = true;
  EXPECT_TRUE(RunCustomExport(fixture.workspace, s).Written.empty());
  EXPECT_TRUE(RunSvaExport(fixture.workspace, s).Written.empty());
  SpriteGenerator generator;
  // Number -1 and the PCX kind take their pixels from the generator rather than the map, and they
  // too are refused while no map is loaded.
  for (const char* kind : {"spritesBMP", "spritesPNG1", "oneSprite", "oneSpritePCX", "PassGrid"})
    EXPECT_FALSE(ExportComponent(fixture.map(), kind, -1, fixture.dir.File("x"), &generator)) << kind;
  EXPECT_EQ(ListFiles(fixture.dir.Path(), "*").size(), 1u);  // Green.wrl alone
  EXPECT_TRUE(fixture.host.Messages.empty());
}

TEST(Converter, SingleSpritesAndThePcxOfTheGeneratorsSource) {
  GreenFixture fixture;
  SpriteGenerator generator;
  // Products above 255 wrap in the cast, so 63 * 63 = 3969 becomes 129. A tile like this matches
  // none of the map's own.
  TileRecord source = PatternTile([](int r, int c) { return static_cast<uint8_t>(r * c); });
  generator.LoadTile(source);

  const std::string one = fixture.dir.File("1.bmp");
  ASSERT_TRUE(ExportComponent(fixture.map(), "oneSprite", 1, one, &generator));
  const std::optional<Picture8> tile = DecodeBmp8(fixture.bytes("1.bmp"));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->At(0, 5), 105);  // tile 1, row 5

  Message error;
  // The tiles are numbered 0 to 2, so 3 is the first that does not exist. The error names the
  // target file, and no empty file is left behind.
  EXPECT_FALSE(
      ExportComponent(fixture.map(), "oneSprite", GreenTiles, fixture.dir.File("3.bmp"), &generator, &error));
  EXPECT_NE(error.En.find("3.bmp"), std::string::npos) << error.En;
  EXPECT_FALSE(FileExists(fixture.dir.File("3.bmp")));

  // The map has no tile 99, but the PCX comes from the generator's source tile and the number is
  // ignored.
  ASSERT_TRUE(ExportComponent(fixture.map(), "oneSpritePCX", 99, fixture.dir.File("s.Pcx"), &generator));
  std::vector<uint8_t> pcx;
  generator.WriteTilePcx(pcx, SelectSource);
  EXPECT_EQ(fixture.bytes("s.Pcx"), pcx);

  // An unknown kind fails with an error that repeats the kind, since the name is the only clue to
  // the mistake.
  EXPECT_FALSE(ExportComponent(fixture.map(), "spritesGIF", 10, fixture.dir.File("g"), &generator, &error));
  EXPECT_NE(error.En.find("spritesGIF"), std::string::npos);
}

TEST(Converter, SingleSpriteButtonsWriteIntoTheMapFolderOnly) {
  GreenFixture fixture;
  // The last argument chooses the output: false saves a tile of the map as BMP, true saves the
  // generator's source as PCX, so the generator needs a tile first.
  MainGenerator(fixture.workspace).LoadTile(PatternTile([](int, int) { return uint8_t{9}; }));
  ASSERT_TRUE(ExportSingleSprite(fixture.workspace, "1", false));
  ASSERT_TRUE(ExportSingleSprite(fixture.workspace, "1", true));
  EXPECT_TRUE(FileExists(fixture.dir.File("1.bmp")));
  EXPECT_TRUE(FileExists(fixture.dir.File("1.Pcx")));
  EXPECT_TRUE(fixture.host.Messages.empty());

  // The sprite number text names the file: a folder in it is refused, and nothing is written.
  for (const char* typed : {"../1", "..", "sub/1", "..\\1", ""}) {
    SCOPED_TRACE(typed);
    fixture.host.Messages.clear();
    EXPECT_FALSE(ExportSingleSprite(fixture.workspace, typed, false));
    EXPECT_FALSE(ExportSingleSprite(fixture.workspace, typed, true));
    // One message from each of the two calls.
    ASSERT_EQ(fixture.host.Messages.size(), 2u);
    EXPECT_EQ(fixture.host.Messages[0], FileNameProblem(typed));
  }
  EXPECT_FALSE(FileExists(fixture.dir.File("../1.bmp")));
  // A tile the map does not have: the message names the file.
  fixture.host.Messages.clear();
  // "99" is a fine file name, so this passes the name check and fails only at the tile lookup.
  EXPECT_FALSE(ExportSingleSprite(fixture.workspace, "99", false));
  ASSERT_EQ(fixture.host.Messages.size(), 1u);
  EXPECT_NE(fixture.host.Messages[0].find("99.bmp"), std::string::npos);
}

TEST(Converter, SingleSpriteButtonsNeedALoadedMap) {
  GreenFixture fixture(false);
  EXPECT_FALSE(ExportSingleSprite(fixture.workspace, "1", false));
  // With a map loaded this name would bring up a message. The check for a map comes first, so here
  // it stays silent.
  EXPECT_FALSE(ExportSingleSprite(fixture.workspace, "../1", true));
  EXPECT_TRUE(fixture.host.Messages.empty());
  EXPECT_EQ(ListFiles(fixture.dir.Path(), "*").size(), 1u);
}

TEST(Converter, SpriteNumberMinusOneSavesTheMixTile) {
  GreenFixture fixture;
  SpriteGenerator generator;
  // In the map's tiles the pixel at (10, 10) is 20, 110 or 210, so 77 can only come from the
  // generator.
  generator.LoadTile(PatternTile([](int, int) { return uint8_t{77}; }));
  ASSERT_TRUE(ExportComponent(fixture.map(), "oneSprite", -1, fixture.dir.File("-1.bmp"), &generator));
  const std::optional<Picture8> tile = DecodeBmp8(fixture.bytes("-1.bmp"));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->At(10, 10), 77);
}

TEST(Converter, TileDataKinds) {
  MaxMap map = greenModel();
  TempDir dir;
  ASSERT_TRUE(WriteTileData(map, "passtable", dir.File("p")));
  EXPECT_EQ(ReadWholeFile(dir.File("p"))->size(), 3u);
  ASSERT_TRUE(WriteTileData(map, "spritesDAT", dir.File("s")));
  EXPECT_EQ(ReadWholeFile(dir.File("s"))->size(), 3u * 4096);
  Message error;
  EXPECT_FALSE(WriteTileData(map, "tiles", dir.File("t"), &error));
  EXPECT_FALSE(FileExists(dir.File("t")));
  // A map without tiles is no error: the write succeeds and leaves a file of zero bytes.
  map.Tiles.clear();
  map.PassTable.clear();
  ASSERT_TRUE(WriteTileData(map, "spritesDAT", dir.File("e")));
  EXPECT_EQ(ReadWholeFile(dir.File("e"))->size(), 0u);
}

TEST(Converter, UnwritableOutputsAreReportedTogetherAndTheRestStillWritten) {
  GreenFixture fixture;
  ConverterSettings& s = fixture.settings;
  s.HeaderDat = s.MinimapDat = s.MapDataDat = s.SvaCfg = true;
  // Folders in the way of two outputs.
  ASSERT_TRUE(MakeDirectories(fixture.dir.File("Green.wrl.minimap.dat")));
  // A folder with the name of an output keeps the file from being written, without depending on
  // access rights.
  ASSERT_TRUE(MakeDirectories(fixture.dir.File("Green.wrl.cfg")));
  const ConversionReport report = RunCustomExport(fixture.workspace, s);
  // The map data comes after the failed minimap in step order, so a failure does not stop the
  // later steps.
  EXPECT_EQ(fileNames(report.Written), "Green.wrl.header.dat Green.wrl.map.dat ");
  ASSERT_EQ(report.Failed.size(), 2u);
  // Both failures share one message, so the user is not shown a box for each file.
  ASSERT_EQ(fixture.host.Messages.size(), 1u);
  const std::string& message = fixture.host.Messages[0];
  // rfind with position 0 can match only at the start, so this tests how the message begins.
  EXPECT_EQ(message.rfind("Could not write:", 0), 0u) << message;
  EXPECT_NE(message.find("Green.wrl.minimap.dat"), std::string::npos) << message;
  EXPECT_NE(message.find("Green.wrl.cfg"), std::string::npos) << message;
  EXPECT_EQ(CouldNotWriteMessage(ConversionReport{}), "");
}

TEST(Converter, MoveIntoSubFolderWritesTheSeparatorBack) {
  struct Case {
    const char* typed;
    const char* written;
  };
  for (const Case& c : {Case{"Old", "Old/"}, Case{"Old\\", "Old/"}, Case{"a\\b", "a/b/"}}) {
    // A new fixture each time, because a successful move takes Green.wrl out of the map folder.
    GreenFixture fixture;
    ConverterSettings& s = fixture.settings;
    s.MoveToSubFolder = true;
    s.SubFolder = c.typed;
    const ConversionReport report = RunCustomExport(fixture.workspace, s);
    EXPECT_TRUE(report.Ok()) << c.typed;
    // The settings receive the folder in its normal form, with forward slashes and one at the end:
    // "a\b" becomes "a/b/". The path below can therefore simply be joined to the file name.
    EXPECT_EQ(s.SubFolder, c.written);
    EXPECT_FALSE(FileExists(fixture.dir.File("Green.wrl"))) << c.typed;
    EXPECT_TRUE(FileExists(fixture.dir.File(std::string(c.written) + "Green.wrl"))) << c.typed;
    EXPECT_TRUE(fixture.host.Replaced.empty());
  }
}

TEST(Converter, MoveRunsLastSoTheOutputsStayInMapDir) {
  GreenFixture fixture;
  ConverterSettings& s = fixture.settings;
  s.HeaderDat = s.MoveToSubFolder = true;
  const ConversionReport report = RunCustomExport(fixture.workspace, s);
  // The moved map file is listed as written too, after the outputs.
  EXPECT_EQ(fileNames(report.Written), "Green.wrl.header.dat Green.wrl ");
  EXPECT_TRUE(FileExists(fixture.dir.File("Green.wrl.header.dat")));
  EXPECT_TRUE(FileExists(fixture.dir.File("MaxMaps/Green.wrl")));
}

TEST(Converter, MoveOverAnExistingFileAsksAndKeepsTheOldOneAside) {
  for (bool replace : {true, false}) {
    GreenFixture fixture;
    ConverterSettings& s = fixture.settings;
    s.MoveToSubFolder = true;
    s.SubFolder = "Old";
    ASSERT_TRUE(MakeDirectories(fixture.dir.File("Old")));
    const std::string existing = fixture.dir.File("Old/Green.wrl");
    ASSERT_TRUE(WriteFileAtomic(existing, std::string("older map")));
    fixture.host.ReplaceAnswer = replace;
    // Read before the export, since afterwards the file may no longer be in this place.
    const std::vector<uint8_t> moving = fixture.bytes("Green.wrl");

    const ConversionReport report = RunCustomExport(fixture.workspace, s);
    // Declining the replacement is a choice, not a failure, so the report is good in both rounds.
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(fixture.host.Replaced, std::vector<std::string>{existing});
    if (replace) {
      EXPECT_EQ(fixture.host.Disposed, std::vector<std::string>{existing});
      EXPECT_EQ(fixture.bytes("Old/Green.wrl"), moving);
      // The recording host puts the old file aside under an added ".trash", so its content can
      // still be compared.
      EXPECT_EQ(fixture.bytes("Old/Green.wrl.trash"),
                (std::vector<uint8_t>{'o', 'l', 'd', 'e', 'r', ' ', 'm', 'a', 'p'}));
      EXPECT_FALSE(FileExists(fixture.dir.File("Green.wrl")));
    } else {
      EXPECT_TRUE(fixture.host.Disposed.empty());
      // Nine bytes is the length of "older map": the file in the way was left alone.
      EXPECT_EQ(fixture.bytes("Old/Green.wrl").size(), 9u);
      EXPECT_EQ(fixture.bytes("Green.wrl"), moving);
    }
  }
}

TEST(Converter, MoveOfAMapFileThatIsGoneDoesNothing) {
  GreenFixture fixture;
  // The map stays loaded in the workspace; only its file on disk is gone.
  ASSERT_TRUE(RemoveFile(fixture.dir.File("Green.wrl")));
  fixture.settings.MoveToSubFolder = true;
  const ConversionReport report = RunCustomExport(fixture.workspace, fixture.settings);
  EXPECT_TRUE(report.Ok());
  EXPECT_TRUE(report.Written.empty());
  EXPECT_EQ(fixture.settings.SubFolder, "MaxMaps/");
  // The target folder is made even though there is nothing to move into it.
  EXPECT_TRUE(DirectoryExists(fixture.dir.File("MaxMaps")));
}

TEST(Converter, FileListIsInNameOrderWithoutRegardToCase) {
  TempDir dir;
  for (const char* name : {"b.wrl", "Zulu.wrl", "A.wrl", "C.WRL", "a2.wrl", "notes.txt", "Белый.wrl", "арка.wrl"})
    ASSERT_TRUE(WriteFileAtomic(dir.File(name), std::string("x")));
  std::filesystem::create_directory(dir.File("d.wrl"));  // a folder is no map file
  // A plain byte order would put every capital first. Here "A.wrl" precedes "a2.wrl" because the
  // dot sorts before the digit, and "арка" precedes "Белый" although capital Б has the lower code.
  const std::vector<std::string> expected = {"A.wrl", "a2.wrl", "b.wrl", "C.WRL", "Zulu.wrl", "арка.wrl", "Белый.wrl"};
  EXPECT_EQ(MapFileNames(dir.Path()), expected);
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(MapFileNames(dir.File("missing/")).empty());
}

TEST(Converter, NamesEqualButForCaseKeepOneFixedOrder) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // Names are compared without case first, and case decides only between otherwise equal ones, the
  // capital going first. A name that is the beginning of another comes before it.
  const Case cases[] = {
      {"a.wrl", "B.wrl", true}, {"B.wrl", "a.wrl", false}, {"A.wrl", "a.wrl", true},
      {"a.wrl", "A.wrl", false}, {"map", "MAP1", true},    {"Ёж", "ёлка", true},
      {"я", "Я", false},        {"Я", "я", true},           {"x", "x", false},
  };
  // The pair of equal names must give false, as sorting requires an order in which nothing is less
  // than itself.
  for (const Case& c : cases) EXPECT_EQ(LessNoCase(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(Converter, APathDroppedOrGivenOnTheCommandLineSelectsItsFolderAndFile) {
  GreenFixture green(false);
  TempDir elsewhere;
  // The map folder points somewhere else at first, so the file can be found only through the path
  // given.
  green.workspace.MapDir = elsewhere.Path();
  EXPECT_TRUE(SelectMapPath(green.workspace, green.settings, green.dir.File("Green.wrl")));
  EXPECT_EQ(green.workspace.MapDir, green.dir.Path());
  EXPECT_TRUE(green.map().Loaded);
  EXPECT_EQ(green.settings.HeaderName, "Green.wrl.header");

  struct Refused {
    std::string path;
    std::string message;
  };
  // notes.txt does not exist either, yet the message is about its type: the extension is checked
  // before the file is looked for.
  const Refused refused[] = {
      {green.dir.File("notes.txt"), green.dir.File("notes.txt") + ": not a M.A.X. map file (.wrl)"},
      {green.dir.File("Gone.wrl"), green.dir.File("Gone.wrl") + ": no such file"},
  };
  for (const Refused& r : refused) {
    // Set again for each case, because the successful selection above changed the folder and would
    // hide a wrong change here.
    green.workspace.MapDir = elsewhere.Path();
    green.host.Messages.clear();
    EXPECT_FALSE(SelectMapPath(green.workspace, green.settings, r.path));
    EXPECT_EQ(green.host.Messages, std::vector<std::string>{r.message});
    EXPECT_EQ(green.workspace.MapDir, elsewhere.Path());  // the folder stays as it was
  }
}
