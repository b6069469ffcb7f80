// The coast-tile builder's cellular steps, column by column with vector masks. A pass visits
// cells x outer, y inner, in place; only the cascading passes (where the value written is the
// neighbour the pass counts) let a change reach later cells of the same pass, and there only
// the cell below in the same column needs a sequential look, which bit arithmetic does. Table
// draws are bits of the ratio table taken from the cursor on.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "CoastShapeKernel.h"
#include "KVSSpriteGenerator.h"
#include "common/RandomSources.h"

namespace {

// TableRandom (2) as a stream of bits: bit q is the draw the cursor gives at q, for q = 0..
// RatioTableLast and, past the end, on from index 1 again, far enough that 64 bits can be read
// from any cursor.
constexpr int StreamBits = RatioTableLast + 1 + 64;
using DrawStream = std::array<uint64_t, StreamBits / 64 + 2>;

const DrawStream& drawStream() {
  static const DrawStream stream = [] {
    DrawStream bits{};
    RatioTable table;
    table.RatioIndex = 0;
    for (int q = 0; q < StreamBits; ++q)
      if (table.TableRandom(2) == 1) bits[q / 64] |= uint64_t{1} << (q % 64);
    return bits;
  }();
  return stream;
}

// The run of table draws from a cursor on, as TableRandom (2) makes them.
class TableDraws {
 public:
  // A cursor outside the table (never set so by the generator) starts at its first entry.
  explicit TableDraws(int cursor)
      : cursor_(cursor < 0 || cursor > RatioTableLast ? 1 : cursor), stream_(drawStream()) {}
  // The next 64 draws, the first in bit 0; the cursor stays.
  uint64_t Window() const {
    const int word = cursor_ / 64, shift = cursor_ % 64;
    const uint64_t low = stream_[word] >> shift;
    return shift == 0 ? low : low | stream_[word + 1] << (64 - shift);
  }
  void Skip(int count) {
    const int q = cursor_ + count;
    cursor_ = q > RatioTableLast ? 1 + (q - 1) % RatioTableLast : q;
  }
  int Cursor() const { return cursor_; }

 private:
  int cursor_;
  const DrawStream& stream_;
};

// A grid of side x side cells with guard cells (no code) around it, so that every cell has
// all eight neighbours to read. Column x starts at Column(x); x = -1 and x = side are guards.
template <int Side>
class GuardedGrid {
 public:
  static constexpr int Guard = 16;
  static constexpr int Stride = Side + 2 * Guard;
  static constexpr uint8_t NoCode = 0xFF;

  GuardedGrid() { cells_.fill(NoCode); }
  uint8_t* Column(int x) { return cells_.data() + (x + 1) * Stride + Guard; }
  const uint8_t* Column(int x) const { return cells_.data() + (x + 1) * Stride + Guard; }
  uint8_t At(int x, int y) const { return Column(x)[y]; }
  bool Holds(uint8_t code) const { return std::memchr(cells_.data(), code, cells_.size()) != nullptr; }
  void Replace(uint8_t from, uint8_t to) {
    for (uint8_t& v : cells_) v = v == from ? to : v;
  }
  // Every cell of the half-size grid becomes a 2 x 2 block.
  template <int Half>
  void ExpandFrom(const uint8_t* half, int halfStride) {
    static_assert(2 * Half == Side);
    for (int x = 0; x < Half; ++x) {
      coastkernel::ExpandColumn(half + x * halfStride, Half, Column(2 * x));
      std::memcpy(Column(2 * x + 1), Column(2 * x), Side);
    }
  }

 private:
  alignas(64) std::array<uint8_t, (Side + 2) * Stride> cells_;
};

struct Pass {
  uint8_t target;
  int threshold;
  uint8_t neighbour;
  uint8_t onOne, onZero;
};

using Bits = unsigned __int128;

Bits bitsOf(const uint64_t (&words)[2]) {
  return static_cast<Bits>(words[1]) << 64 | words[0];
}

// Where the value written is the neighbour counted, a target cell one short qualifies when the
// cell before it in the column changed in this pass: runs of such cells follow a qualifying
// cell. Adding the run starts to the runs carries through exactly those runs.
Bits settleCascade(Bits atLeast, Bits oneShort) {
  const Bits starts = (atLeast << 1) & oneShort;
  return atLeast | (((oneShort + starts) ^ oneShort) & oneShort);
}

// Writes the pass's values into the hit cells of one column, drawing where they differ;
// returns the number of draws.
int writeHits(uint8_t* cells, Bits hits, const Pass& p, TableDraws& draws) {
  int drawn = 0;
  const uint8_t flip = p.onOne ^ p.onZero;
  for (int half = 0; half < 2; ++half) {
    uint64_t word = static_cast<uint64_t>(hits >> (64 * half));
    if (!word) continue;
    uint8_t* const base = cells + 64 * half;
    int count = 0;
    if (flip == 0) {
      for (; word; word &= word - 1, ++count) base[std::countr_zero(word)] = p.onOne;
    } else {
      // Without branches: the draws are as good as random, so a branch would miss half the time.
      uint64_t window = draws.Window();
      for (; word; word &= word - 1, window >>= 1, ++count)
        base[std::countr_zero(word)] = static_cast<uint8_t>(p.onZero ^ (flip & -(window & 1)));
    }
    draws.Skip(count);
    drawn += count;
  }
  return drawn;
}

template <int Side>
void runPass(GuardedGrid<Side>& grid, const Pass& p, TableDraws& draws) {
  if (!grid.Holds(p.target)) return;
  if (p.threshold > 0 && !grid.Holds(p.neighbour)) return;
  const bool cascading = p.threshold > 0 && p.onOne == p.neighbour && p.onZero == p.neighbour;
  const Bits column = Side == 128 ? ~Bits{0} : (Bits{1} << Side) - 1;
  const long stride = GuardedGrid<Side>::Stride;
  std::array<coastkernel::ColumnMasksOf, Side> masks;
  // Without a cascade the writes change nothing that a later column counts, so every column's
  // masks come from one call; with one, each column waits for the one before it.
  if (!cascading)
    coastkernel::ColumnQualifiers(grid.Column(0), stride, Side, 0, Side - 1, p.target, p.threshold,
                                  p.neighbour, masks.data());
  for (int x = 0; x < Side; ++x) {
    coastkernel::ColumnMasksOf& of = masks[x];
    if (cascading)
      coastkernel::ColumnQualifiers(grid.Column(0), stride, Side, x, x, p.target, p.threshold, p.neighbour, &of);
    if (!of.Holds) continue;
    Bits hits = bitsOf(of.Masks.AtLeast) & column;
    if (cascading) hits = settleCascade(hits, bitsOf(of.Masks.OneShort) & column);
    if (hits) writeHits(grid.Column(x), hits, p, draws);
  }
}

struct CodeCounts {
  int land = 0, water = 0, other = 0;
  void Add(uint8_t v) {
    land += v == 0;
    water += v == 1;
    other += v >= 2;
  }
};

}  // namespace

void DeriveCoastShape(const CoastKey& key, const CoastContext& context, RatioTable& table, CoastShape& out) {
  TableDraws draws(table.RatioIndex);

  GuardedGrid<64> g64;
  g64.ExpandFrom<32>(context.data(), 32);
  for (const Pass& p : {Pass{2, 5, 0, 0, 0}, Pass{3, 5, 2, 2, 2}, Pass{3, 5, 1, 1, 1}}) runPass(g64, p, draws);

  GuardedGrid<128> big;
  GuardedGrid<128>* const g128 = &big;
  g128->ExpandFrom<64>(g64.Column(0), GuardedGrid<64>::Stride);

  CodeCounts counts;
  for (uint8_t v : key) counts.Add(v);
  out.TileClass = 2;
  if (counts.land > 150) out.TileClass = 0;
  if (counts.water > 150) out.TileClass = 1;

  for (const Pass& p : {Pass{2, 5, 0, 0, 0}, Pass{3, 5, 2, 2, 2}, Pass{3, 5, 1, 1, 1}}) runPass(*g128, p, draws);
  for (int round = 0; round < 2; ++round) {
    runPass(*g128, Pass{2, 1, 3, 20, 30}, draws);
    g128->Replace(30, 3);
    g128->Replace(20, 2);
  }

  for (int x = 32; x <= 95; ++x)
    for (int y = 32; y <= 95; ++y) counts.Add(g128->At(x, y));
  out.Purity = 2;
  if (counts.land == 0 && counts.other == 0) out.Purity = 1;
  if (counts.water == 0 && counts.other == 0) out.Purity = 0;

  if (counts.other > 0) {
    g128->Replace(3, 20);
    for (int k = 3; k <= 15; ++k) {
      const auto code = static_cast<uint8_t>(k);
      runPass(*g128, Pass{20, 2, static_cast<uint8_t>(k - 1), code, code}, draws);
    }
    for (int k = 3; k <= 11; ++k) {
      const auto code = static_cast<uint8_t>(k);
      runPass(*g128, Pass{code, 0, code, code, static_cast<uint8_t>(k + 1)}, draws);
    }
  }

  for (int c = 0; c < TileSide; ++c) {
    const uint8_t* cells = g128->Column(32 + c) + 32;
    for (int r = 0; r < TileSide; ++r) out.Pixels[r * TileSide + c] = cells[r];
  }
  table.RatioIndex = draws.Cursor();
}
