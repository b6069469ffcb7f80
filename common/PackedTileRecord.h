// A tile record kept small in memory: the pixels as runs of one value along the rows, or packed
// into as few bits as the highest pixel needs, whichever is shorter. Class patterns are a few
// codes, often in large areas, so a compiled map's patterns take a fraction of their full size.
#pragma once

#include <cstdint>
#include <vector>

#include "TileRecord.h"

class PackedTileRecord {
 public:
  uint8_t Marker = 0;
  uint8_t Passability = 0;
  uint8_t Animate = 0;
  uint8_t Purity = 0;
  int32_t SpriteNumber = 0;

  PackedTileRecord();
  PackedTileRecord(const TileRecord& record);  // NOLINT: implicit, a record is stored packed

  TileRecord Unpack() const;
  // Bytes the packed pixels take on the heap.
  size_t PixelBytes() const { return data_.capacity(); }
  bool operator==(const PackedTileRecord& other) const = default;
  bool operator==(const TileRecord& record) const { return *this == PackedTileRecord(record); }

 private:
  std::vector<uint8_t> data_;  // a form byte, then the pixels in that form
};
