#include <gtest/gtest.h>

#include "GeneratorFixture.h"
#include "generator/SettingsScaling.h"

TEST(SettingsScaling, ScalesSizesAndCountsWithTheSideAndKeepsWhatWasGiven) {
  GeneratorSettings s;
  s.MapWidth = 56;
  s.MapHeight = 80;
  const GeneratorSettings scaled = ScaleToMapSide(s, {"islands.count"});
  EXPECT_EQ(scaled.IslandSize.Position, 15);    // 30 * 56 / 112
  EXPECT_EQ(scaled.IslandsCount.Position, 10);  // given
  EXPECT_EQ(scaled.StripeLength.Position, 7);
  EXPECT_EQ(scaled.ChessCell.Position, 15);
  EXPECT_EQ(scaled.SwampWater, s.SwampWater);      // an amount, not a size
  EXPECT_EQ(scaled.SpiralRotate, s.SpiralRotate);  // an angle
  EXPECT_EQ(scaled.IslandSize.Maximum, s.IslandSize.Maximum);
  // Never below a slider's low end, and the result is valid settings.
  s.MapWidth = s.MapHeight = 16;
  const GeneratorSettings tiny = ScaleToMapSide(s);
  EXPECT_EQ(tiny.IslandSize.Position, 10);  // 4 would be below 10
  EXPECT_EQ(tiny.StripeWidth.Position, 1);
  EXPECT_EQ(ValidateSettings(tiny), "");
  // The classic size is left alone.
  s.MapWidth = s.MapHeight = 112;
  EXPECT_EQ(ScaleToMapSide(s), s);
}

// Each mode that makes land and water at 112 still makes both on small maps once its sizes
// are scaled.
TEST(SettingsScaling, SmallMapsOfEveryModeHaveLandAndWater) {
  const GeneratorMode modes[] = {GeneratorMode::Stripes, GeneratorMode::Islands, GeneratorMode::Billiards,
                                 GeneratorMode::Lakes,   GeneratorMode::Chess,   GeneratorMode::Swamp,
                                 GeneratorMode::Spiral,  GeneratorMode::Cross};
  for (GeneratorMode mode : modes)
    for (int side : {16, 32, 64, 112})
      for (int seed : {77, 1234, 4242}) {
        SCOPED_TRACE(std::string(ModeName(mode)) + " " + std::to_string(side) + " seed " + std::to_string(seed));
        GeneratorSettings s = SettingsFor(mode);
        s.MapWidth = s.MapHeight = side;
        s = ScaleToMapSide(s);
        GeneratorFixture f;
        f.Prepare(s, seed);
        f.Build(1, s);
        const int land = f.Count(CodeLand), water = f.Count(CodeWater);
        EXPECT_GT(land, 0);
        EXPECT_GT(water, 0);
      }
}
