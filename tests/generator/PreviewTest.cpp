/*
 * Draws layouts with a small tileset of known colours and compares the picture and its BMP bytes
 * with the layout's cells. A fixture prepares or builds the layout, the library supplies palette
 * and samples, and each cell becomes a block of 2 x 2 pixels. The finished picture stays in
 * PreviewPicture until the next build clears it, so it has to be fetched after the build it should
 * show.
 */
#include <gtest/gtest.h>

#include "GeneratorFixture.h"
#include "platform/ByteStream.h"
#include "platform/Picture8.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

namespace {
// One tileset whose four classes have different colours: land 77, water 99 and, with a beach, sand
// 140 and shallow 150. Picture samples carry theirs at the centre pixel (32, 32), colour packs in
// their second entry.
std::unique_ptr<TilesetLibrary> smallLibrary(bool withBeach) {
  auto library = std::make_unique<TilesetLibrary>();
  auto tileset = std::make_unique<Tileset>();
  // The first byte equals the index, so a shifted palette shows at once: entry 9 is {9, 246, 4,
  // 0}.
  for (int i = 0; i < 256; ++i)
    tileset->Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                           static_cast<uint8_t>(i / 2), 0};
  TileSample land;
  land.Kind = SpriteKindPicture;
  land.Tile.At(32, 32) = 77;
  tileset->Land.push_back(land);
  TileSample water;
  water.Kind = SpriteKindColourPack;
  water.List = ListWater;
  // 99 lies between two other colours with equal counts, so picking the first or the last entry
  // would fail.
  water.Colours = {5, 99, 7};
  water.Counts = {1, 1, 1};
  tileset->Water.push_back(water);
  if (withBeach) {
    TileSample sand;
    sand.Tile.At(32, 32) = 140;
    TileSample shallow;
    shallow.Kind = SpriteKindColourPack;
    shallow.Colours = {1, 150};
    tileset->Beach = {sand, shallow};
  }
  library->Items.push_back(std::move(tileset));
  return library;
}
}  // namespace

TEST(Preview, ClassColoursOfATileset) {
  auto library = smallLibrary(true);
  EXPECT_EQ(TilesetClassColours(*library->Items[0]), (std::array<uint8_t, 4>{77, 99, 140, 150}));
  // With no beach samples, sand falls back to the land colour and shallow to the water colour.
  auto bare = smallLibrary(false);
  EXPECT_EQ(TilesetClassColours(*bare->Items[0]), (std::array<uint8_t, 4>{77, 99, 77, 99}));
}

TEST(Preview, ExactBmpOfThePlainPreview) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Swamp);
  s.ColouredPreview = false;
  f.Prepare(s, 31);
  f.Build(2, s);
  auto library = smallLibrary(true);
  const std::vector<uint8_t> bmp = f.g.PreviewBmpBytes(library.get());
  // Scale 2 gives 2 * 112 = 224 cells a side, drawn as 448 x 448 one-byte pixels: 4 * 224 * 224 =
  // 200704. Ahead of them lie 14 + 40 header bytes and 256 * 4 palette bytes, 1078 in all.
  const int w = 224, h = 224;
  ASSERT_EQ(bmp.size(), 1078u + 4u * w * h);
  ByteReader r(bmp);
  EXPECT_EQ(r.U8(), 'B');
  EXPECT_EQ(r.U8(), 'M');
  EXPECT_EQ(r.U32(), 1078u + 4u * w * h);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U32(), 1078u);
  EXPECT_EQ(r.U32(), 40u);
  EXPECT_EQ(r.I32(), 2 * w);
  EXPECT_EQ(r.I32(), 2 * h);
  EXPECT_EQ(r.U16(), 1);
  EXPECT_EQ(r.U16(), 8);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U32(), 4u * w * h);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.U32(), 256u);
  EXPECT_EQ(r.U32(), 256u);
  // Entries 0..3 become green, blue, grey and dark grey; the rest is the tileset's.
  const uint8_t expected[4][3] = {{50, 150, 50}, {200, 80, 80}, {100, 100, 100}, {50, 50, 50}};
  // BMP palette entries take four bytes with blue first, so {200, 80, 80} is the blue one.
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(bmp[54 + 4 * i + k], expected[i][k]);
  EXPECT_EQ(bmp[54 + 4 * 9], 9);
  EXPECT_EQ(bmp[54 + 4 * 9 + 1], 246);
  // Bottom-up rows: the first file row is cell row h + 1, the cells from x = 2.
  const uint8_t* pixels = bmp.data() + 1078;
  // Pixels hold the plain cell codes here. The second file row repeats the first, and the last,
  // row 447, shows cell row 2.
  for (int x = 2; x <= w + 1; x += 37) {
    const uint8_t bottom = f.g.Cell(x, h + 1), top = f.g.Cell(x, 2);
    EXPECT_EQ(pixels[2 * (x - 2)], bottom);
    EXPECT_EQ(pixels[2 * (x - 2) + 1], bottom);
    EXPECT_EQ(pixels[2 * w + 2 * (x - 2)], bottom);
    EXPECT_EQ(pixels[static_cast<size_t>(2 * h - 1) * 2 * w + 2 * (x - 2)], top);
  }
  const Picture8* picture = f.g.PreviewBitmap(library.get());
  ASSERT_NE(picture, nullptr);
  const auto decoded = DecodeBmp8(bmp);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Pixels, picture->Pixels);
  EXPECT_EQ(decoded->Colours, picture->Colours);
  EXPECT_EQ(picture->At(0, 0), f.g.Cell(2, 2));
}

TEST(Preview, ColouredPreviewUsesTheClassColours) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Swamp);
  f.Prepare(s, 31);
  auto library = smallLibrary(true);
  const Picture8* picture = f.g.PreviewBitmap(library.get());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width, 224);
  EXPECT_EQ(picture->Colours, library->Items[0]->Palette);
  const uint8_t colours[] = {77, 99, 140, 150};
  // The odd offsets read the far corner of each block; the cell code indexes the class colours.
  for (int x = 2; x <= 113; ++x)
    for (int y = 2; y <= 113; ++y)
      ASSERT_EQ(picture->At(2 * (x - 2) + 1, 2 * (y - 2) + 1), colours[f.g.Cell(x, y)]);
}

TEST(Preview, NothingWithoutATileset) {
  GeneratorFixture f;
  f.Prepare(GeneratorSettings{}, 31);
  EXPECT_TRUE(f.g.PreviewBmpBytes(nullptr).empty());
  TilesetLibrary empty;
  EXPECT_EQ(f.g.PreviewBitmap(&empty), nullptr);
  EXPECT_FALSE(f.g.PreviewPicture.has_value());
  // A build discards the picture.
  auto library = smallLibrary(false);
  ASSERT_NE(f.g.PreviewBitmap(library.get()), nullptr);
  f.Build(1, GeneratorSettings{});
  EXPECT_FALSE(f.g.PreviewPicture.has_value());
}

// 82 pixels is no multiple of four, so each BMP row carries two padding bytes that decoding has to
// drop.
TEST(Preview, OddMapWidthsStillGiveAValidBmp) {
  GeneratorFixture f;
  GeneratorSettings s;
  s.MapWidth = 41;
  s.MapHeight = 30;
  f.Prepare(s, 31);
  auto library = smallLibrary(false);
  const auto bmp = f.g.PreviewBmpBytes(library.get());
  const auto decoded = DecodeBmp8(bmp);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width, 82);
  EXPECT_EQ(decoded->Pixels, f.g.PreviewPicture->Pixels);
}
