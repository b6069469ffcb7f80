// Feeds arbitrary bytes to the ".wrl" reader, then checks that a map it accepts obeys the
// model's rules for either layout and writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "mapfiles/MaxMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MaxMap map;
  map.Width = 7;  // a mark of the previous contents
  Message message;
  if (!ReadMaxMapBytes(map, data, size, "fuzz.wrl", &message)) {
    // Rejected: not loaded, previous contents kept, and the caller is told why.
    if (map.Loaded || message.En.empty() || message.Ru.empty() || map.Width != 7 || !map.Tiles.empty())
      std::abort();
    return 0;
  }
  if (!map.Loaded || map.PassTable.size() != map.Tiles.size() || !map.GridFits()) std::abort();
  if (map.CellsWidth != map.Width || map.CellsHeight != map.Height) std::abort();
  // Sections of the header's size, or 112 x 112 ones whatever the header says.
  const WrlReadLayout& layout = map.ReadLayout;
  const bool classic = map.Width == ClassicMapSide && map.Height == ClassicMapSide;
  if (layout.HeaderSized == classic) std::abort();
  if (layout.HeaderSized && (layout.HeaderWidth != map.Width || layout.HeaderHeight != map.Height))
    std::abort();
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x) {
      if (map.CellAt(x, y) != map.MapDataAt(x, y)) std::abort();
      const int index = map.CellAt(x, y);
      const uint8_t expected = index < map.TileCount() ? map.PassTable[index] : uint8_t{PassBlocked};
      if (TilePassability(map, x, y) != expected) std::abort();
      const TileRecord& tile = map.TileForDrawing(index);
      if (tile.Marker != 0) std::abort();
    }
  for (int i = 0; i < map.TileCount(); ++i)
    if (map.Tiles[i].Passability != map.PassTable[i]) std::abort();

  // Everything the reader took in comes back out unchanged (the header is written as it is held),
  // except the size of a 112 x 112 file whose header claimed another; the rest are trailing bytes.
  std::optional<std::vector<uint8_t>> bytes = MaxMapFileBytes(map);
  if (!bytes || bytes->size() != WrlFileSize(map.CellCount(), map.Tiles.size()) ||
      bytes->size() + layout.TrailingBytes != size)
    std::abort();
  const uint8_t claimed[4] = {
      static_cast<uint8_t>(layout.HeaderWidth), static_cast<uint8_t>(layout.HeaderWidth >> 8),
      static_cast<uint8_t>(layout.HeaderHeight), static_cast<uint8_t>(layout.HeaderHeight >> 8)};
  std::memcpy(bytes->data() + WrlHeaderSize, claimed, sizeof claimed);
  if (std::memcmp(bytes->data(), data, bytes->size()) != 0) std::abort();
  return 0;
}
