// The cellular passes of the coast-tile builder, compiled for several instruction sets and
// chosen at run time (AVX2, SSE4, and SSE2 on plain x86-64). Private to spritegen/.
//
// A pass visits cells x outer, y inner, in place, and draws TableRandom (2) for every cell that
// qualifies. It is done a column at a time with vector masks. Only where the value written is
// the neighbour the pass counts (a cascade) can a change reach a later cell of the same column
// pass; that cell is the one below, and bit arithmetic settles such runs. Changes in the column
// before are already in the grid when a column is read. The draws are bits of the ratio table
// from the cursor on.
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

// A grid of n x n cells (n 64 or 128) whose column x (n cells, y = 0..n-1) starts at
// column0 + x * stride; columns -1 and n and cells -1 and n of every column are guards that
// hold no code. Runs one pass and returns the table cursor after its draws.
int RunPass(uint8_t* column0, long stride, int n, const Pass& pass, int cursor);

// The instruction sets of the kernel that this build has and this processor runs, best first
// ("AVX2", "SSE4", "SSE2"). The best is chosen on the first pass.
std::vector<std::string> KernelTargets();
// Runs the kernel on KernelTargets()[index] from now on, for tests and benchmarks that compare
// them; an index outside the list goes back to the best.
void UseKernelTarget(int index);

// Every cell of the n-cell column becomes two cells of the 2n-cell column (n a multiple of 16).
void ExpandColumn(const uint8_t* from, int n, uint8_t* to);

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

}  // namespace coastkernel
