/*
 * Checks the building of one coast tile against a slow, plain rewrite of its grid steps. Both
 * sides get the same Key, Context and starting table cursor, then shape, class, purity and final
 * cursor are compared. The cursor matters as much as the pixels, because the next tile's draws go
 * on from where this one stopped. Further tests cover pure water and pure land, the class limits,
 * repeatability under a fixed clock and a build without a tileset. Key must be the middle 16x16
 * cells of Context for the generated layouts to make sense.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SpriteFixtures.h"
#include "TestSupport.h"
#include "spritegen/SpriteGenerator.h"

namespace {

using Grid = std::vector<std::vector<int>>;

// The builder's grid steps written out plainly, as a check of the fast version.
struct Reference {
  std::array<uint8_t, TilePixelCount> shape{};
  int tileClass = 0;
  int purity = 0;
};

// Changes cells of value t that have at least m neighbours of value nb. The grid is edited in
// place, x outermost, so a cell sees the changes already made to its earlier neighbours; another
// scan order would give other shapes and other draws.
void referencePass(Grid& g, RatioTable& table, int t, int m, int nb, int onOne, int onZero) {
  const int n = static_cast<int>(g.size());
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      if (g[x][y] != t) continue;
      int count = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          const int xx = x + dx, yy = y + dy;
          // Neighbours beyond the border do not count. A corner cell has three others around it
          // and so can never reach a limit of 5.
          if (xx >= 0 && yy >= 0 && xx < n && yy < n && g[xx][yy] == nb) ++count;
        }
      // A draw is made for each qualifying cell even when onOne and onZero are equal. Leaving it
      // out there would keep the pixels but shift the cursor for all later draws.
      if (count >= m) g[x][y] = table.TableRandom(2) == 1 ? onOne : onZero;
    }
}

void replace(Grid& g, int from, int to) {
  for (auto& column : g)
    for (int& v : column)
      if (v == from) v = to;
}

Reference referenceBuild(const SpriteGenerator& in, RatioTable& table) {
  // Each context cell becomes 2x2 here and 4x4 in the 128 grid below, so the tile's own 16x16
  // cells, 8 to 23, end up at 32 to 95.
  Grid g64(64, std::vector<int>(64));
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 32; ++j)
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) g64[2 * i + a][2 * j + b] = in.Context[i * 32 + j];
  // Smoothing: a 2 among five or more 0s becomes 0, then a 3 among five 2s becomes 2, and a 3
  // among five 1s becomes 1. The order counts, since the later passes see the results of the
  // earlier ones. The same three run again at the doubled size.
  referencePass(g64, table, 2, 5, 0, 0, 0);
  referencePass(g64, table, 3, 5, 2, 2, 2);
  referencePass(g64, table, 3, 5, 1, 1, 1);
  Grid g(128, std::vector<int>(128));
  for (int x = 0; x < 128; ++x)
    for (int y = 0; y < 128; ++y) g[x][y] = g64[x / 2][y / 2];
  int land = 0, water = 0, other = 0;
  for (uint8_t v : in.Key) (v == 0 ? land : v == 1 ? water : other)++;
  Reference r;
  // The class comes from the 256 key bytes alone. Two counts above 150 would need at least 302
  // bytes, so the two tests cannot both hold.
  r.tileClass = land > 150 ? 0 : 2;
  if (water > 150) r.tileClass = 1;
  referencePass(g, table, 2, 5, 0, 0, 0);
  referencePass(g, table, 3, 5, 2, 2, 2);
  referencePass(g, table, 3, 5, 1, 1, 1);
  // Each round roughens the line between 2 and 3: a 2 touching a 3 stays or turns into 3 by a
  // draw. The marks 20 and 30 keep cells changed in this pass from counting as 3s for their
  // neighbours, so the line moves by at most one cell a round.
  for (int round = 0; round < 2; ++round) {
    referencePass(g, table, 2, 1, 3, 20, 30);
    replace(g, 30, 3);
    replace(g, 20, 2);
  }
  // These counts add to those of the key and do not start from zero, so a single key byte of
  // another kind is enough to make the tile mixed.
  for (int x = 32; x <= 95; ++x)
    for (int y = 32; y <= 95; ++y) (g[x][y] == 0 ? land : g[x][y] == 1 ? water : other)++;
  r.purity = 2;
  if (land == 0 && other == 0) r.purity = 1;
  if (water == 0 && other == 0) r.purity = 0;
  if (other > 0) {
    replace(g, 3, 20);
    // Builds rings outwards from the 2s: an unlayered 20 with two or more neighbours of k - 1
    // becomes k. New cells get k, which this pass does not count, so each pass adds one ring.
    for (int k = 3; k <= 15; ++k) referencePass(g, table, 20, 2, k - 1, k, k);
    // The limit 0 lets every cell of value k qualify; a draw of 1 keeps it and any other moves it
    // to k + 1. The next pass then draws for the moved cells again, so a 3 can climb several
    // layers, up to 12.
    for (int k = 3; k <= 11; ++k) referencePass(g, table, k, 0, k, k, k + 1);
  }
  // The grid is indexed x first, the shape row by row, hence the swapped indices. The offset 32
  // cuts out the tile without its surroundings.
  for (int row = 0; row < 64; ++row)
    for (int c = 0; c < 64; ++c) r.shape[row * 64 + c] = static_cast<uint8_t>(g[32 + c][32 + row]);
  return r;
}

// A layout around a tile like the map generator's: land blobs, coast cells on the land's
// edge, and water beside the coast.
void fillContext(SpriteGenerator& g, uint32_t seed) {
  SystemRandom random;
  random.SetState(seed);
  int land[32][32] = {};
  for (int blob = 0; blob < 3; ++blob) {
    const int cx = static_cast<int>(random.Draw(32)), cy = static_cast<int>(random.Draw(32));
    const int r = 3 + static_cast<int>(random.Draw(10));
    for (int x = 0; x < 32; ++x)
      for (int y = 0; y < 32; ++y)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) land[x][y] = 1;
  }
  // Looks at the cell itself as well as its neighbours, which does no harm here: neither condition
  // passed in holds for the cell being asked about.
  auto near = [&](int x, int y, auto pred) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int xx = x + dx, yy = y + dy;
        if (xx >= 0 && yy >= 0 && xx < 32 && yy < 32 && pred(xx, yy)) return true;
      }
    return false;
  };
  // Land touching something that is not land becomes 2, inner land 0 and the rest 1. Cells beyond
  // the border are not looked at, so land cut off by the border does not become coast there.
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y)
      g.Context[x * 32 + y] =
          land[x][y] ? (near(x, y, [&](int a, int b) { return !land[a][b]; }) ? 2 : 0) : 1;
  // The 2s must all be in place before water beside them can be marked 3, which is why this is a
  // second sweep.
  auto coast = g.Context;
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y)
      if (coast[x * 32 + y] == 1 && near(x, y, [&](int a, int b) { return coast[a * 32 + b] == 2; }))
        g.Context[x * 32 + y] = 3;
  // Copies cells 8 to 23 in both directions, the same part that the reference cuts out at the end.
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) g.Key[i * 16 + j] = g.Context[(8 + i) * 32 + 8 + j];
}

}  // namespace

// Googletest builds a new fixture for each test, so no cursor or random state passes from one test
// to the next.
class CoastTileTest : public ::testing::Test {
 protected:
  RecordingHost host;
  SystemRandom random;
  RatioTable table;
};

TEST_F(CoastTileTest, AllWaterKeyGivesClassOnePurityOneAndOnlyTheWaterSample) {
  auto ts = MakeTestTileset(1, 2, 3);
  SpriteGenerator g;
  g.Key.fill(1);
  g.Context.fill(1);
  g.Source.Marker = 9;
  // A known pattern in Mix lets the last check notice any write to it.
  g.Mix = MakePatternTile(LandPixel, 4);
  table.RatioIndex = 500;
  g.BuildCoastTile(ts.get(), random, table, host);
  EXPECT_EQ(g.TileClass, 1);
  EXPECT_EQ(g.Source.Pixels, ts->Water[0].Tile.Pixels);
  EXPECT_EQ(g.Source.Purity, 1);
  EXPECT_EQ(g.Source.Passability, 1);
  EXPECT_EQ(g.Source.Animate, 1);
  EXPECT_EQ(g.Source.SpriteNumber, 100);
  EXPECT_EQ(g.Source.Marker, 9);
  for (uint8_t v : g.Shape.Pixels) ASSERT_EQ(v, 1);
  EXPECT_EQ(g.Shape.Marker, 1);
  EXPECT_EQ(g.Shape.Passability, 1);
  EXPECT_EQ(g.Shape.Animate, 1);
  EXPECT_EQ(g.Shape.Purity, 1);
  EXPECT_EQ(g.Shape.SpriteNumber, 100);
  // Nothing qualified in any pass, so no table draw was made; Mix is the painter's business.
  EXPECT_EQ(table.RatioIndex, 500);
  EXPECT_EQ(g.Mix, MakePatternTile(LandPixel, 4));
}

TEST_F(CoastTileTest, AllLandKeyGivesClassZeroPurityZeroAndTheLandSample) {
  auto ts = MakeTestTileset(1, 1, 3);
  SpriteGenerator g;
  g.Key.fill(0);
  g.Context.fill(0);
  g.BuildCoastTile(ts.get(), random, table, host);
  EXPECT_EQ(g.TileClass, 0);
  EXPECT_EQ(g.Source.Purity, 0);
  EXPECT_EQ(g.Source.Pixels, ts->Land[0].Tile.Pixels);
  EXPECT_EQ(g.Source.SpriteNumber, 200);
  EXPECT_EQ(g.Source.Animate, 0);
}

TEST_F(CoastTileTest, ClassFollowsCountsAboveOneHundredAndFifty) {
  struct Case {
    int zeros, ones;  // the rest of the 256 key bytes are 2
    int tileClass;
  };
  // The limit is exclusive: 150 zeros or ones still give class 2, and 151 decide it. In the fifth
  // case the other 106 bytes are 2s, so neither count passes.
  const Case cases[] = {
      {151, 105, 0}, {150, 106, 2}, {105, 151, 1}, {106, 150, 2}, {0, 150, 2}, {151, 0, 0}, {0, 0, 2},
  };
  auto ts = MakeTestTileset();
  for (const Case& c : cases) {
    SpriteGenerator g;
    g.Context.fill(1);
    for (int i = 0; i < 256; ++i) g.Key[i] = i < c.zeros ? 0 : i < c.zeros + c.ones ? 1 : 2;
    g.BuildCoastTile(ts.get(), random, table, host);
    EXPECT_EQ(g.TileClass, c.tileClass) << c.zeros << " zeros, " << c.ones << " ones";
    EXPECT_EQ(g.Source.Passability, c.tileClass);
    EXPECT_EQ(g.Shape.Passability, c.tileClass);
    // Key bytes other than water make the tile impure even over an all-water context.
    EXPECT_EQ(g.Source.Purity, 2);
  }
}

TEST_F(CoastTileTest, ShapeClassPurityAndTableCursorMatchThePlainSteps) {
  auto ts = MakeTestTileset(2, 2, 4);
  int coastTiles = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SpriteGenerator g;
    fillContext(g, seed * 7919);
    // Starts run from 997 to 10967 for the first eleven seeds; the twelfth takes 13300 instead of
    // 11964 to draw from further along the table.
    const int start = seed == 12 ? 13300 : static_cast<int>(seed * 997);
    // The reference draws from its own table, set to the same start, so that its draws do not move
    // the cursor of the build under test.
    RatioTable reference;
    reference.RatioIndex = start;
    const Reference want = referenceBuild(g, reference);
    table.RatioIndex = start;
    g.BuildCoastTile(ts.get(), random, table, host);
    ASSERT_EQ(g.Shape.Pixels, want.shape) << "seed " << seed;
    EXPECT_EQ(g.TileClass, want.tileClass);
    EXPECT_EQ(g.Shape.Purity, want.purity);
    // Equal cursors catch a draw that was added or left out without changing a pixel of this tile.
    EXPECT_EQ(table.RatioIndex, reference.RatioIndex) << "seed " << seed;
    coastTiles += want.purity == 2;
    // The painting follows the shape: beach layers 2..5 are the four beach samples.
    bool layered = false;
    for (int i = 0; i < TilePixelCount; ++i) {
      const uint8_t s = g.Shape.Pixels[i];
      if (s >= 2 && s <= 5) {
        // Layer s is painted with the plain value 148 + s, so 2 gives 150 and 5 gives 153.
        ASSERT_EQ(g.Source.Pixels[i], 148 + s);
      } else if (s == 0) {
        ASSERT_LE(g.Source.Pixels[i], 90);
      } else {
        ASSERT_GE(g.Source.Pixels[i], 96);
      }
      // Values from 4 up come only from the layering steps, so one such pixel shows that they ran.
      layered = layered || s >= 4;
    }
    if (want.purity == 2) {
      EXPECT_TRUE(layered) << "seed " << seed;
    }
  }
  EXPECT_GE(coastTiles, 4);  // the fixtures do reach the coast steps
}

TEST_F(CoastTileTest, TableDrawsContinueTheCallersCursorAcrossCalls) {
  auto ts = MakeTestTileset();
  SpriteGenerator first, second;
  fillContext(first, 31);
  fillContext(second, 4711);
  SpriteGenerator g;
  g.Key = first.Key;
  g.Context = first.Context;
  table.RatioIndex = 77;
  g.BuildCoastTile(ts.get(), random, table, host);
  const int afterFirst = table.RatioIndex;
  // If the first build made no draws, the continuation would prove nothing.
  ASSERT_NE(afterFirst, 77);
  g.Key = second.Key;
  g.Context = second.Context;
  g.BuildCoastTile(ts.get(), random, table, host);
  const TileRecord continued = g.Shape;
  const int afterSecond = table.RatioIndex;

  // The second tile is built again in a generator of its own, starting at the cursor the first
  // left behind. Equal shapes show that the reused generator carried nothing else over.
  RatioTable fresh;
  fresh.RatioIndex = afterFirst;
  second.BuildCoastTile(ts.get(), random, fresh, host);
  EXPECT_EQ(second.Shape, continued);
  EXPECT_EQ(fresh.RatioIndex, afterSecond);
}

TEST_F(CoastTileTest, AFixedClockGivesIdenticalTilesEveryRun) {
  auto ts = MakeTestTileset(4, 4, 3);
  auto build = [&](uint64_t clock) {
    host.ClockValue = clock;
    random.SetState(0xDEADBEEF);  // reseeding must make the earlier state irrelevant
    table.RatioIndex = 1234;
    SpriteGenerator g;
    fillContext(g, 99);
    g.BuildCoastTile(ts.get(), random, table, host);
    return g.Source;
  };
  const TileRecord a = build(42);
  EXPECT_EQ(build(42), a);
  bool differs = false;
  // One differing tile is enough, since two clocks may happen to lead to the same choices.
  for (uint64_t clock : {43, 1000, 65537, 9999999})
    if (!(build(clock) == a)) differs = true;
  EXPECT_TRUE(differs);
}

TEST_F(CoastTileTest, AMissingTilesetStillGivesShapeAndClass) {
  SpriteGenerator g;
  fillContext(g, 5);
  // The reference works on a copy, so both builds start from the same cursor.
  RatioTable reference = table;
  const Reference want = referenceBuild(g, reference);
  g.BuildCoastTile(nullptr, random, table, host);
  EXPECT_EQ(g.Shape.Pixels, want.shape);
  EXPECT_EQ(g.TileClass, want.tileClass);
}
