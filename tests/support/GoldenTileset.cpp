/*
 * Builds a small tileset entirely from arithmetic, so each call gives the same pixels, and can
 * write it out as a resource file. Helpers make the pictures, the colour pack and the obstacles;
 * MakeGoldenTileset gives them fixed colours and seeds and adds them in a fixed order. Changing a
 * constant, a seed or the order changes the tileset.
 */
#include "GoldenTileset.h"

#include <utility>
#include <vector>

#include "platform/Files.h"
#include "tilesets/Tileset.h"

namespace {

// Shifts and odd multipliers on 32 bits, wrapping on overflow; neighbouring inputs give
// unrelated-looking results.
uint32_t mixBits(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352d;
  x ^= x >> 15;
  x *= 0x846ca68b;
  return x ^ (x >> 16);
}

// A picture whose pixels run over count colours from first, in a pattern of its own per seed.
TileSample texturedPicture(uint8_t list, uint8_t first, uint8_t count, uint32_t seed, uint8_t animate) {
  TileSample sprite;
  sprite.Kind = SpriteKindPicture;
  sprite.List = list;
  sprite.Tile.Animate = animate;
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) {
      const uint32_t h = mixBits(seed * 0x9e3779b9u + static_cast<uint32_t>(r * TileSide + c));
      const int wave = (r / 4 + c / 8 + static_cast<int>(seed)) % 3;
      // The offset before the modulo is 0 to 5: a noise bit plus twice the wave. With seed 1 and
      // first 10, pixel (0, 0) has wave 1 and becomes 12 or 13; with count 4, offsets 4 and 5 wrap
      // to 0 and 1.
      sprite.Tile.At(r, c) = static_cast<uint8_t>(first + (h % 2 + static_cast<uint32_t>(wave) * 2) % count);
    }
  return sprite;
}

TileSample colourPack(std::vector<uint8_t> colours, std::vector<uint16_t> counts) {
  TileSample pack;
  pack.Kind = SpriteKindColourPack;
  pack.Colours = std::move(colours);
  pack.Counts = std::move(counts);
  return pack;  // a land pack: List is ListLand from the start
}

Obstacle obstacle(uint16_t width, uint16_t height, uint8_t firstColour) {
  Obstacle result;
  result.ResetGrid(width, height);
  for (uint16_t x = 0; x < width; ++x)
    for (uint16_t y = 0; y < height; ++y) {
      TileRecord tile;
      for (int i = 0; i < TilePixelCount; ++i)
        tile.Pixels[i] = static_cast<uint8_t>(firstColour + (i / 97 + x + 2 * y) % 5);
      tile.Passability = PassBlocked;
      // Tiles and Cells grow together, so the same index gives a tile and its place. The shift x +
      // 2 * y is 0, 2, 1, 3 over a 2 by 2 obstacle, which makes its four tiles differ.
      result.Tiles.push_back(tile);
      result.Cells.push_back(MakePoint(x, y));
      result.GridAt(x, y) = PassBlocked;
    }
  return result;
}

}  // namespace

std::unique_ptr<Tileset> MakeGoldenTileset() {
  auto tileset = std::make_unique<Tileset>();
  tileset->Name = GoldenTilesetName;
  // The casts wrap at 256: entry 37 has 37 * 7 = 259, stored as 3.
  for (int i = 0; i < 256; ++i)
    tileset->Palette[i] = PaletteEntry{static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                                       static_cast<uint8_t>(i * 3 + 11), 0};
  tileset->Land.push_back(texturedPicture(ListLand, 10, 6, 1, 0));
  tileset->Land.push_back(texturedPicture(ListLand, 20, 6, 2, 0));
  tileset->Land.push_back(colourPack({0, 30, 31, 32}, {5, 400, 90, 20}));
  tileset->Water.push_back(texturedPicture(ListWater, 100, 8, 3, 1));
  tileset->Water.push_back(texturedPicture(ListWater, 110, 8, 4, 1));
  // Layers start at 140, 148 and so on up to 196 with four colours each, so their ranges do not
  // overlap; layer 0 alone is not animated.
  for (uint8_t k = 0; k < 8; ++k)
    tileset->Beach.push_back(texturedPicture(ListBeach, static_cast<uint8_t>(140 + 8 * k), 4, 10u + k, k > 0));
  tileset->Obstacles.push_back(obstacle(1, 1, 210));
  tileset->Obstacles.push_back(obstacle(2, 2, 220));
  tileset->Obstacles.push_back(obstacle(1, 1, 230));
  return tileset;
}

bool WriteGoldenTileset(const std::string& folder) {
  const auto tileset = MakeGoldenTileset();
  return WriteFileAtomic(folder + "Golden.res", BuildTilesetFile({tileset.get()}));
}
