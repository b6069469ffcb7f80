// Colour statistics and colour removal on the sprite generator's sprite, and the commands
// built on them.
#include <gtest/gtest.h>

#include "EditingWorkspace.h"
#include "SpriteFixtures.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// Rows 0..31 colour 7, rows 32..62 colour 3, row 63 colour 200 but its first pixel 9.
TileRecord fourColourTile() {
  // Over the 64 x 64 pixels this gives 32 * 64 = 2048 of colour 7, 31 * 64 = 1984 of colour 3, one
  // of colour 9 and 63 of colour 200, 4096 together. The tests below rely on these sums.
  return MakePatternTile([](int r, int c) -> uint8_t {
    if (r < 32) return 7;
    if (r < 63) return 3;
    return c == 0 ? 9 : 200;
  });
}

}  // namespace

TEST(ColourTools, CountColoursSortsByColour) {
  SpriteGenerator g;
  g.LoadTile(MakePatternTile([](int, int) { return uint8_t{42}; }));
  g.CountColours(false);
  EXPECT_EQ(g.StatColours, (std::vector<uint16_t>{42}));
  EXPECT_EQ(g.StatCounts, (std::vector<uint16_t>{4096}));

  g.LoadTile(fourColourTile());
  g.CountColours(false);
  EXPECT_EQ(g.StatHigh(), 3);
  // The order is by colour number, not by count or by first appearance: 7 fills the top rows and
  // has the largest count, yet 3 comes first. StatHigh is the last index, 3 for four entries.
  EXPECT_EQ(g.StatColours, (std::vector<uint16_t>{3, 7, 9, 200}));
  EXPECT_EQ(g.StatCounts, (std::vector<uint16_t>{31 * 64, 32 * 64, 1, 63}));

  // The picture: all its pixels, counts 16 bits wide.
  g.PictureWidth = 300;
  g.PictureHeight = 300;
  g.PicturePixels.assign(300 * 300, 5);
  g.PicturePixels[0] = 1;
  // True counts the picture's pixels, false the sprite's.
  g.CountColours(true);
  EXPECT_EQ(g.StatColours, (std::vector<uint16_t>{1, 5}));
  // 300 * 300 - 1 is 89999, over the 16-bit limit of 65535, so the expected count is the wrapped
  // value 89999 - 65536 = 24463.
  EXPECT_EQ(g.StatCounts, (std::vector<uint16_t>{1, static_cast<uint16_t>(300 * 300 - 1)}));
}

TEST(ColourTools, ShowColourStatisticsRows) {
  SpriteGenerator g;
  // Assigning Source directly does not mark a sprite as loaded, so the table must come back
  // without rows although the pixels are there. LoadTile below is what makes the same tile count.
  g.Source = fourColourTile();
  ReportTable none = g.ShowColourStatistics();
  EXPECT_TRUE(none.Rows.empty());
  g.LoadTile(fourColourTile());
  const ReportTable table = g.ShowColourStatistics(UiLanguage::English);
  ASSERT_EQ(table.Columns.size(), 1u);
  EXPECT_EQ(table.Columns[0].Title, "");
  EXPECT_EQ(table.Columns[0].Width, 200);
  const std::vector<std::vector<std::string>> rows = {{"Colour #3 - 1984 pixels"},
                                                      {"Colour #7 - 2048 pixels"},
                                                      {"Colour #9 - 1 pixels"},
                                                      {"Colour #200 - 63 pixels"}};
  EXPECT_EQ(table.Rows, rows);
  // The Russian rows by default.
  EXPECT_EQ(g.ShowColourStatistics().Rows[0][0], "Цвет №3 - 1984 пикселов");
}

TEST(ColourTools, ReplaceColourByColourAndByIndex) {
  SpriteGenerator g;
  g.LoadTile(fourColourTile());
  g.CountColours(false);
  // With false the first argument is a colour value, with true an index into StatColours, which is
  // why CountColours runs first.
  g.ReplaceColour(7, false, 1);
  EXPECT_EQ(g.Source.At(0, 0), 1);
  g.ReplaceColour(3, true, 2);  // entry 3 is colour 200
  EXPECT_EQ(g.Source.At(63, 1), 2);
  EXPECT_EQ(g.Source.At(63, 0), 9);
  const TileRecord before = g.Source;
  // The list has four entries, so -1 and 4 lie just outside its two ends. The call after the loop
  // passes 300, a value no 8-bit pixel can hold.
  for (int index : {-1, 4, 100}) g.ReplaceColour(index, true, 0);
  g.ReplaceColour(300, false, 0);
  EXPECT_EQ(g.Source, before);
}

TEST(ColourTools, RemoveSpriteColoursTakesTheColoursOfTheTile) {
  SpriteGenerator g;
  g.LoadTile(fourColourTile());
  // The tile holds colours 9 and 7. Both must turn into 0 in the sprite, wherever they stand
  // there: the positions of the tile's pixels do not matter, just which colours occur.
  g.RemoveSpriteColours(MakePatternTile([](int r, int) { return r == 0 ? uint8_t{9} : uint8_t{7}; }), 0);
  EXPECT_EQ(g.Source.At(0, 0), 0);
  EXPECT_EQ(g.Source.At(63, 0), 0);
  EXPECT_EQ(g.Source.At(40, 0), 3);
  // The list is already up to date without a call of CountColours: 7 and 9 are gone and their
  // replacement 0 has joined.
  EXPECT_EQ(g.StatColours, (std::vector<uint16_t>{0, 3, 200}));
}

TEST(ColourTools, DeleteLandFromGeneratorVisitsTheLandPictures) {
  EditingWorkspace e;
  auto tileset = std::make_unique<Tileset>();
  tileset->Land.push_back(PictureSample(ListLand, MakePatternTile([](int, int) { return uint8_t{7}; })));
  TileSample pack;
  // The pack stands between two pictures, so the walk over the land list must step over it and
  // still reach the picture of colour 9 behind it.
  pack.Kind = SpriteKindColourPack;  // not a picture: its pixels do not count
  pack.Tile.Pixels.fill(3);
  pack.Colours = {3};
  pack.Counts = {1};
  tileset->Land.push_back(pack);
  tileset->Land.push_back(PictureSample(ListLand, MakePatternTile([](int, int) { return uint8_t{9}; })));
  for (int i = 0; i < 5; ++i)
    tileset->Water.push_back(PictureSample(ListWater, MakePatternTile([](int, int) { return uint8_t{3}; })));
  e.ws.MainSpriteGenerator->LoadTile(fourColourTile());
  // One pixel is 0 before any removal. Row 0 had colour 7, so 2047 pixels of 7 remain, and the
  // later count of colour 0 is 1 + 2047 + 1 = 2049.
  e.ws.MainSpriteGenerator->Source.At(0, 5) = 0;

  // With no tileset in the library the command returns no table and leaves the sprite as it was.
  EXPECT_FALSE(RemoveLandColoursFromSprite(e.ws).has_value());
  EXPECT_EQ(e.ws.MainSpriteGenerator->Source.At(0, 0), 7);
  e.ws.Tilesets->AddTileset(std::move(tileset));

  const std::optional<ReportTable> rows = RemoveLandColoursFromSprite(e.ws);
  ASSERT_TRUE(rows);
  const std::vector<std::vector<std::string>> expected = {
      {"Colour #0 - 2049 pixels"}, {"Colour #3 - 1984 pixels"}, {"Colour #200 - 63 pixels"}};
  EXPECT_EQ(rows->Rows, expected);
  // The water pictures are of colour 3, so this second command clears the 1984 pixels that the
  // land command had to leave alone. Colour 200 is in neither list and stays.
  ASSERT_TRUE(RemoveWaterColoursFromSprite(e.ws));
  EXPECT_EQ(e.ws.MainSpriteGenerator->Source.At(40, 0), 0);
  EXPECT_EQ(e.ws.MainSpriteGenerator->Source.At(63, 1), 200);
}

TEST(ColourTools, ColourCommands) {
  EditingWorkspace e;
  SpriteGenerator& g = *e.ws.MainSpriteGenerator;
  g.LoadTile(fourColourTile());
  ReportTable rows = ChangeColour(e.ws, 7, 8);
  EXPECT_EQ(g.Source.At(0, 0), 8);
  // The returned rows are counted after the change: the colours are now 3, 8, 9 and 200, so 8 is
  // in row 1.
  EXPECT_EQ(rows.Rows[1][0], "Colour #8 - 2048 pixels");
  // Cut down to 8 bits, 256 would become 0 and wipe colour 8, so the value has to be refused
  // before it is narrowed.
  ChangeColour(e.ws, 8, 256);  // not a palette index
  EXPECT_EQ(g.Source.At(0, 0), 8);
  rows = RemoveColourFromSprite(e.ws, 9);
  EXPECT_EQ(g.Source.At(63, 0), 0);
  EXPECT_EQ(rows.Rows[0][0], "Colour #0 - 1 pixels");
  // After the steps above the list is 0, 3, 8, 200, which makes index 3 colour 200. Its pixels
  // become 0 and join the existing row of 0, so three rows are left.
  rows = RemoveListedColourFromSprite(e.ws, 3);  // the row of colour 200
  EXPECT_EQ(rows.Rows.size(), 3u);
  EXPECT_EQ(g.Source.At(63, 5), 0);
  RemoveListedColourFromSprite(e.ws, -1);  // no row selected
  EXPECT_EQ(g.Source.At(40, 0), 3);
}

TEST(ColourTools, ResynthesiseMixShowsANewMix) {
  EditingWorkspace e;
  SpriteGenerator& g = *e.ws.MainSpriteGenerator;
  g.Palette[3] = PaletteEntry{1, 2, 3, 0};
  // The statistics are set by hand, without a sprite. Colour 0 is listed with a count, yet the mix
  // below may hold nothing but 3 and 7.
  g.StatColours = {0, 3, 7};
  g.StatCounts = {1, 4000, 2000};
  const Picture8 picture = ResynthesiseMix(e.ws);
  EXPECT_EQ(picture.Width, 64);
  EXPECT_EQ(picture.Height, 64);
  EXPECT_EQ(picture.Colours, g.Palette);
  int sevens = 0;
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) {
      // The picture is addressed by column and row, the tile by row and column, so the arguments
      // swap.
      ASSERT_EQ(picture.At(c, r), g.Mix.At(r, c));
      ASSERT_TRUE(g.Mix.At(r, c) == 3 || g.Mix.At(r, c) == 7);
      sevens += g.Mix.At(r, c) == 7;
    }
  // The check inside the loop would also pass for a mix made of colour 3 alone; this one demands
  // that the second colour takes part.
  EXPECT_GT(sevens, 0);
}
