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
  std::string problem;
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, WrlLargestFileSize, &problem);
  if (!bytes) {
    if (message) *message = fileName + ": " + problem;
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

template <class Sink>
bool writeMaxMapFile(const MaxMap& map, Sink&& sink) {
  const size_t tileCount = map.Tiles.size();
  if (!storable(map)) return false;
  const size_t cells = map.CellCount();
  ByteWriter out;
  out.Bytes(map.Header.data(), map.Header.size());
  out.U16(map.Width);
  out.U16(map.Height);
  // The sections hold Width x Height cells, even if a caller resized the arrays.
  for (size_t i = 0; i < cells; ++i) out.U8(i < map.Minimap.size() ? map.Minimap[i] : 0);
  for (size_t i = 0; i < cells; ++i) out.U16(i < map.MapData.size() ? map.MapData[i] : 0);
  out.U16(static_cast<uint16_t>(tileCount));
  sink(out.Buffer().data(), out.Size());
  for (const TileRecord& tile : map.Tiles) sink(tile.Pixels.data(), tile.Pixels.size());
  out.Buffer().clear();
  for (const PaletteEntry& entry : map.Palette) {
    out.U8(entry.Red);
    out.U8(entry.Green);
    out.U8(entry.Blue);
  }
  for (size_t i = 0; i < tileCount; ++i) out.U8(i < map.PassTable.size() ? map.PassTable[i] : 0);
  sink(out.Buffer().data(), out.Size());
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> MaxMapFileBytes(const MaxMap& map) {
  std::vector<uint8_t> bytes;
  if (storable(map)) bytes.reserve(WrlFileSize(map.CellCount(), map.Tiles.size()));
  if (!writeMaxMapFile(map, [&](const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }))
    return std::nullopt;
  return bytes;
}

bool StreamMaxMap(MaxMap& map, const std::string& mapName, AtomicFileWriter& out, std::string* message) {
  if (map.Tiles.size() > WrlMaxTiles) {
    if (message)
      *message = mapName + ".wrl: " + std::to_string(map.Tiles.size()) + " tiles, but a map holds at most " +
                 std::to_string(WrlMaxTiles);
    return false;
  }
  if (!MapSideAllowed(map.Width) || !MapSideAllowed(map.Height)) {
    if (message)
      *message = mapName + ".wrl: a map of " + std::to_string(map.Width) + " × " +
                 std::to_string(map.Height) + " cells cannot be stored; a side must be 1 .. 256";
    return false;
  }
  map.Header = WrlHeader;
  map.PassTable.resize(map.Tiles.size());
  // Written as it is made: a big map would otherwise be held twice, once as its file image.
  writeMaxMapFile(map, [&](const uint8_t* data, size_t size) { out.Write(data, size); });
  return true;
}

bool WriteMaxMap(MaxMap& map, const std::string& folder, const std::string& mapName, std::string* message) {
  AtomicFileWriter out(folder + mapName + ".wrl");
  if (!StreamMaxMap(map, mapName, out, message)) return false;
  std::string error;
  if (!out.Commit(&error)) {
    if (message) *message = error;
    return false;
  }
  return true;
}
