// The class pattern of a coast tile, derived from the layout around it before it is painted.
#pragma once

#include <array>
#include <cstdint>

#include "common/TileRecord.h"

class RatioTable;

// The class pattern of a coast tile as the builder derives it from a key and a context,
// before painting: Pixels row-major, the tile's passability class and its purity.
struct CoastShape {
  std::array<uint8_t, TilePixelCount> Pixels{};
  uint8_t TileClass = 2;
  uint8_t Purity = 2;
};
using CoastKey = std::array<uint8_t, 16 * 16>;      // byte i*16 + j
// The passability class of the tile of a key: 0 land (more than 150 of its cells land), 1
// water (more than 150 water), 2 coast.
uint8_t KeyClass(const CoastKey& key);
using CoastContext = std::array<uint8_t, 32 * 32>;  // cell (x, y) is byte x*32 + y
// The builder's cellular steps; the table draws continue table's cursor (1..RatioTableLast).
void DeriveCoastShape(const CoastKey& key, const CoastContext& context, RatioTable& table, CoastShape& out);
