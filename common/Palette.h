// A 256-colour palette as the map and tileset files hold it.
#pragma once

#include <array>
#include <cstdint>

// One palette entry in memory order: blue, green, red, 0.
struct PaletteEntry {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Zero = 0;
  bool operator==(const PaletteEntry&) const = default;
};
using ColourPalette = std::array<PaletteEntry, 256>;
