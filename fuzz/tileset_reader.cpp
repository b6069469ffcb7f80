// Reads arbitrary bytes as a ".res" tileset file, as the tileset library loads one, and writes
// back what was read: a file that loads must also survive its own round trip.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Host.h"
#include "tilesets/Tileset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<std::unique_ptr<Tileset>> tilesets;
  Message problem;
  if (ReadTilesetFile(bytes, tilesets, &problem) != TilesetFileStatus::Loaded) return 0;
  std::vector<const Tileset*> items;
  for (const auto& tileset : tilesets) items.push_back(tileset.get());
  const std::vector<uint8_t> again = BuildTilesetFile(items);
  std::vector<std::unique_ptr<Tileset>> reread;
  if (ReadTilesetFile(again, reread, &problem) != TilesetFileStatus::Loaded ||
      reread.size() != tilesets.size())
    std::abort();
  return 0;
}
