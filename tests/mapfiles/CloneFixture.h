// A workspace with a small tileset and a hand-made compiled map in the generator context, and
// readers of what the clone map writer leaves on disk.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../spritegen/SpriteFixtures.h"
#include "TestSupport.h"
#include "common/Workspace.h"
#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"
#include "generator/Startup.h"
#include "mapfiles/CloneMap.h"
#include "mapfiles/MaxMap.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "spritegen/CoastShape.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"

// Class-pattern kinds of the test tiles.
enum class Kind { Land, Water, Mixed };

// Columns 0 to 31 of a Mixed tile are land and 32 to 63 are water. The picture and the shape below
// both ask this function, so they agree on where the coast runs.
inline bool WaterAt(Kind kind, int column) {
  return kind == Kind::Water || (kind == Kind::Mixed && column >= 32);
}

// The picture of a test tile, as the map model holds it.
inline TileRecord MakeMapBitmap(int seed, Kind kind) {
  TileRecord bitmap;
  // Water pixels fall in 96 to 127 and land pixels in 1 to 40, so the two halves never share a
  // colour index. With seed 1 the top left pixel is 97 for water and 2 for land.
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c)
      bitmap.At(r, c) = static_cast<uint8_t>(WaterAt(kind, c) ? 96 + (r + c + seed) % 32 : 1 + (r * 3 + seed) % 40);
  return bitmap;
}

inline CompiledTile MakeMapTile(int seed, Kind kind) {
  CompiledTile item;
  for (int i = 0; i < KeySize; ++i) item.key[i] = static_cast<uint8_t>((i + seed) % 4);
  // The pattern alone repeats every four seeds. Writing the seed over the first two bytes keeps
  // keys distinct up to seed 65535; seed 300 is stored as 44 and 1.
  item.key[0] = static_cast<uint8_t>(seed);
  item.key[1] = static_cast<uint8_t>(seed >> 8);
  TileRecord shape;
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) shape.At(r, c) = WaterAt(kind, c) ? 1 : 0;
  shape.Purity = kind == Kind::Land ? 0 : kind == Kind::Water ? 1 : 2;
  shape.Animate = kind == Kind::Land ? 0 : 1;
  shape.SpriteNumber = kind == Kind::Water ? 100 : 200;
  item.pass = kind == Kind::Land ? PassLand : kind == Kind::Water ? PassWater : PassCoast;
  shape.Passability = item.pass;
  item.shape = shape;
  return item;
}

// The map file as read back: magic, width, water index, cells (row by row), tile table.
struct CloneMapFile {
  std::string magic;
  int32_t width = 0;
  int32_t water = 0;
  std::vector<int32_t> cells;
  std::vector<std::pair<int32_t, std::string>> table;
};

inline std::optional<CloneMapFile> ReadCloneMapFile(const std::string& path,
                                                    int cellCount = ClassicMapCellCount) {
  const auto bytes = ReadWholeFile(path);
  // The least size is the 23-byte magic, two 32-bit numbers and 4 bytes per cell: 31 + 16384 =
  // 16415 for 64 x 64 cells. With too small a cellCount, the leftover cells would be read as table
  // entries.
  if (!bytes || bytes->size() < 23 + 8 + 4 * static_cast<size_t>(cellCount)) return std::nullopt;
  CloneMapFile map;
  map.magic.assign(bytes->begin(), bytes->begin() + 23);
  ByteReader in(*bytes);
  in.Skip(23);
  map.width = in.I32();
  map.water = in.I32();
  for (int i = 0; i < cellCount; ++i) map.cells.push_back(in.I32());
  // The table has no count in front of it and runs to the end of the file. An entry cut short
  // fails the whole read.
  while (in.Remaining() > 0) {
    const int32_t index = in.I32();
    const std::string name = in.ZString();
    if (in.Failed()) return std::nullopt;
    map.table.emplace_back(index, name);
  }
  return map;
}

class CloneFixture {
 public:
  CloneFixture() : ws(host, dir.Path()) {
    ws.Tilesets = std::make_unique<TilesetLibrary>();
    auto tileset = MakeTestTileset();
    tileset->Palette[10] = PaletteEntry{1, 2, 3, 0};
    ws.Tilesets->Items.push_back(std::move(tileset));
    CloneTileset().Name = "Остров";
    // Current points at the object the list owns, so it is set after the push and must be cleared
    // before the list is emptied.
    ws.Tilesets->Current = &CloneTileset();
    ws.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
    ws.Generator = std::make_unique<MapGenerator>();
    Resize(ClassicMapSide, ClassicMapSide);
    ws.CurrentMap->Palette = CloneTileset().Palette;
  }

  // The context's map and CurrentMap become width x height cells of tile 0.
  void Resize(int width, int height) {
    Context().MapWidth = static_cast<uint16_t>(width);
    Context().MapHeight = static_cast<uint16_t>(height);
    Context().TileIndexGrid.assign(static_cast<size_t>(width) * height, 0);
    ws.CurrentMap->SetSize(width, height);
    // The factor is odd, so any 256 consecutive cells hold different values; cell 20 holds 260 -
    // 256 = 4.
    for (size_t i = 0; i < ws.CurrentMap->CellCount(); ++i)
      ws.CurrentMap->Minimap[i] = static_cast<uint8_t>(i * 13);
  }

  Tileset& CloneTileset() { return *ws.Tilesets->Items.front(); }
  MapGenerator& Context() { return *ws.Generator; }

  // The map's tiles, their pictures already handed over to CurrentMap; the cells cycle through
  // them, row by row.
  void SetTiles(const std::vector<Kind>& kinds, int firstSeed = 0) {
    Context().MapTiles.clear();
    ws.CurrentMap->Tiles.clear();
    for (size_t i = 0; i < kinds.size(); ++i) {
      Context().MapTiles.push_back(MakeMapTile(firstSeed + static_cast<int>(i), kinds[i]));
      ws.CurrentMap->Tiles.push_back(MakeMapBitmap(firstSeed + static_cast<int>(i), kinds[i]));
    }
    // kinds must not be empty, as its size is the divisor. A later Resize puts every cell back to
    // tile 0, so call Resize first.
    for (size_t i = 0; i < Context().TileIndexGrid.size(); ++i)
      Context().TileIndexGrid[i] = static_cast<uint16_t>(i % kinds.size());
  }

  void WriteText(const std::string& relative, const std::string& text) {
    MakeDirectories(FolderOf(dir.File(relative)));
    ASSERT_TRUE(WriteFileAtomic(dir.File(relative), text));
  }

  CloneMapReport Write(const std::string& name, CloneMapOptions options = {}) {
    return WriteCloneMap(ws, Context(), name, options);
  }

  // Folders are not listed, so tests that must rule out a leftover folder ask DirectoryExists as
  // well.
  std::vector<std::string> Files(const std::string& relative) { return ListFiles(dir.File(relative), "*"); }

  // Members are built in this order and destroyed in reverse. ws is given the host and the
  // folder's path, so both have to be there before it and outlive it.
  TempDir dir;
  RecordingHost host;
  Workspace ws;
};
