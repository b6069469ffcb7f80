// Shared records and helpers of every subsystem: the 64 x 64 tile record, passability codes,
// palettes, points, number text cleaning and the random sources.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "RandomSources.h"
#include "ReportTable.h"

// Passability codes shared by the map model, tile records, generator and viewer.
enum : uint8_t {
  PassLand = 0,
  PassWater = 1,
  PassCoast = 2,
  PassBlocked = 3,
};

// Layout cell codes of the generator's grids.
enum : uint8_t {
  CodeLand = 0,
  CodeWater = 1,
  CodeCoast = 2,
  CodeNearCoast = 3,
  CodeFinishedBitmap = 5,
};

constexpr int TileSide = 64;
constexpr int TilePixelCount = TileSide * TileSide;
constexpr int TileRecordSize = 4104;

// One palette entry in memory order: blue, green, red, 0.
struct PaletteEntry {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Zero = 0;
  bool operator==(const PaletteEntry&) const = default;
};
using TPalette = std::array<PaletteEntry, 256>;

// The 4104-byte tile record: 64 rows of 64 palette indices (row 0 at the top), then the trailer.
struct TileRecord {
  std::array<uint8_t, TilePixelCount> Pixels{};
  uint8_t Marker = 0;
  uint8_t Passability = 0;
  uint8_t Animate = 0;
  uint8_t Purity = 0;
  int32_t SpriteNumber = 0;

  uint8_t& At(int row, int column) { return Pixels[row * TileSide + column]; }
  uint8_t At(int row, int column) const { return Pixels[row * TileSide + column]; }
  bool operator==(const TileRecord&) const = default;
};

// The record as its 4104 file bytes (pixels, then Marker, Passability, Animate, Purity, int32 LE).
void TileRecordToBytes(const TileRecord& tile, uint8_t* out);
std::vector<uint8_t> TileRecordToBytes(const TileRecord& tile);
// Reads a record from exactly TileRecordSize bytes.
TileRecord TileRecordFromBytes(const uint8_t* bytes);

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint&) const = default;
};

TPoint MakePoint(int32_t x, int32_t y);
bool PointsEqual(const TPoint& a, const TPoint& b);

// Cleans a typed number: "." and "," become one decimal ",", a leading "-" stays, other
// characters go; an empty result becomes fallback.
std::string CleanNumberText(const std::string& text, const std::string& fallback);
// The integer value of a cleaned text's leading sign and digits (0 when there are none).
int NumberOfText(const std::string& text);
