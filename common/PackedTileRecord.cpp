#include "PackedTileRecord.h"

#include <algorithm>
#include <array>
#include <cstring>

// data_[0] says how the pixels follow: RunsForm for pairs of (run length - 1, value), else the
// number of bits (1 .. 8) of every pixel's index into the table of the values the tile holds:
// then the table's size - 1, the table in ascending order and the indices, from the lowest bit on.
namespace {
constexpr uint8_t RunsForm = 0;
constexpr int LongestRun = 256;

std::vector<uint8_t> runsOf(const uint8_t* pixels, size_t limit) {
  std::vector<uint8_t> runs;
  runs.reserve(limit + 1);
  runs.push_back(RunsForm);
  for (int i = 0; i < TilePixelCount && runs.size() < limit;) {
    int length = 1;
    while (i + length < TilePixelCount && length < LongestRun && pixels[i + length] == pixels[i]) ++length;
    runs.push_back(static_cast<uint8_t>(length - 1));
    runs.push_back(pixels[i]);
    i += length;
  }
  return runs;
}

// The values a tile holds, ascending, and the index of each in that table.
struct ValueTable {
  std::vector<uint8_t> values;
  std::array<uint8_t, 256> index{};
  int bits = 1;  // of the largest index
  explicit ValueTable(const uint8_t* pixels) {
    std::array<bool, 256> seen{};
    for (int i = 0; i < TilePixelCount; ++i) seen[pixels[i]] = true;
    for (int v = 0; v < 256; ++v)
      if (seen[v]) {
        index[v] = static_cast<uint8_t>(values.size());
        values.push_back(static_cast<uint8_t>(v));
      }
    while (bits < 8 && ((values.size() - 1) >> bits) != 0) ++bits;
  }
  size_t packedSize() const { return 2 + values.size() + static_cast<size_t>(TilePixelCount) * bits / 8; }
};

std::vector<uint8_t> bitsOf(const uint8_t* pixels, const ValueTable& table) {
  std::vector<uint8_t> packed;
  packed.reserve(table.packedSize());
  packed.push_back(static_cast<uint8_t>(table.bits));
  packed.push_back(static_cast<uint8_t>(table.values.size() - 1));
  packed.insert(packed.end(), table.values.begin(), table.values.end());
  uint32_t pending = 0;
  int held = 0;
  for (int i = 0; i < TilePixelCount; ++i) {
    pending |= static_cast<uint32_t>(table.index[pixels[i]]) << held;
    held += table.bits;
    for (; held >= 8; held -= 8, pending >>= 8) packed.push_back(static_cast<uint8_t>(pending));
  }
  return packed;  // 4096 pixels fill whole bytes at any width
}

// Fewest bytes the runs can take: a pair for every change of value, and one for the start.
size_t leastRunsSize(const uint8_t* pixels) {
  size_t changes = 0;
  for (int i = 1; i < TilePixelCount; ++i) changes += pixels[i] != pixels[i - 1];
  return 1 + 2 * (changes + 1);
}

// The shorter of the two forms; runs win a tie, so that equal pixels always pack alike.
std::vector<uint8_t> pack(const uint8_t* pixels) {
  const ValueTable table(pixels);
  // Noisy patterns are told apart without building their runs.
  if (leastRunsSize(pixels) > table.packedSize()) return bitsOf(pixels, table);
  std::vector<uint8_t> runs = runsOf(pixels, table.packedSize() + 1);
  if (runs.size() <= table.packedSize()) {
    runs.shrink_to_fit();
    return runs;
  }
  return bitsOf(pixels, table);
}
}  // namespace

PackedTileRecord::PackedTileRecord() {
  static const std::vector<uint8_t> blank = pack(TileRecord{}.Pixels.data());
  data_ = blank;
}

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
  const uint32_t mask = (1u << form) - 1;
  const uint8_t* values = data_.data() + 2;
  const size_t count = data_.size() > 1 ? data_[1] + size_t{1} : 0;
  uint32_t pending = 0;
  int held = 0;
  size_t next = 2 + count;
  for (int i = 0; i < TilePixelCount; ++i) {
    for (; held < form && next < data_.size(); held += 8) pending |= static_cast<uint32_t>(data_[next++]) << held;
    if (held < form) break;
    const uint32_t index = pending & mask;
    pixels[i] = index < count ? values[index] : 0;
    pending >>= form;
    held -= form;
  }
  return record;
}
