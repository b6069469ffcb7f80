// Compiled once per instruction set by Highway's foreach_target; the dispatch picks the best
// one the processor has. AVX-512 is left out: with columns of 64 and 128 cells two AVX2
// vectors cover a column and the bit work per column is the larger part.
// Highway 1.0.3 has no SSE2 target, and with GCC before 12.3 its 128-bit emulation is off, so
// on plain x86-64 it would fall back to one lane at a time. That baseline slot is therefore
// written with SSE2 intrinsics, which every x86-64 processor has.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "spritegen/CoastShapeKernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <emmintrin.h>
#include <immintrin.h>

#include <bit>
#include <cstring>

#include "spritegen/CoastShapeKernel.h"

#ifndef SHORELINE_COAST_KERNEL_ONCE
#define SHORELINE_COAST_KERNEL_ONCE
namespace coastkernel {

// In a cascade a target cell one short qualifies when the cell before it changed: runs of such
// cells that follow a qualifying cell all change. Adding the run starts carries through them.
// Bit y is cell y of one chunk of a column; the cell before the chunk is already in the grid.
inline uint64_t settleCascade(uint64_t atLeast, uint64_t oneShort) {
  const uint64_t starts = (atLeast << 1) & oneShort;
  return atLeast | (((oneShort + starts) ^ oneShort) & oneShort);
}

}  // namespace coastkernel
#endif

HWY_BEFORE_NAMESPACE();
namespace coastkernel {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The draws spread over the hit cells: bit k of window lands on the k-th set bit of hits.
inline uint64_t deposit(uint64_t window, uint64_t hits) {
#if HWY_TARGET == HWY_AVX2
  return _pdep_u64(window, hits);
#else
  uint64_t out = 0;
  for (; hits; hits &= hits - 1, window >>= 1) out |= (hits & (~hits + 1)) & (0 - (window & 1));
  return out;
#endif
}

// Each chunk of a column is read, decided and written before the next one, so a cascade's
// change to the chunk's last cell is seen by the next chunk's first as the grid itself.
#if HWY_TARGET == HWY_SCALAR

// 16 bits as 16 byte lanes of 0xFF or 0.
inline __m128i laneMask(uint64_t bits) {
  const __m128i spread = _mm_set_epi64x(static_cast<long long>(0x0101010101010101ull * ((bits >> 8) & 0xFF)),
                                        static_cast<long long>(0x0101010101010101ull * (bits & 0xFF)));
  const __m128i select = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
  return _mm_cmpeq_epi8(_mm_and_si128(spread, select), select);
}

inline __m128i loadCells(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

int RunPassImpl(uint8_t* column0, long stride, int n, const Pass& p, int cursor) {
  TableDraws draws(cursor);
  const bool cascading = p.threshold > 0 && p.onOne == p.neighbour && p.onZero == p.neighbour;
  const __m128i target = _mm_set1_epi8(static_cast<char>(p.target));
  const __m128i neighbour = _mm_set1_epi8(static_cast<char>(p.neighbour));
  const __m128i oneShort = _mm_set1_epi8(static_cast<char>(p.threshold - 1));
  const __m128i one = _mm_set1_epi8(static_cast<char>(p.onOne));
  const __m128i zero = _mm_set1_epi8(static_cast<char>(p.onZero));
  for (int x = 0; x < n; ++x) {
    uint8_t* const cells = column0 + x * stride;
    for (int y = 0; y < n; y += 16) {
      const __m128i old = loadCells(cells + y);
      const __m128i isTarget = _mm_cmpeq_epi8(old, target);
      // Chunks without a target are skipped: most of a tile is plain land or water.
      uint64_t hits = static_cast<uint64_t>(_mm_movemask_epi8(isTarget));
      if (!hits) continue;
      if (p.threshold > 0) {
        __m128i count = _mm_setzero_si128();
        for (const uint8_t* column : {cells - stride, cells, cells + stride})
          for (int dy = -1; dy <= 1; ++dy)
            count = _mm_sub_epi8(count, _mm_cmpeq_epi8(loadCells(column + y + dy), neighbour));
        hits = static_cast<uint64_t>(_mm_movemask_epi8(_mm_and_si128(isTarget, _mm_cmpgt_epi8(count, oneShort))));
        if (cascading)
          hits = settleCascade(
              hits, static_cast<uint64_t>(_mm_movemask_epi8(_mm_and_si128(isTarget, _mm_cmpeq_epi8(count, oneShort)))));
        if (!hits) continue;
      }
      __m128i value = one;
      if (p.onOne != p.onZero) {
        const __m128i draw = laneMask(deposit(draws.Window(), hits));
        value = _mm_or_si128(_mm_and_si128(draw, one), _mm_andnot_si128(draw, zero));
      }
      draws.Skip(std::popcount(hits));
      const __m128i hit = laneMask(hits);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + y),
                       _mm_or_si128(_mm_and_si128(hit, value), _mm_andnot_si128(hit, old)));
    }
  }
  return draws.Cursor();
}

void ExpandColumnImpl(const uint8_t* from, int n, uint8_t* to) {
  for (int y = 0; y < n; y += 16) {
    const __m128i v = loadCells(from + y);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * y), _mm_unpacklo_epi8(v, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * y + 16), _mm_unpackhi_epi8(v, v));
  }
}

#else

template <class D, class M>
uint64_t bitsOf(D d, M mask) {
  uint8_t bytes[8] = {};
  hn::StoreMaskBits(d, mask, bytes);
  uint64_t bits;
  std::memcpy(&bits, bytes, sizeof bits);
  return bits;
}

template <class D>
auto maskOf(D d, uint64_t bits) {
  uint8_t bytes[8];
  std::memcpy(bytes, &bits, sizeof bytes);
  return hn::LoadMaskBits(d, bytes);
}

int RunPassImpl(uint8_t* column0, long stride, int n, const Pass& p, int cursor) {
  const hn::ScalableTag<uint8_t> d;
  const hn::RebindToSigned<decltype(d)> di;
  const int lanes = static_cast<int>(hn::Lanes(d));
  TableDraws draws(cursor);
  const bool cascading = p.threshold > 0 && p.onOne == p.neighbour && p.onZero == p.neighbour;
  const auto target = hn::Set(d, p.target);
  const auto neighbour = hn::Set(d, p.neighbour);
  const auto oneShortI = hn::Set(di, static_cast<int8_t>(p.threshold - 1));
  const auto oneShort = hn::Set(d, static_cast<uint8_t>(p.threshold - 1));
  const auto one = hn::Set(d, p.onOne), zero = hn::Set(d, p.onZero);
  for (int x = 0; x < n; ++x) {
    uint8_t* const cells = column0 + x * stride;
    for (int y = 0; y < n; y += lanes) {
      const auto old = hn::LoadU(d, cells + y);
      auto hit = hn::Eq(old, target);
      // Chunks without a target are skipped: most of a tile is plain land or water.
      if (hn::AllFalse(d, hit)) continue;
      if (p.threshold > 0) {
        // The count of neighbours, one lane per cell: each match subtracts -1.
        auto count = hn::Zero(d);
        for (const uint8_t* column : {cells - stride, cells, cells + stride})
          for (int dy = -1; dy <= 1; ++dy)
            count = hn::Sub(count, hn::VecFromMask(d, hn::Eq(hn::LoadU(d, column + y + dy), neighbour)));
        const auto isTarget = hit;
        hit = hn::And(isTarget, hn::RebindMask(d, hn::Gt(hn::BitCast(di, count), oneShortI)));
        if (cascading) {
          const auto short1 = hn::And(isTarget, hn::Eq(count, oneShort));
          if (!hn::AllFalse(d, short1)) hit = maskOf(d, settleCascade(bitsOf(d, hit), bitsOf(d, short1)));
        }
        if (hn::AllFalse(d, hit)) continue;
      }
      auto value = one;
      if (p.onOne != p.onZero) {
        const uint64_t hits = bitsOf(d, hit);
        value = hn::IfThenElse(maskOf(d, deposit(draws.Window(), hits)), one, zero);
      }
      draws.Skip(static_cast<int>(hn::CountTrue(d, hit)));
      hn::StoreU(hn::IfThenElse(hit, value, old), d, cells + y);
    }
  }
  return draws.Cursor();
}

void ExpandColumnImpl(const uint8_t* from, int n, uint8_t* to) {
  const hn::Full128<uint8_t> d;
  for (int y = 0; y < n; y += 16) {
    const auto v = hn::LoadU(d, from + y);
    hn::StoreU(hn::InterleaveLower(d, v, v), d, to + 2 * y);
    hn::StoreU(hn::InterleaveUpper(d, v, v), d, to + 2 * y + 16);
  }
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace coastkernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace coastkernel {

HWY_EXPORT(RunPassImpl);
HWY_EXPORT(ExpandColumnImpl);

int RunPass(uint8_t* column0, long stride, int n, const Pass& pass, int cursor) {
  return HWY_DYNAMIC_DISPATCH(RunPassImpl)(column0, stride, n, pass, cursor);
}

void ExpandColumn(const uint8_t* from, int n, uint8_t* to) {
  HWY_DYNAMIC_DISPATCH(ExpandColumnImpl)(from, n, to);
}

const DrawStream& TableDrawStream() {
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

}  // namespace coastkernel
#endif  // HWY_ONCE
