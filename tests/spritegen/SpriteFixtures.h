// Small tilesets made by code for the sprite generator tests.
#pragma once

#include <functional>
#include <memory>

#include "common/NumberText.h"
#include "common/Palette.h"
#include "common/Point.h"
#include "common/RandomSources.h"
#include "common/ReportTable.h"
#include "common/TileRecord.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"

// The function is called with the row first, the same order as TileRecord::At. Passability is left
// at its default, so a test that depends on it sets it afterwards.
inline TileRecord MakePatternTile(const std::function<uint8_t(int row, int column)>& pixel,
                                  int32_t spriteNumber = 0, uint8_t animate = 0) {
  TileRecord t;
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) t.At(r, c) = pixel(r, c);
  t.SpriteNumber = spriteNumber;
  t.Animate = animate;
  return t;
}

inline TileSample PictureSample(uint8_t list, const TileRecord& tile) {
  TileSample b;
  b.Kind = SpriteKindPicture;
  b.List = list;
  b.Tile = tile;
  return b;
}

// Water pixels 96..127 and land pixels 1..40, neither symmetric along the diagonal; beach
// layer k (0-based) is the constant colour 150 + k.
inline uint8_t WaterPixel(int r, int c) {
  // The remainder keeps the value in 96..127 for any pixel of a tile: row 1, column 30 gives 37 %
  // 32 = 5, so 101.
  return static_cast<uint8_t>(96 + (r * 7 + c) % 32);
}
inline uint8_t LandPixel(int r, int c) {
  return static_cast<uint8_t>(1 + (r * 5 + c * 2) % 40);
}

inline std::unique_ptr<Tileset> MakeTestTileset(int water = 1, int land = 1, int beach = 3) {
  auto ts = std::make_unique<Tileset>();
  for (int i = 0; i < water; ++i)
    ts->Water.push_back(PictureSample(
        ListWater,
        MakePatternTile([i](int r, int c) { return static_cast<uint8_t>(WaterPixel(r, c) ^ (i << 1)); },
                        100 + i, 1)));
  for (int i = 0; i < land; ++i)
    ts->Land.push_back(PictureSample(
        ListLand,
        MakePatternTile([i](int r, int c) { return static_cast<uint8_t>(LandPixel(r, c) + 50 * i); },
                        200 + i)));
  for (int k = 0; k < beach; ++k)
    ts->Beach.push_back(PictureSample(
        ListBeach, MakePatternTile([k](int, int) { return static_cast<uint8_t>(150 + k); }, 300 + k)));
  for (int i = 0; i < 256; ++i)
    ts->Palette[i] =
        PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3), 0};
  return ts;
}
