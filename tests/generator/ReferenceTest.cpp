// The merged stamping of the fast path against one stamp per point.
#include <gtest/gtest.h>

#include "../../generator/DiscUnion.h"
#include "GeneratorFixture.h"
#include "ReferenceLayout.h"

// StampAll merges all discs of a round, while the reference stamps them one after another. Both
// start from the same grid, so any difference comes from the merging.
TEST(DiscUnion, EqualsStampingEveryDisc) {
  RatioTable table;
  // A fixed start in the table makes every run draw the same rounds, so a failing round number can
  // be repeated.
  table.RatioIndex = 17;
  for (int round = 0; round < 40; ++round) {
    const int n = 5 + table.TableRandom(60), m = 5 + table.TableRandom(60), r = table.TableRandom(12);
    const uint8_t mode = static_cast<uint8_t>(table.TableRandom(2));
    GeneratorFixture f, ref;
    // A grid of mixed codes so that only water turns to land.
    GeneratorSettings s;
    f.g.LayoutWidth = ref.g.LayoutWidth = static_cast<uint16_t>(n);
    f.g.LayoutHeight = ref.g.LayoutHeight = static_cast<uint16_t>(m);
    f.g.GridScale = ref.g.GridScale = 1;
    // Grid indices run from 0 to n and 0 to m inclusive, hence the extra row and column.
    std::vector<uint8_t> grid(static_cast<size_t>(n + 1) * (m + 1));
    for (uint8_t& c : grid) c = static_cast<uint8_t>(table.TableRandom(3));
    f.g.LayoutGrid = ref.g.LayoutGrid = grid;
    std::vector<Point> points;
    // A draw of 0 leaves the point list empty, and then neither side may change the grid.
    const int count = table.TableRandom(30);
    // Shifting by 2 * r + 1 puts some centres outside the grid, where a disc is cut by the edge or
    // misses it: with r = 3 a draw of 0 gives -7.
    for (int k = 0; k < count; ++k)
      points.push_back(MakePoint(table.TableRandom(n + 4 * r + 3) - 2 * r - 1,
                                 table.TableRandom(m + 4 * r + 3) - 2 * r - 1));
    f.g.StampAll(points, r, mode);
    // Stamp works with the brush prepared for this radius, so MakeBrush comes first.
    ref.g.MakeBrush(r);
    for (const Point& p : points) ref.g.Stamp(p, r, mode);
    ASSERT_EQ(f.g.LayoutGrid, ref.g.LayoutGrid) << "round " << round;
  }
}

TEST(DiscUnion, ManyRoundsReuseTheScratch) {
  DiscUnion discs;
  std::vector<uint8_t> grid(21 * 21, 1);
  discs.Begin(20, 20, 3);
  // The centre lies three cells outside, so a radius of 3 reaches just the corner cell. Its
  // neighbour grid[1] is already too far away and keeps its 1.
  discs.Add(-3, 0);
  discs.Add(100, 100);  // too far away: dropped
  discs.Apply(grid.data(), 0);
  EXPECT_EQ(grid[0], 0);
  EXPECT_EQ(grid[1], 1);
  std::fill(grid.begin(), grid.end(), 1);
  discs.Begin(20, 20, 3);
  discs.Add(10, 10);
  discs.Begin(20, 20, 3);  // the previous centre is forgotten
  discs.Apply(grid.data(), 0);
  EXPECT_EQ(std::count(grid.begin(), grid.end(), 0), 0);
}

// One parameter set: the layout mode and the scale handed to both the fast build and the
// reference.
struct ReferenceCase {
  GeneratorMode mode;
  int scale;
};

// Compares whole layouts, random draws and painted strokes included, where the disc test above
// compares single stamping rounds.
class FastPathEqualsSingleStamps : public testing::TestWithParam<ReferenceCase> {};

TEST_P(FastPathEqualsSingleStamps, OnManySeeds) {
  const ReferenceCase c = GetParam();
  RatioTable pick;
  // Mode and scale shift the start, so each case draws its own settings and seeds, the same ones
  // on every run.
  pick.RatioIndex = 99 + static_cast<int>(c.mode) * 31 + c.scale;
  for (int round = 0; round < 5; ++round) {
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
    // Rounds 1 and 3 use the strokes added below; in the others they are present but manual
    // painting is off.
    s.ManualPaint = round % 2 == 1;
    GeneratorFixture fast, ref;
    // Two separate fixtures, because each side must start from the same random state without using
    // up the other's draws.
    for (GeneratorFixture* f : {&fast, &ref}) {
      f->Prepare(s, seed);
      // Stroke values are looked up by an index made from k and round instead of being drawn in
      // turn, so both fixtures get equal strokes. Widths run from 5 to 5 + 11 * 3 = 38.
      for (int k = 0; k < 12; ++k)
        f->g.AddStroke(pick.Entry(k * 7 + round + 1) % 220, pick.Entry(k * 5 + round + 3) % 220, k % 3 == 0,
                       static_cast<uint8_t>(5 + k * 3));
    }
    fast.Build(c.scale, s);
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
      // gtest needs unique case names, and a mode occurs with several scales, so the scale belongs
      // in the name.
      return std::string(ModeName(info.param.mode)) + "Scale" + std::to_string(info.param.scale);
    });
