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
  TSRCObtacle Editor;               // the obstacle editor's workspace, never stored
  std::optional<Picture8> Picture;  // cached rendering; dropped by every change

  virtual ~TKVSSpriteCollection() = default;

  int32_t LandHigh() const { return static_cast<int32_t>(Land.size()) - 1; }
  int32_t WaterHigh() const { return static_cast<int32_t>(Water.size()) - 1; }
  int32_t BeachHigh() const { return static_cast<int32_t>(Beach.size()) - 1; }
  int32_t ObstacleHigh() const { return static_cast<int32_t>(Obstacles.size()) - 1; }
};

// The tileset file: readers stop at data that do not fit (nullopt / nullptr, with what does
// not fit in problem) and never read past the end or allocate from an unchecked count.
std::optional<TSRCBitmap> ReadSprite(ByteReader& in, std::string* problem = nullptr);
void WriteSprite(const TSRCBitmap& sprite, ByteWriter& out);
// Numbers the obstacle's tiles from counter upwards and advances it.
std::optional<TSRCObtacle> ReadObstacle(ByteReader& in, int32_t& counter, std::string* problem = nullptr);
// Returns the SpriteNumber of the obstacle's first tile (0 when it has none).
int32_t WriteObstacle(const TSRCObtacle& obstacle, ByteWriter& out);
// FileName is left for the caller.
std::unique_ptr<TKVSSpriteCollection> ReadTileset(ByteReader& in, std::string* problem = nullptr);
void WriteTileset(const TKVSSpriteCollection& tileset, ByteWriter& out);

enum class TilesetFileStatus { Loaded, NotTileset, Corrupt };
// Reads a whole file image: NotTileset when it does not start with the magic, Corrupt (with
// what does not fit in problem, nothing in tilesets) when its contents do not fit.
TilesetFileStatus ReadTilesetFile(const std::vector<uint8_t>& bytes,
                                  std::vector<std::unique_ptr<TKVSSpriteCollection>>& tilesets,
                                  std::string* problem = nullptr);
// The file image of the given tilesets: magic, count - 1, the tilesets in order.
std::vector<uint8_t> BuildTilesetFile(const std::vector<const TKVSSpriteCollection*>& tilesets);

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

  // Writes every tileset back to its file, the tilesets of one file together in base order.
  // Tilesets without a file name are not written. False when a file could not be written,
  // with a message naming it in problems.
  bool SaveAll(std::vector<std::string>* problems = nullptr) const;
  // Appends tileset (a new empty one when none), names it "Tileset #" + its index and makes
  // it current.
  TKVSSpriteCollection* AddTileset(std::unique_ptr<TKVSSpriteCollection> tileset = nullptr);
  // Destroys the tileset at index (a selected list row); no tileset is current afterwards.
  void DeleteTileset(int index);
  // The selected row of the tileset list, or else the tileset whose name is the row's
  // caption (then its palette goes to the main sprite generator's palette, when given).
  void SelectCurrent(int selectedRow, const std::string& caption, TPalette* generatorPalette);
  // Sets the current tileset's name and file (in the folder of its file, else programDir;
  // ".res" appended unless the name ends in exactly that) and saves. False when there is no
  // current tileset or saving failed.
  bool Rename(const std::string& name, const std::string& fileName, const std::string& programDir,
              std::vector<std::string>* problems = nullptr);
  // The rows and columns of the tileset list.
  ReportTable FillList(bool withFileNames) const;

  int32_t High() const { return static_cast<int32_t>(Items.size()) - 1; }
  // The tileset to paint with: Current, else the first one, else none.
  TKVSSpriteCollection* PaintTileset() const {
    if (Current) return Current;
    return Items.empty() ? nullptr : Items.front().get();
  }
};

// The built-in tileset, made procedurally and deterministically.
std::unique_ptr<TKVSSpriteCollection> MakeDefaultTileset();
