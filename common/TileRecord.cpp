/*
 * Converts tile records to and from their file bytes, and holds the point helpers. Writer and
 * reader use the same fixed offsets, so a change to one needs the same change in the other.
 */
#include <cstring>

#include "Point.h"
#include "TileRecord.h"

// The caller provides room for TileRecordSize bytes at out.
void TileRecordToBytes(const TileRecord& tile, uint8_t* out) {
  std::memcpy(out, tile.Pixels.data(), TilePixelCount);
  out[4096] = tile.Marker;
  out[4097] = tile.Passability;
  out[4098] = tile.Animate;
  out[4099] = tile.Purity;
  const uint32_t number = static_cast<uint32_t>(tile.SpriteNumber);
  // Shifting makes the byte order independent of the processor: 0x01020304 is stored as 04 03 02
  // 01.
  for (int i = 0; i < 4; ++i) out[4100 + i] = static_cast<uint8_t>(number >> (8 * i));
}

std::vector<uint8_t> TileRecordToBytes(const TileRecord& tile) {
  std::vector<uint8_t> bytes(TileRecordSize);
  TileRecordToBytes(tile, bytes.data());
  return bytes;
}

TileRecord TileRecordFromBytes(const uint8_t* bytes) {
  TileRecord tile;
  std::memcpy(tile.Pixels.data(), bytes, TilePixelCount);
  tile.Marker = bytes[4096];
  tile.Passability = bytes[4097];
  tile.Animate = bytes[4098];
  tile.Purity = bytes[4099];
  uint32_t number = 0;
  // Widened before the shift so that a high top byte stays clear of int's sign bit; FF FF FF FF
  // reads back as -1.
  for (int i = 0; i < 4; ++i) number |= static_cast<uint32_t>(bytes[4100 + i]) << (8 * i);
  tile.SpriteNumber = static_cast<int32_t>(number);
  return tile;
}

Point MakePoint(int32_t x, int32_t y) { return Point{x, y}; }

bool PointsEqual(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
