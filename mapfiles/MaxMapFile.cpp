// The ".wrl" file: reader and writer, byte by byte as the game lays it out.
#include <algorithm>

#include "KVSMaxMap.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "spritegen/KVSSpriteGenerator.h"

static std::string tilesText(size_t count) {
  return std::to_string(count) + (count == 1 ? " tile needs " : " tiles need ");
}

// What every failed read leaves: the model as it was, but not loaded and named after the file.
static bool notLoaded(MaxMap& map, const std::string& fileName) {
  map.Loaded = false;
  map.Analysed = false;
  map.FileName = fileName;
  return false;
}

bool ReadMaxMapBytes(MaxMap& map, const uint8_t* data, size_t size, const std::string& fileName,
                     std::string* message, TSprGenerator* spriteGenerator) {
  notLoaded(map, fileName);

  // Check every section against the size before anything is allocated or replaced.
  if (size < WrlTilesOffset) {
    if (message)
      *message = fileName + ": " + std::to_string(size) + " bytes, but a map needs at least " +
                 std::to_string(WrlFileSize(0));
    return false;
  }
  ByteReader in(data, size);
  in.Seek(WrlTileCountOffset);
  const size_t tileCount = in.U16();
  const size_t needed = WrlFileSize(tileCount);
  if (size < needed) {
    if (message)
      *message = fileName + ": " + std::to_string(size) + " bytes, but " + tilesText(tileCount) +
                 std::to_string(needed);
    return false;
  }

  in.Seek(0);
  std::array<uint8_t, WrlHeaderSize> header{};
  in.Bytes(header.data(), header.size());
  const uint16_t width = in.U16();
  const uint16_t height = in.U16();
  std::vector<uint8_t> minimap(MapCellCount);
  in.Bytes(minimap.data(), minimap.size());
  std::vector<uint16_t> mapData(MapCellCount);
  for (uint16_t& index : mapData) index = in.U16();
  in.Skip(2);  // the tile count, read above
  std::vector<TileRecord> tiles(tileCount);
  for (TileRecord& tile : tiles) in.Bytes(tile.Pixels.data(), tile.Pixels.size());
  TPalette palette{};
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
  map.Header = header;
  map.Width = width;
  map.Height = height;
  map.Minimap = std::move(minimap);
  map.MapData = std::move(mapData);
  map.BuildCells();
  map.Tiles = std::move(tiles);
  map.Palette = palette;
  if (spriteGenerator) spriteGenerator->Palette = palette;
  map.PassTable = std::move(passTable);
  map.CellsWidth = width;
  map.CellsHeight = height;
  map.Loaded = true;
  return true;
}

bool ReadMaxMap(MaxMap& map, const std::string& folder, const std::string& fileName, std::string* message,
                TSprGenerator* spriteGenerator) {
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
// they are in the model, and the sections after. False when there are too many tiles.
template <class Sink>
bool writeMaxMapFile(const MaxMap& map, Sink&& sink) {
  const size_t tileCount = map.Tiles.size();
  if (tileCount > WrlMaxTiles) return false;
  ByteWriter out;
  out.Bytes(map.Header.data(), map.Header.size());
  out.U16(map.Width);
  out.U16(map.Height);
  // The sections are always 112 x 112, even if a caller resized the arrays.
  for (size_t i = 0; i < static_cast<size_t>(MapCellCount); ++i)
    out.U8(i < map.Minimap.size() ? map.Minimap[i] : 0);
  for (size_t i = 0; i < static_cast<size_t>(MapCellCount); ++i)
    out.U16(i < map.MapData.size() ? map.MapData[i] : 0);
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
  bytes.reserve(WrlFileSize(std::min<size_t>(map.Tiles.size(), WrlMaxTiles)));
  if (!writeMaxMapFile(map, [&](const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }))
    return std::nullopt;
  return bytes;
}

bool WriteMaxMap(MaxMap& map, const std::string& folder, const std::string& mapName, std::string* message) {
  const std::string path = folder + mapName + ".wrl";
  if (map.Tiles.size() > WrlMaxTiles) {
    if (message)
      *message = mapName + ".wrl: " + std::to_string(map.Tiles.size()) + " tiles, but a map holds at most " +
                 std::to_string(WrlMaxTiles);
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
