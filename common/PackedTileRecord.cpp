#include "PackedTileRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

// data_[0] says how the pixels follow: RunsForm for pairs of (run length - 1, value);
// CodedForm for a prefix code per tile (below); else the number of bits (1 .. 8) of every pixel's
// index into the table of the values the tile holds: then the table's size - 1, the table in
// ascending order and the indices, from the lowest bit on.
namespace {
constexpr uint8_t RunsForm = 0;
constexpr uint8_t CodedForm = 9;
// The pixels a CodedForm symbol may copy, as steps back: the one before, then the one above.
constexpr std::array<int, 4> Neighbours = {1, TileSide, TileSide + 1, TileSide - 1};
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

// CodedForm: noisy class patterns hold a few common codes and many copies of a pixel beside, so
// each pixel is a symbol, "same as the pixel Neighbours[k] steps back" or its index in the value
// table, written in a prefix code of the tile's own symbol counts. Copies come in clusters, so
// there are two codes: one for pixels after a literal index, one for pixels after a copy. After
// the form byte: the table's size - 1, the table, each code's length per symbol (indices, then
// the copies), then the codes from the lowest bit on, each code's first bit first. Codes are
// canonical: by length, then by symbol.
constexpr int Contexts = 2;
constexpr int MaxCodeLength = 32;

// Huffman lengths (0 for a symbol that does not occur); ties go to the lower node, so that equal
// counts always give equal lengths.
void huffmanLengths(const uint32_t* counts, size_t symbols, uint8_t* lengths) {
  struct Node {
    uint32_t weight;
    int parent;
  };
  std::vector<Node> nodes;
  std::vector<int> open;
  std::array<int, 256> leaf{};
  for (size_t s = 0; s < symbols; ++s) {
    leaf[s] = -1;
    lengths[s] = 0;
    if (counts[s] == 0) continue;
    leaf[s] = static_cast<int>(nodes.size());
    open.push_back(leaf[s]);
    nodes.push_back({counts[s], -1});
  }
  if (open.size() == 1) {  // a lone symbol still needs one bit
    for (size_t s = 0; s < symbols; ++s) lengths[s] = leaf[s] >= 0;
    return;
  }
  while (open.size() > 1) {
    int pick[2];
    for (int& p : pick) {
      auto lightest =
          std::min_element(open.begin(), open.end(), [&](int a, int b) { return nodes[a].weight < nodes[b].weight; });
      p = *lightest;
      open.erase(lightest);
    }
    const int parent = static_cast<int>(nodes.size());
    nodes.push_back({nodes[pick[0]].weight + nodes[pick[1]].weight, -1});
    nodes[pick[0]].parent = nodes[pick[1]].parent = parent;
    open.push_back(parent);
  }
  for (size_t s = 0; s < symbols; ++s) {
    if (leaf[s] < 0) continue;
    int depth = 0;
    for (int n = leaf[s]; nodes[n].parent >= 0; n = nodes[n].parent) ++depth;
    lengths[s] = static_cast<uint8_t>(depth);
  }
}

uint32_t reverseBits(uint32_t code, int length) {
  uint32_t out = 0;
  for (int b = 0; b < length; ++b) out |= ((code >> b) & 1u) << (length - 1 - b);
  return out;
}

class PrefixCode {
 public:
  PrefixCode(const uint8_t* pixels, const ValueTable& table)
      : literals_(table.values.size()), symbols_(literals_ + Neighbours.size()) {
    const int reach = *std::max_element(Neighbours.begin(), Neighbours.end());
    for (int i = 0; i < reach; ++i) symbol_[i] = symbolAt(pixels, i, table);
    // Past the first row every neighbour exists: the first that matches wins, without branches.
    for (int i = reach; i < TilePixelCount; ++i) {
      uint8_t symbol = table.index[pixels[i]];
      for (size_t k = Neighbours.size(); k-- > 0;)
        symbol = pixels[i] == pixels[i - Neighbours[k]] ? static_cast<uint8_t>(literals_ + k) : symbol;
      symbol_[i] = symbol;
    }
    // Odd pixels count apart: runs of one symbol then do not wait on the same counter.
    std::array<std::array<uint32_t, 256>, Contexts> odd{};
    ++counts_[0][symbol_[0]];
    for (int i = 1; i + 1 < TilePixelCount; i += 2) {
      ++odd[symbol_[i - 1] >= literals_][symbol_[i]];
      ++counts_[symbol_[i] >= literals_][symbol_[i + 1]];
    }
    ++odd[symbol_[TilePixelCount - 2] >= literals_][symbol_[TilePixelCount - 1]];
    for (int c = 0; c < Contexts; ++c)
      for (size_t s = 0; s < symbols_; ++s) counts_[c][s] += odd[c][s];
    for (int c = 0; c < Contexts; ++c) {
      huffmanLengths(counts_[c].data(), symbols_, lengths_[c].data());
      // Canonical codes, stored bit-reversed so that they go out lowest bit first.
      uint32_t next = 0;
      for (int length = 1; length <= MaxCodeLength; ++length, next <<= 1)
        for (size_t s = 0; s < symbols_; ++s)
          if (lengths_[c][s] == length) reversed_[c][s] = reverseBits(next++, length);
    }
  }
  size_t packedSize() const {
    size_t bits = 0;
    for (int c = 0; c < Contexts; ++c)
      for (size_t s = 0; s < symbols_; ++s) bits += static_cast<size_t>(counts_[c][s]) * lengths_[c][s];
    return 2 + literals_ + Contexts * symbols_ + (bits + 7) / 8;
  }
  std::vector<uint8_t> encode(const ValueTable& table) const {
    std::vector<uint8_t> packed(packedSize());
    uint8_t* out = packed.data();
    *out++ = CodedForm;
    *out++ = static_cast<uint8_t>(literals_ - 1);
    out = std::copy(table.values.begin(), table.values.end(), out);
    for (int c = 0; c < Contexts; ++c) out = std::copy_n(lengths_[c].begin(), symbols_, out);
    // The codes go to a buffer with room past the end, so that every step stores four bytes and
    // moves on by whole words without a branch.
    std::array<uint8_t, TilePixelCount * 4 + 8> bits;
    uint8_t* at = bits.data();
    uint64_t pending = 0;
    int held = 0;
    int context = 0;
    for (uint8_t symbol : symbol_) {
      pending |= static_cast<uint64_t>(reversed_[context][symbol]) << held;
      held += lengths_[context][symbol];
      context = symbol >= literals_;
      for (int b = 0; b < 4; ++b) at[b] = static_cast<uint8_t>(pending >> (8 * b));
      const int words = held >> 5;
      at += 4 * words;
      pending >>= 32 * words;
      held -= 32 * words;
    }
    for (; held > 0; held -= 8, pending >>= 8) *at++ = static_cast<uint8_t>(pending);
    std::copy(bits.data(), at, out);
    return packed;
  }

 private:
  uint8_t symbolAt(const uint8_t* pixels, int i, const ValueTable& table) const {
    for (size_t k = 0; k < Neighbours.size(); ++k)
      if (i >= Neighbours[k] && pixels[i] == pixels[i - Neighbours[k]]) return static_cast<uint8_t>(literals_ + k);
    return table.index[pixels[i]];
  }

  size_t literals_;  // the table's values
  size_t symbols_;   // those, then the copies
  std::array<uint8_t, TilePixelCount> symbol_{};
  std::array<std::array<uint32_t, 256>, Contexts> counts_{};
  std::array<std::array<uint8_t, 256>, Contexts> lengths_{};
  std::array<std::array<uint32_t, 256>, Contexts> reversed_{};
};

// Reads one canonical code from its lengths.
class CodeReader {
 public:
  CodeReader(const uint8_t* lengths, size_t symbols) {
    uint32_t next = 0;
    for (int length = 1; length <= MaxCodeLength; ++length) {
      firstIndex_[length] = static_cast<uint32_t>(order_.size());
      for (size_t s = 0; s < symbols; ++s)
        if (lengths[s] == length) order_.push_back(static_cast<uint16_t>(s));
      perLength_[length] = static_cast<uint32_t>(order_.size()) - firstIndex_[length];
      first_[length] = next;
      next = (next + perLength_[length]) << 1;
    }
  }
  // The next symbol from bit on; -1 past the end or on no code.
  int Read(const uint8_t* bits, size_t bitCount, size_t& bit) const {
    uint32_t code = 0;
    for (int length = 1; length <= MaxCodeLength; ++length) {
      if (bit >= bitCount) return -1;
      code = code << 1 | ((bits[bit / 8] >> (bit % 8)) & 1u);
      ++bit;
      if (code - first_[length] < perLength_[length]) return order_[firstIndex_[length] + (code - first_[length])];
    }
    return -1;
  }

 private:
  std::array<uint32_t, MaxCodeLength + 1> first_{}, firstIndex_{}, perLength_{};
  std::vector<uint16_t> order_;
};

// Pixels of CodedForm data; false when the data ends early or holds no such code.
bool decodeCoded(const std::vector<uint8_t>& data, uint8_t* pixels) {
  if (data.size() < 2) return false;
  const size_t count = data[1] + size_t{1};
  const size_t symbols = count + Neighbours.size();
  const size_t start = 2 + count + Contexts * symbols;
  if (data.size() < start) return false;
  const uint8_t* values = data.data() + 2;
  const CodeReader readers[Contexts] = {{values + count, symbols}, {values + count + symbols, symbols}};
  const size_t bitCount = (data.size() - start) * 8;
  size_t bit = 0;
  int context = 0;
  for (int i = 0; i < TilePixelCount; ++i) {
    const int s = readers[context].Read(data.data() + start, bitCount, bit);
    if (s < 0) return false;
    context = static_cast<size_t>(s) >= count;
    if (!context) {
      pixels[i] = values[s];
    } else {
      const int back = Neighbours[static_cast<size_t>(s) - count];
      pixels[i] = i >= back ? pixels[i - back] : 0;
    }
  }
  return true;
}

// The shortest of the forms; runs win a tie, then the table indices, so that equal pixels always
// pack alike.
std::vector<uint8_t> pack(const uint8_t* pixels) {
  const ValueTable table(pixels);
  // Noisy patterns are told apart without building their runs.
  if (leastRunsSize(pixels) > table.packedSize()) {
    if (table.values.size() + Neighbours.size() > 256) return bitsOf(pixels, table);  // no symbols left for the copies
    const PrefixCode code(pixels, table);
    if (code.packedSize() < table.packedSize()) return code.encode(table);
    return bitsOf(pixels, table);
  }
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
  if (form == CodedForm) {
    if (!decodeCoded(data_, pixels)) record.Pixels.fill(0);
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
