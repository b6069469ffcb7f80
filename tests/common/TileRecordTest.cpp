/*
 * Checks the cleaning and reading of typed numbers, the byte layout of a tile record in a file,
 * and the comparison of points.
 */
#include <gtest/gtest.h>

#include "common/NumberText.h"
#include "common/Point.h"
#include "common/TileRecord.h"

// The first point or comma stays, as a comma, and later ones go: "1.2.3" becomes "1,23". A minus
// stays only ahead of the digits. The default "7" steps in when nothing is left, but a lone "-" is
// kept.
TEST(CleanNumberText, FollowsTheSeparatorSignAndDefaultRules) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"12.5", "12,5"}, {"1.2.3", "1,23"}, {"5-", "5"}, {"--3", "-3"}, {"abc", "7"},
      {"", "7"},        {"1,5", "1,5"},    {" 4 2 ", "42"}, {"-", "-"},   {"a-1", "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanNumberText(c.text, "7"), c.expected) << c.text;
}

TEST(CleanNumberText, NumberIsTheLeadingSignAndDigits) {
  EXPECT_EQ(NumberOfText("12,5"), 12);
  EXPECT_EQ(NumberOfText("-3"), -3);
  EXPECT_EQ(NumberOfText("-"), 0);
  EXPECT_EQ(NumberOfText(",5"), 0);
  EXPECT_EQ(NumberOfText("112"), 112);
}

TEST(TileRecord, RoundTripsThroughItsFileBytes) {
  TileRecord tile;
  for (int i = 0; i < TilePixelCount; ++i) tile.Pixels[i] = static_cast<uint8_t>(i * 7);
  tile.Marker = 1;
  tile.Passability = 2;
  tile.Animate = 1;
  tile.Purity = 2;
  tile.SpriteNumber = -2;
  const auto bytes = TileRecordToBytes(tile);
  ASSERT_EQ(bytes.size(), 4104u);
  EXPECT_EQ(bytes[4096], 1);
  EXPECT_EQ(bytes[4097], 2);
  // The sprite number is stored low byte first: -2 is FE FF FF FF.
  EXPECT_EQ(bytes[4100], 0xFE);
  EXPECT_EQ(bytes[4103], 0xFF);
  EXPECT_EQ(TileRecordFromBytes(bytes.data()), tile);
}

TEST(Points, MakeAndCompare) {
  EXPECT_TRUE(PointsEqual(MakePoint(3, -4), Point{3, -4}));
  EXPECT_FALSE(PointsEqual(MakePoint(3, 4), MakePoint(4, 3)));
}
