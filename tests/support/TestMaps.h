// Small loaded maps built in memory for the picture and colour tests.
#pragma once

#include <functional>

#include "mapfiles/KVSMaxMap.h"

// A tile whose pixel (row, column) is pixel(row, column).
inline TileRecord PatternTile(const std::function<uint8_t(int, int)>& pixel, uint8_t passability = PassLand) {
  TileRecord tile;
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) tile.At(r, c) = pixel(r, c);
  tile.Passability = passability;
  return tile;
}

// A loaded 112 x 112 map with the given tiles; cell (x, y) shows cell(x, y).
inline MaxMap LoadedMap(const std::vector<TileRecord>& tiles, const std::function<int(int, int)>& cell) {
  MaxMap map;
  map.Width = map.Height = map.CellsWidth = map.CellsHeight = MapSide;
  for (const TileRecord& tile : tiles) AddTile(map, tile);
  for (int y = 0; y < MapSide; ++y)
    for (int x = 0; x < MapSide; ++x) map.MapDataAt(x, y) = static_cast<uint16_t>(cell(x, y));
  map.BuildCells();
  for (int i = 0; i < 256; ++i)
    map.Palette[i] =
        PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
  map.Loaded = true;
  return map;
}

// Tile t is filled with colour t and every third tile is water; cell (x, y) shows tile
// (x + 2y) % 40, so a block of cells names its tiles.
inline MaxMap NumberedMap() {
  std::vector<TileRecord> tiles;
  for (int t = 0; t < 40; ++t)
    tiles.push_back(PatternTile([t](int, int) { return static_cast<uint8_t>(t); }, t % 3 == 0 ? PassWater : PassLand));
  return LoadedMap(tiles, [](int x, int y) { return (x + 2 * y) % 40; });
}

// A water map whose one tile uses every colour: the overlay's tints cannot fit its palette.
inline MaxMap FullPaletteMap() {
  return LoadedMap({PatternTile([](int r, int c) { return static_cast<uint8_t>(r * 64 + c); }, PassWater)},
                   [](int, int) { return 0; });
}

// A map as the benchmarks draw it: 300 distinct tiles in 60 colours, scattered over the cells,
// a third of them water.
inline MaxMap ManyTilesMap() {
  MaxMap map;
  map.Width = map.Height = map.CellsWidth = map.CellsHeight = MapSide;
  for (int t = 0; t < 300; ++t) {
    TileRecord tile;
    for (int i = 0; i < TilePixelCount; ++i) tile.Pixels[i] = static_cast<uint8_t>((i * 7 + t * 13 + i / 64) % 60);
    tile.Passability = t % 3 == 0 ? PassWater : t % 7 == 0 ? PassCoast : PassLand;
    AddTile(map, tile);
  }
  for (int y = 0; y < MapSide; ++y)
    for (int x = 0; x < MapSide; ++x) map.MapDataAt(x, y) = static_cast<uint16_t>((x * 31 + y * 17) % 300);
  map.BuildCells();
  for (int i = 0; i < 256; ++i)
    map.Palette[i] = PaletteEntry{static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i), 0};
  map.Loaded = true;
  return map;
}
