// The 64 x 64 tile record every subsystem shares, and the passability and layout codes of its
// cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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
