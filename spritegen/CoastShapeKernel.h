// The vector pieces of the coast-tile builder, compiled for several instruction sets and chosen
// at run time (SSSE3, SSE4, AVX2, and a portable 128-bit emulation on plain x86-64). Private
// to spritegen/.
#pragma once

#include <cstdint>

namespace coastkernel {

// Bit masks over one column of n cells (n a multiple of 64): bit y of word y / 64 is cell y.
// A column is read at y = -1 and y = n too (guard cells that hold no code).
struct ColumnMasks {
  uint64_t AtLeast[2];   // cells holding target whose 3 x 3 block counts >= threshold neighbours
  uint64_t OneShort[2];  // cells holding target that count exactly threshold - 1
};

// Masks of columns x = first..last of a grid whose column x starts at column0 + x * stride
// (columns first - 1 and last + 1 are read too): masks[x - first], with Holds false (and the
// masks not set) for a column without target. threshold <= 0 lets every target cell in.
struct ColumnMasksOf {
  bool Holds;
  ColumnMasks Masks;
};
void ColumnQualifiers(const uint8_t* column0, long stride, int n, int first, int last, uint8_t target,
                      int threshold, uint8_t neighbour, ColumnMasksOf* masks);

// Every cell of the n-cell column becomes two cells of the 2n-cell column.
void ExpandColumn(const uint8_t* from, int n, uint8_t* to);

}  // namespace coastkernel
