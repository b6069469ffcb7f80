// Whether two map models hold the same map: size, minimap, cells in both orders, palette,
// passability and tile pixels.
#pragma once

#include <gtest/gtest.h>

#include "mapfiles/MaxMap.h"

inline void ExpectSameMapContents(const MaxMap& a, const MaxMap& b) {
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Minimap, b.Minimap);
  EXPECT_EQ(a.MapData, b.MapData);
  EXPECT_EQ(a.Cells, b.Cells);
  EXPECT_EQ(a.Palette, b.Palette);
  EXPECT_EQ(a.PassTable, b.PassTable);
  ASSERT_EQ(a.TileCount(), b.TileCount());
  for (int t = 0; t < a.TileCount(); ++t) EXPECT_EQ(a.Tiles[t].Pixels, b.Tiles[t].Pixels) << "tile " << t;
}
