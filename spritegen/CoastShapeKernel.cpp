// Compiled once per instruction set by Highway's foreach_target; the dispatch picks the best
// one the processor has. The build leaves out (HWY_DISABLED_TARGETS) AVX-512, since with
// columns of 64 and 128 cells two AVX2 vectors cover a column and the bit work per column is
// the larger part, and SSSE3, whose Highway form came out slower than the SSE2 one below.
// Highway 1.0.3 has no SSE2 target, and with GCC before 12.3 its 128-bit emulation is off, so
// on plain x86-64 it would fall back to one lane at a time. That baseline slot is therefore
// written with SSE2 intrinsics, which every x86-64 processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "spritegen/CoastShapeKernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cpuid.h>
#include <emmintrin.h>
#include <immintrin.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "spritegen/CoastShapeKernel.h"

#ifndef SHORELINE_COAST_KERNEL_ONCE
#define SHORELINE_COAST_KERNEL_ONCE
namespace coastkernel {

// In a cascade a target cell one short qualifies when the cell before it changed: runs of such
// cells that follow a changed cell all change. Adding the run starts carries through them.
// Bit y is cell y of one chunk of a column; before is whether the cell before the chunk changed.
inline uint64_t settleCascade(uint64_t atLeast, uint64_t oneShort, bool before) {
  const uint64_t starts = ((atLeast << 1) | uint64_t{before}) & oneShort;
  return atLeast | (((oneShort + starts) ^ oneShort) & oneShort);
}

constexpr int MaxColumn = 128;

// The counts of columns x - 1, x, x + 1 become those of x, x + 1 and (to be made) x + 2.
template <class T>
void shiftColumns(T*& left, T*& mid, T*& right) {
  T* const spare = left;
  left = mid;
  mid = right;
  right = spare;
}

// Bits[hits][window]: the low bits of window laid on the set bits of the byte hits; Count: the
// bits of hits.
struct DepositTable {
  uint8_t Bits[256][256];
  uint8_t Count[256];
};
const DepositTable& ByteDeposits();

}  // namespace coastkernel
#endif

HWY_BEFORE_NAMESPACE();
namespace coastkernel {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The draws spread over the hit cells: bit k of window lands on the k-th set bit of hits.
#if HWY_TARGET == HWY_AVX2
inline uint64_t deposit(uint64_t window, uint64_t hits) {
  return _pdep_u64(window, hits);
}
#else
// Without BMI2, a byte of hits at a time from a table of every byte of hits and of draws.
inline uint64_t deposit(uint64_t window, uint64_t hits) {
  const DepositTable& table = ByteDeposits();
  uint64_t out = 0;
  for (int shift = 0; hits >> shift; shift += 8) {
    const auto byte = static_cast<uint8_t>(hits >> shift);
    out |= uint64_t{table.Bits[byte][window & 0xFF]} << shift;
    window >>= table.Count[byte];
  }
  return out;
}
#endif

#if HWY_TARGET == HWY_SCALAR

// 16 bits as 16 byte lanes of 0xFF or 0: each byte of the bits spread over eight lanes, then
// lane i keeps its own bit.
inline __m128i laneMask(uint64_t bits) {
  __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits & 0xFFFF));
  spread = _mm_unpacklo_epi8(spread, spread);
  spread = _mm_unpacklo_epi16(spread, spread);
  spread = _mm_unpacklo_epi32(spread, spread);
  const __m128i select = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
  return _mm_cmpeq_epi8(_mm_and_si128(spread, select), select);
}

inline __m128i loadCells(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Lane y of chunk i: minus the number of cells y - 1, y, y + 1 of the column holding the
// neighbour (each match adds -1).
inline void verticalCounts(const uint8_t* column, int n, __m128i neighbour, __m128i* out) {
  for (int y = 0; y < n; y += 16) {
    __m128i c = _mm_cmpeq_epi8(loadCells(column + y - 1), neighbour);
    c = _mm_add_epi8(c, _mm_cmpeq_epi8(loadCells(column + y), neighbour));
    out[y / 16] = _mm_add_epi8(c, _mm_cmpeq_epi8(loadCells(column + y + 1), neighbour));
  }
}

int RunPassImpl(uint8_t* column0, long stride, int n, const Pass& pass, int cursor) {
  const Pass p = pass;  // a copy the cell stores cannot alias
  TableDraws draws(cursor);
  const bool counted = p.threshold > 0;
  const bool cascading = counted && p.onOne == p.neighbour && p.onZero == p.neighbour;
  const __m128i target = _mm_set1_epi8(static_cast<char>(p.target));
  const __m128i neighbour = _mm_set1_epi8(static_cast<char>(p.neighbour));
  const __m128i oneShort = _mm_set1_epi8(static_cast<char>(1 - p.threshold));  // counts are negated
  const __m128i one = _mm_set1_epi8(static_cast<char>(p.onOne));
  const __m128i zero = _mm_set1_epi8(static_cast<char>(p.onZero));
  // The vertical counts of the columns x - 1, x and x + 1, each made once per pass; in a cascade
  // column x's are made again from its new cells before they serve column x + 1.
  __m128i counts[3][MaxColumn / 16];
  __m128i *left = counts[0], *mid = counts[1], *right = counts[2];
  if (counted) {
    verticalCounts(column0 - stride, n, neighbour, left);
    verticalCounts(column0, n, neighbour, mid);
  }
  for (int x = 0; x < n; ++x) {
    uint8_t* const cells = column0 + x * stride;
    if (counted) verticalCounts(cells + stride, n, neighbour, right);
    // A column without the target is passed over; in one with it every chunk is worked
    // through without branches, since whether a chunk has hits is as good as random.
    __m128i any = _mm_setzero_si128();
    for (int y = 0; y < n; y += 16) any = _mm_or_si128(any, _mm_cmpeq_epi8(loadCells(cells + y), target));
    const bool holds = _mm_movemask_epi8(any) != 0;
    bool before = false;
    for (int y = 0; holds && y < n; y += 16) {
      const __m128i old = loadCells(cells + y);
      const __m128i isTarget = _mm_cmpeq_epi8(old, target);
      uint64_t hits = static_cast<uint64_t>(_mm_movemask_epi8(isTarget));
      __m128i hit = isTarget;
      if (counted) {
        const int i = y / 16;
        const __m128i count = _mm_add_epi8(_mm_add_epi8(left[i], mid[i]), right[i]);
        hit = _mm_and_si128(isTarget, _mm_cmplt_epi8(count, oneShort));
        hits = static_cast<uint64_t>(_mm_movemask_epi8(hit));
        if (cascading) {
          hits = settleCascade(
              hits, static_cast<uint64_t>(_mm_movemask_epi8(_mm_and_si128(isTarget, _mm_cmpeq_epi8(count, oneShort)))),
              before);
          hit = laneMask(hits);
          before = (hits >> 15) & 1;
        }
      }
      __m128i value = one;
      if (p.onOne != p.onZero) {
        const __m128i draw = laneMask(deposit(draws.Window(), hits));
        value = _mm_or_si128(_mm_and_si128(draw, one), _mm_andnot_si128(draw, zero));
      }
      draws.Skip(ByteDeposits().Count[hits & 0xFF] + ByteDeposits().Count[(hits >> 8) & 0xFF]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + y),
                       _mm_or_si128(_mm_and_si128(hit, value), _mm_andnot_si128(hit, old)));
    }
    if (cascading && holds) verticalCounts(cells, n, neighbour, mid);
    shiftColumns(left, mid, right);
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

// Lane y: minus the number of cells y - 1, y, y + 1 of the column holding the neighbour.
template <class D, class V>
void verticalCounts(D d, const uint8_t* column, int n, V neighbour, uint8_t* out) {
  const int lanes = static_cast<int>(hn::Lanes(d));
  for (int y = 0; y < n; y += lanes) {
    auto c = hn::VecFromMask(d, hn::Eq(hn::LoadU(d, column + y - 1), neighbour));
    c = hn::Add(c, hn::VecFromMask(d, hn::Eq(hn::LoadU(d, column + y), neighbour)));
    hn::Store(hn::Add(c, hn::VecFromMask(d, hn::Eq(hn::LoadU(d, column + y + 1), neighbour))), d, out + y);
  }
}

int RunPassImpl(uint8_t* column0, long stride, int n, const Pass& pass, int cursor) {
  const Pass p = pass;  // a copy the cell stores cannot alias
  const hn::ScalableTag<uint8_t> d;
  const hn::RebindToSigned<decltype(d)> di;
  const int lanes = static_cast<int>(hn::Lanes(d));
  TableDraws draws(cursor);
  const bool counted = p.threshold > 0;
  const bool cascading = counted && p.onOne == p.neighbour && p.onZero == p.neighbour;
  const auto target = hn::Set(d, p.target);
  const auto neighbour = hn::Set(d, p.neighbour);
  const auto oneShort = hn::Set(di, static_cast<int8_t>(1 - p.threshold));  // counts are negated
  const auto one = hn::Set(d, p.onOne), zero = hn::Set(d, p.onZero);
  // The vertical counts of the columns x - 1, x and x + 1, each made once per pass; in a cascade
  // column x's are made again from its new cells before they serve column x + 1.
  alignas(64) uint8_t counts[3][MaxColumn];
  uint8_t *left = counts[0], *mid = counts[1], *right = counts[2];
  if (counted) {
    verticalCounts(d, column0 - stride, n, neighbour, left);
    verticalCounts(d, column0, n, neighbour, mid);
  }
  for (int x = 0; x < n; ++x) {
    uint8_t* const cells = column0 + x * stride;
    if (counted) verticalCounts(d, cells + stride, n, neighbour, right);
    // A column without the target is passed over; in one with it every chunk is worked
    // through without branches, since whether a chunk has hits is as good as random.
    auto any = hn::Zero(d);
    for (int y = 0; y < n; y += lanes) any = hn::Or(any, hn::VecFromMask(d, hn::Eq(hn::LoadU(d, cells + y), target)));
    const bool holds = !hn::AllTrue(d, hn::Eq(any, hn::Zero(d)));
    bool before = false;
    for (int y = 0; holds && y < n; y += lanes) {
      const auto old = hn::LoadU(d, cells + y);
      const auto isTarget = hn::Eq(old, target);
      auto hit = isTarget;
      if (counted) {
        const auto count = hn::BitCast(di, hn::Add(hn::Add(hn::Load(d, left + y), hn::Load(d, mid + y)),
                                                   hn::Load(d, right + y)));
        hit = hn::And(isTarget, hn::RebindMask(d, hn::Lt(count, oneShort)));
        if (cascading) {
          const auto short1 = hn::And(isTarget, hn::RebindMask(d, hn::Eq(count, oneShort)));
          const uint64_t settled = settleCascade(bitsOf(d, hit), bitsOf(d, short1), before);
          hit = maskOf(d, settled);
          before = (settled >> (lanes - 1)) & 1;
        }
      }
      auto value = one;
      if (p.onOne != p.onZero) value = hn::IfThenElse(maskOf(d, deposit(draws.Window(), bitsOf(d, hit))), one, zero);
      draws.Skip(static_cast<int>(hn::CountTrue(d, hit)));
      hn::StoreU(hn::IfThenElse(hit, value, old), d, cells + y);
    }
    if (cascading && holds) verticalCounts(d, cells, n, neighbour, mid);
    shiftColumns(left, mid, right);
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

namespace {

// One compiled instruction set: whether this processor runs it, and its passes. The choice is
// made here rather than by Highway's library, whose loading alone costs every process a few
// milliseconds (it measures its timer), even one that only prints its help.
struct KernelTarget {
  const char* name;
  bool (*runs)();
  int (*runPass)(uint8_t*, long, int, const Pass&, int);
  void (*expandColumn)(const uint8_t*, int, uint8_t*);
};

// Asked of the processor itself: not every compiler's __builtin_cpu_supports knows them.
[[maybe_unused]] bool runsF16cAndLzcnt() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 29))) return false;  // F16C
  return __get_cpuid(0x80000001u, &a, &b, &c, &d) && (c & (1u << 5));      // LZCNT
}

// The features Highway's own dispatch asks of each of its targets.
[[maybe_unused]] bool runsAvx2() {
  return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("aes") &&
         __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma") && runsF16cAndLzcnt();
}
[[maybe_unused]] bool runsSse4() {
  return __builtin_cpu_supports("sse3") && __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1") &&
         __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("aes");
}
[[maybe_unused]] bool runsAlways() {
  return true;
}

// Best first.
constexpr KernelTarget CompiledTargets[] = {
#if HWY_TARGETS & HWY_AVX2
    {"AVX2", runsAvx2, N_AVX2::RunPassImpl, N_AVX2::ExpandColumnImpl},
#endif
#if HWY_TARGETS & HWY_SSE4
    {"SSE4", runsSse4, N_SSE4::RunPassImpl, N_SSE4::ExpandColumnImpl},
#endif
#if HWY_TARGETS & HWY_EMU128
    {"EMU128", runsAlways, N_EMU128::RunPassImpl, N_EMU128::ExpandColumnImpl},
#endif
#if HWY_TARGETS & HWY_SCALAR
    // The baseline slot is written with SSE2 intrinsics (Highway calls it SCALAR).
    {"SSE2", runsAlways, N_SCALAR::RunPassImpl, N_SCALAR::ExpandColumnImpl},
#endif
};

const std::vector<const KernelTarget*>& runnableTargets() {
  static const std::vector<const KernelTarget*> targets = [] {
    std::vector<const KernelTarget*> list;
    __builtin_cpu_init();
    for (const KernelTarget& target : CompiledTargets)
      if (target.runs()) list.push_back(&target);
    return list;
  }();
  return targets;
}

// Set on first use; a test may pin another one.
std::atomic<const KernelTarget*> chosen{nullptr};

const KernelTarget& chosenTarget() {
  const KernelTarget* target = chosen.load(std::memory_order_acquire);
  if (!target) {
    target = runnableTargets().front();
    chosen.store(target, std::memory_order_release);
  }
  return *target;
}

}  // namespace

std::vector<std::string> KernelTargets() {
  std::vector<std::string> names;
  for (const KernelTarget* target : runnableTargets()) names.emplace_back(target->name);
  return names;
}

void UseKernelTarget(int index) {
  const auto& targets = runnableTargets();
  chosen.store(index >= 0 && static_cast<size_t>(index) < targets.size() ? targets[static_cast<size_t>(index)]
                                                                        : targets.front(),
               std::memory_order_release);
}

int RunPass(uint8_t* column0, long stride, int n, const Pass& pass, int cursor) {
  return chosenTarget().runPass(column0, stride, n, pass, cursor);
}

void ExpandColumn(const uint8_t* from, int n, uint8_t* to) {
  chosenTarget().expandColumn(from, n, to);
}

const DepositTable& ByteDeposits() {
  static const DepositTable table = [] {
    DepositTable t{};
    for (int hits = 0; hits < 256; ++hits) {
      int count = 0;
      for (int bit = 0; bit < 8; ++bit) count += (hits >> bit) & 1;
      t.Count[hits] = static_cast<uint8_t>(count);
      for (int window = 0; window < 256; ++window) {
        int out = 0, next = 0;
        for (int bit = 0; bit < 8; ++bit)
          if ((hits >> bit) & 1) out |= ((window >> next++) & 1) << bit;
        t.Bits[hits][window] = static_cast<uint8_t>(out);
      }
    }
    return t;
  }();
  return table;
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
