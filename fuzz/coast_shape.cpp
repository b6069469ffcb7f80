// The vectorised coast-tile builder against the plain one on arbitrary keys, contexts and table
// cursors, on every instruction set the build holds that this processor runs. Input: two bytes
// of cursor, then the key (256) and the context (1024); a byte below 128 stands for layout
// code byte % 4, any other byte for itself. Short input is padded with water.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ReferenceCoastShape.h"
#include "common/RandomSources.h"
#include "spritegen/CoastShapeKernel.h"

namespace {

uint8_t codeOf(uint8_t byte) {
  return byte < 128 ? byte % 4 : byte;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto next = [&](uint8_t fallback) { return at < size ? data[at++] : fallback; };
  const int low = next(0), high = next(0);
  const int cursor = (high << 8 | low) % (RatioTableLast + 1);
  CoastKey key;
  CoastContext context;
  for (uint8_t& v : key) v = codeOf(next(1));
  for (uint8_t& v : context) v = codeOf(next(1));

  RatioTable plainTable;
  plainTable.RatioIndex = cursor;
  CoastShape expected;
  ReferenceDeriveCoastShape(key, context, plainTable, expected);
  const int targets = static_cast<int>(coastkernel::KernelTargets().size());
  for (int target = 0; target < targets; ++target) {
    coastkernel::UseKernelTarget(target);
    RatioTable table;
    table.RatioIndex = cursor;
    CoastShape got;
    DeriveCoastShape(key, context, table, got);
    if (got.Pixels != expected.Pixels || got.TileClass != expected.TileClass || got.Purity != expected.Purity ||
        table.RatioIndex != plainTable.RatioIndex)
      std::abort();
  }
  coastkernel::UseKernelTarget(-1);
  return 0;
}
