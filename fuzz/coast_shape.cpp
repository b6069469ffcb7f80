// The bit-plane passes of the coast-tile builder against the plain pass, one pass at a time on
// arbitrary grids and table cursors, on every instruction set the build holds that this
// processor runs. One pass on one grid is what the kernel does, so an input costs a few
// thousand cells instead of a whole tile's thirty passes.
// Input: the side (byte 0: even 64, odd 128), the pass (byte 1, one of the builder's), the
// cursor (bytes 2, 3), then cells column by column; a cell byte % 6 picks the pass's target,
// neighbour, either written value or land or water codes. The cells repeat to fill the grid.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/RandomSources.h"
#include "spritegen/CellularPass.h"
#include "spritegen/CoastShapeKernel.h"
#include "spritegen/CodePlanes.h"

namespace {

using coastkernel::Pass;

// Every pass the builder runs, as the kernel takes them.
std::vector<Pass> builderPasses() {
  std::vector<Pass> passes = {{2, 5, 0, 0, 0}, {3, 5, 2, 2, 2}, {3, 5, 1, 1, 1}, {2, 1, 3, 20, 30}};
  for (int k = 3; k <= 15; ++k)
    passes.push_back({20, 2, static_cast<uint8_t>(k - 1), static_cast<uint8_t>(k), static_cast<uint8_t>(k)});
  for (int k = 3; k <= 11; ++k)
    passes.push_back({static_cast<uint8_t>(k), 0, static_cast<uint8_t>(k), static_cast<uint8_t>(k),
                      static_cast<uint8_t>(k + 1)});
  return passes;
}

// The kernel's grid: column x of n cells at Column(x), guard cells without a code around it.
class GuardedGrid {
 public:
  static constexpr int Guard = 16;
  static constexpr uint8_t NoCode = 0xFF;
  explicit GuardedGrid(int n) : stride_(n + 2 * Guard), cells_(static_cast<size_t>(n + 2) * stride_, NoCode) {}
  uint8_t* Column(int x) { return cells_.data() + (x + 1) * stride_ + Guard; }
  long Stride() const { return stride_; }

 private:
  long stride_;
  std::vector<uint8_t> cells_;
};

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<Pass> passes = builderPasses();
  if (size < 4) return 0;
  const int n = data[0] % 2 == 0 ? 64 : 128;
  const Pass& pass = passes[data[1] % passes.size()];
  const int cursor = (data[3] << 8 | data[2]) % (RatioTableLast + 1);
  const uint8_t* cellBytes = data + 4;
  const size_t cellCount = size - 4;

  const uint8_t codes[6] = {pass.target, pass.neighbour, pass.onOne, pass.onZero, 0, 1};
  std::vector<uint8_t> plain(static_cast<size_t>(n) * n, pass.target);
  for (size_t i = 0; cellCount > 0 && i < plain.size(); ++i) plain[i] = codes[cellBytes[i % cellCount] % 6];
  const std::vector<uint8_t> start = plain;

  RatioTable table;
  table.RatioIndex = cursor;
  cellular::Pass(plain.data(), plain.data(), n, 0, n - 1, pass.target, pass.threshold, pass.neighbour,
                 [&] { return table.TableRandom(2) == 1 ? pass.onOne : pass.onZero; });

  const int targets = static_cast<int>(coastkernel::KernelTargets().size());
  for (int target = 0; target < targets; ++target) {
    coastkernel::UseKernelTarget(target);
    GuardedGrid grid(n);
    for (int x = 0; x < n; ++x) std::memcpy(grid.Column(x), start.data() + x * n, n);
    check(coastkernel::RunPassOnCells(grid.Column(0), grid.Stride(), n, pass, cursor) == table.RatioIndex);
    for (int x = 0; x < n; ++x) check(std::memcmp(grid.Column(x), plain.data() + x * n, n) == 0);
  }
  coastkernel::UseKernelTarget(-1);
  return 0;
}
