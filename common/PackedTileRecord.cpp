#include "PackedTileRecord.h"

#include <algorithm>
#include <cstring>

// data_[0] says how the pixels follow: RunsForm for pairs of (run length - 1, value), else the
// number of bits each pixel takes (1 .. 8), packed from the lowest bit on.
namespace {
constexpr uint8_t RunsForm = 0;
constexpr int LongestRun = 256;

std::vector<uint8_t> runsOf(const uint8_t* pixels, size_t limit) {
  std::vector<uint8_t> runs{RunsForm};
  for (int i = 0; i < TilePixelCount && runs.size() < limit;) {
    int length = 1;
    while (i + length < TilePixelCount && length < LongestRun && pixels[i + length] == pixels[i]) ++length;
    runs.push_back(static_cast<uint8_t>(length - 1));
    runs.push_back(pixels[i]);
    i += length;
  }
  return runs;
}

int bitsFor(const uint8_t* pixels) {
  const uint8_t highest = *std::max_element(pixels, pixels + TilePixelCount);
  int bits = 1;
  while (bits < 8 && (highest >> bits) != 0) ++bits;
  return bits;
}

size_t packedSize(int bits) { return 1 + static_cast<size_t>(TilePixelCount) * bits / 8; }

std::vector<uint8_t> bitsOf(const uint8_t* pixels, int bits) {
  std::vector<uint8_t> packed(packedSize(bits), 0);
  packed[0] = static_cast<uint8_t>(bits);
  for (size_t i = 0, bit = 0; i < TilePixelCount; ++i, bit += bits) {
    const unsigned value = static_cast<unsigned>(pixels[i]) << (bit % 8);
    packed[1 + bit / 8] |= static_cast<uint8_t>(value);
    if (bit % 8 + bits > 8) packed[2 + bit / 8] |= static_cast<uint8_t>(value >> 8);
  }
  return packed;
}

// The shorter of the two forms; runs win a tie, so that equal pixels always pack alike.
std::vector<uint8_t> pack(const uint8_t* pixels) {
  const int bits = bitsFor(pixels);
  std::vector<uint8_t> runs = runsOf(pixels, packedSize(bits) + 1);
  if (runs.size() <= packedSize(bits)) {
    runs.shrink_to_fit();
    return runs;
  }
  return bitsOf(pixels, bits);
}
}  // namespace

PackedTileRecord::PackedTileRecord() : PackedTileRecord(TileRecord{}) {}

PackedTileRecord::PackedTileRecord(const TileRecord& record)
    : Marker(record.Marker),
      Passability(record.Passability),
      Animate(record.Animate),
      Purity(record.Purity),
      SpriteNumber(record.SpriteNumber),
      data_(pack(record.Pixels.data())) {}

TileRecord PackedTileRecord::Unpack() const {
  TileRecord record;
  record.Marker = Marker;
  record.Passability = Passability;
  record.Animate = Animate;
  record.Purity = Purity;
  record.SpriteNumber = SpriteNumber;
  uint8_t* pixels = record.Pixels.data();
  const int form = data_.empty() ? RunsForm : data_[0];
  if (form == RunsForm) {
    size_t at = 0;
    for (size_t k = 1; k + 1 < data_.size(); k += 2) {
      const size_t length = std::min<size_t>(data_[k] + size_t{1}, TilePixelCount - at);
      std::memset(pixels + at, data_[k + 1], length);
      at += length;
    }
    return record;
  }
  const unsigned mask = (1u << form) - 1;
  for (size_t i = 0, bit = 0; i < TilePixelCount; ++i, bit += form) {
    unsigned value = data_[1 + bit / 8] >> (bit % 8);
    if (bit % 8 + form > 8) value |= static_cast<unsigned>(data_[2 + bit / 8]) << (8 - bit % 8);
    pixels[i] = static_cast<uint8_t>(value & mask);
  }
  return record;
}
