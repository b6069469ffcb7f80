// Compiled once per instruction set by Highway's foreach_target; the dispatch picks the best
// one the processor has. The column work is bitwise, on 128-bit vectors (one column) or AVX2's
// 256-bit ones (two columns side by side), written with the intrinsics since Highway 1.0.3 has
// no SSE2 target; the draws use BMI2's bit deposit and the popcount instruction where there are
// some. The build leaves out (HWY_DISABLED_TARGETS) AVX-512 and SSSE3, which add nothing here.
// Highway calls the plain x86-64 slot SCALAR; it is named SSE2 below.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "spritegen/CoastShapeKernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cpuid.h>
#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "spritegen/CoastShapeKernel.h"

#ifndef SHORELINE_COAST_KERNEL_ONCE
#define SHORELINE_COAST_KERNEL_ONCE
namespace coastkernel {

// In a cascade a target cell one short qualifies when the cell before it changed: runs of such
// cells that follow a changed cell all change. Adding the run starts carries through them.
// Bit y is cell y of one word of a column; before is whether the cell before the word changed.
inline uint64_t settleCascade(uint64_t atLeast, uint64_t oneShort, bool before) {
  const uint64_t starts = ((atLeast << 1) | uint64_t{before}) & oneShort;
  return atLeast | (((oneShort + starts) ^ oneShort) & oneShort);
}

inline bool isEmpty(Column c) {
  return (c.low | c.high) == 0;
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

// SSE4's test and popcount instructions (AVX2 has them too); the other slots are plain x86-64.
#undef SHORELINE_KERNEL_HAS_SSE4
#define SHORELINE_KERNEL_HAS_SSE4 (HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_AVX2)

// One column in a 128-bit vector: the low word in the low half.
struct Narrow {
  static constexpr int Columns = 1;
  __m128i v;
  static Narrow Load(const Column* c) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(c))}; }
  void Store(Column* c) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(c), v); }
  static Narrow Zero() { return {_mm_setzero_si128()}; }
  static Narrow Ones() { return {_mm_set1_epi32(-1)}; }
  // Bit y holds cell y - 1 (Above) or y + 1 (Below); cells past the column's ends are 0.
  Narrow Above() const { return {_mm_or_si128(_mm_slli_epi64(v, 1), _mm_slli_si128(_mm_srli_epi64(v, 63), 8))}; }
  Narrow Below() const { return {_mm_or_si128(_mm_srli_epi64(v, 1), _mm_srli_si128(_mm_slli_epi64(v, 63), 8))}; }
};
inline Narrow operator&(Narrow a, Narrow b) {
  return {_mm_and_si128(a.v, b.v)};
}
inline Narrow operator|(Narrow a, Narrow b) {
  return {_mm_or_si128(a.v, b.v)};
}
inline Narrow operator^(Narrow a, Narrow b) {
  return {_mm_xor_si128(a.v, b.v)};
}
// a and not b
inline Narrow andNot(Narrow a, Narrow b) {
  return {_mm_andnot_si128(b.v, a.v)};
}

#if HWY_TARGET == HWY_AVX2
// Two neighbouring columns in a 256-bit vector, one in each 128-bit half.
struct Wide {
  static constexpr int Columns = 2;
  __m256i v;
  static Wide Load(const Column* c) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c))}; }
  void Store(Column* c) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(c), v); }
  static Wide Zero() { return {_mm256_setzero_si256()}; }
  static Wide Ones() { return {_mm256_set1_epi32(-1)}; }
  Wide Above() const {
    return {_mm256_or_si256(_mm256_slli_epi64(v, 1), _mm256_slli_si256(_mm256_srli_epi64(v, 63), 8))};
  }
  Wide Below() const {
    return {_mm256_or_si256(_mm256_srli_epi64(v, 1), _mm256_srli_si256(_mm256_slli_epi64(v, 63), 8))};
  }
};
inline Wide operator&(Wide a, Wide b) {
  return {_mm256_and_si256(a.v, b.v)};
}
inline Wide operator|(Wide a, Wide b) {
  return {_mm256_or_si256(a.v, b.v)};
}
inline Wide operator^(Wide a, Wide b) {
  return {_mm256_xor_si256(a.v, b.v)};
}
// a and not b
inline Wide andNot(Wide a, Wide b) {
  return {_mm256_andnot_si256(b.v, a.v)};
}
#else
using Wide = Narrow;
#endif

// A count of 0..3 per cell in two bit planes.
template <class V>
struct Sum3 {
  V ones, twos;
};
template <class V>
Sum3<V> add3(V a, V b, V c) {
  const V ab = a ^ b;
  return {ab ^ c, (a & b) | (ab & c)};
}

// Cells y - 1, y, y + 1 of the column that hold the code.
template <class V>
Sum3<V> columnSum(V c) {
  return add3(c.Above(), c, c.Below());
}

// A count of 0..9 per cell in four bit planes: bit i of every cell's count.
template <class V>
struct Count9 {
  V bit[4];
};
// The cells of the 3 x 3 block around every cell, from the column sums of the columns before,
// at and after.
template <class V>
HWY_INLINE Count9<V> blockCount(const Sum3<V>& left, const Sum3<V>& mid, const Sum3<V>& right) {
  const Sum3<V> ones = add3(left.ones, mid.ones, right.ones);  // weights 1 and 2
  const Sum3<V> twos = add3(left.twos, mid.twos, right.twos);  // weights 2 and 4
  const V carry = ones.twos & twos.ones;
  return {{ones.ones, ones.twos ^ twos.ones, twos.twos ^ carry, twos.twos & carry}};
}
template <class V>
HWY_INLINE Count9<V> blockCount(const Column* code, int x) {
  return blockCount(columnSum(V::Load(code + x - 1)), columnSum(V::Load(code + x)), columnSum(V::Load(code + x + 1)));
}

// Cells whose count is at least K, and those whose count is K, bit by bit from the top; the
// bits of K choose the steps when compiled (a loop over them is not unrolled at -O2).
template <int K, int I, class V>
HWY_INLINE void compareBit(const Count9<V>& c, V& above, V& equal) {
  if constexpr (I >= 0) {
    if constexpr ((K >> I) & 1) {
      equal = equal & c.bit[I];
    } else {
      above = above | (equal & c.bit[I]);
      equal = andNot(equal, c.bit[I]);
    }
    compareBit<K, I - 1>(c, above, equal);
  }
}
template <int K, class V>
HWY_INLINE V countAtLeast(const Count9<V>& c) {
  if constexpr (K <= 0) {
    return V::Ones();
  } else if constexpr (K == 1) {
    return c.bit[0] | c.bit[1] | c.bit[2] | c.bit[3];
  } else {
    V above = V::Zero(), equal = V::Ones();
    compareBit<K, 3>(c, above, equal);
    return above | equal;
  }
}
template <int K, class V>
HWY_INLINE V countIs(const Count9<V>& c) {
  V above = V::Zero(), equal = V::Ones();
  compareBit<K, 3>(c, above, equal);
  return equal;
}

// The draws spread over the hit cells: bit k of window lands on the k-th set bit of hits.
struct Deposit {
  uint64_t bits;
  int count;  // the draws taken: the set bits of hits
};
#if HWY_TARGET == HWY_AVX2
inline Deposit deposit(uint64_t window, uint64_t hits) {
  return {_pdep_u64(window, hits), __builtin_popcountll(hits)};
}
#else
// Without BMI2, a byte of hits at a time from a table of every byte of hits and of draws; bytes
// without hits are passed over, since the hits of a column lie together.
inline Deposit deposit(uint64_t window, uint64_t hits) {
  const DepositTable& table = ByteDeposits();
  Deposit out{0, 0};
  while (hits) {
    const int shift = __builtin_ctzll(hits) & ~7;
    const auto byte = static_cast<uint8_t>(hits >> shift);
    out.bits |= uint64_t{table.Bits[byte][window & 0xFF]} << shift;
    window >>= table.Count[byte];
    out.count += table.Count[byte];
    hits &= ~(uint64_t{0xFF} << shift);
  }
  return out;
}
#endif

#if !SHORELINE_KERNEL_HAS_SSE4
// Plain x86-64 has no popcount instruction, and the compiler's fallback is a call.
inline int countBits(uint64_t v) {
  v -= (v >> 1) & 0x5555555555555555ull;
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}
#else
inline int countBits(uint64_t v) {
  return __builtin_popcountll(v);
}
#endif

// The set bits of each 64-bit lane, added to counts lane by lane.
#if HWY_TARGET == HWY_AVX2
inline void addBits(Wide v, Wide& counts) {
  const __m256i m1 = _mm256_set1_epi8(0x55), m2 = _mm256_set1_epi8(0x33), m4 = _mm256_set1_epi8(0x0F);
  __m256i x = _mm256_sub_epi8(v.v, _mm256_and_si256(_mm256_srli_epi64(v.v, 1), m1));
  x = _mm256_add_epi8(_mm256_and_si256(x, m2), _mm256_and_si256(_mm256_srli_epi64(x, 2), m2));
  x = _mm256_and_si256(_mm256_add_epi8(x, _mm256_srli_epi64(x, 4)), m4);
  counts.v = _mm256_add_epi64(counts.v, _mm256_sad_epu8(x, _mm256_setzero_si256()));
}
inline int totalOf(Wide counts) {
  alignas(32) uint64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), counts.v);
  return static_cast<int>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
}
#endif
inline void addBits(Narrow v, Narrow& counts) {
  const __m128i m1 = _mm_set1_epi8(0x55), m2 = _mm_set1_epi8(0x33), m4 = _mm_set1_epi8(0x0F);
  __m128i x = _mm_sub_epi8(v.v, _mm_and_si128(_mm_srli_epi64(v.v, 1), m1));
  x = _mm_add_epi8(_mm_and_si128(x, m2), _mm_and_si128(_mm_srli_epi64(x, 2), m2));
  x = _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi64(x, 4)), m4);
  counts.v = _mm_add_epi64(counts.v, _mm_sad_epu8(x, _mm_setzero_si128()));
}
inline int totalOf(Narrow counts) {
  alignas(16) uint64_t lanes[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts.v);
  return static_cast<int>(lanes[0] + lanes[1]);
}

inline bool isEmpty(Narrow v) {
#if SHORELINE_KERNEL_HAS_SSE4
  return _mm_testz_si128(v.v, v.v);
#else
  return _mm_movemask_epi8(_mm_cmpeq_epi8(v.v, _mm_setzero_si128())) == 0xFFFF;
#endif
}
#if HWY_TARGET == HWY_AVX2
inline bool isEmpty(Wide v) {
  return _mm256_testz_si256(v.v, v.v);
}
#endif

// The columns a pass has written, for the planes' bounds.
struct WrittenColumns {
  int first = MaxSide, last = -1;
  void Add(int from, int to) {
    if (first > from) first = from;
    last = to;
  }
};

// The sums of cells y - 1, y, y + 1 of the neighbour columns from - 1 .. to + 1 (index x - from
// + 1), each made once for the three columns whose counts use it.
struct ColumnSums {
  alignas(32) Column ones[MaxSide + 4], twos[MaxSide + 4];

  explicit ColumnSums(const PassPlanes& planes) {
    for (int x = planes.from - 1; x <= planes.to + 2; x += Wide::Columns) {
      const Sum3<Wide> sum = columnSum(Wide::Load(planes.neighbour + x));
      sum.ones.Store(ones + (x - planes.from + 1));
      sum.twos.Store(twos + (x - planes.from + 1));
    }
  }
  Sum3<Wide> At(int i) const { return {Wide::Load(ones + i), Wide::Load(twos + i)}; }
};

// The target cells of the columns at x with at least Threshold neighbours.
template <int Threshold>
HWY_INLINE Wide qualifying(const PassPlanes& planes, const ColumnSums* sums, int x) {
  const Wide target = Wide::Load(planes.target + x);
  if constexpr (Threshold <= 0) {
    return target;
  } else if constexpr (Threshold == 1) {
    const Wide any =
        Wide::Load(planes.neighbour + x - 1) | Wide::Load(planes.neighbour + x) | Wide::Load(planes.neighbour + x + 1);
    return target & (any | any.Above() | any.Below());
  } else if constexpr (Threshold == 2) {
    // Two or more: a column with two, or two columns with one.
    const int i = x - planes.from + 1;
    const Sum3<Wide> left = sums->At(i - 1), mid = sums->At(i), right = sums->At(i + 1);
    return target & (left.twos | mid.twos | right.twos | add3(left.ones, mid.ones, right.ones).twos);
  } else {
    const int i = x - planes.from + 1;
    return target & countAtLeast<Threshold>(blockCount(sums->At(i - 1), sums->At(i), sums->At(i + 1)));
  }
}

// Without a cascade no change of the pass reaches another cell's count, so the columns go as many
// at a time as a vector holds. A column past the last one visited has no hits (no target, or no
// neighbour near), so the last vector may reach over it.
//
// When both draws write the same value the draws are only counted, and each vector of columns
// is written as it is found.
template <int Threshold>
PassResult countedPass(const PassPlanes& planes, const ColumnSums* sums, int cursor) {
  Wide counts = Wide::Zero();
  WrittenColumns written;
  for (int x = planes.from; x <= planes.to; x += Wide::Columns) {
    const Wide hits = qualifying<Threshold>(planes, sums, x);
    if (isEmpty(hits)) continue;
    addBits(hits, counts);
    // One plane after the other: they may be one and the same.
    andNot(Wide::Load(planes.target + x), hits).Store(planes.target + x);
    (Wide::Load(planes.onOne + x) | hits).Store(planes.onOne + x);
    written.Add(x, std::min(x + Wide::Columns - 1, planes.to));
  }
  TableDraws draws(cursor);
  draws.Skip(totalOf(counts));
  return {draws.Cursor(), written.first, written.last};
}

// Otherwise the hits of every column are found first, the draws laid on them column by column
// in order, and then the values written.
template <int Threshold>
PassResult drawnPass(const PassPlanes& planes, const ColumnSums* sums, int cursor) {
  alignas(32) Column hits[MaxSide + 1], ones[MaxSide + 1];
  const int count = planes.to - planes.from + 1;
  for (int x = planes.from; x <= planes.to; x += Wide::Columns)
    qualifying<Threshold>(planes, sums, x).Store(hits + (x - planes.from));
  TableDraws draws(cursor);
  WrittenColumns written;
  for (int i = 0; i < count; ++i) {
    ones[i] = {};
    if (isEmpty(hits[i])) continue;
    const Deposit low = deposit(draws.Window(), hits[i].low);
    draws.Skip(low.count);
    const Deposit high = deposit(draws.Window(), hits[i].high);
    draws.Skip(high.count);
    ones[i] = {low.bits, high.bits};
    written.Add(planes.from + i, planes.from + i);
  }
  hits[count] = ones[count] = {};
  for (int x = written.first; x <= written.last; x += Wide::Columns) {
    const Wide hit = Wide::Load(hits + (x - planes.from)), one = Wide::Load(ones + (x - planes.from));
    andNot(Wide::Load(planes.target + x), hit).Store(planes.target + x);
    (Wide::Load(planes.onOne + x) | (hit & one)).Store(planes.onOne + x);
    (Wide::Load(planes.onZero + x) | andNot(hit, one)).Store(planes.onZero + x);
  }
  return {draws.Cursor(), written.first, written.last};
}

// In a cascade the columns go one at a time, each counted with the changes of the one before.
// The column sums of x - 1, x and x + 1 are kept for the next column, and that of x made again
// only when x changed.
template <int Threshold>
PassResult cascadePass(const PassPlanes& planes, int cursor) {
  TableDraws draws(cursor);
  WrittenColumns written;
  Sum3<Narrow> left, mid, right;
  int held = planes.from - 2;  // the column whose sums and those beside it are held
  bool heldChanged = false;
  const auto sumAt = [&](int x) { return columnSum(Narrow::Load(planes.neighbour + x)); };
  for (int x = planes.from; x <= planes.to; ++x) {
    const Column target = planes.target[x];
    if (isEmpty(target)) continue;
    if (held == x - 1) {
      left = heldChanged ? sumAt(x - 1) : mid;
      mid = right;
    } else {
      left = sumAt(x - 1);
      mid = sumAt(x);
    }
    right = sumAt(x + 1);
    held = x;
    heldChanged = false;
    const Count9<Narrow> count = blockCount(left, mid, right);
    alignas(16) Column enough, oneShort;
    countAtLeast<Threshold>(count).Store(&enough);
    countIs<Threshold - 1>(count).Store(&oneShort);
    Column hits;
    hits.low = settleCascade(target.low & enough.low, target.low & oneShort.low, false);
    hits.high = settleCascade(target.high & enough.high, target.high & oneShort.high, hits.low >> 63);
    if (isEmpty(hits)) continue;
    draws.Skip(countBits(hits.low) + countBits(hits.high));
    planes.target[x] = {target.low & ~hits.low, target.high & ~hits.high};
    Column& changed = planes.onOne[x];  // the neighbour, on either draw
    changed = {changed.low | hits.low, changed.high | hits.high};
    heldChanged = true;
    written.Add(x, x);
  }
  return {draws.Cursor(), written.first, written.last};
}

template <int Threshold>
PassResult runPass(const PassPlanes& planes, const Pass& pass, int cursor) {
  if constexpr (Threshold > 0)
    if (pass.onOne == pass.neighbour && pass.onZero == pass.neighbour) return cascadePass<Threshold>(planes, cursor);
  std::optional<ColumnSums> sums;
  if constexpr (Threshold > 1) sums.emplace(planes);
  const ColumnSums* made = sums ? &*sums : nullptr;
  if (pass.onOne == pass.onZero) return countedPass<Threshold>(planes, made, cursor);
  return drawnPass<Threshold>(planes, made, cursor);
}

PassResult RunPassImpl(const PassPlanes& planes, const Pass& pass, int cursor) {
  switch (pass.threshold <= 0 ? 0 : pass.threshold) {
    case 0: return runPass<0>(planes, pass, cursor);
    case 1: return runPass<1>(planes, pass, cursor);
    case 2: return runPass<2>(planes, pass, cursor);
    case 3: return runPass<3>(planes, pass, cursor);
    case 4: return runPass<4>(planes, pass, cursor);
    case 5: return runPass<5>(planes, pass, cursor);
    case 6: return runPass<6>(planes, pass, cursor);
    case 7: return runPass<7>(planes, pass, cursor);
    case 8: return runPass<8>(planes, pass, cursor);
    case 9: return runPass<9>(planes, pass, cursor);
    default: return {TableDraws(cursor).Cursor(), 1, 0};  // no block holds ten cells
  }
}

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
  PassResult (*runPass)(const PassPlanes&, const Pass&, int);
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
    {"AVX2", runsAvx2, N_AVX2::RunPassImpl},
#endif
#if HWY_TARGETS & HWY_SSE4
    {"SSE4", runsSse4, N_SSE4::RunPassImpl},
#endif
#if HWY_TARGETS & HWY_EMU128
    {"EMU128", runsAlways, N_EMU128::RunPassImpl},
#endif
#if HWY_TARGETS & HWY_SCALAR
    // The baseline slot is written with SSE2 intrinsics (Highway calls it SCALAR).
    {"SSE2", runsAlways, N_SCALAR::RunPassImpl},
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

PassResult RunPass(const PassPlanes& planes, const Pass& pass, int cursor) {
  return chosenTarget().runPass(planes, pass, cursor);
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
