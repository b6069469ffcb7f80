// The coast-tile builder's cellular steps on guarded grids; the passes are in CoastShapeKernel.
#include "CoastShape.h"

#include <array>
#include <cstring>

#include "CoastShapeKernel.h"
#include "common/RandomSources.h"

namespace {

// A grid of side x side cells with guard cells (no code) around it, so that every cell has
// all eight neighbours to read. Column x starts at Column(x); x = -1 and x = side are guards.
template <int Side>
class GuardedGrid {
 public:
  // The kernel reads one cell beyond both ends of a column; the guards keep those reads inside the
  // array.
  static constexpr int Guard = 16;
  static constexpr int Stride = Side + 2 * Guard;
  // Must differ from every code a pass looks for, or guard cells would count as neighbours.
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
      // Both columns of a pair are equal, so the second is a copy.
      std::memcpy(Column(2 * x + 1), Column(2 * x), Side);
    }
  }

 private:
  alignas(64) std::array<uint8_t, (Side + 2) * Stride> cells_;
};

using coastkernel::Pass;

template <int Side>
void runPass(GuardedGrid<Side>& grid, const Pass& p, int& cursor) {
  // A pass without targets or neighbours changes nothing and uses no draws, so it can be skipped
  // with the cursor left alone.
  if (!grid.Holds(p.target)) return;
  if (p.threshold > 0 && !grid.Holds(p.neighbour)) return;
  cursor = coastkernel::RunPass(grid.Column(0), GuardedGrid<Side>::Stride, Side, p, cursor);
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
  int cursor = table.RatioIndex;

  GuardedGrid<64> g64;
  g64.ExpandFrom<32>(context.data(), 32);
  // Cells of code 2 with at least five 0s in their 3 x 3 block become 0, then 3s yield likewise to
  // 2s and to 1s. Every changed cell advances the cursor, even where both outcomes are equal, so
  // the order of passes affects all later draws.
  for (const Pass& p : {Pass{2, 5, 0, 0, 0}, Pass{3, 5, 2, 2, 2}, Pass{3, 5, 1, 1, 1}}) runPass(g64, p, cursor);

  GuardedGrid<128> g128;
  g128.ExpandFrom<64>(g64.Column(0), GuardedGrid<64>::Stride);

  CodeCounts counts;
  for (uint8_t v : key) counts.Add(v);
  out.TileClass = 2;
  // The key has 256 cells, so both counts cannot exceed 150. Exactly 150 is still coast.
  if (counts.land > CoastClassShare) out.TileClass = 0;
  if (counts.water > CoastClassShare) out.TileClass = 1;

  for (const Pass& p : {Pass{2, 5, 0, 0, 0}, Pass{3, 5, 2, 2, 2}, Pass{3, 5, 1, 1, 1}}) runPass(g128, p, cursor);
  for (int round = 0; round < 2; ++round) {
    // A 2 touching a 3 becomes 20 or 30 by draw. These interim codes keep new cells from counting
    // as 3s within the pass, so the 3s advance at most one cell a round.
    runPass(g128, Pass{2, 1, 3, 20, 30}, cursor);
    g128.Replace(30, 3);
    g128.Replace(20, 2);
  }

  // The key's counts are still included, so a pure tile needs both the key and this middle square
  // to be uniform.
  for (int x = 32; x <= 95; ++x)
    for (int y = 32; y <= 95; ++y) counts.Add(g128.At(x, y));
  out.Purity = 2;
  if (counts.land == 0 && counts.other == 0) out.Purity = 1;
  if (counts.water == 0 && counts.other == 0) out.Purity = 0;

  if (counts.other > 0) {
    // The 3s are parked as 20 and then numbered in layers: those with two 2s nearby become 3,
    // those with two 3s become 4, and so on up to 15. Cells not reached stay 20.
    g128.Replace(3, 20);
    for (int k = 3; k <= 15; ++k) {
      const auto code = static_cast<uint8_t>(k);
      runPass(g128, Pass{20, 2, static_cast<uint8_t>(k - 1), code, code}, cursor);
    }
    for (int k = 3; k <= 11; ++k) {
      const auto code = static_cast<uint8_t>(k);
      // Threshold 0 takes every cell of the code. Since k rises, a cell just raised is drawn for
      // again: a 3 can climb to 12.
      runPass(g128, Pass{code, 0, code, code, static_cast<uint8_t>(k + 1)}, cursor);
    }
  }

  for (int c = 0; c < TileSide; ++c) {
    const uint8_t* cells = g128.Column(32 + c) + 32;
    // The grid is stored by columns and Pixels by rows: grid cell (33, 35) becomes row 3, column
    // 1.
    for (int r = 0; r < TileSide; ++r) out.Pixels[r * TileSide + c] = cells[r];
  }
  table.RatioIndex = cursor;
}
