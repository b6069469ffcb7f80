/*
 * Hashes a byte run eight bytes at a time, then the tail byte by byte, and mixes a pass number
 * into a tile's pixel hash so equal pixels hash differently per pass.
 */
#include "HashIndex.h"

#include <cstring>

uint64_t HashBytes(const uint8_t* data, size_t size) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ (w * 0xBF58476D1CE4E5B9ull)) * 0x94D049BB133111EBull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
  h ^= h >> 32;
  return h * 0xD6E8FEB86659FD93ull;
}

uint64_t BitmapHash(const TileRecord& bitmap, uint8_t pass) {
  return HashBytes(bitmap.Pixels.data(), bitmap.Pixels.size()) ^
         (static_cast<uint64_t>(pass) * 0x9E3779B97F4A7C15ull);
}
