/*
 * Turns byte grids into one bit plane per code and back, and works on whole columns of bits in
 * between. Load empties the planes and refills them; Run, Replace and Double change them; Store,
 * Paint and Count read them out. They share the first..last range kept with each plane: loops walk
 * only that range, so code that sets bits must also widen it, and it may span columns that hold no
 * cells. Zeroing waits until an emptied plane is next written, which keeps emptying cheap.
 */
#include "CodePlanes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace coastkernel {

namespace {

// Every bit of the 32 becomes two neighbouring bits.
uint64_t doubledBits(uint32_t bits) {
  // Each step moves the upper half of every group up and masks off the leftover copies, until bit
  // i stands at 2i; the return then fills the odd bits. 0b10 spreads to 0b0100 and comes out as
  // 0b1100.
  uint64_t v = bits;
  v = (v | v << 16) & 0x0000FFFF0000FFFFull;
  v = (v | v << 8) & 0x00FF00FF00FF00FFull;
  v = (v | v << 4) & 0x0F0F0F0F0F0F0F0Full;
  v = (v | v << 2) & 0x3333333333333333ull;
  v = (v | v << 1) & 0x5555555555555555ull;
  return v | v << 1;
}

// Every cell of the 64 becomes two.
Column doubledColumn(uint64_t cells) {
  return {doubledBits(static_cast<uint32_t>(cells)), doubledBits(static_cast<uint32_t>(cells >> 32))};
}

// Cells from..from + count - 1 of the column (count 1..64) as bits 0..count - 1.
uint64_t windowBits(Column c, int from, int count) {
  uint64_t bits = from >= 64 ? c.high >> (from - 64) : c.low >> from;
  // At from 0 the shift would be by 64, which is undefined, and low already holds the whole
  // window. With from 60 and count 8, bits 0..3 come from low and bits 4..7 from high.
  if (from > 0 && from < 64) bits |= c.high << (64 - from);
  return count == 64 ? bits : bits & ((uint64_t{1} << count) - 1);
}

// Byte k of entry b is 0xFF where bit k of b is set.
const std::array<uint64_t, 256>& byteMasks() {
  // Built on the first call and shared afterwards. Entry 5 (bits 0 and 2) is 0xFF00FF.
  static const std::array<uint64_t, 256> masks = [] {
    std::array<uint64_t, 256> m{};
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 8; ++k)
        if ((b >> k) & 1) m[b] |= uint64_t{0xFF} << (8 * k);
    return m;
  }();
  return masks;
}

// Row i of the 16 x 16 bytes at from (rows fromStride apart) becomes column i of those at to.
void transpose16(const uint8_t* from, long fromStride, uint8_t* to, long toStride) {
  // Four rounds interleave units of 1, 2, 4 and 8 bytes, so a register gathers bytes from 2, 4, 8
  // and finally 16 rows. a and b take turns as source and result.
  __m128i a[16], b[16];
  for (int i = 0; i < 16; ++i)
    a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i * fromStride));
  for (int i = 0; i < 16; i += 2) {
    b[i] = _mm_unpacklo_epi8(a[i], a[i + 1]);
    b[i + 1] = _mm_unpackhi_epi8(a[i], a[i + 1]);
  }
  for (int g = 0; g < 16; g += 4)
    for (int k = 0; k < 2; ++k) {
      a[g + 2 * k] = _mm_unpacklo_epi16(b[g + k], b[g + k + 2]);
      a[g + 2 * k + 1] = _mm_unpackhi_epi16(b[g + k], b[g + k + 2]);
    }
  for (int g = 0; g < 16; g += 8)
    for (int k = 0; k < 4; ++k) {
      b[g + 2 * k] = _mm_unpacklo_epi32(a[g + k], a[g + k + 4]);
      b[g + 2 * k + 1] = _mm_unpackhi_epi32(a[g + k], a[g + k + 4]);
    }
  // Here b[k] holds columns 2k and 2k + 1 of rows 0..7, and b[k + 8] the same columns of rows
  // 8..15.
  for (int k = 0; k < 8; ++k) {
    a[2 * k] = _mm_unpacklo_epi64(b[k], b[k + 8]);
    a[2 * k + 1] = _mm_unpackhi_epi64(b[k], b[k + 8]);
  }
  for (int i = 0; i < 16; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * toStride), a[i]);
}

template <typename Visit>
void forEachBit(uint64_t bits, Visit&& visit) {
  // Clearing the lowest set bit ends the loop at zero, so the count of trailing zeros, undefined
  // for zero, never sees it. 0b1010 visits 1, then 3.
  for (; bits; bits &= bits - 1) visit(__builtin_ctzll(bits));
}

}  // namespace

CodePlanes::CodePlanes(int side, std::initializer_list<uint8_t> codes) : side_(side) {
  assert(side > 0 && side <= MaxSide);
  slots_.fill(NoPlane);
  for (const uint8_t code : codes) {
    // Codes may repeat in the list, as they do when a pass writes its own neighbour; the first
    // mention makes the plane.
    if (slots_[code] != NoPlane) continue;
    assert(codeCount_ < MaxCodes);
    codes_[codeCount_] = code;
    slots_[code] = static_cast<uint8_t>(codeCount_++);
  }
}

uint8_t CodePlanes::slotOf(uint8_t code) const {
  assert(slots_[code] != NoPlane && "the grid was made without this code");
  return slots_[code];
}

Column* CodePlanes::writable(int slot) {
  // A plane with cells is already clean, so this wipes only an empty one, whose columns may hold
  // leftovers or uninitialised memory.
  if (!planes_[slot].clean) {
    cells_[slot].fill(Column{});
    planes_[slot].clean = true;
  }
  return columns(slot);
}

bool CodePlanes::Load(const uint8_t* cells, long stride, int scale) {
  assert(scale == 1 || scale == 2);
  for (int slot = 0; slot < codeCount_; ++slot) empty(slot);
  const int n = side_ / scale;
  assert(n % 16 == 0);
  std::array<__m128i, MaxCodes> codes;
  for (int slot = 0; slot < codeCount_; ++slot) codes[slot] = _mm_set1_epi8(static_cast<char>(codes_[slot]));
  bool allPlaned = true;
  for (int from = 0; from < n; ++from) {
    // Each code's cells of the column, 16 at a time.
    uint64_t bits[MaxCodes][2] = {};
    for (int y = 0; y < n; y += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + from * stride + y));
      uint64_t planed = 0;
      for (int slot = 0; slot < codeCount_; ++slot) {
        const auto found = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, codes[slot])));
        // The chunk at y = 80 goes into word 1 from bit 16 up.
        bits[slot][y / 64] |= found << (y % 64);
        planed |= found;
      }
      // The codes are distinct, so 16 set bits mean that each byte of the chunk matched one.
      allPlaned = allPlaned && planed == 0xFFFF;
    }
    const int x = from * scale;
    for (int slot = 0; slot < codeCount_; ++slot) {
      // Skipped columns need no write, since writable has zeroed the plane.
      if ((bits[slot][0] | bits[slot][1]) == 0) continue;
      // Doubled, the column's n <= 64 cells fill both words.
      const Column column = scale == 1 ? Column{bits[slot][0], bits[slot][1]} : doubledColumn(bits[slot][0]);
      Column* to = writable(slot);
      for (int k = 0; k < scale; ++k) to[x + k] = column;
      planes_[slot].Widen(x, x + scale - 1);
    }
  }
  return allPlaned;
}

// Bytes of cells that lie in no plane are left as they were, so a caller can store over the grid
// it loaded.
void CodePlanes::Store(uint8_t* cells, long stride) const {
  for (int slot = 0; slot < codeCount_; ++slot) {
    const Column* c = columns(slot);
    for (int x = planes_[slot].first; x <= planes_[slot].last; ++x) {
      uint8_t* cell = cells + x * stride;
      forEachBit(c[x].low, [&](int y) { cell[y] = codes_[slot]; });
      forEachBit(c[x].high, [&](int y) { cell[64 + y] = codes_[slot]; });
    }
  }
}

void CodePlanes::Paint(int from, uint8_t* out) const {
  // The window's columns as bytes, one column after the other, then turned into rows.
  alignas(16) uint64_t columnCells[PaintSide][PaintSide / 8] = {};
  const std::array<uint64_t, 256>& spread = byteMasks();
  for (int slot = 0; slot < codeCount_; ++slot) {
    const uint64_t code = codes_[slot] * 0x0101010101010101ull;
    const Column* c = columns(slot);
    const int x0 = std::max(planes_[slot].first, from),
              x1 = std::min(planes_[slot].last, from + PaintSide - 1);
    for (int x = x0; x <= x1; ++x) {
      uint64_t bits = windowBits(c[x], from, PaintSide);
      if (!bits) continue;
      // Every byte, without branches: which of them hold cells is as good as random.
      uint64_t* cells = columnCells[x - from];
      // The low byte of bits becomes the first byte in memory, as x86 is little-endian, so byte k
      // of a column is its cell k.
      for (int k = 0; k < PaintSide / 8; ++k, bits >>= 8) cells[k] |= spread[bits & 0xFF] & code;
    }
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(columnCells);
  for (int x = 0; x < PaintSide; x += 16)
    for (int y = 0; y < PaintSide; y += 16)
      transpose16(bytes + x * PaintSide + y, PaintSide, out + y * PaintSide + x, PaintSide);
}

int CodePlanes::Count(uint8_t code, int from, int to) const {
  assert(to - from < 64);
  const int slot = slotOf(code);
  const Column* c = columns(slot);
  int count = 0;
  // Only x is clamped to the plane's range; the cells within a column are cut by from itself,
  // which must not be negative.
  for (int x = std::max(planes_[slot].first, from); x <= std::min(planes_[slot].last, to); ++x)
    count += __builtin_popcountll(windowBits(c[x], from, to - from + 1));
  return count;
}

int CodePlanes::Run(const Pass& pass, int cursor) {
  const int target = slotOf(pass.target);
  // No cell can qualify, so no draw is made and the cursor stays.
  if (planes_[target].IsEmpty()) return cursor;
  int from = planes_[target].first, to = planes_[target].last;
  const Column* neighbour = nullptr;
  if (pass.threshold > 0) {
    // The neighbour's plane is looked up only here: with a threshold of 0 or less it is never
    // read.
    const int slot = slotOf(pass.neighbour);
    if (planes_[slot].IsEmpty()) return cursor;
    // Only target columns beside a neighbour column can qualify.
    from = std::max(from, planes_[slot].first - 1);
    to = std::min(to, planes_[slot].last + 1);
    if (from > to) return cursor;
    neighbour = columns(slot);
  }
  const int one = slotOf(pass.onOne), zero = slotOf(pass.onZero);
  // writable may zero a plane, but not the target or a neighbour in use, even when it is the same
  // plane: those hold cells and so are clean.
  const PassPlanes planes{columns(target), neighbour, writable(one), writable(zero), from, to};
  const PassResult result = RunPass(planes, pass, cursor);
  // Both planes take the whole written span, even if one gained no cells there.
  if (result.first <= result.last) {
    planes_[one].Widen(result.first, result.last);
    planes_[zero].Widen(result.first, result.last);
  }
  return result.cursor;
}

void CodePlanes::Replace(uint8_t from, uint8_t to) {
  const int source = slotOf(from), sink = slotOf(to);
  if (source == sink || planes_[source].IsEmpty()) return;
  if (planes_[sink].IsEmpty()) {
    // The empty plane goes to the other code: nothing to move.
    std::swap(slots_[from], slots_[to]);
    // slots_ and codes_ are inverses of each other and must be swapped together.
    std::swap(codes_[source], codes_[sink]);
    return;
  }
  const Column* c = columns(source);
  // The sink holds cells, so it is clean and can be merged into directly.
  Column* into = columns(sink);
  for (int x = planes_[source].first; x <= planes_[source].last; ++x)
    into[x] = {into[x].low | c[x].low, into[x].high | c[x].high};
  planes_[sink].Widen(planes_[source].first, planes_[source].last);
  empty(source);
}

void CodePlanes::Double() {
  // This also means at most 64 cells a column, so the low word is all there is to double.
  assert(2 * side_ <= MaxSide);
  for (int slot = 0; slot < codeCount_; ++slot) {
    Plane& plane = planes_[slot];
    if (plane.IsEmpty()) continue;
    Column* c = columns(slot);
    // From the last column back, so that none is written before it is read.
    for (int x = plane.last; x >= plane.first; --x) {
      c[2 * x] = c[2 * x + 1] = doubledColumn(c[x].low);
    }
    // Old columns below the new range must be zero again: columns 1..3 become 2..7, and column 1
    // is cleared.
    for (int x = plane.first; x < std::min(2 * plane.first, plane.last + 1); ++x) c[x] = {};
    plane.first *= 2;
    plane.last = 2 * plane.last + 1;
  }
  side_ *= 2;
}

// n must be a multiple of 16, up to 128. Load's result can be ignored, because bytes of other
// codes stay in the caller's grid.
int RunPassOnCells(uint8_t* column0, long stride, int n, const Pass& pass, int cursor) {
  CodePlanes grid(n, {pass.target, pass.neighbour, pass.onOne, pass.onZero});
  grid.Load(column0, stride, 1);
  cursor = grid.Run(pass, cursor);
  grid.Store(column0, stride);
  return cursor;
}

}  // namespace coastkernel
