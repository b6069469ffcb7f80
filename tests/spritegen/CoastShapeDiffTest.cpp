// The vectorised coast-tile builder against the plain one, on the distinct keys and contexts of
// real layouts of several modes, with the table cursor running on from tile to tile as in a
// compilation, on every instruction set the build holds that this processor runs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ReferenceCoastShape.h"
#include "TestSupport.h"
#include "common/RandomSources.h"
#include "common/Workspace.h"
#include "generator/MapGenerator.h"
#include "generator/Startup.h"
#include "spritegen/CoastShapeKernel.h"

namespace {

struct Tile {
  CoastKey key;
  CoastContext context;
};

// The distinct keys of a compilation's layout, in the order the tiling meets them.
std::vector<Tile> realTiles(GeneratorMode mode, int side, int seed) {
  RecordingHost host;
  TempDir dir;
  Workspace ws(host, dir.Path());
  GeneratorSettings s;
  s.Mode = mode;
  s.MapWidth = s.MapHeight = side;
  s.IslandSize.Position = 12;
  StartGenerator(ws, s, seed);
  MapGenerator& g = *ws.Generator;
  g.BuildLayout(16, s, ws.Random.Table, host);
  g.ClassifyCoasts();
  std::vector<Tile> tiles;
  std::set<TileKey> seen;
  for (int c = 0; c < side; ++c)
    for (int r = 0; r < side; ++r) {
      const TileKey key = g.KeyOf(r, c);
      if (seen.insert(key).second) tiles.push_back({key, g.ContextOf(r, c)});
    }
  return tiles;
}

struct Derived {
  CoastShape shape;
  int cursor;
};

std::vector<Derived> deriveAll(const std::vector<Tile>& tiles, int cursor, bool reference) {
  RatioTable table;
  table.RatioIndex = cursor;
  std::vector<Derived> out(tiles.size());
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (reference)
      ReferenceDeriveCoastShape(tiles[i].key, tiles[i].context, table, out[i].shape);
    else
      DeriveCoastShape(tiles[i].key, tiles[i].context, table, out[i].shape);
    out[i].cursor = table.RatioIndex;
  }
  return out;
}

// Every instruction set derives the plain builder's shapes and cursors from the tiles.
void expectPlainShapes(const std::vector<Tile>& tiles, int cursor, const std::string& label) {
  const std::vector<Derived> expected = deriveAll(tiles, cursor, true);
  const std::vector<std::string> targets = coastkernel::KernelTargets();
  for (size_t target = 0; target < targets.size(); ++target) {
    coastkernel::UseKernelTarget(static_cast<int>(target));
    const std::vector<Derived> got = deriveAll(tiles, cursor, false);
    for (size_t i = 0; i < tiles.size(); ++i) {
      SCOPED_TRACE(label + " tile " + std::to_string(i) + " on " + targets[target]);
      ASSERT_EQ(got[i].shape.Pixels, expected[i].shape.Pixels);
      ASSERT_EQ(got[i].shape.TileClass, expected[i].shape.TileClass);
      ASSERT_EQ(got[i].shape.Purity, expected[i].shape.Purity);
      ASSERT_EQ(got[i].cursor, expected[i].cursor);
    }
  }
  coastkernel::UseKernelTarget(-1);
}

TEST(CoastShapeDiff, EveryInstructionSetDerivesWhatThePlainBuilderDerives) {
  struct Source {
    GeneratorMode mode;
    int side, seed, cursor;
  };
  // The last cursor starts near the table's end, so the draws run over it.
  const Source sources[] = {{GeneratorMode::Swamp, 40, 1234, 1234},
                            {GeneratorMode::Islands, 40, 77, 500},
                            {GeneratorMode::Lakes, 40, 78, 9000},
                            {GeneratorMode::Cross, 40, 79, 13000},
                            {GeneratorMode::Billiards, 32, 80, RatioTableLast - 3}};
  for (const Source& source : sources) {
    const std::vector<Tile> tiles = realTiles(source.mode, source.side, source.seed);
    ASSERT_GT(tiles.size(), 50u) << ModeName(source.mode);
    expectPlainShapes(tiles, source.cursor, ModeName(source.mode));
  }
}

// The key is the middle of the context, as the layout's tiles have it.
Tile withKeyOfContext(Tile t) {
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) t.key[i * 16 + j] = t.context[(i + 8) * 32 + j + 8];
  return t;
}

// Mixed cells only in a corner, along an edge, in one cell or in a band: the passes' targets
// fill a small part of the grid, at its borders too.
std::vector<Tile> tilesMixedInOnePlace() {
  struct Block {
    int x0, y0, x1, y1;
  };
  const Block blocks[] = {{0, 0, 3, 3},   {28, 28, 31, 31}, {0, 28, 3, 31},  {28, 0, 31, 3},
                          {0, 0, 31, 1},  {30, 0, 31, 31},  {15, 15, 15, 15}, {0, 10, 31, 12},
                          {9, 0, 11, 31}, {0, 0, 31, 31}};
  std::vector<Tile> tiles;
  for (const Block& b : blocks)
    for (const uint8_t background : {0, 1})
      for (const uint8_t code : {2, 3}) {
        Tile t{};
        t.context.fill(background);
        for (int x = b.x0; x <= b.x1; ++x)
          for (int y = b.y0; y <= b.y1; ++y)
            t.context[x * 32 + y] = (x + 2 * y) % 3 ? code : static_cast<uint8_t>(1 - background);
        tiles.push_back(withKeyOfContext(t));
      }
  return tiles;
}

TEST(CoastShapeDiff, TargetsInOnePlaceDeriveWhatThePlainBuilderDerives) {
  expectPlainShapes(tilesMixedInOnePlace(), 4321, "mixed in one place");
}

// Contexts with codes the steps write themselves (16, 20, 30) or never touch (17, 255, which
// must come through as they are), in patches and scattered.
std::vector<Tile> tilesWithOtherCodes() {
  const uint8_t codes[] = {0, 1, 2, 3, 16, 17, 20, 30, 255};
  std::vector<Tile> tiles;
  for (int pattern = 0; pattern < 12; ++pattern) {
    Tile t{};
    for (int x = 0; x < 32; ++x)
      for (int y = 0; y < 32; ++y) {
        const int patch = (x / (2 + pattern % 4)) * 7 + (y / (1 + pattern % 3)) * 3 + pattern;
        t.context[x * 32 + y] = codes[(pattern < 6 ? patch : patch * (x + 1) * (y + 5)) % std::size(codes)];
      }
    tiles.push_back(withKeyOfContext(t));
  }
  return tiles;
}

TEST(CoastShapeDiff, OtherCodesDeriveWhatThePlainBuilderDerives) {
  expectPlainShapes(tilesWithOtherCodes(), 777, "other codes");
}

}  // namespace
