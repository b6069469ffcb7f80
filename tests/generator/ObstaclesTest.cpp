// Obstacle placement: free land only, no overlaps, the search square, clipping, the savefile
// obstacles and the progress.
#include <gtest/gtest.h>

#include <fstream>

#include "CompileFixture.h"

namespace {

// A compiled map without obstacles yet: TileCells has run with the tileset set.
struct TiledMap {
  CompileFixture f;
  explicit TiledMap(const GeneratorSettings& s) : f(s) {
    MapGenerator& g = f.g();
    g.BuildLayout(16, s, f.ws.Random.Table, f.host);
    g.CompileTileset = &f.tileset();
    g.TileIndexGrid.assign(static_cast<size_t>(g.MapWidth) * g.MapHeight, 0);
    g.MinimapColours.assign(g.TileIndexGrid.size(), 0);
    g.Stopped = false;
    EXPECT_TRUE(g.TileCells(f.ws));
  }
  ~TiledMap() { f.g().CompileTileset = nullptr; }
  bool FreeLand(int r, int c) const {
    const CompiledTile& t = f.ws.Generator->MapTiles[f.ws.Generator->TileIndexAt(r, c)];
    return t.pass == PassLand && std::all_of(t.key.begin(), t.key.end(), [](uint8_t b) { return b == 0; });
  }
};

Obstacle obstacleOf(std::vector<Point> cells, uint8_t seed) {
  Obstacle o;
  o.Width = o.Height = 3;
  for (size_t k = 0; k < cells.size(); ++k) {
    TileRecord t;
    t.Pixels.fill(static_cast<uint8_t>(seed + k));
    t.Passability = PassBlocked;
    o.Tiles.push_back(t);
    o.Cells.push_back(cells[k]);
  }
  return o;
}

}  // namespace

TEST(Obstacles, NeverOverlapAndStayOnFreeLand) {
  TiledMap m(SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow, 32));
  MapGenerator& g = m.f.g();
  int landCells = 0;
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c) landCells += m.FreeLand(r, c);
  ASSERT_GT(landCells, 50);
  RatioTable table;
  table.RatioIndex = 5;
  int placed = 0;
  for (int k = 0; k < 120; ++k) {
    const std::vector<uint16_t> before = g.TileIndexGrid;
    std::vector<bool> wasFree(before.size());
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c) wasFree[r * 32 + c] = m.FreeLand(r, c);
    g.PlaceObstacle(table.TableRandom(32), table.TableRandom(32), 10, -1, true, m.f.ws);
    for (size_t i = 0; i < before.size(); ++i)
      if (g.TileIndexGrid[i] != before[i]) {
        ASSERT_TRUE(wasFree[i]) << "cell " << i << " covered, but it was not free land";
        EXPECT_EQ(g.MapTiles[g.TileIndexGrid[i]].pass, PassBlocked);
        ++placed;
      }
  }
  EXPECT_GT(placed, 20);
}

TEST(Obstacles, SearchSquareAndClipping) {
  CompileFixture f(SmallMapSettings(GeneratorMode::Empty, BeachQuality::VeryLow, 6));
  MapGenerator& g = f.g();
  // Land everywhere but a water column at column 2.
  CompiledTile& landTile = g.MapTiles.emplace_back();
  landTile.pass = PassLand;
  CompiledTile& waterTile = g.MapTiles.emplace_back();
  waterTile.pass = PassWater;
  waterTile.key.fill(CodeWater);
  g.TileUsage.assign(2, 0);
  g.TileIndexGrid.assign(36, 0);
  for (int r = 0; r < 6; ++r) g.TileIndexAt(r, 2) = 1;
  Tileset tileset;
  tileset.Obstacles.push_back(obstacleOf({{0, 0}, {1, 0}}, 10));  // two cells side by side
  g.CompileTileset = &tileset;

  // At (0, 1) the second cell lands on water; the nearest free anchor in the square of
  // side 3, in row-major order, is (0, 0).
  g.PlaceObstacle(0, 1, 1, 0, true, f.ws);
  EXPECT_NE(g.TileIndexAt(0, 0), 0);
  EXPECT_NE(g.TileIndexAt(0, 1), 0);
  EXPECT_EQ(g.TileIndexAt(0, 2), 1);

  // Its second cell outside the map: not placed at that anchor (nor anywhere within 0).
  const auto before = g.TileIndexGrid;
  g.PlaceObstacle(3, 5, 0, 0, true, f.ws);
  EXPECT_EQ(g.TileIndexGrid, before);

  // An obstacle whose third cell falls outside is placed and clipped.
  tileset.Obstacles.push_back(obstacleOf({{0, 0}, {0, 1}, {1, 0}}, 20));
  g.PlaceObstacle(4, 5, 0, 1, true, f.ws);
  EXPECT_EQ(g.TileBitmaps[g.TileIndexAt(4, 5)].Pixels[0], 20);
  EXPECT_EQ(g.TileBitmaps[g.TileIndexAt(5, 5)].Pixels[0], 21);

  // Without the check it lands exactly there, whatever is below.
  g.PlaceObstacle(2, 2, 5, 0, false, f.ws);
  EXPECT_EQ(g.TileBitmaps[g.TileIndexAt(2, 2)].Pixels[0], 10);
  EXPECT_EQ(g.TileBitmaps[g.TileIndexAt(2, 3)].Pixels[0], 11);

  // No obstacles in the tileset: nothing happens, and nothing is drawn from SystemRandom.
  Tileset empty;
  g.CompileTileset = &empty;
  const auto grid = g.TileIndexGrid;
  const uint32_t state = f.ws.Random.System.State();
  g.PlaceObstacle(1, 0, 10, -1, true, f.ws);
  EXPECT_EQ(g.TileIndexGrid, grid);
  EXPECT_EQ(f.ws.Random.System.State(), state);
  g.CompileTileset = nullptr;
}

TEST(Obstacles, ProgressRunsOverBorderAndSpots) {
  TiledMap m(SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow, 112));
  MapGenerator& g = m.f.g();
  g.ObstaclesOn = g.ObstacleRing = g.ObstacleEverywhere = true;
  g.ObstacleAmount = 50;
  const std::vector<uint16_t> before = g.TileIndexGrid;
  m.f.host.Progress.clear();
  g.PlaceObstacles(m.f.ws);
  ASSERT_EQ(m.f.host.Progress.size(), 2u * 112 + 51);
  EXPECT_EQ(m.f.host.Progress.front(), "Beach 100% Obstacles 0 %");
  EXPECT_EQ(m.f.host.Progress[137], "Beach 100% Obstacles 50 %");  // 138 of 275 steps
  EXPECT_EQ(m.f.host.Progress.back(), "Beach 100% Obstacles 100 %");
  // Water and coast border cells never get one.
  for (int i = 0; i < 112; ++i)
    for (const auto& [r, c] : {std::pair{i, 0}, {i, 111}, {0, i}, {111, i}}) {
      const size_t at = static_cast<size_t>(r) * 112 + c;
      if (g.MapTiles[before[at]].pass != PassLand) {
        EXPECT_EQ(g.TileIndexGrid[at], before[at]);
      }
    }
  EXPECT_NE(g.TileIndexGrid, before);
}

TEST(Obstacles, SavefileCellsGetTheLast1x1Obstacle) {
  TempDir files;
  // Water with a land square (type 1), a coast cell (4) and blocked cells (3 and 0) on it.
  std::vector<uint8_t> save(224 + 112 * 112, 2);
  for (int a = 40; a < 60; ++a)
    for (int b = 40; b < 60; ++b) save[224 + a * 112 + b] = 1;
  const std::vector<std::pair<int, int>> blocked = {{45, 45}, {50, 52}, {55, 41}};
  save[224 + 45 * 112 + 45] = 3;
  save[224 + 50 * 112 + 52] = 3;
  save[224 + 55 * 112 + 41] = 0;
  save[224 + 42 * 112 + 58] = 4;
  const std::string path = files.File("game.hot");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(save.data()), save.size());
  GeneratorSettings s = QualitySettings(GeneratorMode::Savefile, BeachQuality::VeryLow);
  s.SavefilePath = path;
  CompileFixture f(s);
  // The page's rule: obstacles are off in savefile mode, whatever the check boxes say.
  f.g().ObstaclesOn = false;
  f.g().ObstacleRing = f.g().ObstacleEverywhere = true;
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  const Tileset& ts = f.tileset();
  int last = -1;
  for (int k = 0; k <= ts.ObstacleHigh(); ++k)
    if (ts.Obstacles[k].Width == 1 && ts.Obstacles[k].Height == 1) last = k;
  ASSERT_GE(last, 0);
  int obstacleCells = 0;
  for (int r = 0; r < 112; ++r)
    for (int c = 0; c < 112; ++c) {
      const CompiledTile& t = f.g().MapTiles[f.g().TileIndexAt(r, c)];
      const bool isBlocked = std::find(blocked.begin(), blocked.end(), std::pair{r, c}) != blocked.end();
      if (isBlocked) {
        EXPECT_EQ(f.g().TileBitmaps[f.g().TileIndexAt(r, c)].Pixels, ts.Obstacles[last].Tiles[0].Pixels)
            << r << "," << c;
        EXPECT_EQ(t.pass, ts.Obstacles[last].Tiles[0].Passability);
      }
      obstacleCells += t.key[0] == CodeFinishedBitmap;
    }
  EXPECT_EQ(obstacleCells, 3);  // no border or random obstacles
  EXPECT_EQ(f.CountProgress("Beach"), 0);
}

// A savefile that changes after the layout was built: the obstacles follow the layout's reading.
TEST(Obstacles, SavefileCellsAreTheOnesTheLayoutRead) {
  TempDir files;
  const std::string path = files.File("game.hot");
  auto writeSavefile = [&](int blockedRow) {
    std::vector<uint8_t> save(224 + 112 * 112, 1);
    if (blockedRow >= 0)
      for (int b = 10; b < 20; ++b) save[224 + blockedRow * 112 + b] = 3;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(save.data()), save.size());
  };
  writeSavefile(30);
  GeneratorSettings s = QualitySettings(GeneratorMode::Savefile, BeachQuality::VeryLow);
  s.SavefilePath = path;
  TiledMap m(s);
  MapGenerator& g = m.f.g();
  writeSavefile(-1);
  g.PlaceObstacles(m.f.ws);
  for (int b = 5; b < 25; ++b) EXPECT_EQ(!m.FreeLand(30, b), b >= 10 && b < 20) << b;
}

TEST(Obstacles, ProgressPercentagesAreExact) {
  // Both cases run over 100 steps, where 29, 57 and 58 steps are where a floating-point
  // quotient truncates to one below.
  struct Case {
    bool ring;
    int amount;
  };
  for (const Case c : {Case{false, 99}, Case{true, 51}}) {
    TiledMap m(SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow, 24));
    MapGenerator& g = m.f.g();
    g.ObstaclesOn = g.ObstacleEverywhere = true;
    g.ObstacleRing = c.ring;
    g.ObstacleAmount = static_cast<uint16_t>(c.amount);
    m.f.host.Progress.clear();
    g.PlaceObstacles(m.f.ws);
    ASSERT_EQ(m.f.host.Progress.size(), 100u) << c.ring;
    for (int k = 1; k <= 100; ++k)
      ASSERT_EQ(m.f.host.Progress[k - 1], "Beach 100% Obstacles " + std::to_string(k) + " %") << c.ring;
  }
}
