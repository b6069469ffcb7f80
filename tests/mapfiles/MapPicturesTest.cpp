/*
 * Builds small maps in memory whose tile pixels follow a formula, turns them into pictures and
 * checks sizes, palettes and pixels against that formula. Most tests write BMP bytes and read them
 * back through the project's own decoder, so they work in top-down coordinates; a few look at raw
 * bytes to pin the header and the bottom-up row order. The overlay tests add a passability grid
 * and check the tinted colours, which depend on remaps and a tint palette kept in the map itself.
 * The last test goes through files on disk and has libpng read the PNG.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PngDecode.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MapPictures.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// Tile t's pixel (r, c) is (t * 7 + r + 2 c) mod 200 + 1, never 0.
uint8_t tilePixel(int t, int r, int c) {
  // Weighting the column by 2 makes swapped rows and columns show: tile 2 has 25 at row 0, column
  // 5, but 20 at row 5, column 0. The result lies in 1 to 200, which leaves 0 to mean grid line or
  // empty place in the sheet tests.
  return static_cast<uint8_t>((t * 7 + r + 2 * c) % 200 + 1);
}

// A count of 0 gives an empty list, which the sheet case without tiles relies on.
std::vector<TileRecord> numberedTiles(int count) {
  std::vector<TileRecord> tiles;
  for (int t = 0; t < count; ++t)
    tiles.push_back(PatternTile([t](int r, int c) { return tilePixel(t, r, c); }));
  return tiles;
}

// Three tiles; cell (x, y) uses tile (x + 2 y) mod 3.
MaxMap threeTileMap() {
  return LoadedMap(numberedTiles(3), [](int x, int y) { return (x + 2 * y) % 3; });
}

// A failed decode is recorded without stopping the test and gives a default picture, so callers
// assert the size before they walk the pixels in a loop.
Picture8 decodeBmp(const std::vector<uint8_t>& bytes) {
  Message error;
  const std::optional<Picture8> picture = DecodeBmp8(bytes, &error);
  EXPECT_TRUE(picture) << error.En;
  return picture.value_or(Picture8());
}

// Reads a little-endian number. The top byte is made unsigned before its shift because a byte of
// 128 or more, promoted to int, would be shifted into the sign bit.
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

// The sizes follow from the first three fields: width is columns * (64 + gap), height is (tiles /
// columns + 1) * (64 + gap), and stride is the width rounded up to a multiple of 4. For 13 tiles
// in 10 columns with gap 1 that is 650, (1 + 1) * 65 = 130 and 652.
struct SheetCase {
  int tiles, columns, gap;
  int width, height, stride;
};

class TileSheet : public ::testing::TestWithParam<SheetCase> {};

// Recomputes for each sheet pixel which tile and which pixel of it belong there, then checks that
// the picture made without the BMP step has the same pixels.
TEST_P(TileSheet, HasTheRowsWidthsAndTilePlaces) {
  const SheetCase c = GetParam();
  const MaxMap map = LoadedMap(numberedTiles(c.tiles), [](int, int) { return 0; });
  std::vector<uint8_t> bmp;
  WriteTileSheetBmp(map, c.columns, c.gap, bmp);
  ASSERT_EQ(bmp.size(), static_cast<size_t>(BmpHeaderSize + c.stride * c.height));
  EXPECT_EQ(u32At(bmp, 2), bmp.size());
  const Picture8 sheet = decodeBmp(bmp);
  ASSERT_EQ(sheet.Width, c.width);
  ASSERT_EQ(sheet.Height, c.height);
  EXPECT_EQ(sheet.Colours, map.Palette);
  // A column count below 1 is drawn as one column, so the cases with 0 and -5 give a single column
  // of four places for three tiles.
  const int columns = std::max(c.columns, 1);
  const int k = 64 + c.gap;
  for (int y = 0; y < sheet.Height; ++y)
    for (int x = 0; x < sheet.Width; ++x) {
      // The gap comes above a tile but to its right. With gap 1, k is 65: y = 0 gives row -1, a
      // grid line, and y = 1 gives row 0, while x = 64 gives col 64, a grid line, and x = 65
      // starts the next tile.
      const int row = y % k - c.gap, col = x % k;
      const int tile = (y / k) * columns + x / k;
      // The grid and range tests come first, so the formula is used just for places that hold a
      // tile; the rest must be 0.
      const uint8_t expected = row < 0 || col >= 64 || tile >= c.tiles ? 0 : tilePixel(tile, row, col);
      ASSERT_EQ(sheet.At(x, y), expected) << "at " << x << ", " << y;
    }
  const std::optional<Picture8> picture = TileSheetPicture(map, c.columns, c.gap);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Pixels, sheet.Pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileSheet,
    ::testing::Values(SheetCase{20, 10, 0, 640, 192, 640},  // exact multiple: a whole empty third row
                      SheetCase{20, 10, 1, 650, 195, 652},  // grid line above each row, right of each tile
                      SheetCase{13, 10, 1, 650, 130, 652}, SheetCase{3, 0, 0, 64, 256, 64},
                      SheetCase{3, -5, 1, 65, 260, 68}, SheetCase{0, 4, 0, 256, 64, 256}));

struct HeaderCase {
  const char* what;
  // Fills the buffer from the map with one of the writers; the sizes below are what that writer
  // must give for the three-tile map.
  std::function<void(MaxMap&, std::vector<uint8_t>&)> write;
  int width, height, stride;
};

// Pixels start at 1078 in each picture: 54 bytes of headers plus 256 palette entries of 4 bytes.
// The sheet case is the one with padded rows: 130 pixels are stored in 132 bytes, so its image
// size is 132 * 130 = 17160.
TEST(Bmp, EveryPictureHasTheOneHeaderVariant) {
  RecordingHost host;
  const HeaderCase cases[] = {
      {"minimap", [](MaxMap& m, std::vector<uint8_t>& b) { WriteMinimapBmp(m, b); }, 112, 112, 112},
      {"tile", [](MaxMap& m, std::vector<uint8_t>& b) { WriteMapTileBmp(m, 1, nullptr, b); }, 64, 64, 64},
      {"sheet", [](MaxMap& m, std::vector<uint8_t>& b) { WriteTileSheetBmp(m, 2, 1, b); }, 130, 130, 132},
      {"render", [&host](MaxMap& m, std::vector<uint8_t>& b) { RenderMapBmp(m, b, 16, nullptr, host); }, 448,
       448, 448},
  };
  for (const HeaderCase& c : cases) {
    // Each case gets a new map, so nothing one writer caches in the map can reach the next.
    MaxMap map = threeTileMap();
    std::vector<uint8_t> bmp;
    c.write(map, bmp);
    const uint32_t image = static_cast<uint32_t>(c.stride * c.height);
    ASSERT_EQ(bmp.size(), 1078u + image) << c.what;
    auto u16At = [&bmp](size_t at) { return bmp[at] | bmp[at + 1] << 8; };
    EXPECT_EQ(bmp[0], 'B') << c.what;
    EXPECT_EQ(bmp[1], 'M') << c.what;
    // Pairs of byte offset and expected 32-bit value. The height at 22 is positive, which in a BMP
    // means that rows are stored bottom-up, and the image size at 34 counts the row padding.
    const std::pair<size_t, uint32_t> fields32[] = {{2, 1078u + image},
                                                    {6, 0},
                                                    {10, 1078},
                                                    {14, 40},
                                                    {18, static_cast<uint32_t>(c.width)},
                                                    {22, static_cast<uint32_t>(c.height)},
                                                    {30, 0},
                                                    {34, image},
                                                    {46, 256},
                                                    {50, 256}};
    for (const auto& [at, value] : fields32) EXPECT_EQ(u32At(bmp, at), value) << c.what << " at " << at;
    EXPECT_EQ(u16At(26), 1) << c.what;
    EXPECT_EQ(u16At(28), 8) << c.what;
    // Entry i takes the four bytes from 54 + 4 * i, so entry 255 ends at byte 1077, just before
    // the pixels.
    for (int i = 0; i < 256; ++i) {
      const PaletteEntry e = map.Palette[i];
      ASSERT_EQ((PaletteEntry{bmp[54 + 4 * i], bmp[55 + 4 * i], bmp[56 + 4 * i], bmp[57 + 4 * i]}), e)
          << c.what << " colour " << i;
    }
  }
}

TEST(TileSheetPicture, RefusesAModelThatIsNotLoaded) {
  MaxMap map = threeTileMap();
  map.Loaded = false;
  EXPECT_FALSE(TileSheetPicture(map, 10, 1));
}

TEST(Minimap, IsA112SquareBmpStoredBottomUp) {
  MaxMap map = threeTileMap();
  // The sum reaches 444 and wraps to a byte. Cell (0, 0) holds 0 and cell (0, 111) holds 111, so a
  // picture stored the wrong way up would be noticed.
  for (int y = 0; y < ClassicMapSide; ++y)
    for (int x = 0; x < ClassicMapSide; ++x) map.MinimapAt(x, y) = static_cast<uint8_t>(x * 3 + y);
  std::vector<uint8_t> bmp;
  WriteMinimapBmp(map, bmp);
  ASSERT_EQ(bmp.size(), 13622u);
  EXPECT_EQ(bmp[BmpHeaderSize], map.MinimapAt(0, 111));  // the first stored row is row 111
  EXPECT_EQ(bmp[BmpHeaderSize + 5], map.MinimapAt(5, 111));
  const Picture8 picture = decodeBmp(bmp);
  // The decoder turns the rows back to top-down, so its pixels compare directly with the map's own
  // array.
  EXPECT_EQ(picture.Pixels, map.Minimap);
  EXPECT_EQ(picture.Colours, map.Palette);

  // The first call builds the picture and later calls return the same object. Cell (0, 0) was 0
  // when it was built, so the 99 written afterwards must not appear in it.
  const Picture8& cached = GetMinimapPicture(map);
  EXPECT_EQ(cached.Pixels, map.Minimap);
  map.MinimapAt(0, 0) = 99;
  EXPECT_EQ(&GetMinimapPicture(map), &cached);
  EXPECT_NE(GetMinimapPicture(map).At(0, 0), 99);  // kept until the next map read
}

TEST(MapTile, WritesOneTileOrNothing) {
  const MaxMap map = threeTileMap();
  // Starts with leftover bytes to show that the writer replaces the buffer's content; 5174 is 1078
  // plus 64 * 64 pixels.
  std::vector<uint8_t> bmp{1, 2, 3};
  ASSERT_TRUE(WriteMapTileBmp(map, 2, nullptr, bmp));
  ASSERT_EQ(bmp.size(), 5174u);
  const Picture8 tile = decodeBmp(bmp);
  EXPECT_EQ(tile.At(5, 0), tilePixel(2, 0, 5));  // tile row 0 at the top
  EXPECT_EQ(tile.At(0, 63), tilePixel(2, 63, 0));
  EXPECT_EQ(bmp[BmpHeaderSize], tilePixel(2, 63, 0));  // and stored last
  // Index 3 is the first past the three tiles. A refused index must also empty the buffer, so a
  // caller cannot mistake old bytes for a picture.
  for (const int index : {3, 100, -3, -1000}) {
    bmp = {1, 2, 3};
    EXPECT_FALSE(WriteMapTileBmp(map, index, nullptr, bmp)) << index;
    EXPECT_TRUE(bmp.empty()) << index;
  }
}

// The selectors take pixels from the generator but colours from the map, so a palette entry is set
// on a map that has nothing else.
TEST(MapTile, SelectorsTakeTheSpriteGeneratorsMixAndSourceEvenWithoutAMap) {
  MaxMap map;  // never loaded
  map.Palette[3] = PaletteEntry{1, 2, 3, 0};
  SpriteGenerator generator;
  generator.Mix = PatternTile([](int r, int c) { return static_cast<uint8_t>(r ^ c); });
  generator.Source = PatternTile([](int r, int c) { return static_cast<uint8_t>(r + c); });
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(WriteMapTileBmp(map, TileSelectMix, &generator, bmp));
  ASSERT_EQ(bmp.size(), 5174u);
  Picture8 tile = decodeBmp(bmp);
  // At takes x then y, so this is row 9, column 5: 9 ^ 5 = 12 from Mix, and 9 + 5 = 14 from Source
  // further down.
  EXPECT_EQ(tile.At(5, 9), 9 ^ 5);
  EXPECT_EQ(tile.Colours, map.Palette);
  ASSERT_TRUE(WriteMapTileBmp(map, TileSelectSource, &generator, bmp));
  tile = decodeBmp(bmp);
  EXPECT_EQ(tile.At(5, 9), 14);
  // A selector without a generator has no pixels to take and is refused; -3 is no selector, so it
  // fails even with a generator.
  EXPECT_FALSE(WriteMapTileBmp(map, TileSelectMix, nullptr, bmp));
  EXPECT_FALSE(WriteMapTileBmp(map, -3, &generator, bmp));
  EXPECT_TRUE(bmp.empty());
}

TEST(RenderMap, Step16Gives448SquareSampledAtTheMiddleOfEachBlock) {
  MaxMap map = threeTileMap();
  RecordingHost host;
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(RenderMapBmp(map, bmp, 16, nullptr, host));
  ASSERT_EQ(bmp.size(), 1078u + 448u * 448u);
  const Picture8 picture = decodeBmp(bmp);
  ASSERT_EQ(picture.Width, 448);
  ASSERT_EQ(picture.Height, 448);
  EXPECT_EQ(picture.Colours, map.Palette);
  EXPECT_EQ(picture.At(0, 0), tilePixel(0, 8, 8));
  // Strides of 7 and 5 check a spread of cells, each with its 4 by 4 pixels. Pixel i of a cell
  // samples tile column i * 16 + 8, that is 8, 24, 40 and 56.
  for (int y = 0; y < ClassicMapSide; y += 7)
    for (int x = 0; x < ClassicMapSide; x += 5)
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
          ASSERT_EQ(picture.At(x * 4 + i, y * 4 + j), tilePixel((x + 2 * y) % 3, j * 16 + 8, i * 16 + 8));
  EXPECT_TRUE(map.SimilarColours.empty());
}

// Step 0 acts as 1 and step 200 as 64. Step 1 draws 112 * 64 = 7168 pixels a side, step 64 one
// pixel a cell.
TEST(RenderMap, StepsAreClamped) {
  MaxMap map = threeTileMap();
  RecordingHost host;
  std::vector<uint8_t> step0, step1, step64, step200;
  ASSERT_TRUE(RenderMapBmp(map, step0, 0, nullptr, host));
  ASSERT_TRUE(RenderMapBmp(map, step1, 1, nullptr, host));
  EXPECT_EQ(step1.size(), 1078u + 7168u * 7168u);
  // Compared inside EXPECT_TRUE so that a mismatch does not hand two buffers of about 51 MB to
  // gtest's printer.
  EXPECT_TRUE(step0 == step1);
  // Full size: cell (3, 1) uses tile 2 and is drawn whole at (192, 64).
  const size_t stride = 7168;
  // Reads the stored bytes without decoding, so it flips y itself. It captures step1 by reference
  // and must not be called once that buffer is cleared.
  auto at = [&](int x, int y) { return step1[1078 + (7167 - y) * stride + x]; };
  EXPECT_EQ(at(192 + 10, 64 + 20), tilePixel(2, 20, 10));
  EXPECT_EQ(at(7167, 7167), tilePixel((111 + 222) % 3, 63, 63));
  step1.clear();
  step1.shrink_to_fit();

  ASSERT_TRUE(RenderMapBmp(map, step64, 64, nullptr, host));
  ASSERT_TRUE(RenderMapBmp(map, step200, 200, nullptr, host));
  EXPECT_EQ(step64.size(), 1078u + 112u * 112u);
  EXPECT_EQ(step64, step200);
  EXPECT_EQ(decodeBmp(step64).At(4, 1), tilePixel((4 + 2) % 3, 32, 32));
}

// With step 3 a cell gives 64 / 3 = 21 pixels, sampled at i * 3 + 1. The last one, i = 20, reads
// tile pixel 61, and picture pixel 21 already belongs to the next cell.
TEST(RenderMap, StepsThatDoNotDivide64SampleTheFirstCellsOnly) {
  MaxMap map = threeTileMap();
  RecordingHost host;
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(RenderMapBmp(map, bmp, 3, nullptr, host));
  const Picture8 picture = decodeBmp(bmp);
  ASSERT_EQ(picture.Width, 112 * 21);
  EXPECT_EQ(bmp.size(), 1078u + 2352u * 2352u);
  EXPECT_EQ(picture.At(20, 20), tilePixel(0, 61, 61));
  EXPECT_EQ(picture.At(21, 0), tilePixel(1, 1, 1));
}

TEST(RenderMap, RefusesWhatCannotBeDrawn) {
  RecordingHost host;
  // The leftover byte shows that a refused render empties the buffer.
  std::vector<uint8_t> bmp{7};
  MaxMap notLoaded = threeTileMap();
  notLoaded.Loaded = false;
  EXPECT_FALSE(RenderMapBmp(notLoaded, bmp, 16, nullptr, host));
  EXPECT_TRUE(bmp.empty());
  EXPECT_FALSE(MapPicture(notLoaded, 16, nullptr, host));

  MaxMap noTiles = LoadedMap({}, [](int, int) { return 0; });
  bmp = {7};
  EXPECT_FALSE(RenderMapBmp(noTiles, bmp, 16, nullptr, host));
  EXPECT_TRUE(bmp.empty());
  EXPECT_FALSE(MapPicture(noTiles, 16, nullptr, host));
}

TEST(RenderMap, TileIndicesPastTheListDrawTileZero) {
  // Column 0 asks for tile 500 of two, the other columns for tile 1, so the fallback and a valid
  // index are seen in one picture.
  MaxMap map = LoadedMap(numberedTiles(2), [](int x, int) { return x == 0 ? 500 : 1; });
  RecordingHost host;
  const std::optional<Picture8> picture = MapPicture(map, 64, nullptr, host);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->At(0, 9), tilePixel(0, 32, 32));
  EXPECT_EQ(picture->At(1, 9), tilePixel(1, 32, 32));
}

TEST(RenderMap, ASmallerMapDrawsItsOwnCellsWithPaddedRows) {
  MaxMap map = LoadedMap(
      numberedTiles(3), [](int x, int y) { return (x + 2 * y) % 3; }, 50, 30);
  RecordingHost host;
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(RenderMapBmp(map, bmp, 64, nullptr, host));
  // Rows of 50 pixels are padded to 52 bytes; the decoded width stays 50.
  EXPECT_EQ(bmp.size(), 1078u + 52u * 30u);
  const Picture8 picture = decodeBmp(bmp);
  EXPECT_EQ(picture.Width, 50);
  EXPECT_EQ(picture.At(49, 29), tilePixel((49 + 58) % 3, 32, 32));
  const std::optional<Picture8> viewed = MapPicture(map, 16, nullptr, host);
  ASSERT_TRUE(viewed);
  EXPECT_EQ(viewed->Width, 200);
  EXPECT_EQ(viewed->Height, 120);
  // Pixel (199, 119) is the last of cell (49, 29), since 49 * 4 + 3 = 199 and 29 * 4 + 3 = 119; it
  // samples row and column 3 * 16 + 8 = 56.
  EXPECT_EQ(viewed->At(199, 119), tilePixel((49 + 58) % 3, 3 * 16 + 8, 3 * 16 + 8));

  map.Width = 300;  // a size its sections do not hold: nothing is drawn, nothing read past them
  EXPECT_FALSE(RenderMapBmp(map, bmp, 64, nullptr, host));
  EXPECT_TRUE(bmp.empty());
  EXPECT_FALSE(MapPicture(map, 64, nullptr, host).has_value());
}

TEST(RenderMap, OverlayTintsMarkedCellsThroughTheRemapsAndCarriesTheTintPalette) {
  // Land tile 0 and water tile 1 use a few colours each; the rest of the palette is free.
  std::vector<TileRecord> tiles = {
      PatternTile([](int r, int c) { return static_cast<uint8_t>(10 + (r + c) % 4); }, PassLand),
      PatternTile([](int r, int c) { return static_cast<uint8_t>(40 + (r * c) % 3); }, PassWater),
      PatternTile([](int, int) { return uint8_t{60}; }, PassCoast),
      PatternTile([](int, int) { return uint8_t{70}; }, PassBlocked)};
  // Tiles repeat along the diagonals, so cells (0, 0), (1, 0), (2, 0) and (0, 3) show land, water,
  // coast and blocked in turn.
  MaxMap map = LoadedMap(tiles, [](int x, int y) { return (x + y) % 4; });
  const ColourPalette original = map.Palette;
  const PassabilityGrid grid = BuildPassGrid(map);
  ASSERT_EQ(grid.Width, 112);
  EXPECT_EQ(grid.At(0, 0), MarkNone);
  EXPECT_EQ(grid.At(1, 0), MarkBlue);
  EXPECT_EQ(grid.At(2, 0), MarkGrey);
  EXPECT_EQ(grid.At(0, 3), MarkRed);

  RecordingHost host;
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(RenderMapBmp(map, bmp, 16, &grid, host));
  EXPECT_TRUE(host.Messages.empty());
  const Picture8 picture = decodeBmp(bmp);
  EXPECT_EQ(picture.Colours, map.TintPalette);
  EXPECT_NE(map.TintPalette, map.Palette);

  // The variants say what colour each original index should have under a tint. The remap gives a
  // new index instead, so the checks below go through TintPalette: for water pixel 41,
  // TintPalette[BlueRemap[41]] must equal blue[41].
  ColourPalette blue, grey, red;
  PaletteVariant(map, VariantBlue, blue);
  PaletteVariant(map, VariantGrey, grey);
  PaletteVariant(map, VariantRed, red);
  // Cell (0, 0) land: untouched. Cell (1, 0) water: through BlueRemap.
  EXPECT_EQ(picture.At(0, 0), tiles[0].At(8, 8));
  const uint8_t water = tiles[1].At(8, 8);
  // At 4 pixels a cell, x = 4 is cell (1, 0), x = 8 is cell (2, 0) and y = 12 is cell (0, 3).
  EXPECT_EQ(picture.At(4, 0), map.BlueRemap[water]);
  EXPECT_NE(picture.At(4, 0), water);
  EXPECT_EQ(map.TintPalette[map.BlueRemap[water]], blue[water]);
  EXPECT_EQ(picture.At(8, 0), map.GreyRemap[60]);
  EXPECT_EQ(map.TintPalette[map.GreyRemap[60]], grey[60]);
  EXPECT_EQ(picture.At(0, 12), map.RedRemap[70]);
  EXPECT_EQ(map.TintPalette[map.RedRemap[70]], red[70]);
  // Only entries that were free slots changed; the used ones are intact.
  for (int i = 0; i < 256; ++i) {
    if (map.TintPalette[i] != map.Palette[i]) {
      EXPECT_EQ(map.Palette[i], PaletteEntry{}) << i;
    }
  }
  EXPECT_EQ(map.Palette[water], original[water]);

  // Drawing again on the same map, now without a BMP, must give the same pixels and tints.
  const std::optional<Picture8> direct = MapPicture(map, 16, &grid, host);
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->Pixels, picture.Pixels);
  EXPECT_EQ(direct->Colours, picture.Colours);
}

// The tile's values r * 64 + c wrap to a byte and run through all 256 indices in four rows, which
// leaves no free palette entry for a tint.
TEST(RenderMap, OverlayOfAPaletteTooFullFailsOnceThenDrawsWithZeroRemaps) {
  MaxMap map = LoadedMap({PatternTile([](int r, int c) { return static_cast<uint8_t>(r * 64 + c); })},
                         [](int, int) { return 0; });
  // Makes the single tile water, so each cell is marked and has to go through a remap.
  map.PassTable[0] = PassWater;
  const PassabilityGrid grid = BuildPassGrid(map);
  RecordingHost host;
  std::vector<uint8_t> bmp{1};
  EXPECT_FALSE(RenderMapBmp(map, bmp, 64, &grid, host));
  EXPECT_TRUE(bmp.empty());
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0], PaletteTooFullMessage.En);
  // The failed analysis is remembered in the map: the second call reports nothing more and draws,
  // and with remaps of zeros each marked pixel becomes 0.
  const std::optional<Picture8> picture = MapPicture(map, 64, &grid, host);
  ASSERT_TRUE(picture);
  EXPECT_EQ(host.Messages.size(), 1u);
  for (const uint8_t p : picture->Pixels) ASSERT_EQ(p, 0);
  EXPECT_EQ(picture->Colours, map.Palette);  // not the tints of whatever map came before
}

TEST(SaveMap, WritesBmpAndAPngThatLibpngReadsBack) {
  TempDir dir;
  MaxMap map = threeTileMap();
  ASSERT_TRUE(SaveMapBmp(map, dir.File("m.bmp"), 16));
  EXPECT_EQ(FileSize(dir.File("m.bmp")), 1078u + 448u * 448u);
  ASSERT_TRUE(SaveMapPng(map, dir.File("m.png"), 16));
  const DecodedPng png = DecodePng(*ReadWholeFile(dir.File("m.png")));
  EXPECT_EQ(png.width, 448u);
  EXPECT_EQ(png.height, 448u);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png.paletteSize, 256);
  EXPECT_FALSE(png.hasTransparency);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(png.palette[i].red, map.Palette[i].Red);
    EXPECT_EQ(png.palette[i].green, map.Palette[i].Green);
    EXPECT_EQ(png.palette[i].blue, map.Palette[i].Blue);
  }
  // Both files come from the same map and step, so the PNG's pixels must equal the decoded BMP's.
  EXPECT_EQ(png.pixels, decodeBmp(*ReadWholeFile(dir.File("m.bmp"))).Pixels);

  Message error;
  EXPECT_FALSE(SaveMapPng(map, dir.File("no/such/m.png"), 16, &error));
  EXPECT_NE(error.En.find("m.png"), std::string::npos) << error.En;
  // A map that is not loaded is refused without leaving a file behind.
  map.Loaded = false;
  EXPECT_FALSE(SaveMapBmp(map, dir.File("n.bmp"), 16));
  EXPECT_FALSE(FileExists(dir.File("n.bmp")));
}
