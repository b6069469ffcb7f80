// A cell grid held as one bit plane per code, on which the coast-tile kernel runs its passes.
// Private to spritegen/.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "CoastShapeKernel.h"

namespace coastkernel {

// A grid of side x side cells (side <= 128, cell (x, y) is bit y of column x) for the codes it
// was made for: each such code has a plane, and cells of other codes lie in none and never
// change. The passes, replacements and expansion name only those codes.
class CodePlanes {
 public:
  static constexpr int MaxCodes = 20;

  CodePlanes(int side, std::initializer_list<uint8_t> codes);

  int Side() const { return side_; }
  // Cell (x, y) from cells[(x / scale) * stride + y / scale], scale 1 or 2; false when some
  // cell holds a code without a plane.
  bool Load(const uint8_t* cells, long stride, int scale);
  // Cell (x, y) into cells[x * stride + y], for the cells that hold a code with a plane.
  void Store(uint8_t* cells, long stride) const;
  // The cells of the window x, y = from..from + PaintSide - 1 into out[(y - from) * PaintSide +
  // x - from]: their codes, and 0 for the cells in no plane.
  static constexpr int PaintSide = 64;
  void Paint(int from, uint8_t* out) const;
  bool HasPlane(uint8_t code) const { return slots_[code] != NoPlane; }
  // The cells of the window x, y = from..to that hold the code.
  int Count(uint8_t code, int from, int to) const;

  // One pass; returns the table cursor after its draws.
  int Run(const Pass& pass, int cursor);
  // Every cell of code from takes code to.
  void Replace(uint8_t from, uint8_t to);
  // Every cell becomes a 2 x 2 block of a grid twice as wide.
  void Double();

 private:
  static constexpr uint8_t NoPlane = 0xFF;
  // Zero columns on either side: one before the grid, four after it that a pass may read.
  static constexpr int Columns = MaxSide + 5;

  // A plane's columns outside first..last are zero, and all of them are once it is clean.
  struct Plane {
    int first = 1, last = 0;
    bool clean = false;
    bool IsEmpty() const { return first > last; }
    void Widen(int from, int to) {
      if (from < first) first = from;
      if (to > last) last = to;
    }
  };

  uint8_t slotOf(uint8_t code) const;
  Column* columns(int slot) { return cells_[slot].data() + 1; }
  const Column* columns(int slot) const { return cells_[slot].data() + 1; }
  // A plane about to be written: zeroed if its columns are not yet known to be zero.
  Column* writable(int slot);
  void empty(int slot) { planes_[slot] = Plane{}; }

  int side_;
  int codeCount_ = 0;
  std::array<uint8_t, 256> slots_;
  std::array<uint8_t, MaxCodes> codes_{};
  std::array<Plane, MaxCodes> planes_{};
  alignas(64) std::array<std::array<Column, Columns>, MaxCodes> cells_;
};

// One pass on a byte grid of n x n cells whose column x starts at column0 + x * stride, as the
// builder's plain pass makes it; returns the table cursor after its draws.
int RunPassOnCells(uint8_t* column0, long stride, int n, const Pass& pass, int cursor);

}  // namespace coastkernel
