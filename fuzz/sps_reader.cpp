// Feeds arbitrary bytes to the clone's ".sps" descriptor reader: an accepted descriptor must
// have every field where the layout puts it, and a rejected one must really not fit.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "mapfiles/CloneMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CloneDescriptor d = ReadCloneDescriptor(data, size);
  const size_t nameAt = CloneDescriptorMagicSize + 256 + TileRecordSize;
  const bool ownMagic = size >= CloneDescriptorMagicSize && std::memcmp(data, "QmSp", 5) == 0;
  const void* nameEnd = size > nameAt ? std::memchr(data + nameAt, 0, size - nameAt) : nullptr;
  const size_t optionsAt = nameEnd ? static_cast<const uint8_t*>(nameEnd) - data + 1 : 0;
  const bool fits = ownMagic && nameEnd && optionsAt + 3 <= size;
  if (d.Own != fits) std::abort();
  if (!d.Own) return 0;
  if (std::memcmp(d.Key.data(), data + CloneDescriptorMagicSize, 256) != 0) std::abort();
  uint8_t record[TileRecordSize];
  TileRecordToBytes(d.Shape, record);
  if (std::memcmp(record, data + CloneDescriptorMagicSize + 256, TileRecordSize) != 0) std::abort();
  if (std::memcmp(d.Options.data(), data + optionsAt, 3) != 0) std::abort();
  // What is written back from the fields reads the same.
  const auto bytes = CloneDescriptorBytes(d.Key, d.Shape, d.TilesetName, d.Options);
  const CloneDescriptor again = ReadCloneDescriptor(bytes.data(), bytes.size());
  if (!again.Own || again.Key != d.Key || !(again.Shape == d.Shape) || again.Options != d.Options)
    std::abort();
  return 0;
}
