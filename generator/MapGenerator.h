// The map generator context: the prepared random geometry of every mode, the land/water
// layout grid, the compiled map, the manual-paint strokes and the cache index.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/PackedTileRecord.h"
#include "common/Palette.h"
#include "common/Point.h"
#include "common/TileRecord.h"
#include "generator/GeneratorSettings.h"
#include "generator/TileKey.h"
#include "platform/Picture8.h"

class Host;
class RatioTable;
struct RandomSources;
class TilesetLibrary;
class Tileset;

// One point of a stripe; every point but the first carries exactly one jitter point.
struct StripePoint {
  int32_t x = 0;
  int32_t y = 0;
  std::vector<Point> jitter;
};

// One stripe: its start point and its points.
struct Stripe {
  int32_t x = 0;
  int32_t y = 0;
  std::vector<StripePoint> points;
};

constexpr int IslandDegrees = 361;

// One island-shaped stamp: centre in scale-1 map cells, radius in percent (10..100) per degree.
struct Island {
  int32_t x = 0;
  int32_t y = 0;
  std::array<uint8_t, IslandDegrees> radii{};
};

// One tile of the compiled map. Its picture is in MapGenerator::TileBitmaps, a list of its own
// that the map model takes over whole. The context a coast tile was built from is not kept:
// nothing reads it after the build, and on a swamp it would be 12 MB.
struct CompiledTile {
  std::array<uint8_t, KeySize> key{};          // byte i*16 + j: layout cell x offset i, y offset j
  PackedTileRecord shape;                      // the class pattern it was painted from
  uint8_t pass = 0;                            // 0 land, 1 water, 2 coast, 3 blocked
  std::string name;                            // used only by the clone-map writer
  // In a compilation that streams its pictures the pattern is not packed into shape but written
  // to the compilation's scratch file: its record number there (-1: the pattern is shape).
  int32_t spilled = -1;
};

// One entry of the generation cache index.
struct CacheEntry {
  std::array<uint8_t, KeySize> key{};
  std::vector<TileRecord> tile;  // 0 or 1 records: the class pattern, read on first use
  int32_t offset = 0;            // position of the record in the cache file
  // A cache kept in memory: the class pattern, or while the compilation that made it runs, the
  // map tile that holds it (-1 when none).
  PackedTileRecord shape;
  int32_t mapTile = -1;
  int32_t spilled = -1;  // or the record of the scratch file that holds it
  // Used only by the clone-map writer when it borrows the list.
  std::string name;
  uint8_t option1 = 0;
  uint8_t option2 = 0;
  uint8_t option3 = 0;
};

// The layout's cell codes for the two drawing modes of the primitives.
enum : uint8_t { ModeLand = 0, ModeWater = 1 };

// Result of one layout build that the page must reflect.
struct LayoutBuildResult {
  // A diagonal mirror on a non-square map: the page's mirror choice becomes "OFF".
  bool MirrorSwitchedOff = false;
  // The savefile of the savefile mode was rejected (message shown through Host).
  bool SavefileRejected = false;
};

// Land, water, coast and blocked colours of a tileset, as palette indices.
std::array<uint8_t, 4> TilesetClassColours(const Tileset& tileset);


// What a compilation that streams its tile pictures keeps of each: the record's other fields and
// the centre pixel the minimap takes.
struct StreamedPicture {
  uint8_t Marker = 0;
  uint8_t Passability = 0;
  uint8_t Animate = 0;
  uint8_t Purity = 0;
  int32_t SpriteNumber = 0;
  uint8_t Centre = 0;
};

class DiscUnion;
struct IslandRays;
class MaxMapFileWriter;
struct CompileState;
struct Workspace;
class MaxMap;
class SpriteGenerator;
class SystemRandom;

// How a compilation ended.
enum class CompileResult { Compiled, Stopped, NoTileset };

class MapGenerator {
 public:
  // --- fields in their declared order ---
  std::vector<CacheEntry> CacheIndex;
  bool CacheLoaded = false;
  // A one-shot run keeps its cache in memory: no file and no lock; only later compilations of
  // this context read it. Set before the first compilation.
  bool CacheInMemory = false;
  Tileset* CompileTileset = nullptr;  // set only while Compile runs
  std::vector<Stripe> Stripes;
  int32_t StripeLengthMax = 0;
  int32_t StripeLength = 0;
  int32_t BrushRadius = 0;
  int32_t StripesMax = 0;
  int32_t StripesCount = 0;
  std::vector<Point> Balls;
  uint16_t BallRadius = 0;
  int32_t BallsMax = 0;
  int32_t BallsCount = 0;
  std::vector<Island> Islands;
  uint16_t IslandSize = 0;
  int32_t IslandsMax = 0;
  int32_t IslandsCount = 0;
  std::vector<Island> LakeIslands;
  std::vector<Island> Lakes;
  uint16_t LakeIslandSize = 0;
  uint16_t LakeSize = 0;
  int32_t LakeIslandsMax = 0;
  int32_t LakesMax = 0;
  int32_t LakeIslandsCount = 0;
  int32_t LakesCount = 0;
  std::vector<Island> CrossIslands;  // 0..3 corner islands, 4 onwards arm segments
  uint16_t CrossWidth = 0;
  uint16_t CornerIslandSize = 0;
  int32_t CrossSize = 0;
  int32_t SpiralWidth = 0;
  int32_t SpiralStep = 0;
  int32_t CornerSquare = 0;
  int32_t SwampSetting = 0;
  int32_t ChessCell = 0;
  uint16_t MapWidth = 0;
  uint16_t MapHeight = 0;
  uint16_t LayoutWidth = 0;   // MapWidth + 2
  uint16_t LayoutHeight = 0;  // MapHeight + 2
  ColourPalette MapPalette{};
  std::optional<Picture8> PreviewPicture;
  int32_t SeedIndex = 0;
  std::vector<CompiledTile> MapTiles;
  // The picture the map shows of every tile of MapTiles, in the same order; HandOver moves it
  // into the map model, which leaves it empty.
  std::vector<TileRecord> TileBitmaps;
  // Set by a compilation that only writes its map: the pictures go to this file as they are
  // made, TileBitmaps stays empty, and what is looked at again is read back from the file.
  MaxMapFileWriter* TileStream = nullptr;
  std::vector<int32_t> TileUsage;
  std::vector<Point> StrokePoints;  // scale-1 map cells
  std::vector<uint8_t> StrokeModes;  // 0 land, 1 water
  std::vector<uint8_t> StrokeWidths;
  std::vector<uint8_t> LayoutGrid;      // [x][y]: x * (GridM() + 1) + y
  std::vector<uint16_t> TileIndexGrid;  // [row][column]: row * MapWidth + column
  std::vector<uint8_t> MinimapColours;  // indexed like TileIndexGrid
  std::vector<uint8_t> Brush;           // [i][j]: i * (2R + 1) + j; 0 inside the disc
  bool ObstaclesOn = false;
  bool ObstacleRing = false;
  bool ObstacleEverywhere = false;
  uint16_t ObstacleAmount = 0;
  bool LowQuality = false;
  bool VeryLowQuality = false;
  bool HighQuality = false;
  bool NonFlatBeach = false;
  bool ColouredPreview = true;
  bool Stopped = true;
  bool FlatMinimap = false;
  bool AddText = false;
  std::string SavefileName;
  // The blocked cells of that savefile, as the layout read them (row * 112 + column).
  std::vector<bool> SavefileBlocked;
  // The savefile whose problem was last shown: every rebuild reads it again, the message comes once.
  std::string SavefileReported;
  std::string MapText;
  std::vector<uint8_t> TextBuffer;  // [x][y]: x * TextBufferHeight + y
  int32_t TextBufferWidth = 0;
  int32_t TextBufferHeight = 0;
  TileRecord ScratchTile;
  uint8_t GridScale = 1;

  // --- list sizes ---
  int32_t CacheHigh() const { return static_cast<int32_t>(CacheIndex.size()) - 1; }
  int32_t MapTilesHigh() const { return static_cast<int32_t>(MapTiles.size()) - 1; }
  int32_t StrokesHigh() const { return static_cast<int32_t>(StrokePoints.size()) - 1; }

  // --- grid helpers ---
  // Largest x and y of LayoutGrid at its scale.
  int GridN() const { return LayoutWidth * GridScale; }
  int GridM() const { return LayoutHeight * GridScale; }
  uint8_t& Cell(int x, int y) { return LayoutGrid[static_cast<size_t>(x) * (GridM() + 1) + y]; }
  uint8_t Cell(int x, int y) const { return LayoutGrid[static_cast<size_t>(x) * (GridM() + 1) + y]; }
  uint16_t& TileIndexAt(int row, int column) {
    return TileIndexGrid[static_cast<size_t>(row) * MapWidth + column];
  }
  uint16_t TileIndexAt(int row, int column) const {
    return TileIndexGrid[static_cast<size_t>(row) * MapWidth + column];
  }
  uint8_t& MinimapAt(int row, int column) {
    return MinimapColours[static_cast<size_t>(row) * MapWidth + column];
  }
  uint8_t MinimapAt(int row, int column) const {
    return MinimapColours[static_cast<size_t>(row) * MapWidth + column];
  }
  uint8_t BrushAt(int i, int j) const { return Brush[static_cast<size_t>(i) * (2 * BrushRadius + 1) + j]; }
  uint8_t& TextAt(int x, int y) { return TextBuffer[static_cast<size_t>(x) * TextBufferHeight + y]; }

  // --- operations ---
  MapGenerator();
  virtual ~MapGenerator();
  MapGenerator(const MapGenerator&) = delete;
  MapGenerator& operator=(const MapGenerator&) = delete;

  // A new context with the start values.
  static std::unique_ptr<MapGenerator> Create();
  // A new context holding only what BuildLayout reads (the prepared geometry, the map size, the
  // seed and the strokes): its layouts equal this one's, and it can be built on another thread.
  std::unique_ptr<MapGenerator> LayoutCopy() const;
  // Reseeds SystemRandom from the host's clock and returns a seed index in 1..13332.
  static int32_t NewSeedIndex(RandomSources& random, Host& host);

  // Records a manual-paint point from a pixel position on the preview picture.
  void AddStroke(int32_t x, int32_t y, uint8_t mode, uint8_t penWidth);
  // Forgets every stroke (the page's "Reset").
  void ClearStrokes();
  // The radius a stroke of penWidth paints with, in layout cells at scale, and in pixels of
  // the preview picture at the current scale (two pixels a layout cell).
  static int32_t PenRadius(int scale, int penWidth);
  int32_t PenRadiusInPreview(int penWidth) const { return 2 * PenRadius(GridScale, penWidth); }

  // New geometry for the settings' maxima from seedIndex (a new one from NewSeedIndex when
  // absent or outside 1..13332), then the layout at scale 1.
  LayoutBuildResult Prepare(const GeneratorSettings& settings, RandomSources& random, Host& host,
                            std::optional<int> seedIndex = std::nullopt);
  // Rebuilds LayoutGrid at the scale (0 counts as 1, clamped to 16) from the prepared
  // geometry and the settings' positions, then the effects.
  LayoutBuildResult BuildLayout(int scale, const GeneratorSettings& settings, RatioTable& table, Host& host);

  // The layout as the preview BMP (2 x 2 pixels per cell, 256 colours) drawn with the paint
  // tileset of the library; empty when there is no tileset. Also fills PreviewPicture.
  std::vector<uint8_t> PreviewBmpBytes(const TilesetLibrary* library);
  // PreviewPicture after drawing it; nullptr when there is no tileset.
  const Picture8* PreviewBitmap(const TilesetLibrary* library);

  // --- primitives at the current scale ---
  void MakeBrush(int32_t radius);
  void Stamp(Point p, int32_t radius, uint8_t mode);
  void DrawIsland(const Island& island, int32_t size, uint8_t mode);
  void FillSquare(Point p, int32_t side, uint8_t mode);
  // Stamps of one radius and mode at many points, at a cost in proportion to the area they
  // cover; the grid equals stamping every point in turn.
  void StampAll(const std::vector<Point>& points, int32_t radius, uint8_t mode);

  // --- compilation: coast tiling, generation cache, obstacles, map text, hand-over ---
  // The tiles, the cache, the obstacles and the text of a map from the layout at scale 16;
  // progress goes through the workspace's host, which may set Stopped.
  CompileResult Compile(const GeneratorSettings& settings, Workspace& ws);
  // Gives the compiled map to map (normally the workspace's CurrentMap). The tile pictures
  // move there without a copy: the context keeps keys, shapes and passability, and the next
  // compilation makes new pictures.
  void HandOver(MaxMap& map);
  // The compiled map but its tile pictures into map: size, map data, minimap, passability
  // table and palette (what HandOver gives besides the pictures).
  void CopyMapTo(MaxMap& map) const;
  // Appends a tile and its picture; the index of the new tile.
  int32_t AppendMapTile(CompiledTile item, TileRecord bitmap);
  // The class pattern a tile is painted from: packed into the tile, or, while TileStream is set,
  // written to a scratch file on the disk (packing costs more than the writing, and only the
  // variants of busy tiles and later compilations read it back).
  void StoreShape(CompiledTile& tile, const TileRecord& shape);
  TileRecord ShapeOf(int32_t index);

  void ClassifyCoast(uint8_t target, int min, uint8_t neighbour, uint8_t result);
  void ReplaceCode(uint8_t from, uint8_t to);
  // The coast classification of the layout: the six steps of the tiling's start, in order.
  void ClassifyCoasts();
  // Classification, tiling loop and variants; false when Stopped ended the loop.
  bool TileCells(Workspace& ws);
  TileKey KeyOf(int row, int column) const;
  TileContext ContextOf(int row, int column) const;
  int32_t LookupTile(const TileKey& key, Workspace& ws);
  int32_t AddGeneratedTile(const TileKey& key, const TileContext& context, Workspace& ws);
  int32_t FindOrAddBitmap(const TileRecord& record);
  int32_t AddVariant(int32_t index, Workspace& ws);
  void ReplaceHalf(int32_t oldIndex, int32_t newIndex, SystemRandom& random);
  void MakeVariants(Workspace& ws);
  // The land, water, coast and blocked palette indices of the running compilation.
  std::array<uint8_t, 4> ClassColours{0, 1, 2, 3};

  // A cached class pattern painted into a new map tile, by key or by cache entry; -1 when the
  // cache has none or the entry's record cannot be read (the cache then counts as empty).
  int32_t CacheLookup(const TileKey& key, Workspace& ws);
  int32_t FetchCachedTile(int32_t index, Workspace& ws);

  // The generation cache in ws.Folders.Cache ("GenCache.res", or this process's own file while
  // another process holds that one). It knows keys and class patterns, nothing of painting.
  void LoadCache(Workspace& ws);
  // The first cache entry with the key; -1 when there is none or the cache is not loaded.
  int32_t FindCached(const TileKey& key);
  // The class pattern of cache entry index, read from the file on first use; nullptr when
  // the record cannot be read (the cache then counts as empty).
  const TileRecord* CachedShape(int32_t index, Workspace& ws);
  void AppendToCache(const TileKey& key, const TileRecord& shape, Workspace& ws);
  // The same for the pattern of map tile mapTile (held there until the next compilation).
  void AppendToCache(const TileKey& key, const TileRecord& shape, int32_t mapTile, Workspace& ws);
  // The cache file this context uses; empty before its first compilation.
  std::string CacheFilePath() const;

  // Obstacle o (-1: a random one) at the cell or the nearest free anchor within r cells.
  void PlaceObstacle(int32_t row, int32_t column, int32_t r, int32_t o, bool check, Workspace& ws);
  void PlaceObstacles(Workspace& ws);
  void WriteMapText(Workspace& ws);

 private:
  void prepareStripes(RatioTable& table);
  void prepareCross(RatioTable& table, int crossMax);
  void prepareIslands(RatioTable& table, std::vector<Island>& list, int count);
  void prepareBalls(RatioTable& table, int ballsMax);

  bool savefileStep(const GeneratorSettings& settings, Host& host);
  void crossStep(const GeneratorSettings& settings);
  void spiralStep(const GeneratorSettings& settings);
  void startSquares(int size);
  void swampStep(const GeneratorSettings& settings, RatioTable& table);
  void chessStep(const GeneratorSettings& settings);
  void lakesStep(const GeneratorSettings& settings);
  void islandsStep(const GeneratorSettings& settings);
  void billiardsStep(const GeneratorSettings& settings);
  void stripesStep(const GeneratorSettings& settings);
  void addIslandPoints(const Island& island, int32_t size, DiscUnion& discs);
  IslandRays& islandRays(int scale, int points);
  // Stamps islands 0..count of list, all of the given size, as one union of discs in mode.
  void stampIslands(const std::vector<Island>& list, int count, int32_t size, uint8_t mode);

  void roughenBeach(RatioTable& table);
  void manualPaint();
  void mirror(MirrorEffect effect);
  void lowerQuality(int block);
  void negative();

  // The tile pictures, kept or streamed: how many there are, one of them (read back from the
  // file when streamed, valid until the next call) and its centre pixel.
  size_t pictureCount() const;
  const TileRecord& pictureOf(int32_t index);
  uint8_t centreOf(int32_t index) const;
  // A pattern of the scratch file; false (and a blank one) when it cannot be read back.
  bool readSpilledShape(int32_t record, TileRecord& out);

  std::unique_ptr<DiscUnion> discs_;  // scratch of StampAll and DrawIsland
  std::unique_ptr<IslandRays> rays_;
  std::vector<StreamedPicture> streamed_;  // by tile, while TileStream is set
  TileRecord readBack_;
  // Key indexes and the cache file of the compilation; made on first use, and its end
  // deletes the cache file.
  std::shared_ptr<CompileState> compile_;
  CompileState& compileState();
  // A cache in memory takes over the patterns its entries found in the map tiles, before the
  // next compilation replaces them.
  void keepCachedShapes();
};
