// Tilesets: sample sprites, colour packs, obstacles and palette (TKVSSpriteCollection), their
// ".res" file, and the base of every loaded tileset (TKVSSpriteBase).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TolmTypes.h"
#include "platform/ByteStream.h"
#include "platform/Picture8.h"

class TSprGenerator;

inline const char* const TilesetMagic = "KelpwrighteryTileset";

enum : uint8_t { SpriteKindPicture = 1, SpriteKindColourPack = 2 };
enum : uint8_t { ListLand = 0, ListWater = 1, ListBeach = 2 };

// A sample sprite (picture) or colour pack of the Land, Water or Beach list.
struct TSRCBitmap {
  uint8_t Kind = SpriteKindPicture;
  uint8_t List = ListLand;
  TileRecord Tile;
  std::vector<uint8_t> Colours;
  std::vector<uint16_t> Counts;  // same length as Colours

  int32_t ColourHigh() const { return static_cast<int32_t>(Colours.size()) - 1; }
};

// A rectangle of Width x Height map cells covered by tiles.
struct TSRCObtacle {
  uint16_t Width = 0;
  uint16_t Height = 0;
  std::vector<uint8_t> Grid;  // [x][y]: passability of the tile there, 5 where none is
  std::vector<TileRecord> Tiles;
  std::vector<TPoint> Cells;  // same length as Tiles

  int32_t TileHigh() const { return static_cast<int32_t>(Tiles.size()) - 1; }
  uint8_t& GridAt(int x, int y) { return Grid[static_cast<size_t>(x) * Height + y]; }
  uint8_t GridAt(int x, int y) const { return Grid[static_cast<size_t>(x) * Height + y]; }
  // Width x Height cells, every one 5.
  void ResetGrid(uint16_t width, uint16_t height) {
    Width = width;
    Height = height;
    Grid.assign(static_cast<size_t>(width) * height, 5);
  }
};

class TKVSSpriteCollection {
 public:
  std::string FileName;  // full path of its ".res" file; empty until the user names it
  std::string Name;      // UTF-8 in memory, Windows-1251 in the file
  std::vector<TSRCBitmap> Land;
  std::vector<TSRCBitmap> Water;
  std::vector<TSRCBitmap> Beach;
  std::vector<TSRCObtacle> Obstacles;
  TPalette Palette{};
  std::vector<uint8_t> Canvas;  // scratch while rendering; empty between renderings
  int CanvasWidth = 0;
  int CanvasHeight = 0;
  TSRCObtacle Editor;              // the obstacle editor's workspace, never stored
  std::optional<Picture8> Picture;  // cached rendering; dropped by every change

  virtual ~TKVSSpriteCollection() = default;

  int32_t LandHigh() const { return static_cast<int32_t>(Land.size()) - 1; }
  int32_t WaterHigh() const { return static_cast<int32_t>(Water.size()) - 1; }
  int32_t BeachHigh() const { return static_cast<int32_t>(Beach.size()) - 1; }
  int32_t ObstacleHigh() const { return static_cast<int32_t>(Obstacles.size()) - 1; }
};

// Every loaded tileset and the current one.
class TKVSSpriteBase {
 public:
  std::vector<std::unique_ptr<TKVSSpriteCollection>> Items;  // load and creation order
  TKVSSpriteCollection* Current = nullptr;

  virtual ~TKVSSpriteBase() = default;

  // Loads every "*.res" file of programDir in listing order; when the folder holds no
  // tileset file at all the built-in tileset is held in memory instead. Files that are
  // corrupt are skipped, each with a message in problems (naming the file).
  void Create(const std::string& programDir, std::vector<std::string>* problems = nullptr);
  // Appends the tilesets of one file; false with a message naming the file when it is
  // corrupt (nothing of it is appended then). A missing file or one without the magic is
  // skipped silently (true).
  bool LoadFile(const std::string& path, std::string* problem = nullptr);

  int32_t High() const { return static_cast<int32_t>(Items.size()) - 1; }
  // The tileset to paint with: Current, else the first one, else none.
  TKVSSpriteCollection* PaintTileset() const {
    if (Current) return Current;
    return Items.empty() ? nullptr : Items.front().get();
  }
};

// The built-in tileset, made procedurally and deterministically.
std::unique_ptr<TKVSSpriteCollection> MakeDefaultTileset();
