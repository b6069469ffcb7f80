// A tileset: sample sprites, colour packs, obstacles and palette, the obstacle editor's
// workspace, and its ".res" file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Palette.h"
#include "common/Point.h"
#include "common/TileRecord.h"
#include "platform/ByteStream.h"
#include "platform/Picture8.h"

class Host;
class MaxMap;
class SystemRandom;
class SpriteGenerator;
struct Workspace;

inline const char* const TilesetMagic = "KelpwrighteryTileset";

enum : uint8_t { SpriteKindPicture = 1, SpriteKindColourPack = 2 };
enum : uint8_t { ListLand = 0, ListWater = 1, ListBeach = 2 };

// A sample sprite (picture) or colour pack of the Land, Water or Beach list.
struct TileSample {
  uint8_t Kind = SpriteKindPicture;
  uint8_t List = ListLand;
  TileRecord Tile;
  std::vector<uint8_t> Colours;
  std::vector<uint16_t> Counts;  // same length as Colours

  int32_t ColourHigh() const { return static_cast<int32_t>(Colours.size()) - 1; }
  bool operator==(const TileSample&) const = default;
};

// A rectangle of Width x Height map cells covered by tiles.
struct Obstacle {
  uint16_t Width = 0;
  uint16_t Height = 0;
  std::vector<uint8_t> Grid;  // [x][y]: passability of the tile there, 5 where none is
  std::vector<TileRecord> Tiles;
  std::vector<Point> Cells;  // same length as Tiles

  int32_t TileHigh() const { return static_cast<int32_t>(Tiles.size()) - 1; }
  uint8_t& GridAt(int x, int y) { return Grid[static_cast<size_t>(x) * Height + y]; }
  uint8_t GridAt(int x, int y) const { return Grid[static_cast<size_t>(x) * Height + y]; }
  // Width x Height cells, every one 5.
  void ResetGrid(uint16_t width, uint16_t height) {
    Width = width;
    Height = height;
    Grid.assign(static_cast<size_t>(width) * height, 5);
  }
  bool operator==(const Obstacle&) const = default;
};

// What a point of the tileset picture hits.
struct TilesetHit {
  enum : uint8_t { Nothing, Sprite, Obstacle } What = Nothing;
  uint8_t List = ListLand;  // of a sprite
  int Index = -1;           // in its list, or in Obstacles
};

// Gaps and sizes of the tileset picture.
constexpr int TilesetCellPitch = 65;  // 64-pixel tiles one pixel apart
constexpr int TilesetPictureMinWidth = 195;
constexpr int TilesetObstacleGap = 2;

class Tileset {
 public:
  std::string FileName;  // full path of its ".res" file; empty until the user names it
  std::string Name;      // UTF-8 in memory, Windows-1251 in the file
  std::vector<TileSample> Land;
  std::vector<TileSample> Water;
  std::vector<TileSample> Beach;
  std::vector<Obstacle> Obstacles;
  ColourPalette Palette{};
  std::vector<uint8_t> Canvas;  // scratch while rendering; empty between renderings
  int CanvasWidth = 0;
  int CanvasHeight = 0;
  Obstacle Editor;               // the obstacle editor's workspace, never stored
  std::optional<Picture8> Picture;  // cached rendering; dropped by every change

  virtual ~Tileset() = default;

  int32_t LandHigh() const { return static_cast<int32_t>(Land.size()) - 1; }
  int32_t WaterHigh() const { return static_cast<int32_t>(Water.size()) - 1; }
  int32_t BeachHigh() const { return static_cast<int32_t>(Beach.size()) - 1; }
  int32_t ObstacleHigh() const { return static_cast<int32_t>(Obstacles.size()) - 1; }

  // The list of number list (Land 0, Water 1, Beach 2); nullptr for any other number.
  std::vector<TileSample>* SpriteList(int list);
  const std::vector<TileSample>* SpriteList(int list) const;

  // Editing the lists. Every change discards Picture.
  void AddSprite(const TileRecord& tile, uint8_t list);
  // A colour pack from the generator's colour statistics.
  void AddColourPack(uint8_t list, const SpriteGenerator& generator);
  // Colour 0 (and any number outside 1..255) does nothing. A new pack starts with the
  // placeholder entry (0, weight 1); otherwise the colour joins the list's last item, and on
  // an empty list it starts a new pack.
  void AddColour(uint8_t list, int colour, bool newPack);
  // The palette of the map, when it is loaded.
  void CopyMapPalette(const MaxMap& map);

  // The tileset picture: sprites in three columns, obstacles below. Colour packs are drawn as
  // a texture synthesised in generator. Returns the cached picture, building it when there is
  // none.
  const Picture8& RenderPicture(SpriteGenerator& generator, SystemRandom& random);
  // Height of the sprite area of the picture: 65 x the longest list.
  int SpriteAreaHeight() const;
  // Where the first obstacle starts in the picture.
  int FirstObstacleTop() const;
  TilesetHit HitTest(int x, int y) const;
  // A hit sprite is loaded into generator (after the tileset's palette); a hit obstacle into
  // the obstacle editor.
  void PickAt(int x, int y, SpriteGenerator& generator);
  // Removes the hit sprite or obstacle. True when something was removed.
  bool DeleteAt(int x, int y);

  // The obstacle editor on Editor. Sizes are kept within 0..255, the obstacle file's limit.
  void ResetEditor(int width, int height);
  // The size edits: the workspace's Width or Height alone, its tiles kept; any number typed
  // is kept within 0..255.
  void SetEditorWidth(int width);
  void SetEditorHeight(int height);
  // Only while map is loaded: the tile at the cell (the last one there) is replaced by a copy
  // of tile, or the copy is appended with that cell.
  void PlaceTile(const MaxMap& map, int x, int y, const TileRecord& tile);
  // The map's tile n at the cell of an editor-view point; nothing for a tile outside the map.
  void PlaceMapTile(const MaxMap& map, int px, int py, int n);
  void SetCellPassability(int px, int py, uint8_t value);
  void RemoveTileAt(int px, int py);
  void ShiftTiles(int dx, int dy);
  // Builds the workspace's grid and appends a copy of it to Obstacles.
  void StoreObstacle();
  // The workspace becomes obstacle index as the tileset file would give it back.
  void LoadObstacle(int index);
  // A w x h block of map cells from (cx, cy); cells outside the map are skipped.
  void CopyMapBlock(const MaxMap& map, int cx, int cy, int width, int height);
  // A w x h block of 64 x 64 windows of picture's external picture from its last window;
  // each tile is blocked. Windows that do not fit leave their cells empty, with one
  // "Out of range" for the whole block.
  void CopyPictureBlock(const MaxMap& map, SpriteGenerator& picture, int width, int height, Host& host);
  // The workspace as a picture; none when it is 0 wide or high.
  std::optional<Picture8> RenderEditor(bool showPassability) const;
  // RenderEditor saved as programDir + "CurObtacle.bmp". False with nothing written when the
  // workspace is empty, or with error set when the file cannot be written.
  bool SaveEditorToFile(bool showPassability, const std::string& programDir, Message* error = nullptr) const;

  // Unsaved changes: what its file would hold of the tileset, as a number, against the number
  // of the last read or save. A tileset never saved counts once it holds a sprite or an obstacle.
  uint64_t ContentFingerprint() const;
  void MarkSaved() const { savedFingerprint_ = ContentFingerprint(); }
  bool HasUnsavedChanges() const;

 private:
  mutable std::optional<uint64_t> savedFingerprint_;  // bookkeeping, not content
};

inline const char* const EditorFileName = "CurObtacle.bmp";
// The editor-view cell of a point.
inline Point EditorCellOf(int px, int py) {
  return MakePoint(px / TileSide, py / TileSide);
}

// The tileset file: readers stop at data that do not fit (nullopt / nullptr, with what does
// not fit in problem) and never read past the end or allocate from an unchecked count.
std::optional<TileSample> ReadSprite(ByteReader& in, Message* problem = nullptr);
void WriteSprite(const TileSample& sprite, ByteWriter& out);
// Numbers the obstacle's tiles from counter upwards and advances it.
std::optional<Obstacle> ReadObstacle(ByteReader& in, int32_t& counter, Message* problem = nullptr);
// Returns the SpriteNumber of the obstacle's first tile (0 when it has none).
int32_t WriteObstacle(const Obstacle& obstacle, ByteWriter& out);
// Numbers the sprites of the lists, then the obstacles' tiles, from 0 up, as a file read does.
void NumberSprites(Tileset& tileset);
// FileName is left for the caller.
std::unique_ptr<Tileset> ReadTileset(ByteReader& in, Message* problem = nullptr);
void WriteTileset(const Tileset& tileset, ByteWriter& out);

// Room for over 100,000 sprites, more than any tileset holds; a longer file is refused unread.
constexpr uint64_t TilesetLargestFileSize = 512ull << 20;

enum class TilesetFileStatus { Loaded, NotTileset, Corrupt };
// Reads a whole file image: NotTileset when it does not start with the magic, Corrupt (with
// what does not fit in problem, nothing in tilesets) when its contents do not fit.
TilesetFileStatus ReadTilesetFile(const std::vector<uint8_t>& bytes,
                                  std::vector<std::unique_ptr<Tileset>>& tilesets,
                                  Message* problem = nullptr);
// The file image of the given tilesets: magic, count - 1, the tilesets in order.
std::vector<uint8_t> BuildTilesetFile(const std::vector<const Tileset*>& tilesets);
