#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "TestSupport.h"
#include "TilesetTestKit.h"
#include "platform/Files.h"

namespace {

// The colours a map takes from its palette are 64..159; the engines cycle 96..127, and one of
// them overwrites 128 as it does, so a colour that must stay still keeps out of 96..128.
bool isLandColour(uint8_t v) {
  return (v >= 64 && v <= 95) || (v >= 129 && v <= 159);
}
bool isWaterColour(uint8_t v) {
  return v >= 96 && v <= 127;
}

double luminance(const ColourPalette& palette, const TileRecord& tile) {
  double sum = 0;
  for (uint8_t v : tile.Pixels)
    sum += 0.3 * palette[v].Red + 0.59 * palette[v].Green + 0.11 * palette[v].Blue;
  return sum / TilePixelCount;
}

// Mean squared brightness difference of adjacent pixels against that of two pixels taken
// anywhere (twice the variance): about 1 for white noise, small for a smooth texture.
double roughness(const ColourPalette& palette, const TileRecord& tile) {
  std::vector<double> light(TilePixelCount);
  double mean = 0;
  for (int i = 0; i < TilePixelCount; ++i) {
    const PaletteEntry p = palette[tile.Pixels[i]];
    light[i] = 0.3 * p.Red + 0.59 * p.Green + 0.11 * p.Blue;
    mean += light[i] / TilePixelCount;
  }
  double variance = 0, adjacent = 0;
  int pairs = 0;
  for (int y = 0; y < TileSide; ++y)
    for (int x = 0; x < TileSide; ++x) {
      const double v = light[y * TileSide + x];
      variance += (v - mean) * (v - mean) / TilePixelCount;
      if (x + 1 < TileSide) adjacent += std::pow(v - light[y * TileSide + x + 1], 2), ++pairs;
      if (y + 1 < TileSide) adjacent += std::pow(v - light[(y + 1) * TileSide + x], 2), ++pairs;
    }
  return adjacent / pairs / (2 * variance);
}

// Mean colour difference (mean over red, green and blue) of two palette entries.
double colourDifference(const ColourPalette& palette, uint8_t a, uint8_t b) {
  const PaletteEntry p = palette[a], q = palette[b];
  return (std::abs(p.Red - q.Red) + std::abs(p.Green - q.Green) + std::abs(p.Blue - q.Blue)) / 3.0;
}

// Mean difference along the line between column x of tile a and column x + 1 (or column 0 of
// tile b when x is the last column); with rows true, the same between rows.
double lineDifference(const ColourPalette& palette, const TileRecord& a, const TileRecord& b, int x, bool rows) {
  const TileRecord& next = x + 1 < TileSide ? a : b;
  const int nx = (x + 1) % TileSide;
  double sum = 0;
  for (int i = 0; i < TileSide; ++i)
    sum += rows ? colourDifference(palette, a.At(x, i), next.At(nx, i))
                : colourDifference(palette, a.At(i, x), next.At(i, nx));
  return sum / TileSide;
}

// The differences along every line between neighbouring columns and rows inside a tile.
std::vector<double> innerLines(const ColourPalette& palette, const TileRecord& t) {
  std::vector<double> lines;
  for (bool rows : {false, true})
    for (int x = 0; x + 1 < TileSide; ++x) lines.push_back(lineDifference(palette, t, t, x, rows));
  return lines;
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double d : v) sum += d;
  return sum / v.size();
}

// Every test below runs for each built-in climate.
class BuiltInClimate : public ::testing::TestWithParam<BuiltInTileset> {
 protected:
  std::unique_ptr<Tileset> Make() const { return MakeBuiltInTileset(GetParam().Kind); }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Climates, BuiltInClimate, ::testing::ValuesIn(BuiltInTilesets()), ClimateTestName);

TEST(BuiltInTilesets, KeysNamesAndFiles) {
  std::vector<std::string> keys;
  for (const BuiltInTileset& b : BuiltInTilesets()) {
    keys.push_back(b.Key);
    EXPECT_EQ(FindBuiltInTileset(b.Key), &b);
    EXPECT_EQ(MakeBuiltInTileset(b.Kind)->Name, b.Name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"green", "desert", "snow", "lava"}));
  EXPECT_EQ(MakeDefaultTileset()->Name, "Shoreline default");
  EXPECT_EQ(FindBuiltInTileset("Shoreline default"), nullptr);
}

// The climates differ in more than their names: no two share a palette or a land sample.
TEST(BuiltInTilesets, ClimatesLookDifferent) {
  std::vector<std::unique_ptr<Tileset>> all;
  for (const BuiltInTileset& b : BuiltInTilesets()) all.push_back(MakeBuiltInTileset(b.Kind));
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_NE(all[i]->Palette, all[j]->Palette) << i << " " << j;
      EXPECT_NE(all[i]->Land[0].Tile.Pixels, all[j]->Land[0].Tile.Pixels) << i << " " << j;
    }
}

TEST_P(BuiltInClimate, HasEnoughOfEveryKind) {
  auto t = Make();
  EXPECT_FALSE(t->Name.empty());
  EXPECT_GE(t->LandHigh(), 2);
  EXPECT_GE(t->WaterHigh(), 2);
  EXPECT_GE(t->BeachHigh(), 5);
  EXPECT_GE(t->ObstacleHigh(), 3);
  bool single = false, square = false;
  for (const Obstacle& o : t->Obstacles) {
    single |= o.Width == 1 && o.Height == 1;
    square |= o.Width == 2 && o.Height == 2;
  }
  EXPECT_TRUE(single);
  EXPECT_TRUE(square);
}

TEST_P(BuiltInClimate, StillPixelsKeepOutOf96To128AndOnlyWaterUses96To127) {
  auto t = Make();
  auto check = [](const TileSample& s, bool water, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(s.Kind, SpriteKindPicture);
    EXPECT_EQ(s.Tile.Animate, water ? 1 : 0);
    for (uint8_t v : s.Tile.Pixels) {
      ASSERT_TRUE(water ? isWaterColour(v) : isLandColour(v)) << int(v);
    }
  };
  for (int i = 0; i <= t->LandHigh(); ++i) {
    EXPECT_EQ(t->Land[i].List, ListLand);
    check(t->Land[i], false, "land " + std::to_string(i));
  }
  for (int i = 0; i <= t->WaterHigh(); ++i) {
    EXPECT_EQ(t->Water[i].List, ListWater);
    check(t->Water[i], true, "water " + std::to_string(i));
  }
  check(t->Beach[0], false, "beach sand");
  for (int i = 1; i <= t->BeachHigh(); ++i) check(t->Beach[i], true, "beach " + std::to_string(i));
  for (const Obstacle& o : t->Obstacles)
    for (const TileRecord& tile : o.Tiles)
      for (uint8_t v : tile.Pixels) ASSERT_TRUE(isLandColour(v)) << int(v);
}

// Water darkens towards the deep; lava is hottest, and brightest, in the open.
TEST_P(BuiltInClimate, ShallowBandsChangeSteadilyTowardsTheDeep) {
  auto t = Make();
  const double sign = GetParam().Kind == Climate::Lava ? -1 : 1;
  double previous = 1e9;
  for (int i = 1; i <= t->BeachHigh(); ++i) {
    const double l = sign * luminance(t->Palette, t->Beach[i].Tile);
    EXPECT_LT(l, previous) << "beach " << i;
    previous = l;
  }
}

TEST_P(BuiltInClimate, WaterRangesAreSmoothLoopsOfShades) {
  const ColourPalette palette = Make()->Palette;
  const int ranges[][2] = {{96, 102}, {103, 109}, {110, 116}, {117, 122}, {123, 127}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(r[0]);
    int largestStep = 0, spread = 0;
    for (int i = r[0]; i <= r[1]; ++i) {
      const PaletteEntry a = palette[i], b = palette[i == r[1] ? r[0] : i + 1];  // wraps like the cycling
      for (int d : {a.Red - b.Red, a.Green - b.Green, a.Blue - b.Blue})
        largestStep = std::max(largestStep, std::abs(d));
      spread = std::max(spread, std::abs(palette[i].Green - palette[r[0]].Green));
      EXPECT_EQ(a.Zero, 0);
    }
    EXPECT_GT(spread, 0);        // it shimmers
    EXPECT_LE(largestStep, 16);  // without jumps, also at the wrap
  }
}

TEST_P(BuiltInClimate, PicturesLookLikeTerrainNotNoise) {
  auto t = Make();
  for (auto* list : {&t->Land, &t->Water, &t->Beach})
    for (const TileSample& s : *list) {
      EXPECT_LT(roughness(t->Palette, s.Tile), 0.5) << int(s.List) << " " << s.Tile.SpriteNumber;
      int distinct = 0;
      std::vector<bool> seen(256);
      for (uint8_t v : s.Tile.Pixels) distinct += !seen[v], seen[v] = true;
      EXPECT_GE(distinct, 4);  // not flat either
    }
}

TEST_P(BuiltInClimate, ObstaclesAreBlockedRocksWithConsistentCells) {
  auto t = Make();
  for (const Obstacle& o : t->Obstacles) {
    SCOPED_TRACE(std::to_string(o.Width) + "x" + std::to_string(o.Height));
    ASSERT_EQ(o.Tiles.size(), o.Cells.size());
    ASSERT_EQ(o.Grid.size(), size_t(o.Width) * o.Height);
    std::vector<int> covered(o.Grid.size());
    for (size_t i = 0; i < o.Tiles.size(); ++i) {
      const Point c = o.Cells[i];
      ASSERT_TRUE(c.x >= 0 && c.y >= 0 && c.x < o.Width && c.y < o.Height);
      EXPECT_EQ(o.Tiles[i].Passability, PassBlocked);
      EXPECT_EQ(o.GridAt(c.x, c.y), PassBlocked);
      ++covered[size_t(c.x) * o.Height + c.y];
    }
    for (size_t i = 0; i < covered.size(); ++i) {
      EXPECT_LE(covered[i], 1);
      if (!covered[i]) {
        EXPECT_EQ(o.Grid[i], 5);
      }
    }
    int rock = 0, count = 0;
    for (const TileRecord& tile : o.Tiles)
      for (uint8_t v : tile.Pixels) rock += v >= 144 && v <= 159, ++count;
    EXPECT_GT(rock, count / 20);
  }
}

TEST_P(BuiltInClimate, IsDeterministicAndSurvivesItsFile) {
  auto a = Make(), b = Make();
  const std::vector<uint8_t> bytes = BuildTilesetFile({a.get()});
  EXPECT_EQ(bytes, BuildTilesetFile({b.get()}));
  std::vector<std::unique_ptr<Tileset>> read;
  ASSERT_EQ(ReadTilesetFile(bytes, read), TilesetFileStatus::Loaded);
  ASSERT_EQ(read.size(), 1u);
  ExpectSameTileset(*a, *read[0]);
}

TEST_P(BuiltInClimate, TheBuildWritesItBesideTheExecutables) {
  TilesetLibrary library;
  Message problem;
  const std::string file = BinDir() + GetParam().FileName;
  ASSERT_TRUE(FileExists(file));
  ASSERT_TRUE(library.LoadFile(file, &problem)) << problem.En;
  ASSERT_EQ(library.High(), 0);
  ExpectSameTileset(*Make(), *library.Items[0]);
}

// The compiler puts any two samples of a list side by side and a Beach layer beside itself
// (its cells meet along a band). Where they meet, neighbouring pixels must differ no more than
// neighbouring columns inside the samples do: not more than the roughest inner line, and on
// average over the two seams (b right of a, b below a) not clearly more than the inner mean.
TEST_P(BuiltInClimate, SamplesJoinWithoutSeams) {
  auto t = Make();
  auto check = [&](const TileSample& a, const TileSample& b) {
    SCOPED_TRACE("sprites " + std::to_string(a.Tile.SpriteNumber) + " and " +
                 std::to_string(b.Tile.SpriteNumber));
    std::vector<double> inner = innerLines(t->Palette, a.Tile);
    for (double d : innerLines(t->Palette, b.Tile)) inner.push_back(d);
    const double roughest = *std::max_element(inner.begin(), inner.end());
    const double right = lineDifference(t->Palette, a.Tile, b.Tile, TileSide - 1, false);
    const double below = lineDifference(t->Palette, a.Tile, b.Tile, TileSide - 1, true);
    EXPECT_LE(right, roughest);
    EXPECT_LE(below, roughest);
    EXPECT_LE((right + below) / 2, 1.3 * mean(inner));
  };
  for (auto* list : {&t->Land, &t->Water})
    for (const TileSample& a : *list)
      for (const TileSample& b : *list) check(a, b);
  for (const TileSample& s : t->Beach) check(s, s);
}

// Neighbouring cells show different samples of a list at random, so the samples of a list are
// variants of one ground: the same brightness and the same spread of it.
TEST_P(BuiltInClimate, SamplesOfAListLookAlike) {
  auto t = Make();
  for (auto* list : {&t->Land, &t->Water}) {
    double lowest = 1e9, highest = 0, flattest = 1e9, busiest = 0;
    for (const TileSample& s : *list) {
      const double m = luminance(t->Palette, s.Tile);
      double variance = 0;
      for (uint8_t v : s.Tile.Pixels) {
        const PaletteEntry p = t->Palette[v];
        variance += std::pow(0.3 * p.Red + 0.59 * p.Green + 0.11 * p.Blue - m, 2) / TilePixelCount;
      }
      lowest = std::min(lowest, m), highest = std::max(highest, m);
      flattest = std::min(flattest, std::sqrt(variance)), busiest = std::max(busiest, std::sqrt(variance));
    }
    EXPECT_LE(highest - lowest, 3.0) << "list " << int(list->front().List);
    EXPECT_LE(busiest, 1.5 * flattest) << "list " << int(list->front().List);
  }
}
