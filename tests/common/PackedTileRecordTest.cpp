/*
 * Checks that packing a tile record loses nothing and saves room on noisy pixels. Records are
 * built from a function of the pixel index, packed, then unpacked or compared with the plain
 * record. The patterns sit around the limits where an encoding may change, such as run lengths
 * near 256 and 16 or 17 distinct values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/PackedTileRecord.h"

namespace {
// The trailer fields get fixed values other than zero, with a negative sprite number, so that a
// field lost in packing shows up in the comparison.
TileRecord recordOf(const std::function<uint8_t(int)>& pixel) {
  TileRecord record;
  for (int i = 0; i < TilePixelCount; ++i) record.Pixels[i] = pixel(i);
  record.Marker = 1;
  record.Passability = 2;
  record.Animate = 1;
  record.Purity = 2;
  record.SpriteNumber = -123456;
  return record;
}
// Noise as a coast builder leaves it: half the pixels repeat the one before, a third of the
// rest are one common code, the others spread over the given number of values.
std::function<uint8_t(int)> swampLike(int values) {
  // Pixels 2k and 2k+1 share one cell value, unless the first test turns either into code 2. That
  // test looks at the top four bits, 0 to 15, and holds for 0, 3, 6, 9, 12 and 15.
  return [values](int i) {
    const uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    const uint32_t cell = static_cast<uint32_t>(i / 2) * 2654435761u;
    if ((h >> 28) % 3 == 0) return uint8_t{2};
    return static_cast<uint8_t>((cell >> 11) % values);
  };
}
}  // namespace

TEST(PackedTileRecord, UnpacksToTheRecordItWasMadeFrom) {
  struct Case {
    const char* name;
    std::function<uint8_t(int)> pixel;
  } cases[] = {
      {"all zero", [](int) { return uint8_t{0}; }},
      {"one value", [](int) { return uint8_t{255}; }},
      {"a run of exactly 256 then another", [](int i) { return static_cast<uint8_t>(i / 256); }},
      {"runs longer than 256", [](int i) { return static_cast<uint8_t>(i / 1000); }},
      {"class pattern", [](int i) { return static_cast<uint8_t>(i % 64 < 20 + i / 64 % 7 ? 0 : i % 64 < 40 ? 2 : 1); }},
      {"noise of every byte value", [](int i) { return static_cast<uint8_t>(i * 7 + i / 64); }},
      {"noise below 21, as beach layers", [](int i) { return static_cast<uint8_t>((i * 2654435761u >> 7) % 21); }},
      {"chequered 0 and 1", [](int i) { return static_cast<uint8_t>((i + i / 64) % 2); }},
      {"noise below 8", [](int i) { return static_cast<uint8_t>((i * 40503u >> 5) % 8); }},
      {"noise of five values far apart", [](int i) { return static_cast<uint8_t>((i * 40503u >> 5) % 5 * 60); }},
      {"noise of 17 values", [](int i) { return static_cast<uint8_t>(3 + (i * 2654435761u >> 9) % 17); }},
      {"runs of two, just short", [](int i) { return static_cast<uint8_t>(i / 2); }},
      {"last pixel differs", [](int i) { return static_cast<uint8_t>(i == TilePixelCount - 1); }},
      {"swamp-like: repeats, a common code, 16 values", swampLike(16)},
      {"swamp-like with 17 values", swampLike(17)},
      {"swamp-like with 200 values", swampLike(200)},
  };
  for (const Case& c : cases) {
    const TileRecord record = recordOf(c.pixel);
    const PackedTileRecord packed(record);
    // Unpacking and comparing with a plain record are separate operations, so each pattern goes
    // through both.
    EXPECT_EQ(packed.Unpack(), record) << c.name;
    EXPECT_TRUE(packed == record) << c.name;
  }
}

TEST(PackedTileRecord, EqualsOnlyTheSamePixelsAndTrailer) {
  const TileRecord record = recordOf([](int i) { return static_cast<uint8_t>(i / 300); });
  TileRecord pixel = record;
  // Pixel 4000 lies inside the last run, 3900 to 4095, whose value is 13; flipping the lowest bit
  // makes it 12.
  pixel.Pixels[4000] ^= 1;
  TileRecord sprite = record;
  sprite.SpriteNumber++;
  EXPECT_FALSE(PackedTileRecord(record) == pixel);
  EXPECT_FALSE(PackedTileRecord(record) == sprite);
  EXPECT_TRUE(PackedTileRecord(record) == PackedTileRecord(record));
  EXPECT_EQ(PackedTileRecord().Unpack(), TileRecord{});
}

TEST(PackedTileRecord, NoisyPatternsWithRepeatsTakeLessThanTheirTableIndices) {
  for (int values : {16, 17}) {
    const PackedTileRecord packed(recordOf(swampLike(values)));
    // Sixteen values fit in 4 bits a pixel, 4096 * 4 / 8 = 2048 bytes; seventeen need 5 bits, 2560
    // bytes. The repeats must bring the packed size below that.
    const size_t indexBits = values <= 16 ? 4 : 5;
    EXPECT_LT(packed.PixelBytes(), TilePixelCount * indexBits / 8) << values;
  }
}
