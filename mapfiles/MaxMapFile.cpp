// The ".wrl" file: reader and writer, byte by byte as the game lays it out.
#include "MaxMap.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"

// What every failed read leaves: the model as it was, but not loaded and named after the file.
static bool notLoaded(MaxMap& map, const std::string& fileName) {
  map.Loaded = false;
  map.ContentsReplaced();
  map.FileName = fileName;
  return false;
}

namespace {

// What the file's length says about one way of laying it out.
struct LayoutFit {
  int width = 0;
  int height = 0;
  bool sideAllowed = false;  // 1 .. 256 a side
  bool countInside = false;  // the file reaches the tile count of this layout
  size_t tiles = 0;
  size_t needed = 0;  // bytes the layout needs (at least, when the count is outside)
  bool fits = false;
  bool exact = false;
};

LayoutFit layoutFit(const uint8_t* data, size_t size, int width, int height) {
  LayoutFit fit;
  fit.width = width;
  fit.height = height;
  fit.sideAllowed = MapSideAllowed(width) && MapSideAllowed(height);
  if (!fit.sideAllowed) return fit;
  const size_t cells = static_cast<size_t>(width) * height;
  fit.countInside = size >= WrlTilesOffset(cells);
  if (!fit.countInside) {
    fit.needed = WrlFileSize(cells, 0);
    return fit;
  }
  ByteReader in(data, size);
  in.Seek(WrlTileCountOffset(cells));
  fit.tiles = in.U16();
  fit.needed = WrlFileSize(cells, fit.tiles);
  fit.fits = size >= fit.needed;
  fit.exact = size == fit.needed;
  return fit;
}

bool isClassic(int width, int height) {
  return width == ClassicMapSide && height == ClassicMapSide;
}

// "give 12 tiles, which need 61000 bytes", or what a file too short for the count needs.
std::string fitText(const LayoutFit& fit) {
  if (!fit.countInside) return "need at least " + std::to_string(fit.needed) + " bytes";
  return "give " + std::to_string(fit.tiles) +
         (fit.tiles == 1 ? " tile, which needs " : " tiles, which need ") + std::to_string(fit.needed) +
         " bytes";
}

std::string tilesText(size_t count) {
  return std::to_string(count) + (count == 1 ? " tile needs " : " tiles need ");
}

std::string neitherLayoutMessage(size_t size, const LayoutFit& header, const LayoutFit& classic) {
  const std::string length = std::to_string(size) + " bytes";
  const std::string headerSize = std::to_string(header.width) + " × " + std::to_string(header.height);
  if (header.sideAllowed && !isClassic(header.width, header.height))
    return length + " fit neither layout of a map whose header says " + headerSize +
           ": sections of the header's size " + fitText(header) + "; 112 × 112 sections " + fitText(classic);
  // Only the 112 x 112 layout was tried.
  const std::string text =
      !classic.countInside ? length + ", but a map needs at least " + std::to_string(classic.needed)
                           : length + ", but " + tilesText(classic.tiles) + std::to_string(classic.needed);
  return header.sideAllowed ? text
                            : text + "; the header's size, " + headerSize + ", is outside 1 .. 256 a side";
}

// The layout to read, or nullopt when none fits. A layout that fits the length exactly wins
// over one that leaves bytes over; otherwise the header's size goes first.
std::optional<LayoutFit> chooseLayout(const LayoutFit& header, const LayoutFit& classic) {
  const bool headerCounts = header.fits && !isClassic(header.width, header.height);
  if (headerCounts && classic.fits) return classic.exact && !header.exact ? classic : header;
  if (headerCounts) return header;
  if (classic.fits) return classic;
  return std::nullopt;
}

}  // namespace

bool ReadMaxMapBytes(MaxMap& map, const uint8_t* data, size_t size, const std::string& fileName,
                     std::string* message, SpriteGenerator* spriteGenerator) {
  notLoaded(map, fileName);

  // Check every section against the size before anything is allocated or replaced.
  ByteReader in(data, size);
  in.Seek(WrlHeaderSize);
  const uint16_t headerWidth = in.U16();
  const uint16_t headerHeight = in.U16();
  if (in.Failed()) {
    if (message)
      *message = fileName + ": " + std::to_string(size) + " bytes, but a map needs at least " +
                 std::to_string(WrlFileSize(ClassicMapCellCount, 0));
    return false;
  }
  const LayoutFit header = layoutFit(data, size, headerWidth, headerHeight);
  const LayoutFit classic = layoutFit(data, size, ClassicMapSide, ClassicMapSide);
  const std::optional<LayoutFit> chosen = chooseLayout(header, classic);
  if (!chosen) {
    if (message) *message = fileName + ": " + neitherLayoutMessage(size, header, classic);
    return false;
  }
  const size_t cells = static_cast<size_t>(chosen->width) * chosen->height;
  const size_t tileCount = chosen->tiles;

  in.Seek(0);
  std::array<uint8_t, WrlHeaderSize> headerBytes{};
  in.Bytes(headerBytes.data(), headerBytes.size());
  in.Skip(4);  // the size, read above
  std::vector<uint8_t> minimap(cells);
  in.Bytes(minimap.data(), minimap.size());
  std::vector<uint16_t> mapData(cells);
  for (uint16_t& index : mapData) index = in.U16();
  in.Skip(2);  // the tile count, read above
  std::vector<TileRecord> tiles(tileCount);
  for (TileRecord& tile : tiles) in.Bytes(tile.Pixels.data(), tile.Pixels.size());
  ColourPalette palette{};
  for (PaletteEntry& entry : palette) {
    entry.Red = in.U8();
    entry.Green = in.U8();
    entry.Blue = in.U8();
    entry.Zero = 0;
  }
  std::vector<uint8_t> passTable(tileCount);
  in.Bytes(passTable.data(), passTable.size());
  if (in.Failed()) {  // cannot happen after the size check; kept so that a slip never loads junk
    if (message) *message = fileName + ": the file does not hold a whole map";
    return false;
  }
  for (size_t i = 0; i < tileCount; ++i) {
    tiles[i].Passability = passTable[i];
    tiles[i].Marker = 0;
  }

  map.MinimapPicture.reset();
  map.Header = headerBytes;
  map.Width = map.CellsWidth = static_cast<uint16_t>(chosen->width);
  map.Height = map.CellsHeight = static_cast<uint16_t>(chosen->height);
  map.Minimap = std::move(minimap);
  map.MapData = std::move(mapData);
  map.BuildCells();
  map.Tiles = std::move(tiles);
  map.Palette = palette;
  if (spriteGenerator) spriteGenerator->Palette = palette;
  map.PassTable = std::move(passTable);
  map.ReadLayout = {!isClassic(chosen->width, chosen->height), headerWidth, headerHeight,
                    size - chosen->needed};
  map.Loaded = true;
  return true;
}

bool ReadMaxMap(MaxMap& map, const std::string& folder, const std::string& fileName, std::string* message,
                SpriteGenerator* spriteGenerator) {
  const std::string path = ResolveCaseInsensitive(folder + fileName);
  if (!FileExists(path)) {
    if (message) *message = fileName + ": no such file";
    return notLoaded(map, fileName);
  }
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) {
    if (message) *message = fileName + ": the file cannot be read";
    return notLoaded(map, fileName);
  }
  return ReadMaxMapBytes(map, bytes->data(), bytes->size(), fileName, message, spriteGenerator);
}

namespace {

// The file image in order, in pieces: the sections before the tiles, each tile's pixels as
// they are in the model, and the sections after. False when there are too many tiles or a
// side is out of range.
bool storable(const MaxMap& map) {
  return map.Tiles.size() <= WrlMaxTiles && MapSideAllowed(map.Width) && MapSideAllowed(map.Height);
}

// Header, sizes, minimap, map data and the tile count: what comes before the tile pictures.
std::vector<uint8_t> sectionsBeforeTiles(const MaxMap& map, size_t tileCount) {
  const size_t cells = map.CellCount();
  ByteWriter out;
  out.Bytes(map.Header.data(), map.Header.size());
  out.U16(map.Width);
  out.U16(map.Height);
  // The sections hold Width x Height cells, even if a caller resized the arrays.
  for (size_t i = 0; i < cells; ++i) out.U8(i < map.Minimap.size() ? map.Minimap[i] : 0);
  for (size_t i = 0; i < cells; ++i) out.U16(i < map.MapData.size() ? map.MapData[i] : 0);
  out.U16(static_cast<uint16_t>(tileCount));
  return std::move(out.Buffer());
}

// The palette and the passability table: what follows the pictures.
std::vector<uint8_t> sectionsAfterTiles(const MaxMap& map, size_t tileCount) {
  ByteWriter out;
  for (const PaletteEntry& entry : map.Palette) {
    out.U8(entry.Red);
    out.U8(entry.Green);
    out.U8(entry.Blue);
  }
  for (size_t i = 0; i < tileCount; ++i) out.U8(i < map.PassTable.size() ? map.PassTable[i] : 0);
  return std::move(out.Buffer());
}

template <class Sink>
bool writeMaxMapFile(const MaxMap& map, Sink&& sink) {
  const size_t tileCount = map.Tiles.size();
  if (!storable(map)) return false;
  const std::vector<uint8_t> before = sectionsBeforeTiles(map, tileCount);
  sink(before.data(), before.size());
  for (const TileRecord& tile : map.Tiles) sink(tile.Pixels.data(), tile.Pixels.size());
  const std::vector<uint8_t> after = sectionsAfterTiles(map, tileCount);
  sink(after.data(), after.size());
  return true;
}

// Why a map of this many tiles and this size cannot be stored; empty when it can.
std::string storageProblem(const std::string& fileName, size_t tileCount, int width, int height) {
  if (tileCount > WrlMaxTiles)
    return fileName + ": " + std::to_string(tileCount) + " tiles, but a map holds at most " +
           std::to_string(WrlMaxTiles);
  if (!MapSideAllowed(width) || !MapSideAllowed(height))
    return fileName + ": a map of " + std::to_string(width) + " × " + std::to_string(height) +
           " cells cannot be stored; a side must be 1 .. 256";
  return {};
}

}  // namespace

std::optional<std::vector<uint8_t>> MaxMapFileBytes(const MaxMap& map) {
  std::vector<uint8_t> bytes;
  if (storable(map)) bytes.reserve(WrlFileSize(map.CellCount(), map.Tiles.size()));
  if (!writeMaxMapFile(map, [&](const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }))
    return std::nullopt;
  return bytes;
}

bool WriteMaxMap(MaxMap& map, const std::string& folder, const std::string& mapName, std::string* message) {
  const std::string path = folder + mapName + ".wrl";
  const std::string problem = storageProblem(mapName + ".wrl", map.Tiles.size(), map.Width, map.Height);
  if (!problem.empty()) {
    if (message) *message = problem;
    return false;
  }
  map.Header = WrlHeader;
  map.PassTable.resize(map.Tiles.size());
  // Written as it is made: a big map would otherwise be held twice, once as its file image.
  AtomicFileWriter out(path);
  writeMaxMapFile(map, [&](const uint8_t* data, size_t size) { out.Write(data, size); });
  std::string error;
  if (!out.Commit(&error)) {
    if (message) *message = error;
    return false;
  }
  return true;
}

MaxMapFileWriter::MaxMapFileWriter(const std::string& folder, const std::string& mapName)
    : fileName_(mapName + ".wrl"), out_(std::make_unique<AtomicFileWriter>(folder + fileName_)) {}

MaxMapFileWriter::~MaxMapFileWriter() = default;

void MaxMapFileWriter::Start(int width, int height) {
  cells_ = MapSideAllowed(width) && MapSideAllowed(height) ? static_cast<size_t>(width) * height : 0;
  tiles_ = 0;
  // The sections before the pictures are written at the end; their size is known now.
  const std::vector<uint8_t> gap(WrlTilesOffset(cells_), 0);
  out_->Write(gap.data(), gap.size());
}

void MaxMapFileWriter::AddTile(const TileRecord& tile) {
  out_->Write(tile.Pixels.data(), tile.Pixels.size());
  ++tiles_;
}

bool MaxMapFileWriter::ReadTile(size_t index, TileRecord& tile) {
  return index < tiles_ &&
         out_->ReadAt(WrlTilesOffset(cells_) + index * tile.Pixels.size(), tile.Pixels.data(), tile.Pixels.size());
}

bool MaxMapFileWriter::Finish(MaxMap& map, std::string* message) {
  std::string problem = storageProblem(fileName_, tiles_, map.Width, map.Height);
  if (problem.empty() && map.CellCount() != cells_)
    problem = fileName_ + ": the map's size changed while its tiles were written";
  if (!problem.empty()) {
    if (message) *message = problem;
    return false;
  }
  map.Header = WrlHeader;
  map.PassTable.resize(tiles_);
  const std::vector<uint8_t> after = sectionsAfterTiles(map, tiles_);
  out_->Write(after.data(), after.size());
  const std::vector<uint8_t> before = sectionsBeforeTiles(map, tiles_);
  out_->WriteAt(0, before.data(), before.size());
  std::string error;
  if (!out_->Commit(&error)) {
    if (message) *message = error;
    return false;
  }
  return true;
}
