/*
 * Checks the layout stage: shapes are drawn from a seed, then rasterised into a grid of water,
 * land and coast codes. The fixture's Prepare fixes the shapes for a seed and leaves a grid built
 * at scale 1; Build then redraws the same shapes for changed settings or another scale, so two
 * grids from one fixture can be compared directly. With the default map a side has 114 * scale + 1
 * cells, and cell (x, y) lies at x * (m + 1) + y in LayoutGrid. Expected grids come from an
 * earlier build, from stamps placed by hand, or from ReferenceLayout.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GeneratorFixture.h"
#include "ReferenceLayout.h"
#include "platform/Files.h"

// The High methods give the last valid index and not a count, so -1 stands for an empty list and 0
// for one entry.
TEST(GeneratorContext, StartValues) {
  auto g = MapGenerator::Create();
  EXPECT_EQ(g->CacheHigh(), -1);
  EXPECT_EQ(g->MapTilesHigh(), -1);
  EXPECT_EQ(g->StrokesHigh(), -1);
  EXPECT_TRUE(g->ColouredPreview);
  EXPECT_TRUE(g->Stopped);
  EXPECT_FALSE(g->NonFlatBeach);
  EXPECT_FALSE(g->CacheLoaded);
  EXPECT_EQ(g->CompileTileset, nullptr);
  EXPECT_FALSE(g->PreviewPicture.has_value());
}

// The pixel is reduced to a scale-free point when the stroke is stored: 5 becomes 1 at scale 2,
// and in the paint test below 40 becomes 20 at scale 1. Both fit a whole division by twice the
// scale.
TEST(GeneratorContext, StrokeAtPixelFiveFiveOnScaleTwoIsPointOneOne) {
  GeneratorFixture f;
  f.Prepare(GeneratorSettings{}, 100);
  f.Build(2, GeneratorSettings{});
  f.g.AddStroke(5, 5, 1, 10);
  ASSERT_EQ(f.g.StrokesHigh(), 0);
  EXPECT_EQ(f.g.StrokePoints[0], MakePoint(1, 1));
  EXPECT_EQ(f.g.StrokeModes[0], 1);
  EXPECT_EQ(f.g.StrokeWidths[0], 10);
  f.g.ClearStrokes();
  EXPECT_EQ(f.g.StrokesHigh(), -1);
}

// A given index is taken as it is; without one, or with one past 13332, the index comes from a
// generator seeded by the host's clock. The fake clock stands still, which makes the drawn value
// predictable.
TEST(GeneratorContext, PrepareTakesTheSeedOrDrawsOne) {
  GeneratorFixture f;
  f.Prepare(GeneratorSettings{}, 4242);
  EXPECT_EQ(f.g.SeedIndex, 4242);
  f.host.ClockValue = 987654321;
  f.g.Prepare(GeneratorSettings{}, f.random, f.host, std::nullopt);
  const int drawn = f.g.SeedIndex;
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 13332);
  // Replays the draw on separate sources: the same clock value as state, one draw below 13332,
  // plus 1 to move the range from 0..13331 to 1..13332.
  RandomSources again;
  again.System.SetState(987654321);
  EXPECT_EQ(drawn, static_cast<int>(again.System.Draw(13332)) + 1);
  // An index outside the table draws a new one too.
  f.g.Prepare(GeneratorSettings{}, f.random, f.host, 13333);
  // Equal to the first drawn index because the clock still reads 987654321 and the state is set
  // from it again before the draw.
  EXPECT_EQ(f.g.SeedIndex, drawn);
}

// Each pair below is {position, maximum}. Geometry is made for the maximum, so that a later Build
// can raise a position without new random draws.
TEST(GeneratorContext, PrepareFillsGeometryForTheMaxima) {
  GeneratorFixture f;
  GeneratorSettings s;
  s.StripesCount = {3, 7};
  s.StripeLength = {2, 9};
  s.IslandsCount = {1, 12};
  s.LakeIslandsCount = {5, 6};
  s.LakesCount = {0, 4};
  s.CrossSize = {5, 13};
  s.BallsCount = {3, 30};
  f.Prepare(s, 77);
  // Lists run from 0 to the maximum inclusive and so hold one entry more: a StripesCount maximum
  // of 7 gives 8 stripes, a StripeLength maximum of 9 gives 10 points. The positions 3 and 2 play
  // no part. The cross list follows another rule: a maximum of 13 gives 18 entries.
  EXPECT_EQ(f.g.Stripes.size(), 8u);
  for (const Stripe& stripe : f.g.Stripes) {
    ASSERT_EQ(stripe.points.size(), 10u);
    // The start point has no predecessor to bend away from and carries no jitter; each later point
    // carries exactly one value.
    EXPECT_TRUE(stripe.points[0].jitter.empty());
    for (size_t i = 1; i < stripe.points.size(); ++i) EXPECT_EQ(stripe.points[i].jitter.size(), 1u);
  }
  EXPECT_EQ(f.g.Islands.size(), 13u);
  EXPECT_EQ(f.g.LakeIslands.size(), 7u);
  EXPECT_EQ(f.g.Lakes.size(), 5u);
  EXPECT_EQ(f.g.CrossIslands.size(), 18u);
  EXPECT_EQ(f.g.Balls.size(), 31u);
  EXPECT_EQ(f.g.LayoutWidth, 114);
  for (const Island& island : f.g.Islands)
    for (uint8_t r : island.radii) {
      EXPECT_GE(r, 10);
      EXPECT_LE(r, 100);
    }
  // Cross arms grow from the centre by a fourteenth of the grid per group of four.
  EXPECT_EQ(f.g.CrossIslands[0].x, 114 / 5);
  // With a grid of 114, 114 / 5 is 22, so the outer islands sit at 22 and 92. The centre is 57 and
  // one arm step is 114 / 14 = 8, which puts entry 8 at x = 49 and entry 11 at y = 65.
  EXPECT_EQ(f.g.CrossIslands[3].y, 114 - 114 / 5);
  EXPECT_EQ(f.g.CrossIslands[4].x, 57);
  EXPECT_EQ(f.g.CrossIslands[8].x, 57 - 8);
  EXPECT_EQ(f.g.CrossIslands[11].y, 8 + 57);
  // Ball centres stay at least 10 apart.
  for (size_t i = 0; i < f.g.Balls.size(); ++i)
    for (size_t j = i + 1; j < f.g.Balls.size(); ++j) {
      // Distances are compared squared, so 100 means 10 units. Billiards scales centres by radius
      // / 5, which turns 10 units into two radii: neighbouring balls can touch but not overlap.
      const int dx = f.g.Balls[i].x - f.g.Balls[j].x, dy = f.g.Balls[i].y - f.g.Balls[j].y;
      if (f.g.Balls[i] == Point{} && f.g.Balls[j] == Point{}) continue;  // the centre and the unplaced one
      EXPECT_GE(dx * dx + dy * dy, 100);
    }
}

// The two settings differ in positions but not in maxima. If a position changed how many random
// numbers are drawn, every shape drawn afterwards would move whenever the user changed a count.
TEST(GeneratorContext, GeometryDependsOnMaximaNotPositions) {
  GeneratorFixture a, b;
  GeneratorSettings s1, s2;
  s1.IslandsCount.Position = 2;
  s2.IslandsCount.Position = 90;
  s1.StripeLength.Position = 0;
  a.Prepare(s1, 500);
  b.Prepare(s2, 500);
  ASSERT_EQ(a.g.Islands.size(), b.g.Islands.size());
  for (size_t i = 0; i < a.g.Islands.size(); ++i) {
    EXPECT_EQ(a.g.Islands[i].x, b.g.Islands[i].x);
    EXPECT_EQ(a.g.Islands[i].radii, b.g.Islands[i].radii);
  }
  // The last point of the last compared stripe exists and agrees even though s1 asks for length
  // position 0: the unused tail is drawn all the same.
  EXPECT_EQ(a.g.Stripes[7].points.back().x, b.g.Stripes[7].points.back().x);
}

TEST(Layout, EmptyMapIsAllWaterAndNegativeMakesItLand) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Empty);
  f.Prepare(s, 10);
  EXPECT_EQ(f.Count(CodeWater), static_cast<int>(f.g.LayoutGrid.size()));
  EXPECT_EQ(f.g.LayoutGrid.size(), 115u * 115u);
  s.Negative = true;
  f.Build(3, s);
  // Three cells per layout cell plus the closing one: 3 * 114 + 1 = 343.
  EXPECT_EQ(f.g.LayoutGrid.size(), 343u * 343u);
  EXPECT_EQ(f.Count(CodeLand), static_cast<int>(f.g.LayoutGrid.size()));
}

// Negative is not its own inverse: water becomes land, but land and coast both become water, so
// applying it twice would lose the coast. A swamp is used because its grid also holds coast cells.
TEST(Layout, NegativeTurnsCoastIntoWater) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Swamp);
  s.SwampWater.Position = 0;
  f.Prepare(s, 20);
  const std::vector<uint8_t> plain = f.g.LayoutGrid;
  s.Negative = true;
  f.Build(1, s);
  for (size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(f.g.LayoutGrid[i], plain[i] == CodeWater ? CodeLand : CodeWater);
}

// Position is the last index drawn, so 5 draws islands 0 to 5, six in all. Lowering it must drop
// shapes from the end of the list and leave the others in place.
TEST(Layout, LowerCountsKeepTheEarlierShapes) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Islands);
  s.IslandsCount.Position = 10;
  f.Prepare(s, 321);
  const std::vector<uint8_t> ten = f.g.LayoutGrid;
  s.IslandsCount.Position = 5;
  f.Build(1, s);
  const std::vector<uint8_t> six = f.g.LayoutGrid;
  // The first six islands are exactly where they were.
  GeneratorFixture r;
  // The same seed gives r the same islands, so ReferenceLayout draws from equal geometry and a
  // difference can come only from the drawing.
  r.Prepare(s, 321);
  ReferenceLayout(r.g, 1, s, r.random.Table, r.host);
  EXPECT_EQ(six, r.g.LayoutGrid);
  int fewer = 0;
  for (size_t i = 0; i < ten.size(); ++i) {
    if (six[i] == CodeLand) {
      EXPECT_EQ(ten[i], CodeLand);
    }
    fewer += six[i] != ten[i];
  }
  // Without this the test would also pass if Build ignored the lower position and drew the same
  // grid twice.
  EXPECT_GT(fewer, 0);
}

// A shorter stripe is a prefix of the longer one, so its land must be a subset of the full land.
// The strict comparison at the end shows that the cut removed something.
TEST(Layout, ShorterStripesFollowTheSamePath) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Stripes);
  s.StripeWidth.Position = 2;
  f.Prepare(s, 999);
  const std::vector<uint8_t> full = f.g.LayoutGrid;
  s.StripeLength.Position = 6;
  f.Build(1, s);
  int land = 0;
  for (size_t i = 0; i < full.size(); ++i)
    if (f.g.LayoutGrid[i] == CodeLand) {
      ++land;
      EXPECT_EQ(full[i], CodeLand);
    }
  EXPECT_GT(land, 0);
  EXPECT_LT(land, std::count(full.begin(), full.end(), CodeLand));
}

// A size of 0 leaves no radius to fill, yet the island must not vanish: it shrinks to one brush
// stamp of radius 4, the scale, at four times its centre. Both grids start as water at scale 4,
// and the reference makes its brush before stamping because Stamp draws with it.
TEST(Layout, IslandOfSizeZeroIsOneStampAtItsCentre) {
  GeneratorFixture f, r;
  const GeneratorSettings empty = SettingsFor(GeneratorMode::Empty);
  f.Prepare(empty, 55);
  r.Prepare(empty, 55);
  f.Build(4, empty);
  r.Build(4, empty);
  const Island& island = f.g.Islands[0];
  f.g.DrawIsland(island, 0, ModeLand);
  r.g.MakeBrush(4);
  r.g.Stamp(MakePoint(4 * island.x, 4 * island.y), 4, ModeLand);
  EXPECT_EQ(f.g.LayoutGrid, r.g.LayoutGrid);
  EXPECT_GT(f.Count(CodeLand), 0);
}

// A ball is drawn whole or not at all. With a grid of 114 the centre is 57: at radius 50 one unit
// of offset moves a ball by 10 cells, to 47 or 67, outside the allowed 50..64, so just balls at
// the origin remain. At radius 20 offsets from -9 to 9 fit, giving 21..93.
TEST(Layout, BallsReachingTheEdgeAreLeftOutWhole) {
  for (int size : {20, 50}) {
    GeneratorFixture f;
    GeneratorSettings s = SettingsFor(GeneratorMode::Billiards);
    s.BallsSize.Position = size;
    s.BallsCount.Position = 60;
    f.Prepare(s, 3000);
    const int n = f.g.GridN(), m = f.g.GridM(), r = size;
    GeneratorFixture ref;
    ref.Prepare(SettingsFor(GeneratorMode::Empty), 3000);
    ref.g.MakeBrush(r);
    int drawn = 0, left = 0;
    // Inclusive, since position 60 is the last index drawn; the loop must match the generator's
    // count or the two grids differ.
    for (int k = 0; k <= 60; ++k) {
      const int cx = f.g.Balls[k].x * r / 5 + n / 2, cy = f.g.Balls[k].y * r / 5 + m / 2;
      const bool inside = cx >= r && cy >= r && cx <= n - r && cy <= m - r;
      if (inside) {
        ref.g.Stamp(MakePoint(cx, cy), r, ModeLand);
        ++drawn;
      } else {
        ++left;
        // The centre of a left-out ball may itself lie off the grid, so it is tested before Cell
        // reads it. Where it is on the grid it must be water, as other balls' centres are at least
        // two radii away and cannot cover it.
        if (cx >= 0 && cy >= 0 && cx <= n && cy <= m) {
          EXPECT_EQ(f.g.Cell(cx, cy), CodeWater);
        }
      }
    }
    EXPECT_EQ(f.g.LayoutGrid, ref.g.LayoutGrid) << size;
    EXPECT_GT(drawn, 0);
    EXPECT_GT(left, 0);
    for (int y = 0; y <= m; ++y) EXPECT_EQ(f.g.Cell(n, y), CodeWater);
  }
}

// True in four squares, one near each corner, set in by a tenth of the grid. Both ends count, so a
// square is side + 1 cells wide: for n = 114 and side 11 it covers 11..22 and 92..103 on each
// axis.
static bool inStartSquare(int x, int y, int n, int m, int side) {
  const int x0 = n / 10, y0 = m / 10;
  const bool nearX = (x >= x0 && x <= x0 + side) || (x <= n - x0 && x >= n - x0 - side);
  const bool nearY = (y >= y0 && y <= y0 + side) || (y <= m - y0 && y >= m - y0 - side);
  return nearX && nearY;
}

// The swamp is laid in 2 x 2 blocks. For n = 114 the last block starts at 112 and ends at 113, so
// row and column 114 belong to no block and stay water even with SwampWater at 0.
TEST(Layout, SwampWithoutWaterAndAllWater) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Swamp);
  s.SwampWater.Position = 0;
  s.NonFlatBeach = true;  // the swamp turns the rough beach off for its build
  f.Prepare(s, 1234);
  EXPECT_FALSE(f.g.NonFlatBeach);
  const int n = f.g.GridN(), m = f.g.GridM();
  // Only the far band beyond the last whole 2 x 2 block keeps its water.
  for (int x = 0; x <= n; ++x)
    for (int y = 0; y <= m; ++y)
      if (x <= (n - 1) / 2 * 2 + 1 && y <= (m - 1) / 2 * 2 + 1) {
        ASSERT_NE(f.g.Cell(x, y), CodeWater);
      }
  int ties = 0, blocks = 0;
  for (int a = 0; a <= (n - 1) / 2; ++a)
    for (int b = 0; b <= (m - 1) / 2; ++b) {
      // Start squares are forced to land and may cut through a block, so a block is skipped when
      // either of the two opposite corners compared below lies in one.
      if (inStartSquare(2 * a, 2 * b, n, m, 11) || inStartSquare(2 * a + 1, 2 * b + 1, n, m, 11)) continue;
      ++blocks;
      const uint8_t c = f.g.Cell(2 * a, 2 * b);
      EXPECT_EQ(f.g.Cell(2 * a + 1, 2 * b + 1), c);
      ties += c == CodeCoast;
    }
  // Coast is a matter of chance per block, so the test takes a range: more than a twentieth and
  // fewer than three twentieths of the blocks counted.
  EXPECT_GT(ties, blocks / 20);
  EXPECT_LT(ties, blocks * 3 / 20);

  // At position 10 the other extreme holds: everything is water but the start squares, whose side
  // grows with the scale, here 2.
  s.SwampWater.Position = 10;
  f.Build(2, s);
  const int n2 = f.g.GridN(), m2 = f.g.GridM(), side = s.SwampStartSize.Position * 2;
  for (int x = 0; x <= n2; ++x)
    for (int y = 0; y <= m2; ++y)
      EXPECT_EQ(f.g.Cell(x, y), inStartSquare(x, y, n2, m2, side) ? CodeLand : CodeWater) << x << "," << y;
}

// A land square owns its border lines, so its loops run from 0 to l inclusive, while the water
// squares beside it are checked from 1 to l - 1. At scale 4 with cell 7, l is 28 and the land
// square covers 228..256 on both axes.
TEST(Layout, ChessTableHasALandSquareWithItsCornerAtTheCentre) {
  for (int scale : {1, 4}) {
    for (int cell : {2, 7, 30}) {
      GeneratorFixture f;
      GeneratorSettings s = SettingsFor(GeneratorMode::Chess);
      s.ChessCell.Position = cell;
      f.Prepare(s, 42);
      f.Build(scale, s);
      const int cx = f.g.GridN() / 2, cy = f.g.GridM() / 2, l = cell * scale;
      for (int i = 0; i <= l; ++i)
        for (int j = 0; j <= l; ++j) ASSERT_EQ(f.g.Cell(cx + i, cy + j), CodeLand) << scale << " " << cell;
      // The squares beside it are water inside.
      for (int i = 1; i < l; ++i)
        for (int j = 1; j < l; ++j) {
          ASSERT_EQ(f.g.Cell(cx - l + i, cy + j), CodeWater);
          ASSERT_EQ(f.g.Cell(cx + i, cy - l + j), CodeWater);
          ASSERT_EQ(f.g.Cell(cx - l + i, cy - l + j), CodeLand);
        }
    }
  }
}

// For each mirror, the symmetries the finished grid must have. The two effects that copy one part
// to all others must give all four.
struct MirrorCase {
  MirrorEffect mirror;
  bool leftRight, topBottom, mainDiagonal, otherDiagonal;
};

TEST(Layout, MirrorsGiveExactSymmetry) {
  const MirrorCase cases[] = {
      {MirrorEffect::LeftRight, true, false, false, false},
      {MirrorEffect::TopBottom, false, true, false, false},
      {MirrorEffect::LUpRDown, false, false, true, false},
      {MirrorEffect::LDownRUp, false, false, false, true},
      {MirrorEffect::LeftUpToAll, true, true, true, true},
      {MirrorEffect::RightUpToAll, true, true, true, true},
  };
  for (const MirrorCase& c : cases)
    for (int scale : {1, 2}) {
      GeneratorFixture f;
      GeneratorSettings s = SettingsFor(GeneratorMode::Islands);
      s.Mirror = c.mirror;
      // Roughening is on as well: if it altered cells on one side after the mirror had run, the
      // exact comparison would fail.
      s.NonFlatBeach = true;
      f.Prepare(s, 2024);
      f.Build(scale, s);
      const int n = f.g.GridN(), m = f.g.GridM();
      // The diagonal checks swap x and y, which stays inside the grid only when both sides are
      // equal.
      ASSERT_EQ(n, m);
      bool lr = true, tb = true, md = true, od = true;
      for (int x = 0; x <= n; ++x)
        for (int y = 0; y <= m; ++y) {
          const uint8_t v = f.g.Cell(x, y);
          lr &= v == f.g.Cell(n - x, y);
          tb &= v == f.g.Cell(x, m - y);
          md &= v == f.g.Cell(y, x);
          od &= v == f.g.Cell(n - y, n - x);
        }
      const char* name = MirrorName(c.mirror);
      if (c.leftRight) {
        EXPECT_TRUE(lr) << name;
      }
      if (c.topBottom) {
        EXPECT_TRUE(tb) << name;
      }
      if (c.mainDiagonal) {
        EXPECT_TRUE(md) << name;
      }
      if (c.otherDiagonal) {
        EXPECT_TRUE(od) << name;
      }
      // Guards the cases without leftRight against a grid that is symmetric in every way, as a
      // blank one would be; such a grid would pass the checks above without proving anything.
      EXPECT_FALSE(lr && tb && md && od && !c.leftRight) << name;
      EXPECT_TRUE(f.host.Messages.empty());
    }
}

// The refused mirror ends the build at once: the paint and the negative that would follow are
// skipped too, so the grid equals the plain one. The user gets one message and the result reports
// the switch-off.
TEST(Layout, DiagonalMirrorOnANonSquareMapStopsTheBuild) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Islands);
  s.MapHeight = 100;
  f.Prepare(s, 777);
  const std::vector<uint8_t> plain = f.g.LayoutGrid;
  s.Mirror = MirrorEffect::LeftUpToAll;
  s.Negative = true;
  s.Quality = BeachQuality::VeryLow;
  s.ManualPaint = true;
  f.g.AddStroke(40, 40, 0, 40);
  const LayoutBuildResult result = f.Build(1, s);
  EXPECT_TRUE(result.MirrorSwitchedOff);
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_EQ(f.host.Messages[0], "Diagonal mirror can be used only on square maps");
  EXPECT_EQ(f.g.LayoutGrid, plain);
  // Straight mirrors work on any map.
  s.Mirror = MirrorEffect::LeftRight;
  EXPECT_FALSE(f.Build(1, s).MirrorSwitchedOff);
  EXPECT_EQ(f.host.Messages.size(), 1u);
}

// The order decides whether paint is copied. The left half is the source: with n = 114 the disc at
// x = 21 appears again at 93 only if it was painted before the mirror.
TEST(Layout, PaintBeforeTheMirrorIsMirrored) {
  for (bool before : {true, false}) {
    GeneratorFixture f;
    GeneratorSettings s = SettingsFor(GeneratorMode::Empty);
    s.Mirror = MirrorEffect::LeftRight;
    s.ManualPaint = true;
    s.PaintBeforeMirror = before;
    f.Prepare(s, 5);
    f.g.AddStroke(40, 100, 0, 10);  // scale 1: cell (20, 50), drawn at (21, 51)
    f.Build(1, s);
    const int n = f.g.GridN();
    EXPECT_EQ(f.g.Cell(21, 51), CodeLand);
    EXPECT_EQ(f.g.Cell(n - 21, 51), before ? CodeLand : CodeWater);
    // A pen width of 10 paints a disc of radius 2.
    EXPECT_EQ(f.Count(CodeLand), before ? 26 : 13);
  }
}

TEST(Layout, LowQualityAtScaleOneDoesNothing) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Lakes);
  f.Prepare(s, 8080);
  const std::vector<uint8_t> normal = f.g.LayoutGrid;
  for (BeachQuality q : {BeachQuality::Low, BeachQuality::VeryLow}) {
    s.Quality = q;
    f.Build(1, s);
    EXPECT_EQ(f.g.LayoutGrid, normal);
  }
}

// Each block takes the value of its corner with the lowest x and y. With blocks of 4, cell (13, 6)
// must equal the normal grid's cell (12, 4), which at scale 4 is index 12 * 457 + 4 = 5488.
TEST(Layout, LowerQualityMakesUniformBlocks) {
  for (auto [quality, block] : {std::pair{BeachQuality::Low, 4}, std::pair{BeachQuality::VeryLow, 8}}) {
    GeneratorFixture f;
    GeneratorSettings s = SettingsFor(GeneratorMode::Islands);
    f.Prepare(s, 8080);
    f.Build(4, s);
    const std::vector<uint8_t> normal = f.g.LayoutGrid;
    s.Quality = quality;
    f.Build(4, s);
    const int n = f.g.GridN(), m = f.g.GridM();
    // Covers whole blocks alone; 456 divides by both 4 and 8, so just the closing row and column
    // 456 stay unchecked.
    for (int x = 0; x < n / block * block; ++x)
      for (int y = 0; y < m / block * block; ++y)
        ASSERT_EQ(f.g.Cell(x, y),
                  normal[static_cast<size_t>(x / block * block) * (m + 1) + y / block * block]);
    EXPECT_NE(f.g.LayoutGrid, normal);
  }
}

// Both builds share seed and scale, so each difference comes from the roughening. It may turn
// water into land, but must leave the outermost cells alone and no working value above 1 behind.
TEST(Layout, RoughBeachLeavesTheOutermostBandAndNoMarks) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Stripes);
  s.StripeWidth.Position = 20;
  f.Prepare(s, 6000);
  f.Build(2, s);
  const std::vector<uint8_t> flat = f.g.LayoutGrid;
  s.NonFlatBeach = true;
  f.Build(2, s);
  const int n = f.g.GridN(), m = f.g.GridM();
  int changed = 0;
  for (int x = 0; x <= n; ++x)
    for (int y = 0; y <= m; ++y) {
      const size_t i = static_cast<size_t>(x) * (m + 1) + y;
      ASSERT_LE(f.g.LayoutGrid[i], 1);
      if (x == 0 || y == 0 || x == n || y == m) {
        ASSERT_EQ(f.g.LayoutGrid[i], flat[i]);
      }
      if (flat[i] != f.g.LayoutGrid[i]) {
        ++changed;
        ASSERT_EQ(flat[i], CodeWater);  // roughening only adds land
      }
    }
  EXPECT_GT(changed, 0);
}

// The clocks differ on purpose: once a seed is given, nothing in a build may depend on the time.
// Builds must also leave the prepared shapes untouched, which the trip through scale 5 and back
// shows.
TEST(Layout, SameSeedAndSettingsGiveTheSameGrid) {
  for (GeneratorMode mode :
       {GeneratorMode::Stripes, GeneratorMode::Islands, GeneratorMode::Billiards, GeneratorMode::Lakes,
        GeneratorMode::Chess, GeneratorMode::Swamp, GeneratorMode::Spiral, GeneratorMode::Cross}) {
    GeneratorSettings s = SettingsFor(mode);
    s.NonFlatBeach = true;
    GeneratorFixture a, b;
    a.host.ClockValue = 1;
    b.host.ClockValue = 99999;
    a.Prepare(s, 1111);
    b.Prepare(s, 1111);
    for (int scale : {1, 3}) {
      a.Build(scale, s);
      b.Build(scale, s);
      EXPECT_EQ(a.g.LayoutGrid, b.g.LayoutGrid) << ModeName(mode) << " " << scale;
    }
    // Rebuilding at another scale and back changes nothing.
    a.Build(1, s);
    const std::vector<uint8_t> first = a.g.LayoutGrid;
    a.Build(5, s);
    a.Build(1, s);
    EXPECT_EQ(a.g.LayoutGrid, first) << ModeName(mode);
    // Another seed gives other shapes.
    b.Prepare(s, 2222);
    // Prepare has left b at scale 1 again, so both grids have the same size and the inequality
    // speaks of the shapes.
    EXPECT_NE(b.g.LayoutGrid, first) << ModeName(mode);
  }
}

// Cell (x, y) at scale 1 corresponds to a 4 x 4 block at scale 4, sampled one cell in from its
// corner. Outlines are finer at the larger scale, so the grids need to agree in more than nine
// tenths of the cells and not in all.
TEST(Layout, TwoScalesShowTheSameShapes) {
  for (GeneratorMode mode :
       {GeneratorMode::Stripes, GeneratorMode::Islands, GeneratorMode::Lakes, GeneratorMode::Chess,
        GeneratorMode::Spiral, GeneratorMode::Cross, GeneratorMode::Billiards}) {
    GeneratorFixture f;
    const GeneratorSettings s = SettingsFor(mode);
    f.Prepare(s, 4321);
    const std::vector<uint8_t> one = f.g.LayoutGrid;
    f.Build(4, s);
    const int m4 = f.g.GridM();
    int same = 0, total = 0;
    for (int x = 1; x < 114; ++x)
      for (int y = 1; y < 114; ++y) {
        ++total;
        same += one[static_cast<size_t>(x) * 115 + y] ==
                f.g.LayoutGrid[static_cast<size_t>(4 * x + 1) * (m4 + 1) + 4 * y + 1];
      }
    EXPECT_GT(same, total * 9 / 10) << ModeName(mode);
  }
}

// Builds a savefile with a zeroed header and cells stored row by row, 112 to a row: columns 0 to
// 29 hold 1, 30 to 59 hold 2, and the rest 4 above row 50 and 9 from there on. The tests below
// expect these as land, water, coast and land.
static std::vector<uint8_t> savefileBytes(size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  for (size_t i = SavefileCellOffset; i < size; ++i) {
    const size_t cell = i - SavefileCellOffset;
    const int row = static_cast<int>(cell / 112), column = static_cast<int>(cell % 112);
    bytes[i] = column < 30 ? 1 : column < 60 ? 2 : row < 50 ? 4 : 9;
  }
  return bytes;
}

// The file has 100 bytes more than needed, which must do no harm. File cells are shifted by one
// because the grid keeps a margin around the 112 x 112 map: column 10, row 5 lands at (11, 6)
// times the scale, and (0, 0) stays water.
TEST(Layout, SavefileCellsFillBlocks) {
  TempDir dir;
  const std::string path = dir.File("game.hot");
  ASSERT_TRUE(WriteFileAtomic(path, savefileBytes(SavefileMinimumSize + 100)));
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Savefile);
  s.SavefilePath = path;
  f.Prepare(s, 3);
  EXPECT_EQ(f.g.SavefileName, path);
  for (int scale : {1, 3}) {
    f.Build(scale, s);
    const int c = scale;
    EXPECT_EQ(f.g.Cell(c * (10 + 1), c * (5 + 1)), CodeLand);
    EXPECT_EQ(f.g.Cell(c * (40 + 1), c * (5 + 1)), CodeWater);
    EXPECT_EQ(f.g.Cell(c * (70 + 1), c * (20 + 1)), CodeCoast);
    EXPECT_EQ(f.g.Cell(c * (70 + 1), c * (80 + 1)), CodeLand);
    EXPECT_EQ(f.g.Cell(0, 0), CodeWater);
    // The far edge keeps each block's last two rows.
    EXPECT_EQ(f.g.Cell(c * 113 + 1, c * 113 + 1), CodeLand);
  }
  EXPECT_TRUE(f.host.Messages.empty());
}

// One byte short of the minimum is enough to reject the file whole: no cells are taken from it,
// and SavefileName stays empty.
TEST(Layout, ShortOrMissingSavefileLeavesWater) {
  TempDir dir;
  const std::string path = dir.File("short.hot");
  ASSERT_TRUE(WriteFileAtomic(path, savefileBytes(SavefileMinimumSize - 1)));
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Savefile);
  s.SavefilePath = path;
  const LayoutBuildResult result = f.Prepare(s, 3);
  EXPECT_TRUE(result.SavefileRejected);
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_EQ(f.host.Messages[0], "The savefile \"" + path +
                                    "\" is too short: 12767 bytes, a savefile holds at least 12768 bytes.");
  EXPECT_EQ(f.Count(CodeWater), static_cast<int>(f.g.LayoutGrid.size()));
  EXPECT_TRUE(f.g.SavefileName.empty());
  // The same in a Russian window (a new generator: the reason is said once per file).
  GeneratorFixture russian;
  russian.host.Shown = UiLanguage::Russian;
  EXPECT_TRUE(russian.Prepare(s, 3).SavefileRejected);
  ASSERT_EQ(russian.host.Messages.size(), 1u);
  EXPECT_EQ(
      russian.host.Messages[0],
      "Файл отгрузки \"" + path + "\" слишком короткий: в нём 12767 байт, а нужно не меньше 12768 байт.");

  s.SavefilePath = dir.File("missing.hot");
  // A missing file is not a rejected one: the map is water as well, but no message is added, so
  // the count stays at the 1 from before.
  EXPECT_FALSE(f.Build(1, s).SavefileRejected);
  EXPECT_EQ(f.host.Messages.size(), 1u);
  EXPECT_EQ(f.Count(CodeWater), static_cast<int>(f.g.LayoutGrid.size()));
  EXPECT_TRUE(f.g.SavefileName.empty());
}

// Runs each mode with no geometry prepared, so the shape lists are empty. There is nothing to
// compare; the test passes if each build returns.
TEST(Layout, BuildWithoutPrepareIsHarmless) {
  GeneratorFixture f;
  for (int m = 0; m < GeneratorModeCount; ++m) {
    GeneratorSettings s = SettingsFor(static_cast<GeneratorMode>(m));
    s.NonFlatBeach = true;
    s.Mirror = MirrorEffect::LeftUpToAll;
    f.Build(2, s);
  }
  SUCCEED();
}

// Build does not enlarge the geometry even when the settings carry a higher maximum; just Prepare
// does. Position 100 must be cut to 3, the last island prepared, or the drawing would read past
// the list.
TEST(Layout, PositionsAboveThePreparedMaximaAreKeptInside) {
  GeneratorFixture f;
  GeneratorSettings s = SettingsFor(GeneratorMode::Islands);
  s.IslandsCount = {3, 3};
  f.Prepare(s, 9);
  s.IslandsCount = {100, 100};
  s.Mode = GeneratorMode::Billiards;
  s.BallsCount = {200, 200};
  f.Build(1, s);
  s.Mode = GeneratorMode::Islands;
  f.Build(1, s);
  EXPECT_EQ(f.g.IslandsCount, 3);
}
