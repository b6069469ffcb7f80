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

#include <atomic>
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
// The cells of the 3 x 3 block around every cell of the columns at x that hold the code.
template <class V>
Count9<V> blockCount(const Column* code, int x) {
  const Sum3<V> left = columnSum(V::Load(code + x - 1)), mid = columnSum(V::Load(code + x)),
                right = columnSum(V::Load(code + x + 1));
  const Sum3<V> ones = add3(left.ones, mid.ones, right.ones);  // weights 1 and 2
  const Sum3<V> twos = add3(left.twos, mid.twos, right.twos);  // weights 2 and 4
  const V carry = ones.twos & twos.ones;
  return {{ones.ones, ones.twos ^ twos.ones, twos.twos ^ carry, twos.twos & carry}};
}

// Cells whose count is at least K, and those whose count is K (folded when compiled).
template <int K, class V>
V countAtLeast(const Count9<V>& c) {
  if constexpr (K <= 0) {
    return V::Ones();
  } else if constexpr (K == 1) {
    return c.bit[0] | c.bit[1] | c.bit[2] | c.bit[3];
  } else {
    V above = V::Zero(), equal = V::Ones();
    for (int i = 3; i >= 0; --i) {
      if ((K >> i) & 1) {
        equal = equal & c.bit[i];
      } else {
        above = above | (equal & c.bit[i]);
        equal = andNot(equal, c.bit[i]);
      }
    }
    return above | equal;
  }
}
template <int K, class V>
V countIs(const Count9<V>& c) {
  V equal = V::Ones();
  for (int i = 0; i < 4; ++i) equal = (K >> i) & 1 ? equal & c.bit[i] : andNot(equal, c.bit[i]);
  return equal;
}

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
  for (int shift = 0; hits; shift += 8, hits >>= 8) {
    const auto byte = static_cast<uint8_t>(hits);
    out |= uint64_t{table.Bits[byte][window & 0xFF]} << shift;
    window >>= table.Count[byte];
  }
  return out;
}
#endif

#if HWY_TARGET == HWY_SCALAR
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

// The pass's cells of column x change: the draws are taken in order and the values written.
class Writer {
 public:
  Writer(const PassPlanes& planes, const Pass& pass, int cursor)
      : planes_(planes), drawn_(pass.onOne != pass.onZero), draws_(cursor), result_{0, planes.to + 1, planes.from - 1} {}

  void Write(int x, Column hits) {
    // Draw 1 everywhere when both draws write the same value.
    Column ones{~uint64_t{0}, ~uint64_t{0}};
    const int lowCount = countBits(hits.low);
    if (drawn_) {
      ones.low = deposit(draws_.Window(), hits.low);
      draws_.Skip(lowCount);
      ones.high = deposit(draws_.Window(), hits.high);
      draws_.Skip(countBits(hits.high));
    } else {
      draws_.Skip(lowCount + countBits(hits.high));
    }
    // One plane after the other: they may be one and the same.
    Column& target = planes_.target[x];
    target = {target.low & ~hits.low, target.high & ~hits.high};
    Column& one = planes_.onOne[x];
    one = {one.low | (hits.low & ones.low), one.high | (hits.high & ones.high)};
    Column& zero = planes_.onZero[x];
    zero = {zero.low | (hits.low & ~ones.low), zero.high | (hits.high & ~ones.high)};
    if (result_.first > x) result_.first = x;
    result_.last = x;
  }
  PassResult Result() const { return {draws_.Cursor(), result_.first, result_.last}; }

 private:
  const PassPlanes& planes_;
  bool drawn_;
  TableDraws draws_;
  PassResult result_;
};

// The target cells of the columns at x with at least Threshold neighbours.
template <int Threshold, class V>
V qualifying(const PassPlanes& planes, int x) {
  const V target = V::Load(planes.target + x);
  if constexpr (Threshold <= 0) {
    return target;
  } else if constexpr (Threshold == 1) {
    const V any = V::Load(planes.neighbour + x - 1) | V::Load(planes.neighbour + x) | V::Load(planes.neighbour + x + 1);
    return target & (any | any.Above() | any.Below());
  } else {
    return target & countAtLeast<Threshold>(blockCount<V>(planes.neighbour, x));
  }
}

// Without a cascade no change of the pass reaches another cell's count: the hits of every
// column are found first, as many columns at a time as a vector holds, then written in order.
// A column past the last one visited has none (no target, or no neighbour near), so the last
// vector may reach over it.
template <int Threshold>
PassResult plainPass(const PassPlanes& planes, const Pass& pass, int cursor) {
  alignas(32) Column hits[MaxSide + 1];
  for (int x = planes.from; x <= planes.to; x += Wide::Columns)
    qualifying<Threshold, Wide>(planes, x).Store(hits + x - planes.from);
  Writer writer(planes, pass, cursor);
  for (int x = planes.from; x <= planes.to; ++x)
    if (!isEmpty(hits[x - planes.from])) writer.Write(x, hits[x - planes.from]);
  return writer.Result();
}

// In a cascade the columns go one at a time, each counted with the changes of the one before.
template <int Threshold>
PassResult cascadePass(const PassPlanes& planes, const Pass& pass, int cursor) {
  Writer writer(planes, pass, cursor);
  for (int x = planes.from; x <= planes.to; ++x) {
    const Column target = planes.target[x];
    if (isEmpty(target)) continue;
    const Count9<Narrow> count = blockCount<Narrow>(planes.neighbour, x);
    alignas(16) Column enough, oneShort;
    countAtLeast<Threshold>(count).Store(&enough);
    countIs<Threshold - 1>(count).Store(&oneShort);
    Column hits;
    hits.low = settleCascade(target.low & enough.low, target.low & oneShort.low, false);
    hits.high = settleCascade(target.high & enough.high, target.high & oneShort.high, hits.low >> 63);
    if (!isEmpty(hits)) writer.Write(x, hits);
  }
  return writer.Result();
}

template <int Threshold>
PassResult runPass(const PassPlanes& planes, const Pass& pass, int cursor) {
  if constexpr (Threshold > 0)
    if (pass.onOne == pass.neighbour && pass.onZero == pass.neighbour) return cascadePass<Threshold>(planes, pass, cursor);
  return plainPass<Threshold>(planes, pass, cursor);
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
