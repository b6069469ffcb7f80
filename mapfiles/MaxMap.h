// The M.A.X. map model (one map in memory) and its ".wrl" file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Palette.h"
#include "common/TileRecord.h"
#include "platform/Host.h"
#include "platform/Picture8.h"

class AtomicFileWriter;
class FileReader;
class MaxMapTileFile;
class SpriteGenerator;

// The original game's maps are 112 x 112 cells, and so are the sections of their files. Maps
// shared by players of the newer engines come in other sizes, with sections of their own size.
constexpr int ClassicMapSide = 112;
constexpr int ClassicMapCellCount = ClassicMapSide * ClassicMapSide;
// The largest side a map model holds; a file claiming more is not laid out by its header.
constexpr int MapSideLimit = 256;
constexpr bool MapSideAllowed(int side) {
  return side >= 1 && side <= MapSideLimit;
}

// Offsets and sizes of the ".wrl" file; N is the tile count, cells the sections' cell count.
constexpr size_t WrlHeaderSize = 5;
constexpr size_t WrlMinimapOffset = 9;
constexpr size_t WrlPaletteSize = 768;
constexpr size_t WrlMaxTiles = 65535;
constexpr size_t WrlTileCountOffset(size_t cells) {
  return WrlMinimapOffset + 3 * cells;
}
constexpr size_t WrlTilesOffset(size_t cells) {
  return WrlTileCountOffset(cells) + 2;
}
// The whole file: 9 + 3 cells + 2 + 4097 N + 768 bytes (38411 + 4097 N for 112 x 112).
constexpr size_t WrlFileSize(size_t cells, size_t tiles) {
  return WrlTilesOffset(cells) + WrlPaletteSize + 4097 * tiles;
}

// The largest file the reader takes: 256 x 256 sections and 65,535 tiles (a file may carry
// bytes after the map, but not more than that in all). Anything longer is refused unread.
constexpr size_t WrlLargestFileSize = WrlFileSize(size_t{MapSideLimit} * MapSideLimit, WrlMaxTiles);

// What the writer puts in front of every map: W, R, X, 1, 0.
inline constexpr std::array<uint8_t, WrlHeaderSize> WrlHeader = {0x57, 0x52, 0x58, 0x01, 0x00};

// How the reader found a file laid out: by the header's size, or in 112 x 112 sections
// whatever the header says (the original game's files).
struct WrlReadLayout {
  bool HeaderSized = false;
  uint16_t HeaderWidth = 0;  // the size the file's header claims
  uint16_t HeaderHeight = 0;
  size_t TrailingBytes = 0;  // past the passability table, ignored
};

class MaxMap {
 public:
  std::array<uint8_t, WrlHeaderSize> Header{};  // as read; the writer overwrites it
  uint16_t Width = 0;                           // cells across, 1 .. 256 once it holds a map
  uint16_t Height = 0;                          // cells down
  std::vector<uint8_t> Minimap;                 // Width x Height: index y * Width + x
  std::vector<uint16_t> MapData;                // Width x Height: index y * Width + x
  std::vector<TileRecord> Tiles;
  ColourPalette Palette{};
  ColourPalette TintPalette{};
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
  std::optional<Picture8> MinimapPicture;  // cached Width x Height picture of Minimap
  std::vector<uint16_t> Cells;             // [x][y]: index x * Height + y
  uint16_t CellsWidth = 0;                 // copies of Width and Height
  uint16_t CellsHeight = 0;
  WrlReadLayout ReadLayout;  // how the last successful read found its file
  // Set by ReadMaxMapLeavingTiles: Tiles is empty and the pictures, PassTable.size() of them,
  // are read from the file as a picture of the map draws them.
  std::shared_ptr<const MaxMapTileFile> TileFile;

  // Number of tiles (the file stores it as a uint16; AddTile and the writer keep it there).
  int TileCount() const { return static_cast<int>(Tiles.size()); }
  int TileHigh() const { return TileCount() - 1; }
  // The map's tiles wherever their pictures are: TileCount(), or with the pictures left in the
  // file (TileFile), the file's count.
  int MapTileCount() const;

  size_t CellCount() const { return static_cast<size_t>(Width) * Height; }
  // True when the sides are 1 .. 256 and Minimap, MapData and Cells all hold Width x Height.
  bool GridFits() const;
  // Width, Height and their copies := the size; Minimap, MapData and Cells := that many zeros.
  void SetSize(int width, int height);

  uint16_t& MapDataAt(int x, int y) { return MapData[static_cast<size_t>(y) * Width + x]; }
  uint16_t MapDataAt(int x, int y) const { return MapData[static_cast<size_t>(y) * Width + x]; }
  uint8_t& MinimapAt(int x, int y) { return Minimap[static_cast<size_t>(y) * Width + x]; }
  uint8_t MinimapAt(int x, int y) const { return Minimap[static_cast<size_t>(y) * Width + x]; }
  uint16_t& CellAt(int x, int y) { return Cells[static_cast<size_t>(x) * Height + y]; }
  uint16_t CellAt(int x, int y) const { return Cells[static_cast<size_t>(x) * Height + y]; }

  // Cells[x][y] := MapData[y * Width + x] for every cell.
  void BuildCells();
  // Forgets the palette analysis of the old contents (and the tile file of an old read) and
  // counts a new revision, so that views made from the old map can tell they are stale.
  void ContentsReplaced();

  // Maps a tile index from the map data to one that may be used on Tiles: indices not below
  // the tile count (which files from other tools can hold) count as tile 0.
  int DrawableTile(int index) const { return index >= 0 && index < TileCount() ? index : 0; }
  // The tile to draw for a tile index; a blank tile when the map has no tiles at all.
  const TileRecord& TileForDrawing(int index) const;
};

// Reads folder + fileName into the model. True when the map was read. A file whose header claims
// a size other than 112 x 112 (1 .. 256 a side) is laid out by that size when its length allows;
// otherwise the sections are 112 x 112 and the model is too. Should both layouts fit, one that
// fits the length exactly wins over one that leaves trailing bytes. A missing file, an unreadable
// one or one that fits neither layout leaves the model as it was but not loaded (FileName set to
// fileName), and message (when given) names the file and what is wrong. Bytes after the
// passability table are ignored. A map that is read also gives its palette to spriteGenerator
// (the main sprite generator), when there is one.
bool ReadMaxMap(MaxMap& map, const std::string& folder, const std::string& fileName,
                Message* message = nullptr, SpriteGenerator* spriteGenerator = nullptr);
// ReadMaxMap for a map only drawn at a scale (render, convert's whole-map picture): Tiles stays
// empty and TileFile reads each tile from the file when it is drawn, so that the pictures are
// never all in memory.
bool ReadMaxMapLeavingTiles(MaxMap& map, const std::string& folder, const std::string& fileName,
                            Message* message = nullptr, SpriteGenerator* spriteGenerator = nullptr);
// The tile pictures of a ".wrl" file read where they lie, one at a time.
class MaxMapTileFile {
 public:
  MaxMapTileFile(std::unique_ptr<FileReader> file, uint64_t tilesAt, size_t count);
  ~MaxMapTileFile();
  MaxMapTileFile(const MaxMapTileFile&) = delete;
  MaxMapTileFile& operator=(const MaxMapTileFile&) = delete;

  size_t TileCount() const { return count_; }
  // The pixels of tile index; a blank tile (and Failed) when it cannot be read.
  bool ReadTile(size_t index, TileRecord& tile) const;
  // A tile could not be read since the file was opened (it changed or vanished).
  bool Failed() const { return failed_; }

 private:
  std::unique_ptr<FileReader> file_;
  uint64_t tilesAt_ = 0;
  size_t count_ = 0;
  mutable bool failed_ = false;
};

// The same from bytes already in memory; fileName only names the map in FileName and messages.
bool ReadMaxMapBytes(MaxMap& map, const uint8_t* data, size_t size, const std::string& fileName,
                     Message* message = nullptr, SpriteGenerator* spriteGenerator = nullptr);

// Writes folder + mapName + ".wrl" in one step, replacing an existing file, with sections of the
// model's size. Sets Header to W R X 1 0 and sizes PassTable to the tile count. False (and
// message set) when the map cannot be stored (more than 65535 tiles, a side outside 1 .. 256) or
// the file cannot be written.
bool WriteMaxMap(MaxMap& map, const std::string& folder, const std::string& mapName,
                 Message* message = nullptr);
// A ".wrl" file written into out while its map is made, for a compilation that only writes it:
// the tile pictures go to the file one by one as they come (the place of their section is fixed
// by the cell count) and none is kept; Finish writes the other sections from a model that holds
// no tiles. The caller puts out in place (or drops it).
class MaxMapFileWriter {
 public:
  // mapName (without ".wrl") names the file in messages.
  MaxMapFileWriter(AtomicFileWriter& out, const std::string& mapName);
  MaxMapFileWriter(const MaxMapFileWriter&) = delete;
  MaxMapFileWriter& operator=(const MaxMapFileWriter&) = delete;

  // Once, before the first tile: the map's size.
  void Start(int width, int height);
  void AddTile(const TileRecord& tile);
  size_t TileCount() const { return tiles_; }
  // The pixels of a tile added before; false when it cannot be read back.
  bool ReadTile(size_t index, TileRecord& tile);
  // What the map is made from went wrong: Finish writes nothing and says why.
  void Fail(const Message& why) {
    if (problem_.empty()) problem_ = why;
  }
  // As StreamMaxMap, for the tiles added: map gives the size (the one Start had), the minimap,
  // the map data, the palette and the passability table.
  bool Finish(MaxMap& map, Message* message = nullptr);

 private:
  std::string fileName_;
  AtomicFileWriter* out_;
  size_t cells_ = 0;
  size_t tiles_ = 0;
  Message problem_;
};

// The checks and the bytes of WriteMaxMap, written into out (which the caller puts in place);
// false with message set, and nothing written, when the map cannot be stored.
bool StreamMaxMap(MaxMap& map, const std::string& mapName, AtomicFileWriter& out, Message* message);
// The file image WriteMaxMap writes, built from MapData (never from Cells), with the model's
// Header as it is; nullopt when there are more than 65535 tiles or a side is outside 1 .. 256.
// Sections a caller left short are padded with zeros.
std::optional<std::vector<uint8_t>> MaxMapFileBytes(const MaxMap& map);

// Passability code of cell (x, y): 3 when no map is loaded, for cells outside the map's grid
// and for tile indices not below the tile count; else PassTable of the cell's tile.
uint8_t TilePassability(const MaxMap& map, int x, int y);

// Appends a copy of tile and its passability; returns the new index, or -1 when the map already
// holds the 65535 tiles its file can count.
int AddTile(MaxMap& map, const TileRecord& tile);

// For 0 <= index < the tile count: the map's palette and tile index go into generator (the
// main sprite generator); any other index does nothing.
void TileToSpriteGenerator(const MaxMap& map, int index, SpriteGenerator& generator);
