/*
 * Checks the sprite generator with small inputs whose results are worked out in the tests. The
 * subjects follow the generator's flow: loading, synthesising Mix from colour statistics, cellular
 * passes over the maket and its finer levels, and painting from a tileset. Several tests seed a
 * second SystemRandom alike and replay the draws, so their number and order count as results too.
 * Level grids are flat and indexed x * side + y, while tiles are addressed by row and column,
 * hence the swapped indices in the painting checks.
 */
#include <gtest/gtest.h>

#include "SpriteFixtures.h"
#include "TestSupport.h"
#include "spritegen/CellularPass.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// The lists run in parallel: counts[i] is the weight of colours[i].
TileSample ColourPack(std::vector<uint8_t> colours, std::vector<uint16_t> counts) {
  TileSample b;
  b.Kind = SpriteKindColourPack;
  b.List = ListLand;
  b.Colours = std::move(colours);
  b.Counts = std::move(counts);
  return b;
}

// PaletteEntry holds blue first, so the arguments are turned round: Rgb(128, 0, 0) becomes {0, 0,
// 128, 0}, a dark red.
PaletteEntry Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return PaletteEntry{b, g, r, 0};
}

}  // namespace

TEST(SpriteGenerator, CreateGivesAnAllWaterMaketAndEmptyState) {
  SpriteGenerator g;
  for (uint8_t v : g.Maket) EXPECT_EQ(v, 1);
  EXPECT_FALSE(g.SpriteLoaded);
  EXPECT_FALSE(g.PictureLoaded);
  EXPECT_EQ(g.StatHigh(), -1);
  EXPECT_TRUE(g.PicturePixels.empty());
}

TEST(SpriteGenerator, LoadTileCopiesTheWholeRecordIntoSourceAndMix) {
  SpriteGenerator g;
  TileRecord t = MakePatternTile(WaterPixel, -5, 3);
  t.Marker = 1;
  t.Passability = 2;
  t.Purity = 7;
  g.LoadTile(t);
  EXPECT_EQ(g.Source, t);
  EXPECT_EQ(g.Mix, t);
  EXPECT_TRUE(g.SpriteLoaded);
}

TEST(SpriteGenerator, LoadSampleOfAColourPackReplacesTheStatisticsAndSynthesises) {
  SpriteGenerator g;
  SystemRandom random;
  g.LoadSample(ColourPack({7, 9, 11}, {1, 50, 2}), random);
  EXPECT_EQ(g.StatColours, (std::vector<uint16_t>{7, 9, 11}));
  EXPECT_EQ(g.StatCounts, (std::vector<uint16_t>{1, 50, 2}));
  int nine = 0;
  for (uint8_t v : g.Mix.Pixels) {
    EXPECT_TRUE(v == 7 || v == 9 || v == 11);
    nine += v == 9;
  }
  // Colour 9 has the largest count and fills the tile. The others splat Trunc(1 / 50 * 1096) + 1 =
  // 22 and Trunc(2 / 50 * 1096) + 1 = 44 pixels, so at least 4096 - 66 = 4030 nines remain.
  EXPECT_GT(nine, 3900);
  EXPECT_FALSE(g.SpriteLoaded);

  // Unknown kinds change nothing.
  const TileRecord before = g.Mix;
  TileSample other = PictureSample(ListLand, MakePatternTile(LandPixel));
  other.Kind = 3;
  g.LoadSample(other, random);
  EXPECT_EQ(g.Mix, before);
  EXPECT_EQ(g.StatHigh(), 2);
}

TEST(SynthesiseMix, ASingleEntryLeavesMixUnchanged) {
  SpriteGenerator g;
  g.Mix = MakePatternTile(LandPixel);
  g.StatColours = {5};
  g.StatCounts = {100};
  SystemRandom random;
  random.SetState(99);
  g.SynthesiseMix(random);
  EXPECT_EQ(g.Mix, MakePatternTile(LandPixel));
  EXPECT_EQ(random.State(), 99u);
}

TEST(SynthesiseMix, EqualWeightsFillWithEntryOneAndSplat1097PixelsOfEntryZero) {
  SpriteGenerator g;
  g.StatColours = {0x0120, 0x0230};  // only the low bytes are painted
  g.StatCounts = {40, 40};
  SystemRandom random, replay;
  random.SetState(777);
  replay.SetState(777);
  g.SynthesiseMix(random);

  // Entry 1 fills the tile and entry 0 splats Trunc(40 / 40 * 1096) + 1 = 1097 times. The replay
  // must draw the column before the row, or the positions would come out mirrored. A position
  // drawn twice is just painted again.
  std::array<uint8_t, TilePixelCount> expected;
  expected.fill(0x30);
  for (int k = 0; k < 1097; ++k) {
    const uint32_t column = replay.Draw(64);
    const uint32_t row = replay.Draw(64);
    expected[row * 64 + column] = 0x20;
  }
  EXPECT_EQ(g.Mix.Pixels, expected);
  EXPECT_EQ(random.State(), replay.State());
}

TEST(SynthesiseMix, DominantIsTheStrictlyLargestNonZeroColourAndNeverEntryZero) {
  struct Case {
    std::vector<uint16_t> colours, counts;
    uint8_t fill;
  };
  const Case cases[] = {
      {{0, 4, 5}, {900, 10, 10}, 4},                                // entry 0 never dominant
      {{3, 4, 5}, {1, 10, 10}, 4},                                  // ties keep the earlier entry
      {{3, 4, 5}, {1, 10, 11}, 5},   {{3, 4, 0}, {1, 10, 500}, 4},  // colour 0 never dominant
      {{3, 0, 6}, {1, 10, 5}, 0},  // the start entry stays dominant even with colour 0
  };
  for (const Case& c : cases) {
    SpriteGenerator g;
    g.StatColours = c.colours;
    g.StatCounts = c.counts;
    SystemRandom random;
    g.SynthesiseMix(random);
    // In these tables an entry that only splats paints at most 1097 pixels, while the fill keeps
    // well over 2000: the second case loses at most 110 + 1097, which leaves 2889.
    int fills = 0;
    for (uint8_t v : g.Mix.Pixels) fills += v == c.fill;
    EXPECT_GT(fills, 2000) << "fill " << int(c.fill);
  }
  // Entry 0 with a non-zero colour and the largest count is still not dominant: it splats.
  SpriteGenerator g;
  g.StatColours = {3, 4, 5};
  g.StatCounts = {30, 10, 10};
  SystemRandom random, replay;
  g.SynthesiseMix(random);
  // Entry 1 is dominant with count 10, so entry 0 splats 30 / 10 * 1096 + 1 = 3289 times and entry
  // 2 1097 times. Each splat takes two draws.
  for (int k = 0; k < 2 * (3288 + 1 + 1097); ++k) replay.Draw(64);
  EXPECT_EQ(random.State(), replay.State());
}

TEST(SynthesiseMix, ZeroDominantCountGivesNoSplats) {
  SpriteGenerator g;
  g.StatColours = {3, 4, 5};
  // Entry 1 starts as dominant and entry 2 does not beat it, so the divisor for the splat counts
  // would be 0. Entry 0 must not splat despite its count of 10.
  g.StatCounts = {10, 0, 0};
  SystemRandom random;
  random.SetState(5);
  g.SynthesiseMix(random);
  for (uint8_t v : g.Mix.Pixels) EXPECT_EQ(v, 4);
  EXPECT_EQ(random.State(), 5u);
}

TEST(SynthesiseMix, SplatsSkipColourZeroEntries) {
  SpriteGenerator g;
  g.StatColours = {0, 4, 0, 9};
  g.StatCounts = {50, 100, 50, 10};
  SystemRandom random, replay;
  g.SynthesiseMix(random);
  // Only entry 3 splats: Trunc(10 / 100 * 1096) + 1 = 110 pixels, two draws each.
  for (int k = 0; k < 220; ++k) replay.Draw(64);
  EXPECT_EQ(random.State(), replay.State());
}

TEST(CellularPass, InPlaceChangesCountWithinThePassButACopyDoesNot) {
  std::array<uint8_t, 9> inPlace{1, 0, 0, 0, 0, 0, 0, 0, 0};
  // The first pointer is written and the second is read for the counts. With both on one grid,
  // each changed cell feeds the next in scan order and the single 1 spreads everywhere. With a
  // separate copy only the cells touching the corner change, at indices 1, 3 and 4.
  cellular::Pass(inPlace.data(), inPlace.data(), 3, 0, 2, 0, 1, 1, [] { return uint8_t{1}; });
  for (uint8_t v : inPlace) EXPECT_EQ(v, 1);

  std::array<uint8_t, 9> grid{1, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto copy = grid;
  cellular::Pass(grid.data(), copy.data(), 3, 0, 2, 0, 1, 1, [] { return uint8_t{1}; });
  EXPECT_EQ(grid, (std::array<uint8_t, 9>{1, 1, 0, 1, 1, 0, 0, 0, 0}));
}

TEST(CellularPass, PositionsOutsideTheGridDoNotCountAndTheCellCountsItself) {
  // A corner target with every other cell a neighbour value: its block holds 3 of them.
  for (int threshold : {3, 4}) {
    std::array<uint8_t, 9> grid{0, 1, 1, 1, 1, 1, 1, 1, 1};
    cellular::Pass(grid.data(), grid.data(), 3, 0, 2, 0, threshold, 1, [] { return uint8_t{7}; });
    EXPECT_EQ(grid[0], threshold == 3 ? 7 : 0);
  }
  // Target and neighbour equal: the cell itself is one of the count.
  std::array<uint8_t, 9> lone{0, 0, 0, 0, 4, 0, 0, 0, 0};
  cellular::Pass(lone.data(), lone.data(), 3, 1, 1, 4, 1, 4, [] { return uint8_t{8}; });
  EXPECT_EQ(lone[4], 8);
}

TEST(ToggleMaketCell, WaterBecomesLandAndAnythingElseWater) {
  SpriteGenerator g;
  g.ToggleMaketCell(3, 5);
  EXPECT_EQ(g.Maket[3 * 12 + 5], 0);
  g.ToggleMaketCell(3, 5);
  EXPECT_EQ(g.Maket[3 * 12 + 5], 1);
  g.Maket[0] = 2;
  g.ToggleMaketCell(0, 0);
  EXPECT_EQ(g.Maket[0], 1);
  // Each coordinate needs its own range check: (0, 12) would give index 12, the cell (1, 0), and
  // (3, -1) index 35, the cell (2, 11), both inside the array.
  const auto before = g.Maket;
  for (auto [x, y] : {std::pair{12, 0}, {0, 12}, {-1, 3}, {3, -1}}) g.ToggleMaketCell(x, y);
  EXPECT_EQ(g.Maket, before);
}

TEST(ToggleMaketCell, AViewPointMapsToTheTwelveByTwelveGrid) {
  struct Case {
    int px, py, w, h;
    Point cell;
  };
  // The cells fit point * 12 / size rounded down: in a view of 97, 8 gives 96 / 97 = 0 and 9 gives
  // 108 / 97 = 1. A view without width has no cells and gives (-1, -1).
  for (const Case c : {Case{0, 0, 97, 97, {0, 0}}, Case{8, 9, 97, 97, {0, 1}}, Case{96, 96, 97, 97, {11, 11}},
                       Case{50, 10, 194, 97, {3, 1}}, Case{5, 5, 0, 97, {-1, -1}}}) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " in " << c.w << "x" << c.h);
    EXPECT_EQ(MaketCellAt(c.px, c.py, c.w, c.h), c.cell);
  }
}

TEST(DrawLevel, MaketShowsCellColoursWithBlackGridAndBlueTileBoundary) {
  SpriteGenerator g;
  g.Maket[2 * 12 + 3] = 0;
  g.Maket[5 * 12 + 6] = 2;
  g.Maket[9 * 12 + 1] = 3;
  g.Maket[10 * 12 + 10] = 17;
  // At 120 pixels for 12 cells each cell is 10 pixels wide, so points ending in 5 lie inside a
  // cell and multiples of 10 on a line: (25, 35) is in cell (2, 3).
  const Picture8 p = g.DrawLevel(120, 120, 0);
  ASSERT_EQ(p.Width, 120);
  ASSERT_EQ(p.Height, 120);
  auto colour = [&](int x, int y) { return p.Colours[p.At(x, y)]; };
  EXPECT_EQ(colour(25, 35), Rgb(0, 128, 0));
  EXPECT_EQ(colour(55, 65), Rgb(128, 0, 0));
  EXPECT_EQ(colour(95, 15), Rgb(0, 0, 255));
  EXPECT_EQ(colour(105, 105), Rgb(255, 255, 0));
  EXPECT_EQ(colour(15, 15), Rgb(0, 255, 255));
  EXPECT_EQ(colour(30, 5), Rgb(0, 0, 0));
  EXPECT_EQ(colour(5, 0), Rgb(0, 0, 0));
  EXPECT_EQ(colour(40, 5), Rgb(0, 0, 255));
  EXPECT_EQ(colour(5, 80), Rgb(0, 0, 255));
  EXPECT_EQ(colour(40, 30), Rgb(0, 0, 255));
}

TEST(DrawLevel, LevelsShowOnlyTheTileCellsAndTheFinestHaveNoGrid) {
  SpriteGenerator g;
  // The remainders 0 to 4 reach all five colours. At 64 by 64 each pixel shows one cell of the
  // middle third, 64 to 127, of the 192-wide level.
  for (size_t i = 0; i < g.Level5.size(); ++i) g.Level5[i] = static_cast<uint8_t>(i % 5);
  const Picture8 p = g.DrawLevel(64, 64, 5);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) {
      const uint8_t v = g.Level5[(64 + x) * 192 + 64 + y];
      const PaletteEntry expected = v == 0   ? Rgb(0, 128, 0)
                                    : v == 1 ? Rgb(0, 255, 255)
                                    : v == 2 ? Rgb(128, 0, 0)
                                    : v == 3 ? Rgb(0, 0, 255)
                                             : Rgb(255, 255, 0);
      ASSERT_EQ(p.Colours[p.At(x, y)], expected) << x << "," << y;
    }
  g.Level1.fill(1);
  g.Level1[4 * 12 + 4] = 0;
  const Picture8 l1 = g.DrawLevel(40, 40, 1);
  EXPECT_EQ(l1.Colours[l1.At(5, 5)], Rgb(0, 128, 0));
  EXPECT_EQ(l1.Colours[l1.At(15, 5)], Rgb(0, 255, 255));
  EXPECT_EQ(l1.Colours[l1.At(10, 5)], Rgb(0, 0, 0));
}

TEST(PaintShape, SolidFillLeavesEveryWaterPixelAtFillAndAnimateZero) {
  auto ts = MakeTestTileset(1, 1, 2);
  TileRecord shape = MakePatternTile([](int r, int c) { return static_cast<uint8_t>((r + c) % 4); });
  TileRecord out;
  out.Animate = 9;
  out.Marker = 1;
  out.Passability = 2;
  out.Purity = 3;
  SystemRandom random;
  SpriteGenerator::PaintShape(ts.get(), shape, true, 10, out, random);
  EXPECT_EQ(out.Animate, 0);
  for (int i = 0; i < TilePixelCount; ++i) {
    const uint8_t s = shape.Pixels[i];
    const uint8_t expected = s == 1 ? 10 : s == 0 ? ts->Land[0].Tile.Pixels[i] : s == 2 ? 150 : 151;
    ASSERT_EQ(out.Pixels[i], expected) << i;
  }
  EXPECT_EQ(out.Marker, 1);
  EXPECT_EQ(out.Passability, 2);
  EXPECT_EQ(out.Purity, 3);
  EXPECT_EQ(out.SpriteNumber, 200);
}

TEST(PaintShape, LayersWaterLandAndBeachAndTakesTheTrailerFromTheSamples) {
  auto ts = MakeTestTileset(3, 2, 2);
  // Column bands: 0 land, 1 water, 2 beach, 3 first beach layer, 5 beyond the beach list.
  TileRecord shape = MakePatternTile([](int, int c) {
    // Columns 0 to 12 get the first band, 13 to 25 the second, and the last starts at 52. A shape
    // value v from 2 up means beach layer v - 2, so 5 asks for layer 3 of a list of two and the
    // water below shows.
    const uint8_t bands[] = {0, 1, 2, 3, 5};
    return bands[c * 5 / 64];
  });
  SystemRandom random, replay;
  random.SetState(4242);
  replay.SetState(4242);
  TileRecord out;
  SpriteGenerator::PaintShape(ts.get(), shape, false, 0, out, random);
  // Water is drawn before land, and the beach layers take no draw, so two draws must bring the
  // states level.
  const int water = static_cast<int>(replay.Draw(3));
  const int land = static_cast<int>(replay.Draw(2));
  EXPECT_EQ(random.State(), replay.State());
  for (int i = 0; i < TilePixelCount; ++i) {
    const uint8_t s = shape.Pixels[i];
    const uint8_t expected = s == 0   ? ts->Land[land].Tile.Pixels[i]
                             : s == 2 ? 150
                             : s == 3 ? 151
                                      : ts->Water[water].Tile.Pixels[i];
    ASSERT_EQ(out.Pixels[i], expected) << i;
  }
  EXPECT_EQ(out.Animate, 1);
  EXPECT_EQ(out.SpriteNumber, 200 + land);

  // Without land the water's sprite number stays; without water pixels Animate stays 0.
  TileRecord seaOnly = MakePatternTile([](int, int c) { return static_cast<uint8_t>(c < 32 ? 1 : 2); });
  SpriteGenerator::PaintShape(ts.get(), seaOnly, false, 0, out, random);
  EXPECT_GE(out.SpriteNumber, 100);
  EXPECT_LE(out.SpriteNumber, 102);
  TileRecord beachOnly = MakePatternTile([](int, int) { return uint8_t{2}; });
  SpriteGenerator::PaintShape(ts.get(), beachOnly, false, 0, out, random);
  EXPECT_EQ(out.Animate, 0);
}

TEST(PaintShape, EmptyWaterListLeavesOutAsItWasWhereNoLayerPaints) {
  auto ts = MakeTestTileset(0, 1, 1);
  TileRecord shape = MakePatternTile([](int r, int) { return static_cast<uint8_t>(r < 32 ? 1 : 0); });
  // Prefilling out shows where nothing is painted. The top half asks for water that has no sample,
  // so it keeps 77, and Animate ends at 0 although the shape has water pixels.
  TileRecord out = MakePatternTile([](int, int) { return uint8_t{77}; }, 55, 4);
  SystemRandom random;
  SpriteGenerator::PaintShape(ts.get(), shape, false, 0, out, random);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) ASSERT_EQ(out.At(r, c), r < 32 ? 77 : ts->Land[0].Tile.At(r, c));
  EXPECT_EQ(out.Animate, 0);
  EXPECT_EQ(out.SpriteNumber, 200);
}

TEST(PaintShape, OutMayBeTheShapeItselfAndANullTilesetOnlyFills) {
  auto ts = MakeTestTileset(1, 1, 3);
  TileRecord shape = MakePatternTile([](int r, int c) { return static_cast<uint8_t>((r * c) % 5); });
  TileRecord separate;
  SystemRandom a, b;
  SpriteGenerator::PaintShape(ts.get(), shape, false, 0, separate, a);
  // Painted colours can equal shape values, so painting in place works only if each decision rests
  // on the shape as it was at the start.
  TileRecord same = shape;
  SpriteGenerator::PaintShape(ts.get(), same, false, 0, same, b);
  EXPECT_EQ(same.Pixels, separate.Pixels);

  TileRecord out;
  SpriteGenerator::PaintShape(nullptr, shape, true, 33, out, a);
  for (uint8_t v : out.Pixels) EXPECT_EQ(v, 33);
}

TEST(PaintShape, ColourPackSamplesAreSynthesised) {
  auto ts = MakeTestTileset(1, 0, 0);
  ts->Land.push_back(ColourPack({5, 9}, {1, 10}));
  TileRecord shape = MakePatternTile([](int, int) { return uint8_t{0}; });
  TileRecord out;
  SystemRandom random;
  SpriteGenerator::PaintShape(ts.get(), shape, false, 0, out, random);
  int fives = 0;
  for (uint8_t v : out.Pixels) {
    ASSERT_TRUE(v == 5 || v == 9);
    fives += v == 5;
  }
  // Colour 5 splats Trunc(1 / 10 * 1096) + 1 = 110 times over a fill of 9. Repeated positions can
  // only lower the number, so 110 is the upper limit.
  EXPECT_GT(fives, 50);
  EXPECT_LE(fives, 110);
}

// One water and one land sample leave the random choice nothing to vary, so expected pixels can
// name Water[0] and Land[0] directly. The three beach samples are the layers for level values 2, 3
// and 4.
class GenerateSpriteTest : public ::testing::Test {
 protected:
  RecordingHost host;
  SystemRandom random;
  std::unique_ptr<Tileset> ts = MakeTestTileset(1, 1, 3);
};

TEST_F(GenerateSpriteTest, AllWaterMaketGivesClassOneAndTheUprightWaterSample) {
  SpriteGenerator g;
  g.GenerateSprite(ts.get(), random, host);
  EXPECT_EQ(g.TileClass, 1);
  EXPECT_EQ(g.Source.Pixels, ts->Water[0].Tile.Pixels);
}

// Class 0 turns rows into columns on the way to Source, while the all-water class 1 above keeps
// the sample upright.
TEST_F(GenerateSpriteTest, AllLandMaketGivesClassZeroAndTheMirroredLandSample) {
  SpriteGenerator g;
  g.Maket.fill(0);
  g.GenerateSprite(ts.get(), random, host);
  EXPECT_EQ(g.TileClass, 0);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) ASSERT_EQ(g.Source.At(r, c), ts->Land[0].Tile.At(c, r));
}

TEST_F(GenerateSpriteTest, EightLandAndEightWaterCellsInTheCentreGiveClassOne) {
  SpriteGenerator g;
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) g.Maket[x * 12 + y] = x < 6 ? 0 : 1;
  g.GenerateSprite(ts.get(), random, host);
  int zeros = 0;
  for (int x = 4; x <= 7; ++x)
    for (int y = 4; y <= 7; ++y) zeros += g.Level1[x * 12 + y] == 0;
  // Confirms that the Level1 pass kept the tie. With 8 cells each, water wins, because 8 water
  // cells are already enough for class 1.
  ASSERT_EQ(zeros, 8);
  EXPECT_EQ(g.TileClass, 1);

  // Five land columns of the centre make it land.
  for (int y = 0; y < 12; ++y) g.Maket[6 * 12 + y] = 0;
  g.GenerateSprite(ts.get(), random, host);
  EXPECT_EQ(g.TileClass, 0);
}

TEST_F(GenerateSpriteTest, CoastIsPaintedLayerByLayerFromTheFinestLevel) {
  SpriteGenerator g;
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) g.Maket[x * 12 + y] = x < 6 || (x == 6 && y < 5) ? 0 : 1;
  g.GenerateSprite(ts.get(), random, host);
  EXPECT_EQ(g.TileClass, 0);
  std::array<int, 16> seen{};
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) {
      const uint8_t l = g.Level5[(64 + x) * 192 + 64 + y];
      seen[std::min<int>(l, 15)]++;
      // The level is walked as x, y and Source as row y, column x, so in this class land comes out
      // mirrored and water upright. Values above 4 have no beach sample here, so water stays
      // visible.
      const uint8_t expected = l == 0   ? ts->Land[0].Tile.At(x, y)
                               : l == 2 ? 150
                               : l == 3 ? 151
                               : l == 4 ? 152
                                        : ts->Water[0].Tile.At(y, x);
      ASSERT_EQ(g.Source.At(y, x), expected) << x << "," << y << " class " << int(l);
    }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3] + seen[4], 0);
  // Source's trailer is that of the last picture sample loaded.
  EXPECT_EQ(g.Source.SpriteNumber, 302);
  // The border cells of the finest level are never changed by its passes.
  for (int i = 0; i < 192; ++i) {
    // The edge values come straight from doubling Level4, which holds nothing above 2; higher
    // layers arise only in the passes over the inner cells.
    EXPECT_LE(g.Level5[i], 2);
    EXPECT_LE(g.Level5[191 * 192 + i], 2);
  }
}

TEST_F(GenerateSpriteTest, AFixedClockGivesTheSameSpriteEveryRun) {
  auto run = [&](uint64_t clock) {
    host.ClockValue = clock;
    SpriteGenerator g;
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 12; ++y) g.Maket[x * 12 + y] = (x - 5) * (x - 5) + (y - 6) * (y - 6) < 12 ? 0 : 1;
    random.SetState(12345678);  // reseeding from the clock must make this irrelevant
    g.GenerateSprite(ts.get(), random, host);
    return g.Level5;
  };
  const auto first = run(111);
  EXPECT_EQ(run(111), first);
  EXPECT_NE(run(222), first);
}

namespace {

// The maket pipeline written out plainly, as a check of the fast passes: levels, class and the
// number and order of the generator draws.
using PlainGrid = std::vector<std::vector<int>>;

// Counts the 3 x 3 block round a cell, the cell included. The range test keeps reads inside the
// grid for any cell, although the passes below start one cell in.
int plainCount(const PlainGrid& g, int x, int y, int neighbour) {
  const int n = static_cast<int>(g.size());
  int count = 0;
  for (int xx = x - 1; xx <= x + 1; ++xx)
    for (int yy = y - 1; yy <= y + 1; ++yy)
      if (xx >= 0 && yy >= 0 && xx < n && yy < n && g[xx][yy] == neighbour) ++count;
  return count;
}

// Each cell becomes a 2 x 2 block, so four expansions take the side from 12 to 192.
PlainGrid plainExpand(const PlainGrid& g) {
  const int n = static_cast<int>(g.size());
  PlainGrid big(2 * n, std::vector<int>(2 * n));
  for (int x = 0; x < 2 * n; ++x)
    for (int y = 0; y < 2 * n; ++y) big[x][y] = g[x / 2][y / 2];
  return big;
}

// A cell of value t with at least m neighbours of value nb becomes value. Counts come from the
// copy, so a change never affects a later cell of the same pass and scan order does not matter.
// The border ring is counted but never changed.
void plainPassB(PlainGrid& g, int t, int m, int nb, int value) {
  const PlainGrid copy = g;
  const int n = static_cast<int>(g.size());
  for (int x = 1; x <= n - 2; ++x)
    for (int y = 1; y <= n - 2; ++y)
      if (g[x][y] == t && plainCount(copy, x, y, nb) >= m) g[x][y] = value;
}

// Works like plainPassB, but a draw picks the new value. It is made only for a cell that passes
// both tests, so the scan order decides which cell gets which draw, and swapping the loops would
// break the match. The fixed limits fit the 192-wide level alone.
void plainPassC(PlainGrid& g, SystemRandom& random, int t, int m, int nb, int onZero, int onOne) {
  const PlainGrid copy = g;
  for (int x = 1; x <= 190; ++x)
    for (int y = 1; y <= 190; ++y)
      if (g[x][y] == t && plainCount(copy, x, y, nb) >= m) g[x][y] = random.Draw(2) == 0 ? onZero : onOne;
}

// ASSERT_EQ leaves only this helper, so the first differing cell of a level is reported and the
// test goes on to the next level.
template <size_t N>
void expectGrid(const std::array<uint8_t, N>& got, const PlainGrid& want, const char* name) {
  const int n = static_cast<int>(want.size());
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      ASSERT_EQ(got[static_cast<size_t>(x) * n + y], want[x][y]) << name << " cell " << x << "," << y;
}

}  // namespace

TEST_F(GenerateSpriteTest, LevelsClassAndDrawsMatchThePlainSteps) {
  for (const uint64_t clock : {7u, 99u, 31337u}) {
    SCOPED_TRACE(clock);
    SpriteGenerator g;
    SystemRandom maketRandom;
    maketRandom.SetState(static_cast<uint32_t>(clock) * 2654435761u);
    for (uint8_t& v : g.Maket) v = maketRandom.Draw(3) == 0 ? 0 : 1;
    const auto maket = g.Maket;
    host.ClockValue = clock;
    g.GenerateSprite(ts.get(), random, host);

    SystemRandom plainRandom;
    plainRandom.SetState(static_cast<uint32_t>(clock));
    PlainGrid l1(12, std::vector<int>(12));
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 12; ++y) l1[x][y] = maket[x * 12 + y];
    // Pass A reads the grid itself.
    for (int x = 1; x <= 10; ++x)
      for (int y = 1; y <= 10; ++y)
        if (l1[x][y] == 0 && plainCount(l1, x, y, 1) >= 5) l1[x][y] = 1;
    int zeros = 0, ones = 0;
    for (int x = 4; x <= 7; ++x)
      for (int y = 4; y <= 7; ++y) {
        zeros += l1[x][y] == 0;
        ones += l1[x][y] == 1;
      }
    // The 16 centre cells hold only 0 and 1 here, so one count always reaches 8 and class 2 does
    // not arise. At 8 each the order of the tests gives water.
    const int tileClass = ones >= 8 ? 1 : zeros >= 8 ? 0 : 2;
    PlainGrid l2 = plainExpand(l1);
    // Water with five land cells around it turns to land first. Then land touching water is worn
    // back by one cell, and the next ring of land becomes 2, the first beach value.
    plainPassB(l2, 1, 5, 0, 0);
    plainPassB(l2, 0, 1, 1, 1);
    plainPassB(l2, 0, 1, 1, 2);
    PlainGrid l3 = plainExpand(l2);
    // Each row gives target, least count, neighbour and new value, run in order. The repeated row
    // is not idle: each pass counts on a fresh copy, so the second one can reach a cell further
    // in.
    for (const auto& p : std::vector<std::array<int, 4>>{{0, 5, 1, 1},
                                                         {0, 1, 1, 1},
                                                         {2, 4, 1, 1},
                                                         {2, 4, 1, 1},
                                                         {1, 5, 2, 2},
                                                         {2, 5, 0, 0},
                                                         {0, 5, 2, 2}})
      plainPassB(l3, p[0], p[1], p[2], p[3]);
    PlainGrid l4 = plainExpand(l3);
    for (const auto& p : std::vector<std::array<int, 4>>{
             {2, 5, 1, 1}, {1, 5, 2, 2}, {2, 5, 0, 0}, {0, 5, 2, 2}, {2, 2, 1, 1}})
      plainPassB(l4, p[0], p[1], p[2], p[3]);
    PlainGrid l5 = plainExpand(l4);
    // Each row gives target, least count, neighbour, and the values for a draw of 0 and of 1. The
    // first row changes no cell but still spends a draw per matching cell, so leaving it out would
    // shift the draws after it. The rows from {1, 1, 2, 2, 3} on grow beach layers into the water,
    // up to value 10.
    for (const auto& p : std::vector<std::array<int, 5>>{{0, 1, 2, 0, 0},
                                                         {0, 1, 2, 0, 2},
                                                         {2, 1, 0, 2, 0},
                                                         {2, 1, 1, 2, 1},
                                                         {1, 1, 2, 2, 3},
                                                         {1, 1, 2, 3, 4},
                                                         {1, 1, 3, 4, 5},
                                                         {1, 1, 4, 5, 6},
                                                         {1, 1, 5, 6, 7},
                                                         {1, 1, 6, 7, 8},
                                                         {1, 1, 7, 8, 9},
                                                         {1, 1, 8, 9, 10}})
      plainPassC(l5, plainRandom, p[0], p[1], p[2], p[3], p[4]);
    // Painting: one draw for the water sample, one for the land sample (pictures only).
    plainRandom.Draw(1);
    // Both lists hold one sample, so the bound is 1, yet the draws still count towards the state
    // compared below.
    plainRandom.Draw(1);

    expectGrid(g.Level1, l1, "Level1");
    expectGrid(g.Level2, l2, "Level2");
    expectGrid(g.Level3, l3, "Level3");
    expectGrid(g.Level4, l4, "Level4");
    expectGrid(g.Level5, l5, "Level5");
    EXPECT_EQ(g.TileClass, tileClass);
    EXPECT_EQ(random.State(), plainRandom.State());
    int layered = 0;
    for (const auto& column : l5)
      for (int v : column) layered += v >= 3;
    EXPECT_GT(layered, 0);  // the maket makes coasts, so the random passes had work to do
  }
}
