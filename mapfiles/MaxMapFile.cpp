// The ".wrl" file: reader and writer, byte by byte as the game lays it out.
#include <cstring>
#include <memory>

#include "MaxMap.h"
#include "platform/ByteStream.h"
#include "platform/CountWords.h"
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

// prefix holds the file's first bytes, as many as the sections before the tiles of the
// largest map take (or the whole file, when it is shorter); size is the file's length.
LayoutFit layoutFit(const std::vector<uint8_t>& prefix, size_t size, int width, int height) {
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
  ByteReader in(prefix);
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

Message number(size_t value) {
  return Message::Verbatim(std::to_string(value));
}

Message tileCount(size_t count) {
  const std::string n = std::to_string(count);
  return Message(n + " " + RussianNounFor(count, "тайл", "тайла", "тайлов"),
                 n + (count == 1 ? " tile" : " tiles"));
}

Message sizeText(int width, int height) {
  return Message::Verbatim(std::to_string(width) + " × " + std::to_string(height));
}

// "give 12 tiles, which need 61000 bytes", or what a file too short for the count needs.
Message fitText(const LayoutFit& fit) {
  if (!fit.countInside)
    return Message("требуют не меньше ", "need at least ") + ByteCount(fit.needed, CountCase::Genitive);
  return Message("дают ", "give ") + tileCount(fit.tiles) +
         Message(" — это ", fit.tiles == 1 ? ", which needs " : ", which need ") + ByteCount(fit.needed);
}

// "N bytes, but a map needs at least M": a file too short for the 112 x 112 layout.
Message tooShortText(size_t size, size_t needed) {
  return Message("в файле ", "") + ByteCount(size) +
         Message(", а карте нужно не меньше ", ", but a map needs at least ") +
         Message(ByteCount(needed, CountCase::Genitive).Ru, std::to_string(needed));
}

// "N bytes, but 3 tiles need M": a file too short for the tiles its 112 x 112 count gives.
Message tilesNeedText(size_t size, size_t tiles, size_t needed) {
  const std::string count = std::to_string(tiles);
  return Message("в файле ", "") + ByteCount(size) +
         Message(", а " + count + " " + RussianNounFor(tiles, "тайлу", "тайлам", "тайлам") + " нужно ",
                 ", but " + count + (tiles == 1 ? " tile needs " : " tiles need ")) +
         Message(ByteCount(needed).Ru, std::to_string(needed));
}

Message neitherLayoutMessage(size_t size, const LayoutFit& header, const LayoutFit& classic) {
  const Message headerSize = sizeText(header.width, header.height);
  if (header.sideAllowed && !isClassic(header.width, header.height))
    return Message("длина файла, ", "") + ByteCount(size) +
           Message(", не подходит ни к одной раскладке карты с размером ",
                   " fit neither layout of a map whose header says ") +
           headerSize + Message(" в заголовке: разделы этого размера ", ": sections of the header's size ") +
           fitText(header) + Message("; разделы 112 × 112 ", "; 112 × 112 sections ") + fitText(classic);
  // Only the 112 x 112 layout was tried.
  const Message text = classic.countInside ? tilesNeedText(size, classic.tiles, classic.needed)
                                           : tooShortText(size, classic.needed);
  if (header.sideAllowed) return text;
  return text + Message("; размер из заголовка, ", "; the header's size, ") + headerSize +
         Message(", не годится: сторона карты бывает от 1 до 256", ", is outside 1 .. 256 a side");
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

namespace {

// Where the reader takes a file's bytes from: a buffer in memory or the open file, read in the
// parts it needs. Tiles are read straight into their records.
class MapSource {
 public:
  virtual ~MapSource() = default;
  virtual size_t Size() const = 0;
  virtual bool Read(size_t offset, uint8_t* out, size_t count) const = 0;
  virtual bool ReadTiles(size_t offset, std::vector<TileRecord>& tiles) const {
    for (size_t i = 0; i < tiles.size(); ++i)
      if (!Read(offset + i * TilePixelCount, tiles[i].Pixels.data(), TilePixelCount)) return false;
    return true;
  }
};

class MemorySource : public MapSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Size() const override { return size_; }
  bool Read(size_t offset, uint8_t* out, size_t count) const override {
    if (offset > size_ || count > size_ - offset) return false;
    if (count) std::memcpy(out, data_ + offset, count);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

class FileSource : public MapSource {
 public:
  explicit FileSource(std::unique_ptr<FileReader> file) : file_(std::move(file)) {}
  size_t Size() const override { return static_cast<size_t>(file_->Size()); }
  bool Read(size_t offset, uint8_t* out, size_t count) const override { return file_->ReadAt(offset, out, count); }
  bool ReadTiles(size_t offset, std::vector<TileRecord>& tiles) const override {
    std::vector<uint8_t*> pieces;
    pieces.reserve(tiles.size());
    for (TileRecord& tile : tiles) pieces.push_back(tile.Pixels.data());
    return file_->ReadPiecesAt(offset, pieces, TilePixelCount);
  }
  std::unique_ptr<FileReader> Release() { return std::move(file_); }

 private:
  std::unique_ptr<FileReader> file_;
};

// Reads the map from source. With leftTiles given the pictures stay in the file: Tiles is left
// empty and leftTiles is where the tile section starts.
bool readMaxMap(MaxMap& map, const MapSource& source, const std::string& fileName, Message* message,
                SpriteGenerator* spriteGenerator, size_t* leftTiles) {
  notLoaded(map, fileName);
  const size_t size = source.Size();
  const auto fail = [&](const Message& why) {
    if (message) *message = Message::Verbatim(fileName + ": ") + why;
    return false;
  };
  const auto unreadable = [&] { return fail({"файл не удаётся прочитать", "the file cannot be read"}); };

  // Check every section against the size before anything is allocated or replaced.
  std::vector<uint8_t> prefix(std::min(size, WrlTilesOffset(static_cast<size_t>(MapSideLimit) * MapSideLimit)));
  if (!source.Read(0, prefix.data(), prefix.size())) return unreadable();
  ByteReader in(prefix);
  in.Seek(WrlHeaderSize);
  const uint16_t headerWidth = in.U16();
  const uint16_t headerHeight = in.U16();
  if (in.Failed()) return fail(tooShortText(size, WrlFileSize(ClassicMapCellCount, 0)));
  const LayoutFit header = layoutFit(prefix, size, headerWidth, headerHeight);
  const LayoutFit classic = layoutFit(prefix, size, ClassicMapSide, ClassicMapSide);
  const std::optional<LayoutFit> chosen = chooseLayout(header, classic);
  if (!chosen) return fail(neitherLayoutMessage(size, header, classic));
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
  const size_t tilesAt = WrlTilesOffset(cells);
  std::vector<TileRecord> tiles;
  if (!leftTiles) {
    tiles.resize(tileCount);
    if (!source.ReadTiles(tilesAt, tiles)) return unreadable();
  }
  std::vector<uint8_t> after(WrlPaletteSize + tileCount);
  if (!source.Read(tilesAt + tileCount * TilePixelCount, after.data(), after.size())) return unreadable();
  ByteReader rest(after);
  ColourPalette palette{};
  for (PaletteEntry& entry : palette) {
    entry.Red = rest.U8();
    entry.Green = rest.U8();
    entry.Blue = rest.U8();
    entry.Zero = 0;
  }
  std::vector<uint8_t> passTable(tileCount);
  rest.Bytes(passTable.data(), passTable.size());
  // Cannot happen after the size check; kept so that a slip never loads junk.
  if (in.Failed() || rest.Failed())
    return fail({"в файле нет целой карты", "the file does not hold a whole map"});
  for (size_t i = 0; i < tiles.size(); ++i) {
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
  if (leftTiles) *leftTiles = tilesAt;
  return true;
}

// The file at folder + fileName (or its case-insensitive match), open; nullptr and message set
// when there is none that can be read.
std::unique_ptr<FileReader> openMapFile(const std::string& folder, const std::string& fileName,
                                        Message* message) {
  const std::string path = ResolveCaseInsensitive(folder + fileName);
  if (!FileExists(path)) {
    if (message) *message = Message::Verbatim(fileName + ": ") + NoSuchFile;
    return nullptr;
  }
  auto file = std::make_unique<FileReader>(path, WrlLargestFileSize);
  if (!file->IsOpen()) {
    if (message) *message = Message::Verbatim(fileName + ": ") + file->Problem();
    return nullptr;
  }
  return file;
}

}  // namespace

bool ReadMaxMapBytes(MaxMap& map, const uint8_t* data, size_t size, const std::string& fileName,
                     Message* message, SpriteGenerator* spriteGenerator) {
  return readMaxMap(map, MemorySource(data, size), fileName, message, spriteGenerator, nullptr);
}

bool ReadMaxMap(MaxMap& map, const std::string& folder, const std::string& fileName, Message* message,
                SpriteGenerator* spriteGenerator) {
  std::unique_ptr<FileReader> file = openMapFile(folder, fileName, message);
  if (!file) return notLoaded(map, fileName);
  return readMaxMap(map, FileSource(std::move(file)), fileName, message, spriteGenerator, nullptr);
}

bool ReadMaxMapLeavingTiles(MaxMap& map, const std::string& folder, const std::string& fileName,
                            Message* message, SpriteGenerator* spriteGenerator) {
  std::unique_ptr<FileReader> file = openMapFile(folder, fileName, message);
  if (!file) return notLoaded(map, fileName);
  FileSource source(std::move(file));
  size_t tilesAt = 0;
  if (!readMaxMap(map, source, fileName, message, spriteGenerator, &tilesAt)) return false;
  map.TileFile = std::make_shared<MaxMapTileFile>(source.Release(), tilesAt, map.PassTable.size());
  return true;
}

MaxMapTileFile::MaxMapTileFile(std::unique_ptr<FileReader> file, uint64_t tilesAt, size_t count)
    : file_(std::move(file)), tilesAt_(tilesAt), count_(count) {}

MaxMapTileFile::~MaxMapTileFile() = default;

bool MaxMapTileFile::ReadTile(size_t index, TileRecord& tile) const {
  if (index < count_ && file_->ReadAt(tilesAt_ + index * TilePixelCount, tile.Pixels.data(), TilePixelCount))
    return true;
  tile.Pixels.fill(0);
  failed_ = true;
  return false;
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
Message storageProblem(const std::string& fileName, size_t tiles, int width, int height) {
  const Message file = Message::Verbatim(fileName + ": ");
  if (tiles > WrlMaxTiles)
    return file + tileCount(tiles) + Message(", а в карте бывает не больше ", ", but a map holds at most ") +
           number(WrlMaxTiles);
  if (!MapSideAllowed(width) || !MapSideAllowed(height))
    return file + Message("карту ", "a map of ") + sizeText(width, height) +
           Message(" клеток не записать: сторона карты бывает от 1 до 256",
                   " cells cannot be stored; a side must be 1 .. 256");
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

bool StreamMaxMap(MaxMap& map, const std::string& mapName, AtomicFileWriter& out, Message* message) {
  const Message problem = storageProblem(mapName + ".wrl", map.Tiles.size(), map.Width, map.Height);
  if (!problem.empty()) {
    if (message) *message = problem;
    return false;
  }
  map.Header = WrlHeader;
  map.PassTable.resize(map.Tiles.size());
  // Written as it is made: a big map would otherwise be held twice, once as its file image.
  writeMaxMapFile(map, [&](const uint8_t* data, size_t size) { out.Write(data, size); });
  return true;
}

bool WriteMaxMap(MaxMap& map, const std::string& folder, const std::string& mapName, Message* message) {
  AtomicFileWriter out(folder + mapName + ".wrl");
  return StreamMaxMap(map, mapName, out, message) && out.Commit(message);
}

MaxMapFileWriter::MaxMapFileWriter(AtomicFileWriter& out, const std::string& mapName)
    : fileName_(mapName + ".wrl"), out_(&out) {}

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

bool MaxMapFileWriter::Finish(MaxMap& map, Message* message) {
  Message problem = problem_.empty() ? storageProblem(fileName_, tiles_, map.Width, map.Height)
                                     : Message::Verbatim(fileName_ + ": ") + problem_;
  if (problem.empty() && map.CellCount() != cells_)
    problem =
        Message::Verbatim(fileName_ + ": ") + Message("размер карты изменился, пока записывались её тайлы",
                                                      "the map's size changed while its tiles were written");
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
  return true;
}
