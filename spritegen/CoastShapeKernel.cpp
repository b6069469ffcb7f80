// Compiled once per instruction set by Highway's foreach_target; the dispatch picks the best
// one the processor has. AVX-512 is left out: the columns are 64 and 128 cells, and the two
// AVX2 vectors per column already leave the bit work after them as the larger part.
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

#include <cstring>

#include "spritegen/CoastShapeKernel.h"

HWY_BEFORE_NAMESPACE();
namespace coastkernel {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR

inline __m128i neighbourCount(const uint8_t* left, const uint8_t* mid, const uint8_t* right, int y,
                              __m128i neighbour) {
  __m128i count = _mm_setzero_si128();
  for (const uint8_t* column : {left, mid, right})
    for (int dy = -1; dy <= 1; ++dy) {
      const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + y + dy));
      count = _mm_sub_epi8(count, _mm_cmpeq_epi8(cells, neighbour));
    }
  return count;
}

void storeBits(__m128i mask, uint8_t* bits) {
  const auto word = static_cast<uint16_t>(_mm_movemask_epi8(mask));
  std::memcpy(bits, &word, sizeof word);
}

inline bool columnMasks(const uint8_t* left, const uint8_t* mid, const uint8_t* right, int n,
                          uint8_t target, int threshold, uint8_t neighbour, ColumnMasks& masks) {
  const __m128i targetV = _mm_set1_epi8(static_cast<char>(target));
  const __m128i neighbourV = _mm_set1_epi8(static_cast<char>(neighbour));
  const __m128i atLeastV = _mm_set1_epi8(static_cast<char>(threshold - 1));
  uint8_t atLeast[16] = {}, oneShort[16] = {};
  bool any = false;
  for (int y = 0; y < n; y += 16) {
    const __m128i isTarget =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mid + y)), targetV);
    if (_mm_movemask_epi8(isTarget) == 0) continue;
    any = true;
    if (threshold <= 0) {
      storeBits(isTarget, atLeast + y / 8);
      continue;
    }
    const __m128i count = neighbourCount(left, mid, right, y, neighbourV);
    storeBits(_mm_and_si128(isTarget, _mm_cmpgt_epi8(count, atLeastV)), atLeast + y / 8);
    storeBits(_mm_and_si128(isTarget, _mm_cmpeq_epi8(count, atLeastV)), oneShort + y / 8);
  }
  if (!any) return false;
  std::memcpy(masks.AtLeast, atLeast, sizeof atLeast);
  std::memcpy(masks.OneShort, oneShort, sizeof oneShort);
  return true;
}

void ExpandColumnImpl(const uint8_t* from, int n, uint8_t* to) {
  for (int y = 0; y < n; y += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + y));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * y), _mm_unpacklo_epi8(v, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * y + 16), _mm_unpackhi_epi8(v, v));
  }
}

void ColumnQualifiersImpl(const uint8_t* column0, long stride, int n, int first, int last, uint8_t target,
                          int threshold, uint8_t neighbour, ColumnMasksOf* masks) {
  for (int x = first; x <= last; ++x) {
    const uint8_t* mid = column0 + x * stride;
    ColumnMasksOf& out = masks[x - first];
    out.Holds = columnMasks(mid - stride, mid, mid + stride, n, target, threshold, neighbour, out.Masks);
  }
}

#else

inline bool columnMasks(const uint8_t* left, const uint8_t* mid, const uint8_t* right, int n,
                          uint8_t target, int threshold, uint8_t neighbour, ColumnMasks& masks) {
  const hn::ScalableTag<uint8_t> d;
  const hn::RebindToSigned<decltype(d)> di;
  const int lanes = static_cast<int>(hn::Lanes(d));
  const auto targetV = hn::Set(d, target);
  const auto neighbourV = hn::Set(d, neighbour);
  const auto atLeastV = hn::Set(di, static_cast<int8_t>(threshold - 1));
  const auto oneShortV = hn::Set(d, static_cast<uint8_t>(threshold - 1));
  uint8_t atLeast[16] = {}, oneShort[16] = {};
  bool any = false;
  for (int y = 0; y < n; y += lanes) {
    const auto isTarget = hn::Eq(hn::LoadU(d, mid + y), targetV);
    // Chunks without a target are skipped: most of a tile is plain land or water.
    if (hn::AllFalse(d, isTarget)) continue;
    any = true;
    if (threshold <= 0) {
      hn::StoreMaskBits(d, isTarget, atLeast + y / 8);
      continue;
    }
    // The count of neighbours, one lane per cell: each match subtracts -1.
    auto count = hn::Zero(d);
    for (const uint8_t* column : {left, mid, right}) {
      count = hn::Sub(count, hn::VecFromMask(d, hn::Eq(hn::LoadU(d, column + y - 1), neighbourV)));
      count = hn::Sub(count, hn::VecFromMask(d, hn::Eq(hn::LoadU(d, column + y), neighbourV)));
      count = hn::Sub(count, hn::VecFromMask(d, hn::Eq(hn::LoadU(d, column + y + 1), neighbourV)));
    }
    const auto enough = hn::RebindMask(d, hn::Gt(hn::BitCast(di, count), atLeastV));
    hn::StoreMaskBits(d, hn::And(isTarget, enough), atLeast + y / 8);
    hn::StoreMaskBits(d, hn::And(isTarget, hn::Eq(count, oneShortV)), oneShort + y / 8);
  }
  if (!any) return false;
  std::memcpy(masks.AtLeast, atLeast, sizeof atLeast);
  std::memcpy(masks.OneShort, oneShort, sizeof oneShort);
  return true;
}

void ExpandColumnImpl(const uint8_t* from, int n, uint8_t* to) {
  const hn::Full128<uint8_t> d;
  for (int y = 0; y < n; y += 16) {
    const auto v = hn::LoadU(d, from + y);
    hn::StoreU(hn::InterleaveLower(d, v, v), d, to + 2 * y);
    hn::StoreU(hn::InterleaveUpper(d, v, v), d, to + 2 * y + 16);
  }
}

void ColumnQualifiersImpl(const uint8_t* column0, long stride, int n, int first, int last, uint8_t target,
                          int threshold, uint8_t neighbour, ColumnMasksOf* masks) {
  for (int x = first; x <= last; ++x) {
    const uint8_t* mid = column0 + x * stride;
    ColumnMasksOf& out = masks[x - first];
    out.Holds = columnMasks(mid - stride, mid, mid + stride, n, target, threshold, neighbour, out.Masks);
  }
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace coastkernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace coastkernel {

HWY_EXPORT(ColumnQualifiersImpl);
HWY_EXPORT(ExpandColumnImpl);

void ColumnQualifiers(const uint8_t* column0, long stride, int n, int first, int last, uint8_t target,
                      int threshold, uint8_t neighbour, ColumnMasksOf* masks) {
  HWY_DYNAMIC_DISPATCH(ColumnQualifiersImpl)(column0, stride, n, first, last, target, threshold, neighbour, masks);
}

void ExpandColumn(const uint8_t* from, int n, uint8_t* to) {
  HWY_DYNAMIC_DISPATCH(ExpandColumnImpl)(from, n, to);
}

}  // namespace coastkernel
#endif  // HWY_ONCE
