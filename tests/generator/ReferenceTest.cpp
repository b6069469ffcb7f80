// The merged stamping of the fast path against one stamp per point.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../../generator/DiscUnion.h"
#include "GeneratorFixture.h"
#include "ReferenceLayout.h"

namespace {
// StampAll of random centres (some beyond the grid) on an n x m grid of mixed codes, so that only
// water turns to land, against one stamp per centre.
void expectUnionEqualsStamps(RatioTable& table, int n, int m, int r, int count, int round) {
  // Draws 0 or 1, so the rounds cover stamping in both modes.
  const uint8_t mode = static_cast<uint8_t>(table.TableRandom(2));
  GeneratorFixture f, ref;
  // Both fixtures get the same sizes, scale and starting codes, so a cell that differs at the end
  // can only come from the stamping.
  f.g.LayoutWidth = ref.g.LayoutWidth = static_cast<uint16_t>(n);
  f.g.LayoutHeight = ref.g.LayoutHeight = static_cast<uint16_t>(m);
  f.g.GridScale = ref.g.GridScale = 1;
  // Grid coordinates run from 0 to n and 0 to m inclusive, hence one more cell than the side in
  // each direction.
  std::vector<uint8_t> grid(static_cast<size_t>(n + 1) * (m + 1));
  for (uint8_t& c : grid) c = static_cast<uint8_t>(table.TableRandom(3));
  f.g.LayoutGrid = ref.g.LayoutGrid = grid;
  std::vector<Point> points;
  // Centres run from -2r-1 to n+2r+1. With n = 20 and r = 3 that is -7 to 27, so some discs cross
  // an edge and others miss the grid entirely. Both sides read this one list, so the order in
  // which the two coordinates are drawn cannot make them differ.
  for (int k = 0; k < count; ++k)
    points.push_back(MakePoint(table.TableRandom(n + 4 * r + 3) - 2 * r - 1,
                               table.TableRandom(m + 4 * r + 3) - 2 * r - 1));
  f.g.StampAll(points, r, mode);
  // Stamp needs the brush of this radius made first; StampAll above is given only the radius.
  ref.g.MakeBrush(r);
  for (const Point& p : points) ref.g.Stamp(p, r, mode);
  // A fatal assertion in a helper leaves only the helper, so the caller still goes on with its
  // remaining rounds.
  ASSERT_EQ(f.g.LayoutGrid, ref.g.LayoutGrid) << "round " << round << ", radius " << r;
}
}  // namespace

TEST(DiscUnion, EqualsStampingEveryDisc) {
  // Small radii, and large ones on both sides of the switch to merging the spans, on grids
  // larger than the discs so that their edges fall inside.
  const struct {
    // Each value is its low end plus a draw below its range: radii 0 to 11 on sides 5 to 64, then
    // radii 250 to 261 on sides 300 to 399. The number of centres is a bare draw and can be 0,
    // which covers the empty list.
    int radiusLow, radiusRange, sideLow, sideRange, centres, rounds;
  } cases[] = {{0, 12, 5, 60, 30, 40}, {250, 12, 300, 100, 16, 12}};
  RatioTable table;
  // A fixed start in the table makes the run repeatable. Each draw moves on from the last, so an
  // added or removed draw changes every later round.
  table.RatioIndex = 17;
  for (const auto& c : cases)
    for (int round = 0; round < c.rounds; ++round) {
      const int n = c.sideLow + table.TableRandom(c.sideRange),
                m = c.sideLow + table.TableRandom(c.sideRange);
      const int r = c.radiusLow + table.TableRandom(c.radiusRange);
      expectUnionEqualsStamps(table, n, m, r, table.TableRandom(c.centres), round);
    }
}

TEST(DiscUnion, RaysMarkTheSameCentresAsTheirPointsInsideAndAcrossTheEdges) {
  // Rays of every degree from centres inside the grid, beyond each side and beyond a corner,
  // so that some points fall on the last cells the extended grid holds.
  const int n = 40, m = 30, count = 40, scale = 2;
  const Point centres[] = {MakePoint(20, 15), MakePoint(-20, 10),  MakePoint(70, 12), MakePoint(15, -25),
                           MakePoint(25, 60), MakePoint(-30, -30), MakePoint(0, 0)};
  for (int r : {0, 3, 4})
    for (const Point& centre : centres) {
      DiscUnion rays, points;
      // Both unions begin with the same sides and radius, so the steps computed from the stride of
      // one describe the same extended grid as the points added to the other.
      rays.Begin(n, m, r);
      points.Begin(n, m, r);
      for (int a = 0; a < 360; ++a) {
        std::vector<int32_t> dx(count), dy(count);
        std::vector<ptrdiff_t> steps(count);
        for (int k = 0; k < count; ++k) {
          // Truncation goes toward zero on both sides of the centre: at 45 degrees and k = 3 the
          // offset 4.24 becomes 4, and at 225 degrees -4.24 becomes -4. The last point lies up to
          // 78 cells out, enough to leave the 40 by 30 grid from any centre inside it.
          dx[k] = static_cast<int32_t>(std::trunc(std::sin(a * std::numbers::pi / 180) * k * scale));
          dy[k] = static_cast<int32_t>(std::trunc(std::cos(a * std::numbers::pi / 180) * k * scale));
          // The same offset as one index distance: x moves by whole strides and y by single cells,
          // so (4, 4) is 4 * Stride() + 4.
          steps[k] = dx[k] * rays.Stride() + dy[k];
          points.Add(centre.x + dx[k], centre.y + dy[k]);
        }
        rays.AddRay(centre.x, centre.y, dx.data(), dy.data(), steps.data(), count);
      }
      // Every cell starts as 1 and Apply writes 0, so each covered cell shows in the comparison.
      std::vector<uint8_t> byRays(static_cast<size_t>(n + 1) * (m + 1), 1), byPoints = byRays;
      rays.Apply(byRays.data(), 0);
      points.Apply(byPoints.data(), 0);
      EXPECT_EQ(byRays, byPoints) << "radius " << r << ", centre " << centre.x << ", " << centre.y;
    }
}

TEST(DiscUnion, ManyRoundsReuseTheScratch) {
  DiscUnion discs;
  std::vector<uint8_t> grid(21 * 21, 1);
  discs.Begin(20, 20, 3);
  // Three cells outside with radius 3, the disc just touches cell (0, 0). Cell (0, 1) is at
  // distance sqrt(10), about 3.16, and must stay 1.
  discs.Add(-3, 0);
  discs.Add(100, 100);  // too far away: dropped
  discs.Apply(grid.data(), 0);
  EXPECT_EQ(grid[0], 0);
  EXPECT_EQ(grid[1], 1);
  // Wipes the result of the first round, so a zero counted at the end can only come from the last
  // Apply.
  std::fill(grid.begin(), grid.end(), 1);
  discs.Begin(20, 20, 3);
  discs.Add(10, 10);
  discs.Begin(20, 20, 3);  // the previous centre is forgotten
  discs.Apply(grid.data(), 0);
  EXPECT_EQ(std::count(grid.begin(), grid.end(), 0), 0);
}

struct ReferenceCase {
  GeneratorMode mode;
  int scale;
};

// Compares whole layouts, one mode and grid scale per case: the normal build on one fixture and
// ReferenceLayout on another, prepared alike.
class FastPathEqualsSingleStamps : public testing::TestWithParam<ReferenceCase> {};

TEST_P(FastPathEqualsSingleStamps, OnManySeeds) {
  const ReferenceCase c = GetParam();
  RatioTable pick;
  // The start depends on the case alone, so a case draws the same settings whether it runs by
  // itself or after the others.
  pick.RatioIndex = 99 + static_cast<int>(c.mode) * 31 + c.scale;
  for (int round = 0; round < 5; ++round) {
    // Gives 1 to 13332, the same seed range that map codes accept.
    const int seed = 1 + pick.TableRandom(13332);
    GeneratorSettings s = SettingsFor(c.mode);
    // Sizes and counts drawn across their ranges, kept small for the single-stamp side.
    s.IslandSize.Position = 10 + pick.TableRandom(60);
    s.IslandsCount.Position = 1 + pick.TableRandom(10);
    s.LakeIslandSize.Position = 10 + pick.TableRandom(50);
    s.LakeIslandsCount.Position = 5 + pick.TableRandom(8);
    s.LakeSize.Position = 1 + pick.TableRandom(49);
    s.LakesCount.Position = pick.TableRandom(10);
    s.CrossSize.Position = 5 + pick.TableRandom(45);
    s.CrossWidth.Position = 10 + pick.TableRandom(20);
    s.CornerIslandSize.Position = pick.TableRandom(40);
    s.SpiralStep.Position = 20 + pick.TableRandom(80);
    s.SpiralWidth.Position = 1 + pick.TableRandom(9);
    s.SpiralRotate.Position = pick.TableRandom(360);
    s.SpiralCorner.Position = pick.TableRandom(40);
    s.StripesCount.Position = pick.TableRandom(40);
    s.StripeLength.Position = pick.TableRandom(40);
    s.StripeWidth.Position = pick.TableRandom(20);
    // Strokes are added below in every round, so the even rounds also cover a layout that holds
    // strokes while manual painting is off.
    s.ManualPaint = round % 2 == 1;
    GeneratorFixture fast, ref;
    for (GeneratorFixture* f : {&fast, &ref}) {
      f->Prepare(s, seed);
      // Entries are picked by an index made from k and the round, not drawn in sequence, so both
      // fixtures get identical strokes. Every third stroke, from k = 0 on, has mode 1, which is
      // water; widths grow from 5 to 38.
      for (int k = 0; k < 12; ++k)
        f->g.AddStroke(pick.Entry(k * 7 + round + 1) % 220, pick.Entry(k * 5 + round + 3) % 220, k % 3 == 0,
                       static_cast<uint8_t>(5 + k * 3));
    }
    fast.Build(c.scale, s);
    // The reference uses the random table and host of its own fixture, so the numbers used up by
    // the fast build do not shift its draws.
    const std::vector<uint8_t> expected = ReferenceLayout(ref.g, c.scale, s, ref.random.Table, ref.host);
    ASSERT_EQ(fast.g.LayoutGrid, expected) << ModeName(c.mode) << " scale " << c.scale << " seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FastPathEqualsSingleStamps,
    testing::Values(ReferenceCase{GeneratorMode::Islands, 1}, ReferenceCase{GeneratorMode::Islands, 2},
                    ReferenceCase{GeneratorMode::Islands, 3}, ReferenceCase{GeneratorMode::Lakes, 1},
                    ReferenceCase{GeneratorMode::Lakes, 2}, ReferenceCase{GeneratorMode::Cross, 1},
                    ReferenceCase{GeneratorMode::Cross, 2}, ReferenceCase{GeneratorMode::Spiral, 1},
                    ReferenceCase{GeneratorMode::Spiral, 2}, ReferenceCase{GeneratorMode::Stripes, 1},
                    ReferenceCase{GeneratorMode::Stripes, 2}),
    [](const testing::TestParamInfo<ReferenceCase>& info) {
      // Test names must be unique, and a mode appears at several scales, so the scale is part of
      // the name.
      return std::string(ModeName(info.param.mode)) + "Scale" + std::to_string(info.param.scale);
    });
