// Small loaded maps built in memory for the picture and colour tests.
#pragma once

#include <functional>

#include "mapfiles/MaxMap.h"

// A tile whose pixel (row, column) is pixel(row, column).
inline TileRecord PatternTile(const std::function<uint8_t(int, int)>& pixel, uint8_t passability = PassLand) {
  TileRecord tile;
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) tile.At(r, c) = pixel(r, c);
  tile.Passability = passability;
  return tile;
}

// A loaded map of width x height cells (112 x 112 unless given) with the given tiles; cell (x, y)
// shows cell(x, y).
inline MaxMap LoadedMap(const std::vector<TileRecord>& tiles, const std::function<int(int, int)>& cell,
                        int width = ClassicMapSide, int height = ClassicMapSide) {
  MaxMap map;
  map.SetSize(width, height);
  for (const TileRecord& tile : tiles) AddTile(map, tile);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) map.MapDataAt(x, y) = static_cast<uint16_t>(cell(x, y));
  map.BuildCells();
  for (int i = 0; i < 256; ++i)
    map.Palette[i] =
        PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
  map.Loaded = true;
  return map;
}

// A ".wrl" file put together byte by byte, independently of the writer: sections of
// sectionWidth x sectionHeight cells (the header's size unless given), minimap pixel (x, y) =
// HandMinimap(x, y), cell (x, y) = HandCell(x, y, tiles), tile t's pixel p = HandPixel(t, p) (16
// colours a tile, so that the colour analysis has room), palette entry i = red i, green 255 - i,
// blue i / 2, passability t % 4, then trailing zeros.
inline uint8_t HandMinimap(int x, int y) {
  return static_cast<uint8_t>(x * 3 + y * 5);
}
inline uint16_t HandCell(int x, int y, int tiles) {
  return static_cast<uint16_t>(tiles ? (x + 2 * y) % tiles : 0);
}
inline uint8_t HandPixel(int t, int p) {
  return static_cast<uint8_t>(t * 37 + p % 16);
}
inline std::vector<uint8_t> HandBuiltWrl(int width, int height, int tiles,
                                         const std::array<uint8_t, 5>& header = WrlHeader,
                                         size_t trailing = 0, int sectionWidth = 0, int sectionHeight = 0) {
  const int sw = sectionWidth ? sectionWidth : width, sh = sectionHeight ? sectionHeight : height;
  std::vector<uint8_t> b(header.begin(), header.end());
  auto u16 = [&b](int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  u16(width);
  u16(height);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) b.push_back(HandMinimap(x, y));
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) u16(HandCell(x, y, tiles));
  u16(tiles);
  for (int t = 0; t < tiles; ++t)
    for (int p = 0; p < TilePixelCount; ++p) b.push_back(HandPixel(t, p));
  for (int i = 0; i < 256; ++i) {
    b.push_back(static_cast<uint8_t>(i));
    b.push_back(static_cast<uint8_t>(255 - i));
    b.push_back(static_cast<uint8_t>(i / 2));
  }
  for (int t = 0; t < tiles; ++t) b.push_back(static_cast<uint8_t>(t % 4));
  b.resize(b.size() + trailing, 0);
  return b;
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
  map.SetSize(ClassicMapSide, ClassicMapSide);
  for (int t = 0; t < 300; ++t) {
    TileRecord tile;
    for (int i = 0; i < TilePixelCount; ++i) tile.Pixels[i] = static_cast<uint8_t>((i * 7 + t * 13 + i / 64) % 60);
    tile.Passability = t % 3 == 0 ? PassWater : t % 7 == 0 ? PassCoast : PassLand;
    AddTile(map, tile);
  }
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x) map.MapDataAt(x, y) = static_cast<uint16_t>((x * 31 + y * 17) % 300);
  map.BuildCells();
  for (int i = 0; i < 256; ++i)
    map.Palette[i] = PaletteEntry{static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i), 0};
  map.Loaded = true;
  return map;
}

// Writes folder + name + ".wrl": one land tile in colours 1..4 on every cell of a side x side
// map; returns its path. For the commands' tests, which only need a map to read.
inline std::string WriteOneTileMap(const std::string& folder, const std::string& name, int side = ClassicMapSide) {
  MaxMap map = LoadedMap({PatternTile([](int r, int c) { return static_cast<uint8_t>(1 + (r + c) % 4); })},
                         [](int, int) { return 0; }, side, side);
  return WriteMaxMap(map, folder, name) ? folder + name + ".wrl" : std::string();
}
