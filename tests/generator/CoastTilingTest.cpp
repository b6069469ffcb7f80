// Coast classification, key lookups, bitmap tiles and variants.
#include <gtest/gtest.h>

#include <map>

#include "CompileFixture.h"

namespace {

TileRecord patterned(uint8_t seed, uint8_t pass) {
  TileRecord t;
  for (int i = 0; i < TilePixelCount; ++i) t.Pixels[i] = static_cast<uint8_t>(i * 7 + seed);
  t.Passability = pass;
  return t;
}

}  // namespace

TEST(CoastTiling, ClassifyCoastChangesInScanOrder) {
  MapGenerator g;
  g.LayoutWidth = g.LayoutHeight = 7;  // grid 0..7 at scale 1
  g.GridScale = 1;
  g.LayoutGrid.assign(8 * 8, CodeLand);
  // A water column at x = 1: land at x = 2 has three water neighbours; once it turns, the next
  // cell in scan order (x = 2, y + 1) sees more water: the rule cascades along y.
  for (int y = 0; y <= 7; ++y) g.Cell(1, y) = CodeWater;
  g.Cell(2, 1) = CodeWater;
  g.ClassifyCoast(CodeLand, 4, CodeWater, CodeWater);
  for (int y = 2; y <= 6; ++y) EXPECT_EQ(g.Cell(2, y), CodeWater) << y;
  EXPECT_EQ(g.Cell(2, 7), CodeLand);  // the last row is never visited
  EXPECT_EQ(g.Cell(3, 3), CodeLand);

  // With a mark, the same rule changes only what touched water before the pass.
  MapGenerator h;
  h.LayoutWidth = h.LayoutHeight = 7;
  h.GridScale = 1;
  h.LayoutGrid.assign(8 * 8, CodeLand);
  for (int y = 0; y <= 7; ++y) h.Cell(1, y) = CodeWater;
  h.Cell(2, 1) = CodeWater;
  h.ClassifyCoast(CodeLand, 4, CodeWater, 6);
  h.ReplaceCode(6, CodeWater);
  EXPECT_EQ(h.Cell(2, 2), CodeWater);  // three water cells at x = 1 and (2, 1)
  EXPECT_EQ(h.Cell(2, 3), CodeLand);
}

TEST(CoastTiling, CompiledLayoutHasBothCoastBands) {
  CompileFixture f(SmallMapSettings(GeneratorMode::Islands));
  MapGenerator& g = f.g();
  g.BuildLayout(16, SmallMapSettings(GeneratorMode::Islands), f.ws.Random.Table, f.host);
  g.TileIndexGrid.assign(24 * 24, 0);
  g.MinimapColours.assign(24 * 24, 0);
  g.Stopped = true;  // classification only: the loop stops at its first cell
  EXPECT_FALSE(g.TileCells(f.ws));
  int counts[8] = {};
  for (uint8_t c : g.LayoutGrid) ++counts[c & 7];
  EXPECT_GT(counts[CodeCoast], 0);
  EXPECT_GT(counts[CodeNearCoast], 0);
  EXPECT_EQ(counts[4] + counts[5] + counts[6], 0);
  // Land never touches water directly, and water beside the coast is two cells wide.
  for (int x = 1; x < g.GridN(); ++x)
    for (int y = 1; y < g.GridM(); ++y) {
      if (g.Cell(x, y) != CodeLand) continue;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) ASSERT_NE(g.Cell(x + dx, y + dy), CodeWater) << x << "," << y;
    }
}

TEST(CoastTiling, AllWaterMapEndsWithVariantsPerQuality) {
  const std::pair<BeachQuality, int> cases[] = {{BeachQuality::VeryLow, 1},
                                                {BeachQuality::Low, 2},
                                                {BeachQuality::Normal, 8},
                                                {BeachQuality::High, 32}};
  for (const auto& [quality, tiles] : cases) {
    const GeneratorSettings s = QualitySettings(GeneratorMode::Empty, quality);
    CompileFixture f(s);
    ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
    EXPECT_EQ(f.g().MapTilesHigh() + 1, tiles) << QualityName(quality);
    EXPECT_EQ(f.g().CacheHigh(), 0);  // one generated key; the variants are painted, not cached
    std::map<int, int> cells;
    for (uint16_t i : f.g().TileIndexGrid) ++cells[i];
    EXPECT_EQ(static_cast<int>(cells.size()), tiles);
    for (int i = 0; i < tiles; ++i) EXPECT_EQ(f.g().MapTiles[i].pass, PassWater);
  }
}

TEST(CoastTiling, KeyMetTwiceIsFoundAmongTheMapTilesFirst) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow);
  CompileFixture f(s);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  // Second compilation: the cache is loaded and holds every key.
  MapGenerator& g = f.g();
  g.LoadCache(f.ws);
  ASSERT_TRUE(g.CacheLoaded);
  const TileKey key = g.CacheIndex[3].key;
  g.MapTiles.clear();
  g.TileUsage.clear();
  const int32_t first = g.LookupTile(key, f.ws);
  ASSERT_EQ(first, 0);  // fetched from the cache into a new map tile
  EXPECT_EQ(g.TileUsage[0], 0);
  EXPECT_EQ(g.CacheIndex[3].tile.size(), 1u);
  const int32_t second = g.LookupTile(key, f.ws);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(g.MapTilesHigh(), 0);
  EXPECT_EQ(g.TileUsage[0], 1);
  TileKey unknown;
  unknown.fill(7);
  EXPECT_EQ(g.LookupTile(unknown, f.ws), -1);
}

TEST(CoastTiling, LookupsAnswerLikeTheLinearScan) {
  // Duplicate keys (variants share their original's key) and hash neighbours: the first match
  // in index order wins, and tiles appended later are seen.
  CompileFixture f(SmallMapSettings(GeneratorMode::Empty));
  MapGenerator& g = f.g();
  RatioTable table;
  table.RatioIndex = 99;
  std::vector<TileKey> pool(12);
  for (TileKey& k : pool)
    for (uint8_t& b : k) b = static_cast<uint8_t>(table.TableRandom(2));
  for (int round = 0; round < 200; ++round) {
    const TileKey& key = pool[table.TableRandom(static_cast<int>(pool.size()))];
    if (table.TableRandom(3) == 0) {
      CompiledTile& item = g.MapTiles.emplace_back();
      item.key = key;
      g.TileUsage.push_back(0);
      continue;
    }
    int32_t expected = -1;
    for (int32_t i = 0; i <= g.MapTilesHigh() && expected < 0; ++i)
      if (g.MapTiles[i].key == key) expected = i;
    if (expected < 0) continue;  // would go on to the (empty) cache
    const int usage = g.TileUsage[expected];
    ASSERT_EQ(g.LookupTile(key, f.ws), expected) << round;
    EXPECT_EQ(g.TileUsage[expected], usage + 1);
  }
}

TEST(CoastTiling, FindOrAddBitmapMatchesPixelsAndPassability) {
  MapGenerator g;
  const TileRecord rock = patterned(3, PassBlocked);
  const int32_t a = g.FindOrAddBitmap(rock);
  EXPECT_EQ(a, 0);
  for (uint8_t b : g.MapTiles[0].key) ASSERT_EQ(b, CodeFinishedBitmap);
  EXPECT_EQ(g.MapTiles[0].pass, PassBlocked);
  EXPECT_EQ(g.MapTiles[0].shape, rock);
  EXPECT_EQ(g.FindOrAddBitmap(rock), 0);
  // The same picture with another passability is another tile.
  TileRecord land = rock;
  land.Passability = PassLand;
  EXPECT_EQ(g.FindOrAddBitmap(land), 1);
  EXPECT_EQ(g.FindOrAddBitmap(patterned(4, PassBlocked)), 2);
  // Of two equal tiles the highest index is found.
  g.AppendMapTile(g.MapTiles[0], g.TileBitmaps[0]);
  EXPECT_EQ(g.FindOrAddBitmap(rock), 3);
  EXPECT_EQ(g.MapTilesHigh(), 3);
}

TEST(CoastTiling, VariantsAndTheirPasses) {
  CompileFixture f(SmallMapSettings(GeneratorMode::Empty));
  MapGenerator& g = f.g();
  g.CompileTileset = &f.tileset();
  CompiledTile& item = g.MapTiles.emplace_back();
  item.key.fill(CodeWater);
  TileRecord water;
  water.Pixels.fill(1);
  water.Passability = PassWater;
  item.shape = water;
  item.pass = PassWater;
  g.TileUsage.assign(1, 575);
  g.TileIndexGrid.assign(24 * 24, 0);

  g.VeryLowQuality = true;
  g.MakeVariants(f.ws);
  EXPECT_EQ(g.MapTilesHigh(), 0);  // whatever the usage

  g.VeryLowQuality = false;
  g.LowQuality = true;
  g.MakeVariants(f.ws);
  ASSERT_EQ(g.MapTilesHigh(), 1);
  const CompiledTile& variant = g.MapTiles[1];
  EXPECT_EQ(variant.key, g.MapTiles[0].key);
  EXPECT_EQ(variant.shape, g.MapTiles[0].shape);
  EXPECT_EQ(variant.pass, PassWater);
  ASSERT_EQ(g.TileBitmaps.size(), 2u);
  EXPECT_EQ(g.TileBitmaps[1].Passability, PassWater);
  // About half of the cells moved, and the recount is the plain number of cells.
  const int moved = static_cast<int>(std::count(g.TileIndexGrid.begin(), g.TileIndexGrid.end(), 1));
  EXPECT_GT(moved, 576 / 4);
  EXPECT_LT(moved, 576 * 3 / 4);
  EXPECT_EQ(g.TileUsage[0], 576 - moved);
  EXPECT_EQ(g.TileUsage[1], moved);
  g.CompileTileset = nullptr;
}

TEST(CoastTiling, StopEndsTheLoopAtTheNextCell) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow);
  CompileFixture f(s);
  // STOP pressed while the progress of the third column is shown.
  f.host.OnProgressUser = &f.g();
  f.host.OnProgress = [](void* user, const std::string& caption) {
    if (caption.rfind("Map ", 0) == 0 && caption == "Map 12 %")
      static_cast<MapGenerator*>(user)->Stopped = true;
  };
  f.g().Stopped = false;
  EXPECT_EQ(f.g().Compile(s, f.ws), CompileResult::Stopped);
  EXPECT_TRUE(f.g().Stopped);
  EXPECT_EQ(f.g().GridScale, 1);  // the preview shows the scale-1 layout again
  EXPECT_EQ(f.g().CompileTileset, nullptr);
  EXPECT_EQ(f.CountProgress("Map "), 3);
  EXPECT_EQ(f.CountProgress("Beach"), 0);
  // Cells from the fourth column on were not visited.
  for (int r = 0; r < 24; ++r)
    for (int c = 3; c < 24; ++c) ASSERT_EQ(f.g().TileIndexAt(r, c), 0);
}

TEST(CoastTiling, ProgressTexts) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Empty, BeachQuality::VeryLow, 8);
  CompileFixture f(s);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  const std::vector<std::string> expected = {"Preparing...", "Map 12 %", "Map 25 %", "Map 37 %", "Map 50 %",
                                             "Map 62 %",     "Map 75 %", "Map 87 %", "Map 100 %"};
  std::vector<std::string> progress;
  for (const std::string& p : f.host.Progress)
    if (p == "Preparing..." || p.rfind("Map ", 0) == 0) progress.push_back(p);
  EXPECT_EQ(progress, expected);
}

TEST(CoastTiling, ProgressPercentagesAreExact) {
  // 29 of 50 columns is 58 %, not the 57 % a floating-point quotient truncates to.
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Empty, BeachQuality::VeryLow, 50);
  CompileFixture f(s);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  std::vector<std::string> progress, expected;
  for (const std::string& p : f.host.Progress)
    if (p.rfind("Map ", 0) == 0) progress.push_back(p);
  for (int k = 1; k <= 50; ++k) expected.push_back("Map " + std::to_string(2 * k) + " %");
  EXPECT_EQ(progress, expected);
}
