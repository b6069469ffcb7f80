// The M.A.X. map model (one map in memory) and its ".wrl" file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/TolmTypes.h"
#include "platform/Picture8.h"

class TSprGenerator;

// Every M.A.X. map is 112 x 112 cells, whatever its header says.
constexpr int MapSide = 112;
constexpr int MapCellCount = MapSide * MapSide;

// Offsets and sizes of the ".wrl" file; N is the tile count.
constexpr size_t WrlHeaderSize = 5;
constexpr size_t WrlMinimapOffset = 9;
constexpr size_t WrlMapDataOffset = WrlMinimapOffset + MapCellCount;        // 12553
constexpr size_t WrlTileCountOffset = WrlMapDataOffset + 2 * MapCellCount;  // 37641
constexpr size_t WrlTilesOffset = WrlTileCountOffset + 2;                   // 37643
constexpr size_t WrlPaletteSize = 768;
constexpr size_t WrlMaxTiles = 65535;
// The whole file for N tiles: 38411 + 4097 N bytes.
constexpr size_t WrlFileSize(size_t tiles) {
  return WrlTilesOffset + WrlPaletteSize + 4097 * tiles;
}

// What the writer puts in front of every map: W, R, X, 1, 0.
inline constexpr std::array<uint8_t, WrlHeaderSize> WrlHeader = {0x57, 0x52, 0x58, 0x01, 0x00};

class MaxMap {
 public:
  std::array<uint8_t, WrlHeaderSize> Header{};  // as read; the writer overwrites it
  uint16_t Width = 0;                           // as stored in the file (112 for our maps)
  uint16_t Height = 0;
  std::vector<uint8_t> Minimap = std::vector<uint8_t>(MapCellCount);    // index y * 112 + x
  std::vector<uint16_t> MapData = std::vector<uint16_t>(MapCellCount);  // index y * 112 + x
  std::vector<TileRecord> Tiles;
  TPalette Palette{};
  TPalette TintPalette{};
  std::vector<uint8_t> PassTable;       // one code per tile
  std::vector<uint8_t> SimilarColours;  // 256 x 256 on demand; empty when idle
  std::vector<int32_t> ColourCounts;    // 256 on demand
  std::vector<uint8_t> RedRemap;        // 256 once analysed
  std::vector<uint8_t> GreyRemap;
  std::vector<uint8_t> BlueRemap;
  bool Loaded = false;
  bool Analysed = false;
  bool TintFailed = false;  // the analysis found no room for the overlay tints
  uint32_t Revision = 0;    // counts the reads and hand-overs that replaced the contents
  std::string FileName;                                               // without folder
  std::optional<Picture8> MinimapPicture;                             // cached 112 x 112 picture of Minimap
  std::vector<uint16_t> Cells = std::vector<uint16_t>(MapCellCount);  // [x][y]: index x * 112 + y
  uint16_t CellsWidth = 0;
  uint16_t CellsHeight = 0;

  // Number of tiles (the file stores it as a uint16; AddTile and the writer keep it there).
  int TileCount() const { return static_cast<int>(Tiles.size()); }
  int TileHigh() const { return TileCount() - 1; }

  uint16_t& MapDataAt(int x, int y) { return MapData[static_cast<size_t>(y) * MapSide + x]; }
  uint16_t MapDataAt(int x, int y) const { return MapData[static_cast<size_t>(y) * MapSide + x]; }
  uint8_t& MinimapAt(int x, int y) { return Minimap[static_cast<size_t>(y) * MapSide + x]; }
  uint8_t MinimapAt(int x, int y) const { return Minimap[static_cast<size_t>(y) * MapSide + x]; }
  uint16_t& CellAt(int x, int y) { return Cells[static_cast<size_t>(x) * MapSide + y]; }
  uint16_t CellAt(int x, int y) const { return Cells[static_cast<size_t>(x) * MapSide + y]; }

  // Cells[x][y] := MapData[y * 112 + x] for every cell.
  void BuildCells();
  // Forgets the palette analysis of the old contents and counts a new revision, so that views
  // made from the old map can tell they are stale.
  void ContentsReplaced();

  // Maps a tile index from the map data to one that may be used on Tiles: indices not below
  // the tile count (which files from other tools can hold) count as tile 0.
  int DrawableTile(int index) const { return index >= 0 && index < TileCount() ? index : 0; }
  // The tile to draw for a tile index; a blank tile when the map has no tiles at all.
  const TileRecord& TileForDrawing(int index) const;
};

// Reads folder + fileName into the model. True when the map was read. A missing file, an
// unreadable one or one too short for the sections its tile count implies leaves the model as
// it was but not loaded (FileName set to fileName), and message (when given) names the file and
// what is wrong. Bytes after the passability table are ignored. A map that is read also gives
// its palette to spriteGenerator (the main sprite generator), when there is one.
bool ReadMaxMap(MaxMap& map, const std::string& folder, const std::string& fileName,
                std::string* message = nullptr, TSprGenerator* spriteGenerator = nullptr);
// The same from bytes already in memory; fileName only names the map in FileName and messages.
bool ReadMaxMapBytes(MaxMap& map, const uint8_t* data, size_t size, const std::string& fileName,
                     std::string* message = nullptr, TSprGenerator* spriteGenerator = nullptr);

// Writes folder + mapName + ".wrl" in one step, replacing an existing file. Sets Header to
// W R X 1 0 and sizes PassTable to the tile count. False (and message set) when the map cannot
// be stored (more than 65535 tiles) or the file cannot be written.
bool WriteMaxMap(MaxMap& map, const std::string& folder, const std::string& mapName,
                 std::string* message = nullptr);
// The file image WriteMaxMap writes, built from MapData (never from Cells), with the model's
// Header as it is; nullopt when there are more than 65535 tiles.
std::optional<std::vector<uint8_t>> MaxMapFileBytes(const MaxMap& map);

// Passability code of cell (x, y): 3 when no map is loaded, for cells outside the 112 x 112
// grid and for tile indices not below the tile count; else PassTable of the cell's tile.
uint8_t TilePassability(const MaxMap& map, int x, int y);

// Appends a copy of tile and its passability; returns the new index, or -1 when the map already
// holds the 65535 tiles its file can count.
int AddTile(MaxMap& map, const TileRecord& tile);

// For 0 <= index < the tile count: the map's palette and tile index go into generator (the
// main sprite generator); any other index does nothing.
void TileToSpriteGenerator(const MaxMap& map, int index, TSprGenerator& generator);
