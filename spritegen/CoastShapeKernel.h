// The cellular passes of the coast-tile builder on bit planes, compiled for several instruction
// sets and chosen at run time (AVX2, SSE4, and SSE2 on plain x86-64). Private to spritegen/.
//
// A pass visits cells x outer, y inner, in place, and draws TableRandom (2) for every cell that
// qualifies. The grid is held as one bit mask per code (CodePlanes), so one column of 128 cells
// is two words and the neighbour counts are bitwise adders over shifted columns. Only where the
// value written is the neighbour the pass counts (a cascade) can a change reach a later cell of
// the same column; that cell is the one below, and bit arithmetic settles such runs. Changes in
// the column before are already in its plane when a column is counted. The draws are bits of
// the ratio table from the cursor on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/RandomSources.h"

namespace coastkernel {

// The builder's passes all keep to what the column work relies on: a counting pass
// (threshold 1..9) looks for a neighbour other than its target, and writes either the
// neighbour on both draws (a cascade) or values other than the neighbour.
struct Pass {
  uint8_t target;
  int threshold;  // <= 0: every target cell qualifies
  uint8_t neighbour;
  uint8_t onOne, onZero;  // the value written on draw 1 and on draw 0
};

// One column of a code's plane: bit y of low (y < 64) or of high (y - 64) is cell y. Left
// uninitialised unless asked ({}), since the passes keep whole arrays of them for scratch.
struct Column {
  uint64_t low, high;
};

// The widest grid, in columns and cells.
constexpr int MaxSide = 128;

// The planes one pass works on, each indexed by column x. Columns from - 1 .. to + 3 are read,
// and those past to must hold no hits: no target, or no neighbour within a column (the
// vectors reach over to). Columns from .. to + 1 may be written, with unchanged values past
// to. The planes may be one and the same (a cascade writes its neighbour).
struct PassPlanes {
  Column* target;
  const Column* neighbour;
  Column* onOne;
  Column* onZero;
  int from, to;  // the columns that may hold hits, 0 <= from <= to < MaxSide
};

struct PassResult {
  int cursor;       // the table cursor after the draws
  int first, last;  // the columns written, first > last when none
};

// Runs one pass; bits of onOne and onZero are set only where target's were.
PassResult RunPass(const PassPlanes& planes, const Pass& pass, int cursor);

// The instruction sets of the kernel that this build has and this processor runs, best first
// ("AVX2", "SSE4", "SSE2"). The best is chosen on the first pass.
std::vector<std::string> KernelTargets();
// Runs the kernel on KernelTargets()[index] from now on, for tests and benchmarks that compare
// them; an index outside the list goes back to the best.
void UseKernelTarget(int index);

// TableRandom (2) as a stream of bits: bit q is the draw the cursor gives at q, for q = 0..
// RatioTableLast and, past the end, on from index 1 again, far enough that 64 bits can be read
// from any cursor.
constexpr int StreamBits = RatioTableLast + 1 + 64;
using DrawStream = std::array<uint64_t, StreamBits / 64 + 2>;
const DrawStream& TableDrawStream();

// The run of table draws from a cursor on, as TableRandom (2) makes them.
class TableDraws {
 public:
  // A cursor outside the table (never set so by the generator) starts at its first entry.
  explicit TableDraws(int cursor)
      : cursor_(cursor < 0 || cursor > RatioTableLast ? 1 : cursor), stream_(TableDrawStream()) {}
  // The next 64 draws, the first in bit 0; the cursor stays.
  uint64_t Window() const {
    const int word = cursor_ / 64;
    const auto both = static_cast<unsigned __int128>(stream_[word + 1]) << 64 | stream_[word];
    return static_cast<uint64_t>(both >> (cursor_ % 64));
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

}  // namespace coastkernel
