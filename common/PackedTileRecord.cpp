#include "PackedTileRecord.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int LongestRun = 256;

std::vector<uint8_t> runsOf(const uint8_t* pixels) {
  std::vector<uint8_t> runs;
  for (int i = 0; i < TilePixelCount && runs.size() < TilePixelCount;) {
    int length = 1;
    while (i + length < TilePixelCount && length < LongestRun && pixels[i + length] == pixels[i]) ++length;
    runs.push_back(static_cast<uint8_t>(length - 1));
    runs.push_back(pixels[i]);
    i += length;
  }
  // Runs no shorter than the pixels themselves (noisy pictures) are not worth it.
  if (runs.size() >= TilePixelCount) runs.assign(pixels, pixels + TilePixelCount);
  runs.shrink_to_fit();
  return runs;
}
}  // namespace

PackedTileRecord::PackedTileRecord() : PackedTileRecord(TileRecord{}) {}

PackedTileRecord::PackedTileRecord(const TileRecord& record)
    : Marker(record.Marker),
      Passability(record.Passability),
      Animate(record.Animate),
      Purity(record.Purity),
      SpriteNumber(record.SpriteNumber),
      data_(runsOf(record.Pixels.data())) {}

TileRecord PackedTileRecord::Unpack() const {
  TileRecord record;
  record.Marker = Marker;
  record.Passability = Passability;
  record.Animate = Animate;
  record.Purity = Purity;
  record.SpriteNumber = SpriteNumber;
  if (data_.size() == TilePixelCount) {
    std::memcpy(record.Pixels.data(), data_.data(), TilePixelCount);
    return record;
  }
  size_t at = 0;
  for (size_t k = 0; k + 1 < data_.size(); k += 2) {
    const size_t length = std::min<size_t>(data_[k] + size_t{1}, TilePixelCount - at);
    std::memset(record.Pixels.data() + at, data_[k + 1], length);
    at += length;
  }
  return record;
}
