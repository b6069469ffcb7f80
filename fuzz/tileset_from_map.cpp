// `tilesets from-map` on any map: a tileset is taken from every map the .wrl reader accepts, or
// refused with a message; what it takes stays within the kinds' limits and reads back from its
// tileset file whole. Input: byte 0 chooses a file image (high bit set: the rest, as it is) or a
// small map made from the rest: width, height and tile count (1..16, 1..16, 1..24), per tile its
// passability and two bytes of picture, then the cells' tile indices (repeated to fill the map).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mapfiles/MaxMap.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetFromMap.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// The file image of a small map made from the input, with tiles that look like land, water or
// a coast between them as their bytes say.
std::vector<uint8_t> madeMap(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  MaxMap map;
  const int width = next() % 16 + 1, height = next() % 16 + 1, tiles = next() % 24 + 1;
  map.SetSize(width, height);
  for (int i = 0; i < 256; ++i) map.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                                  static_cast<uint8_t>(i * 7), 0};
  for (int t = 0; t < tiles; ++t) {
    TileRecord tile;
    tile.Passability = next() % 4;
    const uint8_t base = next(), shape = next();
    for (int r = 0; r < TileSide; ++r)
      for (int c = 0; c < TileSide; ++c) {
        // A border between two colour ranges where shape puts it, and some texture.
        const bool second = (shape & 0x80) ? c * (shape & 0x3F) / 8 > r : c > (shape & 0x3F);
        tile.At(r, c) = static_cast<uint8_t>((second ? base + 100 : base) + (r * 3 + c * 5) % (1 + shape % 9));
      }
    AddTile(map, tile);
  }
  const size_t cellStart = at;
  for (size_t i = 0; i < map.CellCount(); ++i) {
    const uint8_t b = size > cellStart ? data[cellStart + i % (size - cellStart)] : static_cast<uint8_t>(i);
    map.MapData[i] = static_cast<uint16_t>(b % (tiles + 1));  // now and then one past the last tile
    map.Minimap[i] = b;
  }
  return MaxMapFileBytes(map).value_or(std::vector<uint8_t>{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> image =
      data[0] & 0x80 ? std::vector<uint8_t>(data + 1, data + size) : madeMap(data + 1, size - 1);
  MaxMap map;
  Message message;
  if (!ReadMaxMapBytes(map, image.data(), image.size(), "fuzz.wrl", &message)) return 0;

  Message problem;
  const std::unique_ptr<Tileset> tileset = MakeTilesetFromMap(map, "", &problem);
  if (!tileset) {
    check(!problem.En.empty() && !problem.Ru.empty());
    return 0;
  }
  check(tileset->Land.size() <= FromMapLandSamples && tileset->Water.size() <= FromMapWaterSamples &&
        tileset->Obstacles.size() <= FromMapObstacles);
  std::vector<std::unique_ptr<Tileset>> read;
  Message why;
  check(ReadTilesetFile(BuildTilesetFile({tileset.get()}), read, &why) == TilesetFileStatus::Loaded);
  check(read.size() == 1);
  const Tileset& back = *read.front();
  check(back.Name == tileset->Name && back.Land.size() == tileset->Land.size() &&
        back.Water.size() == tileset->Water.size() && back.Beach.size() == tileset->Beach.size() &&
        back.Obstacles.size() == tileset->Obstacles.size() && back.Palette == tileset->Palette);
  return 0;
}
