// Fixed results for fixed seeds, worked out independently of this code from the ratio table,
// so that any change in the order or number of table draws, a bound or a truncation shows.
#include <gtest/gtest.h>

#include <array>

#include "GeneratorFixture.h"

// Compares drawn geometry and finished layout grids with numbers fixed for each seed. The first
// two tests call only Prepare and look at the stripes, islands, lakes and balls it drew; the last
// also builds the grid and checks its land count and a hash of its cells. The geometry tests help
// to place a failure: if they pass and a grid fails, look first at the settings of that row and at
// the building step.
TEST(GoldenLayout, PrepareDrawsTheStripesFromTheFirstEntries) {
  // Seed 1 reads the entries 0, 313, 8610, 2025, 2729, 6716, 3186, 1617, 3722, 4256, ...
  GeneratorFixture f;
  f.Prepare(GeneratorSettings{}, 1);
  const Stripe& first = f.g.Stripes[0];
  // Start: y = 115 * 0 / 10000 = 0 drawn first, then x = trunc(115 * 313 / 10000) = 3.
  EXPECT_EQ(first.x, 3);
  EXPECT_EQ(first.y, 0);
  // Point 0: y + trunc(5 * 8610 / 10000) - 3 = 1, then x + trunc(5 * 2025 / 10000) - 3 = 1.
  EXPECT_EQ(first.points[0].x, 1);
  EXPECT_EQ(first.points[0].y, 1);
  EXPECT_TRUE(first.points[0].jitter.empty());
  // dx = 1 - 3, dy = 4 - 3; then dx += 0 - 1, dy += 0 - 1 (clamped walk), jitter x then y.
  EXPECT_EQ(first.points[1].x, -2);
  EXPECT_EQ(first.points[1].y, 1);
  ASSERT_EQ(first.points[1].jitter.size(), 1u);
  // Jitter is stored as a position, not as an offset: (-2, 1) moved by -1 on both axes.
  EXPECT_EQ(first.points[1].jitter[0], MakePoint(-3, 0));
  // Stripes 0..9 share the first start; 10 and 21 begin new groups.
  EXPECT_EQ(f.g.Stripes[9].x, 3);
  EXPECT_EQ(f.g.Stripes[10].points[0].x, 23);
  EXPECT_EQ(f.g.Stripes[10].points[0].y, 105);
  EXPECT_EQ(f.g.Stripes[21].points[0].x, 69);
  EXPECT_EQ(f.g.Stripes[21].points[0].y, 9);
  // Lies far along the draws, so a slip in an earlier stripe carries through to it. Points may
  // leave the grid, hence the negative x.
  const StripePoint& last = f.g.Stripes[100].points[200];
  EXPECT_EQ(last.x, -461);
  EXPECT_EQ(last.y, 347);
  EXPECT_EQ(last.jitter[0], MakePoint(-463, 345));
}

// Expected samples of each kind of geometry for one seed. The cases fill it by position, so a
// member added or moved here needs the same change in every braces list below.
struct PrepareGolden {
  int seed;
  Point stripe21;  // point 0 of stripe 21
  Point lastStripePoint;
  std::array<int, 4> crossRadii;  // entry 0, degrees 0..3
  Point island0, island100;
  std::array<int, 6> island0Radii;
  // Radii are indexed by degree and 360 has an entry of its own besides 0, so the arrays reach at
  // least 361 entries.
  int island100Radius360;
  Point lake0, lake100;
  std::array<Point, 6> balls;
  Point ball200;
};

TEST(GoldenLayout, PrepareGeometryOfEveryMode) {
  // Seed 13332 also runs over the end of the table back to entry 1.
  const PrepareGolden cases[] = {
      {1,
       {69, 9},
       {-461, 347},
       {68, 66, 68, 67},
       {3, 0},
       {18, 83},
       {100, 99, 98, 99, 98, 96},
       68,
       {31, 24},
       {60, 4},
       {{{0, 0}, {1, 11}, {-43, -25}, {81, 0}, {0, -29}, {28, -28}}},
       {-17, 21}},
      {13332,
       {108, 55},
       {374, -6},
       {69, 68, 66, 64},
       {39, 36},
       {32, 64},
       {98, 96, 98, 97, 96, 97},
       71,
       {83, 2},
       {56, 103},
       {{{0, 0}, {11, -4}, {21, -47}, {-27, 39}, {0, -29}, {-34, -20}}},
       {56, 67}},
  };
  for (const PrepareGolden& c : cases) {
    GeneratorFixture f;
    f.Prepare(GeneratorSettings{}, c.seed);
    const auto& g = f.g;
    EXPECT_EQ(MakePoint(g.Stripes[21].points[0].x, g.Stripes[21].points[0].y), c.stripe21) << c.seed;
    EXPECT_EQ(MakePoint(g.Stripes[100].points[200].x, g.Stripes[100].points[200].y), c.lastStripePoint);
    for (int a = 0; a < 4; ++a) EXPECT_EQ(g.CrossIslands[0].radii[a], c.crossRadii[a]) << c.seed << " " << a;
    // The last arm segment: a fourteenth of the grid times 12 right of the centre.
    ASSERT_EQ(g.CrossIslands.size(), 55u);
    // With 112 / 14 = 8 the arm reaches 12 * 8 = 96 to the right, and 57 + 96 = 153. These values
    // are literals, not members of the case, because both seeds share them.
    EXPECT_EQ(g.CrossIslands[54].x, 153);
    EXPECT_EQ(g.CrossIslands[54].y, 57);
    EXPECT_EQ(g.CrossIslands[54].radii[360], 54);
    EXPECT_EQ(MakePoint(g.Islands[0].x, g.Islands[0].y), c.island0);
    EXPECT_EQ(MakePoint(g.Islands[100].x, g.Islands[100].y), c.island100);
    for (int a = 0; a < 6; ++a) EXPECT_EQ(g.Islands[0].radii[a], c.island0Radii[a]) << c.seed << " " << a;
    EXPECT_EQ(g.Islands[100].radii[360], c.island100Radius360);
    // The islands-and-lakes islands start like the islands; the lakes follow on the cursor.
    EXPECT_EQ(MakePoint(g.LakeIslands[0].x, g.LakeIslands[0].y), c.island0);
    EXPECT_EQ(MakePoint(g.Lakes[0].x, g.Lakes[0].y), c.lake0);
    EXPECT_EQ(MakePoint(g.Lakes[100].x, g.Lakes[100].y), c.lake100);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(g.Balls[k], c.balls[k]) << c.seed << " ball " << k;
    EXPECT_EQ(g.Balls[200], c.ball200);
  }
}

namespace {
// The 32-bit FNV-1a hash: xor the byte in, then multiply, with unsigned arithmetic wrapping by
// definition. It depends on order, so cells that trade places change it even when the land count
// stays the same.
uint32_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// One row of the table below, again filled by position: the inputs first, then the expected land
// count and hash.
struct GridGolden {
  GeneratorMode mode;
  int seed;
  int scale;
  MirrorEffect mirror;
  bool rough;
  bool negative;
  BeachQuality quality;
  int mapWidth, mapHeight;
  // A plain function pointer, so a lambda in the table can be used only if it captures nothing.
  void (*tune)(GeneratorSettings&);
  int land;
  uint32_t hash;
};

// Stands in the rows that need no extra settings, because the loop calls tune without testing for
// null.
void noTuning(GeneratorSettings&) {}
}  // namespace

TEST(GoldenLayout, WholeGridsOfFixedSeeds) {
  using M = GeneratorMode;
  using E = MirrorEffect;
  using Q = BeachQuality;
  // The rows vary mode, scale, mirror, quality and map size. The last one turns an empty map
  // negative, and its 13225 land cells are 115 * 115.
  const GridGolden cases[] = {
      {M::Stripes, 1, 1, E::Off, false, false, Q::Normal, 112, 112, noTuning, 6012, 0xdb1ee190},
      {M::Islands, 13332, 2, E::Off, true, false, Q::Normal, 112, 112, noTuning, 33223, 0x37e9b60f},
      {M::Billiards, 5000, 1, E::Off, false, false, Q::Normal, 112, 112, noTuning, 1418, 0x5aed45c0},
      {M::Billiards, 604, 2, E::Off, false, false, Q::Normal, 112, 112,
       [](GeneratorSettings& s) {
         s.BallsCount = {37, 150};
         s.BallsSize.Position = 9;
       },
       6054, 0xf7183f34},
      {M::Lakes, 99, 3, E::Off, false, true, Q::Low, 112, 112, noTuning, 58177, 0x6fa8ef1d},
      {M::Lakes, 99, 3, E::Off, false, false, Q::VeryLow, 112, 112, noTuning, 59077, 0x14d5c02b},
      {M::Chess, 5, 2, E::Off, false, false, Q::Normal, 112, 112,
       [](GeneratorSettings& s) { s.ChessCell.Position = 7; }, 29969, 0x8b42df6f},
      {M::Swamp, 77, 1, E::Off, false, false, Q::Normal, 112, 112, noTuning, 5481, 0x9a8d2cf2},
      {M::Spiral, 17, 2, E::Off, true, false, Q::Normal, 112, 112,
       [](GeneratorSettings& s) { s.SpiralRotate.Position = 137; }, 4812, 0x39860720},
      {M::Cross, 606, 2, E::Off, false, false, Q::Normal, 112, 112,
       [](GeneratorSettings& s) { s.CrossSize.Position = 23; }, 8817, 0x4c5effa3},
      {M::Islands, 2024, 2, E::LeftUpToAll, true, false, Q::Normal, 112, 112, noTuning, 35009, 0x5efd164f},
      {M::Islands, 321, 1, E::RightUpToAll, false, false, Q::Normal, 112, 112, noTuning, 9984, 0xb9f88da4},
      {M::Stripes, 619, 1, E::LDownRUp, false, false, Q::Normal, 50, 50, noTuning, 2405, 0x09792cef},
      {M::Islands, 618, 2, E::LeftRight, false, false, Q::Normal, 41, 30, noTuning, 5649, 0xbff47c03},
      {M::Empty, 3, 1, E::Off, false, true, Q::Normal, 112, 112, noTuning, 13225, 0xc4afef7f},
  };
  for (const GridGolden& c : cases) {
    GeneratorSettings s = SettingsFor(c.mode);
    s.Mirror = c.mirror;
    s.NonFlatBeach = c.rough;
    s.Negative = c.negative;
    s.Quality = c.quality;
    s.MapWidth = c.mapWidth;
    s.MapHeight = c.mapHeight;
    // Runs after the common fields are set, so that a row's own changes are not overwritten, and
    // before Prepare, which already takes the settings.
    c.tune(s);
    GeneratorFixture f;
    f.Prepare(s, c.seed);
    f.Build(c.scale, s);
    // Two Lakes rows share seed 99 and so print the same name; the expected land count tells them
    // apart.
    const std::string name = std::string(ModeName(c.mode)) + " seed " + std::to_string(c.seed);
    // The count shows roughly how far a changed grid is off, while the hash can only say that it
    // differs.
    EXPECT_EQ(f.Count(CodeLand), c.land) << name;
    EXPECT_EQ(fnv1a(f.g.LayoutGrid), c.hash) << name;
  }
}
