/*
 * Checks how a map model becomes WRL bytes and comes back, in memory and through files in a
 * temporary folder. Most tests start from a model filled with computed data or from bytes built by
 * a helper, pass them through the writer or reader, and compare contents, offsets and messages.
 * The sections have no stored offsets, so their places follow from the cell count and tile count,
 * and much of the arithmetic here rests on that. Reading tries the size in the header and the 112
 * x 112 layout; a failed read must leave the map's contents in place but mark it as not loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SameMap.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// A loaded-looking model with tileCount distinct tiles and recognisable data everywhere.
MaxMap sampleMap(int tileCount, int width = ClassicMapSide, int height = ClassicMapSide) {
  MaxMap map;
  // Deliberately unlike WrlHeader, so a test can tell whether the header was replaced on writing
  // or went out as held.
  map.Header = {1, 2, 3, 4, 5};
  map.SetSize(width, height);
  for (size_t i = 0; i < map.CellCount(); ++i) {
    map.Minimap[i] = static_cast<uint8_t>(i * 7);
    // The guard avoids a remainder by zero for a map without tiles, whose cells then all hold
    // index 0. Otherwise indices stay below tileCount: with 5 tiles, cell 3 gets 39 % 5 = 4.
    map.MapData[i] = static_cast<uint16_t>(tileCount ? (i * 13) % tileCount : 0);
  }
  // MapData is what the file stores and the cells are a second grid made from it, so this has to
  // follow the loop that fills MapData.
  map.BuildCells();
  for (int t = 0; t < tileCount; ++t) {
    TileRecord tile;
    // The sum is cut to a byte, so pixels run upwards and wrap at 256. Tile 1, pixel 17 is 31 + 17
    // = 48.
    for (int p = 0; p < TilePixelCount; ++p) tile.Pixels[p] = static_cast<uint8_t>(t * 31 + p);
    tile.Passability = static_cast<uint8_t>(t % 4);
    // AddTile also appends the tile's passability to PassTable, which keeps the two lists the same
    // length.
    AddTile(map, tile);
  }
  for (int i = 0; i < 256; ++i)
    map.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3), 0};
  map.CellsWidth = map.Width;
  map.CellsHeight = map.Height;
  map.Loaded = true;
  return map;
}

// Dereferences the optional without a test, so callers must pass a map whose sides are within 1 ..
// 256; for other sizes MaxMapFileBytes returns no value.
std::vector<uint8_t> fileBytes(const MaxMap& map) {
  return *MaxMapFileBytes(map);
}

// ASSERT_TRUE returns from this helper alone. If the write fails, the calling test is marked as
// failed but runs on.
void writeBytes(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(WriteFileAtomic(dir.File(name), bytes));
}

}  // namespace

TEST(MaxMapFile, WrittenMapReadsBackIdentical) {
  TempDir dir;
  MaxMap written = sampleMap(5);
  written.Tiles[2].Animate = 9;  // not part of the file
  Message message;
  ASSERT_TRUE(WriteMaxMap(written, dir.Path(), "random_00", &message)) << message.En;
  // Writing changes the model too: the header 1 2 3 4 5 from sampleMap has been replaced by the
  // writer's own.
  EXPECT_EQ(written.Header, WrlHeader);
  EXPECT_EQ(FileSize(dir.File("random_00.wrl")), WrlFileSize(ClassicMapCellCount, 5));
  // Bytes without tiles: 9 for header and size, 12544 for the minimap, 25088 for the map data, 2
  // for the tile count and 768 for the palette, 38411 in all. A tile adds 4096 pixels and 1
  // passability byte.
  EXPECT_EQ(WrlFileSize(ClassicMapCellCount, 5), 38411u + 4097u * 5);

  MaxMap read;
  // Leftovers of an earlier map: a successful read must clear the analysis flag and the minimap
  // picture, as both describe the old contents.
  read.Analysed = true;
  read.MinimapPicture = Picture8(112, 112);
  ASSERT_TRUE(ReadMaxMap(read, dir.Path(), "random_00.wrl", &message)) << message.En;
  EXPECT_TRUE(read.Loaded);
  EXPECT_FALSE(read.Analysed);
  EXPECT_FALSE(read.MinimapPicture.has_value());
  EXPECT_EQ(read.FileName, "random_00.wrl");
  EXPECT_EQ(read.Header, (std::array<uint8_t, 5>{0x57, 0x52, 0x58, 0x01, 0x00}));
  ExpectSameMapContents(written, read);
  EXPECT_EQ(read.CellsWidth, 112);
  EXPECT_EQ(read.CellsHeight, 112);
  EXPECT_EQ(read.CellAt(5, 7), read.MapData[7 * 112 + 5]);
  // Catches swapped x and y. Cell (5, 7) is number 789 and holds 789 * 13 % 5 = 2; cell (7, 5) is
  // number 567 and holds 1.
  EXPECT_NE(read.CellAt(5, 7), read.CellAt(7, 5));
  for (int t = 0; t < read.TileCount(); ++t) {
    EXPECT_EQ(read.Tiles[t].Passability, read.PassTable[t]);
    EXPECT_EQ(read.Tiles[t].Marker, 0);
    // Tile 2 had Animate 9 before writing, and comes back as 0.
    EXPECT_EQ(read.Tiles[t].Animate, 0);
  }
  EXPECT_EQ(TilePassability(read, 5, 7), read.PassTable[read.MapData[7 * 112 + 5]]);
}

TEST(MaxMapFile, SectionsLieWhereTheGameExpectsThem) {
  // The original game's offsets, and those of a map laid out by its own size.
  struct Case {
    int width, height;
    // Offsets for two tiles. For 60 x 80, with 4800 cells: map data at 9 + 4800 = 4809, tile count
    // at 4809 + 9600 = 14409, length 14409 + 2 + 2 * 4097 + 768 = 23373.
    size_t mapData, tileCount, length;
  } cases[] = {{112, 112, 12553, 37641, 46605}, {60, 80, 4809, 14409, 23373}, {256, 1, 265, 777, 9741}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    MaxMap map = sampleMap(2, c.width, c.height);
    // Two different bytes show the byte order. The value is far beyond the two tiles, and the
    // writer passes it through unchanged.
    map.MapData[1] = 0xABCD;
    map.Palette[1] = {/*Blue*/ 10, /*Green*/ 20, /*Red*/ 30, 0};
    // Differs from the tiles' own Passability, 0 and 1, so the last two bytes show that the writer
    // takes them from PassTable.
    map.PassTable = {2, 3};
    const std::vector<uint8_t> bytes = fileBytes(map);
    ASSERT_EQ(bytes.size(), c.length);
    EXPECT_EQ(WrlFileSize(map.CellCount(), 2), c.length);
    EXPECT_EQ(bytes[0], 1);  // the model's header goes out as it is held; WriteMaxMap sets it first
    // Sizes take two bytes, low byte first. A width of 256 is stored as 0 and 1, which a single
    // byte could not hold.
    EXPECT_EQ(bytes[5] | bytes[6] << 8, c.width);
    EXPECT_EQ(bytes[7] | bytes[8] << 8, c.height);
    EXPECT_EQ(bytes[9 + 113 % map.CellCount()], map.Minimap[113 % map.CellCount()]);
    EXPECT_EQ(bytes[c.mapData - 1], map.Minimap.back());
    // Map data takes two bytes a cell, so cell 1 starts two bytes into the section.
    EXPECT_EQ(bytes[c.mapData + 2], 0xCD);
    EXPECT_EQ(bytes[c.mapData + 3], 0xAB);
    EXPECT_EQ(bytes[c.tileCount], 2);
    EXPECT_EQ(bytes[c.tileCount + 1], 0);
    // Skips the two count bytes and the 4096 pixels of tile 0 to reach pixel 17 of tile 1, which
    // is 48.
    EXPECT_EQ(bytes[c.tileCount + 2 + 4096 + 17], map.Tiles[1].Pixels[17]);
    // For 112 x 112 this is 37641 + 2 + 8192 = 45835. The 768 palette bytes end at 46603, where
    // the two passability bytes close the file of 46605.
    const size_t palette = c.tileCount + 2 + 2 * 4096;
    // Entry 1 starts at byte 3, since the file keeps three bytes a colour and drops the fourth
    // field of the entry. Memory order is blue first, so red and blue change places.
    EXPECT_EQ(bytes[palette + 3], 30);  // red, green, blue on disk
    EXPECT_EQ(bytes[palette + 4], 20);
    EXPECT_EQ(bytes[palette + 5], 10);
    EXPECT_EQ(bytes[palette + 768], 2);
    EXPECT_EQ(bytes[palette + 769], 3);
  }
}

TEST(MaxMapFile, MapsLaidOutByTheirHeadersSizeReadCellByCell) {
  // With and without trailing zeros, which some shared maps end in.
  struct Case {
    int width, height, tiles;
    size_t trailing;
  } cases[] = {{64, 64, 3, 0}, {70, 70, 1, 0}, {60, 80, 5, 0}, {64, 64, 2, 3000}, {1, 256, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<uint8_t> bytes = HandBuiltWrl(c.width, c.height, c.tiles, WrlHeader, c.trailing);
    // Three bytes a cell are one for the minimap and two for the map data. For 64 x 64 with 3
    // tiles: 9 + 12288 + 2 + 12291 + 768 = 25358.
    ASSERT_EQ(bytes.size(), 9 + 3u * c.width * c.height + 2 + 4097u * c.tiles + 768 + c.trailing);
    MaxMap map;
    Message message;
    ASSERT_TRUE(ReadMaxMapBytes(map, bytes.data(), bytes.size(), "shared.wrl", &message)) << message.En;
    EXPECT_EQ(map.Width, c.width);
    EXPECT_EQ(map.Height, c.height);
    EXPECT_EQ(map.CellsWidth, c.width);
    EXPECT_EQ(map.CellsHeight, c.height);
    EXPECT_TRUE(map.GridFits());
    // HeaderSized records that the sections were laid out by the header's size and not as 112 x
    // 112.
    EXPECT_TRUE(map.ReadLayout.HeaderSized);
    EXPECT_EQ(map.ReadLayout.TrailingBytes, c.trailing);
    ASSERT_EQ(map.TileCount(), c.tiles);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        ASSERT_EQ(map.MapDataAt(x, y), HandCell(x, y, c.tiles)) << x << "," << y;
        ASSERT_EQ(map.CellAt(x, y), HandCell(x, y, c.tiles)) << x << "," << y;
        ASSERT_EQ(map.MinimapAt(x, y), HandMinimap(x, y)) << x << "," << y;
        ASSERT_EQ(TilePassability(map, x, y), HandCell(x, y, c.tiles) % 4);
      }
    // The first column past the right edge and the first row past the bottom count as blocked.
    EXPECT_EQ(TilePassability(map, c.width, 0), PassBlocked);
    EXPECT_EQ(TilePassability(map, 0, c.height), PassBlocked);
    EXPECT_EQ(map.Tiles.back().Pixels[100], HandPixel(c.tiles - 1, 100));
    EXPECT_EQ(map.Palette[200], (PaletteEntry{100, 55, 200, 0}));
    EXPECT_EQ(map.PassTable.back(), (c.tiles - 1) % 4);
    // The writer gives back the same file without its trailing bytes.
    const std::vector<uint8_t> written = fileBytes(map);
    // TrailingBytes is only a record of what was read: the count is kept in ReadLayout, the bytes
    // themselves are not written again.
    EXPECT_EQ(written, std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<long>(c.trailing)));
  }
}

TEST(MaxMapFile, OriginalSizeFilesRoundTripByteForByte) {
  // Some shared 112 x 112 maps carry other bytes than 01 00 after "WRL", or end in zeros.
  struct Case {
    std::array<uint8_t, 5> header;
    size_t trailing;
  } cases[] = {{{'W', 'R', 'X', 0x01, 0x00}, 0},
               {{'W', 'R', 'L', 0x23, 0x23}, 0},
               {{'W', 'R', 'X', 0x01, 0x00}, 4000},
               {{'W', 'R', 'L', 0x23, 0x23}, 1}};
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header.begin(), c.header.begin() + 3) + " + " + std::to_string(c.trailing));
    const std::vector<uint8_t> bytes = HandBuiltWrl(112, 112, 3, c.header, c.trailing);
    const std::vector<uint8_t> body(bytes.begin(), bytes.end() - static_cast<long>(c.trailing));
    ASSERT_EQ(body.size(), 38411u + 4097u * 3);
    writeBytes(dir, "classic.wrl", bytes);
    MaxMap map;
    Message message;
    ASSERT_TRUE(ReadMaxMap(map, dir.Path(), "classic.wrl", &message)) << message.En;
    EXPECT_EQ(map.Header, c.header);
    EXPECT_EQ(map.Width, 112);
    EXPECT_EQ(map.Height, 112);
    // Here the header's own size is 112 x 112, so both layouts coincide, and the flag stays false.
    EXPECT_FALSE(map.ReadLayout.HeaderSized);
    EXPECT_EQ(map.ReadLayout.TrailingBytes, c.trailing);
    EXPECT_EQ(map.MapDataAt(111, 111), HandCell(111, 111, 3));
    // MaxMapFileBytes puts out the header as it was read, so even the unusual ones match without
    // any patching.
    EXPECT_EQ(fileBytes(map), body);
    // Written back: the same bytes after the writer's own header.
    ASSERT_TRUE(WriteMaxMap(map, dir.Path(), "again", &message)) << message.En;
    std::vector<uint8_t> again = *ReadWholeFile(dir.File("again.wrl"));
    EXPECT_TRUE(std::equal(WrlHeader.begin(), WrlHeader.end(), again.begin()));
    // WriteMaxMap has put in its own five header bytes; putting the old ones back lets the rest be
    // compared in one step.
    std::copy(c.header.begin(), c.header.end(), again.begin());
    EXPECT_EQ(again, body);
  }
}

TEST(MaxMapFile, AHeaderSizeTheFileDoesNotFitReadsAsTheOriginalSections) {
  // 112 x 112 sections under headers that claim another size: the file fits only the 112 layout,
  // or fits it exactly where the header's layout would leave bytes over.
  struct Case {
    // 200 x 50 and 64 x 64 are sizes a map may have, so the file's length has to rule them out.
    // The other three have a side outside 1 .. 256.
    int width, height;
  } cases[] = {{200, 50}, {64, 64}, {0, 0}, {300, 300}, {112, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<uint8_t> bytes = HandBuiltWrl(c.width, c.height, 2, WrlHeader, 0, 112, 112);
    MaxMap map;
    Message message;
    ASSERT_TRUE(ReadMaxMapBytes(map, bytes.data(), bytes.size(), "claims.wrl", &message)) << message.En;
    EXPECT_EQ(map.Width, 112);
    EXPECT_EQ(map.Height, 112);
    EXPECT_FALSE(map.ReadLayout.HeaderSized);
    // The model takes the size of the layout that fitted, while ReadLayout keeps what the header
    // claimed.
    EXPECT_EQ(map.ReadLayout.HeaderWidth, c.width);
    EXPECT_EQ(map.ReadLayout.HeaderHeight, c.height);
    EXPECT_EQ(map.ReadLayout.TrailingBytes, 0u);
    EXPECT_EQ(map.MapDataAt(111, 100), HandCell(111, 100, 2));
    EXPECT_EQ(map.MinimapAt(5, 111), HandMinimap(5, 111));
  }
}

TEST(MaxMapFile, AFileThatFitsNeitherLayoutSaysWhatEachWouldNeed) {
  // A 64 x 64 map cut short: neither its own sections nor 112 x 112 ones fit its length.
  const std::vector<uint8_t> map64 = HandBuiltWrl(64, 64, 2, WrlHeader);
  // 64 x 64 with 2 tiles needs 9 + 3 * 4096 + 2 + 768 + 2 * 4097 = 21261 bytes, so one byte less
  // is the closest miss.
  const std::vector<uint8_t> cut(map64.begin(), map64.end() - 1);
  std::vector<uint8_t> huge = HandBuiltWrl(300, 20, 0, WrlHeader, 0, 112, 112);
  // Shorter than the 38411 bytes of a 112 x 112 map without tiles. With 300 outside the permitted
  // sides, no header layout remains to be tried, hence the different message.
  huge.resize(30000);
  struct Case {
    std::vector<uint8_t> bytes;
    std::string message;
  } cases[] = {
      {cut,
       "m.wrl: 21260 bytes fit neither layout of a map whose header says 64 × 64: sections of the header's "
       "size give 2 tiles, which need 21261 bytes; 112 × 112 sections need at least 38411 bytes"},
      {std::vector<uint8_t>(map64.begin(), map64.begin() + 12000),
       "m.wrl: 12000 bytes fit neither layout of a map whose header says 64 × 64: sections of the header's "
       "size need at least 13067 bytes; 112 × 112 sections need at least 38411 bytes"},
      {HandBuiltWrl(60, 80, 1, WrlHeader, 0, 60, 60),
       "m.wrl: 15676 bytes fit neither layout of a map whose header says 60 × 80: sections of the header's "
       "size give 3854 tiles, which need 15805017 bytes; 112 × 112 sections need at least 38411 bytes"},
      {huge,
       "m.wrl: 30000 bytes, but a map needs at least 38411; the header's size, 300 × 20, is outside "
       "1 .. 256 a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MaxMap map = sampleMap(1);
    // The copy is taken while Loaded is still true. The failed read clears that flag, but the
    // contents must equal this copy.
    const MaxMap before = map;
    Message message;
    EXPECT_FALSE(ReadMaxMapBytes(map, c.bytes.data(), c.bytes.size(), "m.wrl", &message));
    EXPECT_EQ(message.En, c.message);
    EXPECT_FALSE(map.Loaded);
    ExpectSameMapContents(before, map);
  }
}

// The Russian window gets the same reasons, each number with its noun in the form it takes.
TEST(MaxMapFile, TheReasonsAreWordedInRussianToo) {
  const std::vector<uint8_t> map64 = HandBuiltWrl(64, 64, 2, WrlHeader);
  std::vector<uint8_t> huge = HandBuiltWrl(300, 20, 0, WrlHeader, 0, 112, 112);
  huge.resize(30000);
  const std::vector<uint8_t> map300 = fileBytes(sampleMap(300));
  const std::vector<uint8_t> map1 = fileBytes(sampleMap(1));
  const struct {
    std::vector<uint8_t> bytes;
    // The noun's form depends on the number and the sentence: 2 and 3854 take "тайла", while after
    // "нужно" 300 takes "тайлам" and 1 takes "тайлу".
    std::string russian;
  } cases[] = {
      {std::vector<uint8_t>(map64.begin(), map64.end() - 1),
       "m.wrl: длина файла, 21260 байт, не подходит ни к одной раскладке карты с размером 64 × 64 в "
       "заголовке: "
       "разделы этого размера дают 2 тайла — это 21261 байт; разделы 112 × 112 требуют не меньше 38411 байт"},
      {HandBuiltWrl(60, 80, 1, WrlHeader, 0, 60, 60),
       "m.wrl: длина файла, 15676 байт, не подходит ни к одной раскладке карты с размером 60 × 80 в "
       "заголовке: "
       "разделы этого размера дают 3854 тайла — это 15805017 байт; разделы 112 × 112 требуют не меньше 38411 "
       "байт"},
      {huge,
       "m.wrl: в файле 30000 байт, а карте нужно не меньше 38411 байт; размер из заголовка, 300 × 20, не "
       "годится: "
       "сторона карты бывает от 1 до 256"},
      {std::vector<uint8_t>(map1.begin(), map1.begin() + 21),
       "m.wrl: в файле 21 байт, а карте нужно не меньше 38411 байт"},
      {std::vector<uint8_t>(map300.begin(), map300.begin() + 120000),
       "m.wrl: в файле 120000 байт, а 300 тайлам нужно 1267511 байт"},
      {std::vector<uint8_t>(map1.begin(), map1.end() - 1),
       "m.wrl: в файле 42507 байт, а 1 тайлу нужно 42508 байт"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.russian);
    MaxMap map;
    Message message;
    EXPECT_FALSE(ReadMaxMapBytes(map, c.bytes.data(), c.bytes.size(), "m.wrl", &message));
    EXPECT_EQ(message.Ru, c.russian);
  }
  // What the writer refuses.
  MaxMap wide = sampleMap(1);
  // Only the width breaks the limit of 256, and that is enough for the writer to refuse the map.
  wide.SetSize(300, 10);
  TempDir dir;
  Message message;
  EXPECT_FALSE(WriteMaxMap(wide, dir.Path(), "wide", &message));
  EXPECT_EQ(message.Ru, "wide.wrl: карту 300 × 10 клеток не записать: сторона карты бывает от 1 до 256");
}

TEST(MaxMapFile, TileCount300IsWrittenLowByteFirst) {
  TempDir dir;
  MaxMap map = sampleMap(300);
  ASSERT_TRUE(WriteMaxMap(map, dir.Path(), "big"));
  const std::vector<uint8_t> bytes = *ReadWholeFile(dir.File("big.wrl"));
  ASSERT_EQ(bytes.size(), 1267511u);
  // 300 is 0x012C, so the low byte 0x2C comes first and 0x01 second. A count above 255 is needed
  // to see that both bytes are used.
  EXPECT_EQ(bytes[37641], 0x2C);
  EXPECT_EQ(bytes[37642], 0x01);
  MaxMap read;
  ASSERT_TRUE(ReadMaxMap(read, dir.Path(), "big.wrl"));
  EXPECT_EQ(read.TileCount(), 300);
  EXPECT_EQ(read.Tiles[299].Pixels, map.Tiles[299].Pixels);
}

TEST(MaxMapFile, WrlHeaderReadsLikeWrx) {
  TempDir dir;
  MaxMap map = sampleMap(3);
  // fileBytes writes the header as held, so it is set here to make the two files differ in their
  // third byte alone.
  map.Header = WrlHeader;
  std::vector<uint8_t> bytes = fileBytes(map);
  writeBytes(dir, "x.wrl", bytes);
  bytes[2] = 'L';
  writeBytes(dir, "l.wrl", bytes);
  MaxMap wrx, wrl;
  ASSERT_TRUE(ReadMaxMap(wrx, dir.Path(), "x.wrl"));
  ASSERT_TRUE(ReadMaxMap(wrl, dir.Path(), "l.wrl"));
  ExpectSameMapContents(wrx, wrl);
  EXPECT_EQ(wrl.Header, (std::array<uint8_t, 5>{'W', 'R', 'L', 1, 0}));
  EXPECT_TRUE(wrl.Loaded);
}

TEST(MaxMapFile, ShortFilesAreRejectedAndTheModelKeepsItsContents) {
  const std::vector<uint8_t> map300 = fileBytes(sampleMap(300));
  const std::vector<uint8_t> map1 = fileBytes(sampleMap(1));
  struct Case {
    std::vector<uint8_t> bytes;
    std::string message;
  } cases[] = {
      {{}, "random_03.wrl: 0 bytes, but a map needs at least 38411"},
      {{0x57, 0x52, 0x58, 1, 0, 0x70, 0, 0x70, 0}, "random_03.wrl: 9 bytes, but a map needs at least 38411"},
      {std::vector<uint8_t>(map1.begin(), map1.begin() + 37642),
       "random_03.wrl: 37642 bytes, but a map needs at least 38411"},
      {std::vector<uint8_t>(map300.begin(), map300.begin() + 120000),
       "random_03.wrl: 120000 bytes, but 300 tiles need 1267511"},
      {std::vector<uint8_t>(map300.begin(), map300.end() - 1),
       "random_03.wrl: 1267510 bytes, but 300 tiles need 1267511"},
      {std::vector<uint8_t>(map1.begin(), map1.end() - 1),
       "random_03.wrl: 42507 bytes, but 1 tile needs 42508"},
      {std::vector<uint8_t>(map1.begin(), map1.begin() + 37643),
       "random_03.wrl: 37643 bytes, but 1 tile needs 42508"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MaxMap map = sampleMap(4);
    map.FileName = "before.wrl";
    map.Analysed = true;
    map.MinimapPicture = Picture8(112, 112, 6);
    const MaxMap before = map;
    writeBytes(dir, "random_03.wrl", c.bytes);
    Message message;
    EXPECT_FALSE(ReadMaxMap(map, dir.Path(), "random_03.wrl", &message));
    EXPECT_EQ(message.En, c.message);
    EXPECT_FALSE(map.Loaded);
    EXPECT_FALSE(map.Analysed);
    // The name and the two flags change even when the read fails, so the model says which file was
    // tried. Contents, header and minimap picture stay from the old map.
    EXPECT_EQ(map.FileName, "random_03.wrl");
    ExpectSameMapContents(before, map);
    EXPECT_EQ(map.Header, before.Header);
    EXPECT_TRUE(map.MinimapPicture.has_value());
    // The old cells and tiles are still there, but a map that is not loaded is blocked everywhere.
    EXPECT_EQ(TilePassability(map, 0, 0), PassBlocked);
  }
}

TEST(MaxMapFile, MissingFileLeavesTheModelNotLoaded) {
  TempDir dir;
  MaxMap map = sampleMap(2);
  const MaxMap before = map;
  Message message;
  EXPECT_FALSE(ReadMaxMap(map, dir.Path(), "nothing.wrl", &message));
  EXPECT_FALSE(map.Loaded);
  // A file that does not exist is treated like a short one: the requested name is kept, Loaded is
  // cleared and the contents stay.
  EXPECT_EQ(map.FileName, "nothing.wrl");
  EXPECT_EQ(message.En, "nothing.wrl: no such file");
  ExpectSameMapContents(before, map);
}

TEST(MaxMapFile, AMapThatIsReadGivesItsPaletteToTheSpriteGenerator) {
  TempDir dir;
  const MaxMap written = sampleMap(2);
  // This file starts with 1 2 3 4 5 and is still expected to read, so the five header bytes do not
  // decide whether a file is accepted.
  writeBytes(dir, "whole.wrl", fileBytes(written));
  std::vector<uint8_t> shortFile = fileBytes(written);
  shortFile.pop_back();
  writeBytes(dir, "short.wrl", shortFile);
  struct Case {
    const char* file;
    bool read;
  } cases[] = {{"whole.wrl", true}, {"short.wrl", false}, {"missing.wrl", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SpriteGenerator generator;
    // A marked entry makes the generator's palette recognisable, so an unwanted change by a failed
    // read would show.
    generator.Palette[7] = {1, 1, 1, 0};
    const ColourPalette before = generator.Palette;
    MaxMap map;
    EXPECT_EQ(ReadMaxMap(map, dir.Path(), c.file, nullptr, &generator), c.read);
    // The palette is handed over only after a successful read; a short or missing file leaves the
    // generator as it was.
    EXPECT_EQ(generator.Palette, c.read ? written.Palette : before);
  }
  // Without a generator the read works as ever.
  MaxMap map;
  EXPECT_TRUE(ReadMaxMap(map, dir.Path(), "whole.wrl"));
}

TEST(MaxMapFile, BytesAfterThePassabilityTableAreIgnored) {
  TempDir dir;
  MaxMap map = sampleMap(2);
  std::vector<uint8_t> bytes = fileBytes(map);
  writeBytes(dir, "plain.wrl", bytes);
  // Seven bytes are too few for another tile, and the tile count has already fixed where the
  // passability table ends.
  bytes.insert(bytes.end(), {9, 9, 9, 9, 9, 9, 9});
  writeBytes(dir, "tail.wrl", bytes);
  MaxMap plain, tail;
  ASSERT_TRUE(ReadMaxMap(plain, dir.Path(), "plain.wrl"));
  ASSERT_TRUE(ReadMaxMap(tail, dir.Path(), "tail.wrl"));
  ExpectSameMapContents(plain, tail);
}

TEST(MaxMapFile, OutOfRangeTileIndicesAreKeptButNeverIndexed) {
  TempDir dir;
  MaxMap map = sampleMap(2, 70, 70);
  map.MapDataAt(3, 4) = 2;  // one past the last tile
  // The largest value two bytes can hold, in the last cell of the grid.
  map.MapDataAt(69, 69) = 65535;
  map.PassTable = {PassWater, PassLand};
  writeBytes(dir, "odd.wrl", fileBytes(map));

  MaxMap read;
  ASSERT_TRUE(ReadMaxMap(read, dir.Path(), "odd.wrl"));
  EXPECT_EQ(read.Width, 70);
  EXPECT_EQ(read.Height, 70);
  EXPECT_EQ(read.MapDataAt(3, 4), 2);
  EXPECT_EQ(read.CellAt(3, 4), 2);
  EXPECT_EQ(read.CellAt(69, 69), 65535);
  // Reading keeps odd indices, so each use has to check them: passability answers blocked, while
  // drawing falls back to tile 0.
  EXPECT_EQ(TilePassability(read, 3, 4), PassBlocked);
  EXPECT_EQ(TilePassability(read, 69, 69), PassBlocked);
  EXPECT_EQ(read.DrawableTile(2), 0);
  EXPECT_EQ(read.DrawableTile(65535), 0);
  EXPECT_EQ(read.DrawableTile(1), 1);
  EXPECT_EQ(&read.TileForDrawing(65535), &read.Tiles[0]);
  // Cells beyond the grid are blocked, not read.
  EXPECT_EQ(TilePassability(read, 70, 10), PassBlocked);
  EXPECT_EQ(TilePassability(read, -1, 0), PassBlocked);
  const int tileAt00 = read.CellAt(0, 0);
  EXPECT_EQ(TilePassability(read, 0, 0), read.PassTable[tileAt00]);
}

TEST(MaxMapFile, MapWithoutTilesDrawsBlankTiles) {
  MaxMap map = sampleMap(0);
  map.MapData[0] = 4;
  MaxMap read;
  const std::vector<uint8_t> bytes = fileBytes(map);
  ASSERT_TRUE(ReadMaxMapBytes(read, bytes.data(), bytes.size(), "empty.wrl"));
  EXPECT_EQ(read.TileCount(), 0);
  // Without tiles there is no tile 0 to fall back to, so drawing gets a blank record.
  EXPECT_EQ(read.TileForDrawing(4), TileRecord{});
  EXPECT_EQ(TilePassability(read, 0, 0), PassBlocked);
}

// A map only drawn at a scale keeps its tiles in the file: everything else as read whole, and
// every picture of it the same; a file cut short after the read draws nothing and says why.
TEST(MaxMapFile, TilesLeftInTheFileDrawTheSamePictures) {
  TempDir dir;
  MaxMap written = sampleMap(300, 40, 30);
  written.MapData[5] = 900;  // out of range: drawn as tile 0 either way
  // Brings the cells into step with the changed MapData; sampleMap built them before the 900 was
  // put in.
  written.BuildCells();
  ASSERT_TRUE(WriteMaxMap(written, dir.Path(), "left"));
  MaxMap whole, left;
  Message message;
  ASSERT_TRUE(ReadMaxMap(whole, dir.Path(), "left.wrl", &message)) << message.En;
  // The name is given in capitals although the file is left.wrl, so this way of reading also
  // ignores letter case.
  ASSERT_TRUE(ReadMaxMapLeavingTiles(left, dir.Path(), "LEFT.WRL", &message)) << message.En;
  EXPECT_TRUE(left.Tiles.empty());
  ASSERT_TRUE(left.TileFile);
  // Tiles is empty here, so code that needs the number of tiles in the map must ask MapTileCount
  // and not the size of that list.
  EXPECT_EQ(left.MapTileCount(), 300);
  EXPECT_EQ(left.MapData, whole.MapData);
  EXPECT_EQ(left.Minimap, whole.Minimap);
  EXPECT_EQ(left.PassTable, whole.PassTable);
  EXPECT_EQ(left.Palette, whole.Palette);
  EXPECT_EQ(TilePassability(left, 7, 3), TilePassability(whole, 7, 3));
  RecordingHost host;
  for (int step : {1, 2, 5, 16, 64}) {
    SCOPED_TRACE(step);
    const std::optional<Picture8> expected = MapPicture(whole, step, nullptr, host);
    const std::optional<Picture8> got = MapPicture(left, step, nullptr, host);
    ASSERT_TRUE(expected && got);
    EXPECT_EQ(got->Pixels, expected->Pixels);
  }
  // Drawing reads pixels through TileFile, and a failed read is remembered there, so this confirms
  // that the pictures above came from complete reads.
  EXPECT_FALSE(left.TileFile->Failed());
  // Another read of the model lets the file go.
  ASSERT_TRUE(ReadMaxMap(left, dir.Path(), "left.wrl"));
  EXPECT_FALSE(left.TileFile);

  ASSERT_TRUE(ReadMaxMapLeavingTiles(left, dir.Path(), "left.wrl"));
  // The 40 x 30 map has its tiles from byte 3611 on, so 20000 bytes leave just four of the 300
  // whole. The model was read before the cut and still expects them all.
  std::filesystem::resize_file(dir.File("left.wrl"), 20000);
  // A picture with unreadable tiles is given up as a whole, not returned half drawn.
  EXPECT_FALSE(MapPicture(left, 16, nullptr, host));
  EXPECT_TRUE(left.TileFile->Failed());
  Message error;
  EXPECT_FALSE(SaveMapPng(left, dir.File("left.png"), 16, &error));
  EXPECT_EQ(error.En, dir.File("left.png") + ": the map's file could not be read");
  EXPECT_EQ(error.Ru, dir.File("left.png") + ": файл карты не удалось прочитать");
  // The failure is noticed without leaving an empty or partial PNG behind.
  EXPECT_FALSE(FileExists(dir.File("left.png")));
}

TEST(MaxMapFile, ReadFindsTheFileWhateverItsLetterCase) {
  TempDir dir;
  writeBytes(dir, "GREEN.WRL", fileBytes(sampleMap(1)));
  MaxMap read;
  EXPECT_TRUE(ReadMaxMap(read, dir.Path(), "green.wrl"));
  // The model keeps the name as it was asked for, not the spelling on the disk.
  EXPECT_EQ(read.FileName, "green.wrl");
}

TEST(MaxMapFile, WriterSizesThePassabilityTableToTheTiles) {
  TempDir dir;
  MaxMap longer = sampleMap(2);
  longer.PassTable = {1, 2, 3, 3};
  ASSERT_TRUE(WriteMaxMap(longer, dir.Path(), "a"));
  // The writer corrects the model as well as the file: entries beyond the last tile are cut off.
  EXPECT_EQ(longer.PassTable, (std::vector<uint8_t>{1, 2}));
  MaxMap shorter = sampleMap(2);
  shorter.PassTable = {2};
  ASSERT_TRUE(WriteMaxMap(shorter, dir.Path(), "b"));
  MaxMap read;
  ASSERT_TRUE(ReadMaxMap(read, dir.Path(), "b.wrl"));
  // A missing entry is filled with 0. It is not taken from the tile, whose own Passability is 1
  // here.
  EXPECT_EQ(read.PassTable, (std::vector<uint8_t>{2, 0}));
}

TEST(MaxMapFile, WriterWritesMapDataNotCells) {
  MaxMap map = sampleMap(3);
  // The two grids are made to disagree on one cell; the 1 read back shows that edits made to the
  // cells alone do not reach the file.
  map.CellAt(0, 1) = 2;
  map.MapDataAt(0, 1) = 1;
  const std::vector<uint8_t> bytes = fileBytes(map);
  MaxMap read;
  ASSERT_TRUE(ReadMaxMapBytes(read, bytes.data(), bytes.size(), "m.wrl"));
  EXPECT_EQ(read.CellAt(0, 1), 1);
}

TEST(MaxMapFile, UnwritableTargetIsReportedAndLeavesNoFile) {
  TempDir dir;
  MaxMap map = sampleMap(1);
  Message message;
  EXPECT_FALSE(WriteMaxMap(map, dir.File("no/such/folder/"), "m", &message));
  // The caller passes "m"; the writer adds the extension, and the message names the full file
  // name.
  EXPECT_NE(message.En.find("m.wrl"), std::string::npos);
  EXPECT_FALSE(FileExists(dir.File("no/such/folder/m.wrl")));
}

TEST(MaxMapModel, EmptyModelAndAddTile) {
  MaxMap map;
  EXPECT_FALSE(map.Loaded);
  EXPECT_FALSE(map.Analysed);
  EXPECT_EQ(map.TileCount(), 0);
  // TileHigh is the index of the last tile, so an empty list gives -1.
  EXPECT_EQ(map.TileHigh(), -1);
  EXPECT_FALSE(map.MinimapPicture.has_value());
  EXPECT_EQ(map.Width, 0);
  EXPECT_TRUE(map.MapData.empty());
  for (int y = 0; y < ClassicMapSide; y += 37)
    for (int x = 0; x < ClassicMapSide; x += 13) EXPECT_EQ(TilePassability(map, x, y), PassBlocked);

  TileRecord tile;
  tile.Passability = PassCoast;
  tile.Pixels[5] = 77;
  // AddTile returns the index of the new tile, which is the tile count before the call.
  EXPECT_EQ(AddTile(map, tile), 0);
  EXPECT_EQ(map.TileCount(), 1);
  EXPECT_EQ(map.PassTable, (std::vector<uint8_t>{PassCoast}));
  EXPECT_EQ(map.Tiles[0], tile);
  tile.Passability = PassWater;
  EXPECT_EQ(AddTile(map, tile), 1);
  EXPECT_EQ(map.PassTable, (std::vector<uint8_t>{PassCoast, PassWater}));
  // Not loaded yet, so still blocked everywhere.
  EXPECT_EQ(TilePassability(map, 0, 0), PassBlocked);
  map.Loaded = true;
  EXPECT_EQ(TilePassability(map, 0, 0), PassBlocked);  // still no cells
  // Passability needs both a loaded map and a grid. The new cells hold 0, so (0, 0) takes the
  // coast of tile 0, and (2, 1) takes water once it is set to 1.
  map.SetSize(3, 2);
  map.CellAt(2, 1) = 1;
  EXPECT_EQ(TilePassability(map, 2, 1), PassWater);
  EXPECT_EQ(TilePassability(map, 0, 0), PassCoast);
}

TEST(MaxMapFile, TheWriterRefusesSizesNoFileCanHold) {
  struct Case {
    int width, height;
    bool written;
  } cases[] = {{0, 0, false}, {257, 10, false}, {10, 257, false}, {256, 256, true}, {1, 1, true}};
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The model is built with sides of at most 256 and the tested size is put in afterwards. For
    // 257 the grids are then smaller than the size claims, so the writer has to refuse before it
    // walks the cells.
    MaxMap map = sampleMap(1, std::min(c.width, 256), std::min(c.height, 256));
    map.Width = static_cast<uint16_t>(c.width);
    map.Height = static_cast<uint16_t>(c.height);
    Message message;
    EXPECT_EQ(WriteMaxMap(map, dir.Path(), "sized", &message), c.written);
    // The same limit holds for the bytes in memory, which come back as no value.
    EXPECT_EQ(MaxMapFileBytes(map).has_value(), c.written);
    if (!c.written) {
      EXPECT_EQ(message.En, "sized.wrl: a map of " + std::to_string(c.width) + " × " +
                                std::to_string(c.height) +
                                " cells cannot be stored; a side must be 1 .. 256");
    }
    EXPECT_EQ(FileExists(dir.File("sized.wrl")), c.written);
    // The cases share one file name; without the removal, a file from an earlier case could answer
    // for a later one.
    RemoveFile(dir.File("sized.wrl"));
  }
}
