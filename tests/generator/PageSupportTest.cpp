// What the generator page builds on beside the layout: the compile options record, the
// land/water/coast shares and the stroke history.
#include <gtest/gtest.h>

#include "GeneratorFixture.h"
#include "generator/CompileOptions.h"
#include "generator/LayoutShares.h"
#include "generator/StrokeHistory.h"

TEST(CompileOptionsTest, AppliesEveryOptionAndKeepsObstaclesOffInTheSavefileMode) {
  CompileOptions options;
  options.Obstacles = true;
  options.Ring = false;
  options.WholeMap = true;
  options.ObstacleAmount = 120;
  options.UnevenBeach = true;
  options.FlatMinimap = true;
  options.AddText = true;
  options.Text = "Зенит";
  for (GeneratorMode mode : {GeneratorMode::Islands, GeneratorMode::Savefile}) {
    MapGenerator g;
    GeneratorSettings settings = SettingsFor(mode);
    ApplyCompileOptions(options, g, settings);
    EXPECT_EQ(g.ObstaclesOn, mode != GeneratorMode::Savefile);
    EXPECT_FALSE(g.ObstacleRing);
    EXPECT_TRUE(g.ObstacleEverywhere);
    EXPECT_EQ(g.ObstacleAmount, 120);
    EXPECT_TRUE(settings.NonFlatBeach);  // Compile rebuilds the layout from the settings
    EXPECT_TRUE(g.FlatMinimap);
    EXPECT_TRUE(g.AddText);
    EXPECT_EQ(g.MapText, "Зенит");
  }
}

TEST(LayoutSharesTest, CountsWaterCoastAndLandOfTheMapsOwnCells) {
  GeneratorFixture f;
  f.Prepare(SettingsFor(GeneratorMode::Empty), 7);
  LayoutShares empty = MeasureLayout(f.g);
  EXPECT_EQ(empty.Water + empty.Land + empty.Coast, 100);
  // An inverted empty map is all one kind; the shares still add up to 100.
  GeneratorSettings negative = SettingsFor(GeneratorMode::Empty);
  negative.Negative = true;
  f.Build(1, negative);
  const LayoutShares inverted = MeasureLayout(f.g);
  EXPECT_EQ(inverted.Water + inverted.Land + inverted.Coast, 100);
  EXPECT_NE(inverted.Water, empty.Water);
  // A half-and-half layout: the coast is the land column beside the water.
  for (int x = 0; x <= f.g.GridN(); ++x)
    for (int y = 0; y <= f.g.GridM(); ++y) f.g.Cell(x, y) = x <= f.g.GridN() / 2 ? 1 : 0;
  const LayoutShares half = MeasureLayout(f.g);
  EXPECT_NEAR(half.Water, 50, 1);
  EXPECT_EQ(half.Coast, 1);
  EXPECT_EQ(half.Water + half.Land + half.Coast, 100);
  EXPECT_EQ(MeasureLayout(MapGenerator()).Water, 0);  // no layout yet
}

TEST(StrokeHistoryTest, UndoesAndRedoesWholeStrokes) {
  MapGenerator g;
  StrokeHistory history;
  const auto stroke = [&](int points, uint8_t mode) {
    history.Begin(g);
    for (int i = 0; i < points; ++i) g.AddStroke(10 * i, 4, mode, 10);
    history.End(g);
  };
  stroke(3, ModeLand);
  stroke(2, ModeWater);
  stroke(0, ModeLand);  // a click without a move is no stroke
  ASSERT_EQ(g.StrokePoints.size(), 5u);
  EXPECT_TRUE(history.Undo(g));
  EXPECT_EQ(g.StrokePoints.size(), 3u);
  EXPECT_EQ(g.StrokeModes.back(), ModeLand);
  EXPECT_TRUE(history.Undo(g));
  EXPECT_TRUE(g.StrokePoints.empty());
  EXPECT_FALSE(history.Undo(g));
  EXPECT_TRUE(history.Redo(g));
  EXPECT_TRUE(history.Redo(g));
  EXPECT_FALSE(history.Redo(g));
  ASSERT_EQ(g.StrokePoints.size(), 5u);
  EXPECT_EQ(g.StrokeModes, (std::vector<uint8_t>{0, 0, 0, 1, 1}));
  // A new stroke after an undo drops what could be redone.
  history.Undo(g);
  stroke(1, ModeLand);
  EXPECT_FALSE(history.Redo(g));
  EXPECT_EQ(g.StrokePoints.size(), 4u);
  // Strokes reset behind the history's back are not "undone" out of range.
  g.ClearStrokes();
  EXPECT_FALSE(history.Undo(g));
}

TEST(StrokeHistoryTest, ResetIsOneStepThatUndoPutsBack) {
  MapGenerator g;
  StrokeHistory history;
  const auto stroke = [&](int points, uint8_t mode, uint8_t width) {
    history.Begin(g);
    for (int i = 0; i < points; ++i) g.AddStroke(10 * i, 8, mode, width);
    history.End(g);
  };
  stroke(3, ModeLand, 10);
  stroke(2, ModeWater, 30);
  const std::vector<Point> points = g.StrokePoints;
  const std::vector<uint8_t> modes = g.StrokeModes, widths = g.StrokeWidths;
  history.Reset(g);
  EXPECT_TRUE(g.StrokePoints.empty());
  stroke(1, ModeLand, 20);  // painting after the reset
  // Back through the new stroke, then the reset: every stroke as it was.
  EXPECT_TRUE(history.Undo(g));
  EXPECT_TRUE(g.StrokePoints.empty());
  EXPECT_TRUE(history.Undo(g));
  EXPECT_EQ(g.StrokePoints, points);
  EXPECT_EQ(g.StrokeModes, modes);
  EXPECT_EQ(g.StrokeWidths, widths);
  EXPECT_TRUE(history.Undo(g));  // and the strokes before it, one by one
  EXPECT_EQ(g.StrokePoints.size(), 3u);
  // Forward again: the stroke, the reset, the stroke after it.
  EXPECT_TRUE(history.Redo(g));
  EXPECT_TRUE(history.Redo(g));
  EXPECT_TRUE(g.StrokePoints.empty());
  EXPECT_TRUE(history.Redo(g));
  EXPECT_EQ(g.StrokePoints.size(), 1u);
  EXPECT_EQ(g.StrokeWidths, (std::vector<uint8_t>{20}));
  // A reset of nothing is no step.
  MapGenerator empty;
  StrokeHistory none;
  none.Reset(empty);
  EXPECT_FALSE(none.Undo(empty));
}
