// A whole 112 x 112 map compiled with each built-in climate, the way a user asks for it:
// `generate --tileset KEY` in a folder without tileset files.
#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestSupport.h"
#include "TilesetTestKit.h"
#include "mapfiles/MaxMap.h"
#include "tilesets/TilesetLibrary.h"

namespace {

class ClimateMap : public ::testing::TestWithParam<BuiltInTileset> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Climates, ClimateMap, ::testing::ValuesIn(BuiltInTilesets()), ClimateTestName);

TEST_P(ClimateMap, CompiledMapIsValidAndItsStillPixelsKeepStill) {
  TempDir dir;
  MaxMap map;
  ASSERT_NO_FATAL_FAILURE(CompileClimateMap(dir, GetParam(), "ring,land", "m", map));
  ASSERT_EQ(map.Width, 112);
  ASSERT_EQ(map.Height, 112);
  ExpectWholeMap(map);
  // The map uses its palette the way the built-in tileset does.
  EXPECT_EQ(map.Palette, MakeBuiltInTileset(GetParam().Kind)->Palette);
  // The colours of the moving samples (water and the shallow bands) are the only ones in
  // 96..128; every other pixel of the map is a still colour and keeps out of it.
  std::array<bool, 256> moving{};
  const auto tileset = MakeBuiltInTileset(GetParam().Kind);
  for (const auto* list : {&tileset->Water, &tileset->Beach})
    for (const TileSample& s : *list)
      if (s.Tile.Animate)
        for (uint8_t v : s.Tile.Pixels) moving[v] = true;
  for (size_t i = 0; i < map.Tiles.size(); ++i)
    for (uint8_t v : map.Tiles[i].Pixels) {
      ASSERT_TRUE(v >= 64 && v <= 159) << "tile " << i << ": " << int(v);
      if (v >= 96 && v <= 128) ASSERT_TRUE(moving[v]) << "tile " << i << ": " << int(v);
    }
}
