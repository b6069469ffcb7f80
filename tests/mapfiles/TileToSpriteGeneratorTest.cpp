// Loading a map tile into the sprite generator.
#include <gtest/gtest.h>

#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteGenerator.h"

TEST(TileToSpriteGenerator, LoadsOnlyTilesOfTheMap) {
  MaxMap map;
  for (int i = 0; i < 256; ++i) map.Palette[i] = PaletteEntry{static_cast<uint8_t>(i), 1, 2, 0};
  TileRecord tile;
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) tile.At(r, c) = static_cast<uint8_t>(r);
  tile.Passability = PassCoast;
  // The blank record becomes tile 0 and the filled one tile 1, so index 2 lies just past the end
  // and -1 just before the start.
  AddTile(map, TileRecord{});
  AddTile(map, tile);
  SpriteGenerator g;
  TileToSpriteGenerator(map, 2, g);
  TileToSpriteGenerator(map, -1, g);
  // Both refused calls must leave the generator untouched, so these checks have to come before the
  // valid load.
  EXPECT_FALSE(g.SpriteLoaded);
  EXPECT_EQ(g.Palette, ColourPalette{});
  TileToSpriteGenerator(map, 1, g);
  EXPECT_TRUE(g.SpriteLoaded);
  EXPECT_EQ(g.Source, tile);
  EXPECT_EQ(g.Mix, tile);
  EXPECT_EQ(g.Palette, map.Palette);
}
