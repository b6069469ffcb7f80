// Coast tiling: the coast classification of the scale-16 layout, the tiling loop that turns
// every map cell's 16 x 16 block into a key and a tile, and the variants of busy tiles.
#include "CoastTiling.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "CompileState.h"
#include "MapGenerator.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "platform/Host.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

const Tileset* CompilingTileset(const MapGenerator& generator, const Workspace& ws) {
  if (generator.CompileTileset) return generator.CompileTileset;
  return ws.Tilesets ? ws.Tilesets->PaintTileset() : nullptr;
}

static SpriteGenerator& spriteGenerator(Workspace& ws) {
  if (!ws.MainSpriteGenerator) ws.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  return *ws.MainSpriteGenerator;
}

// TileUsage follows MapTiles even when a caller appended tiles of its own.
static void matchUsage(MapGenerator& g) {
  if (g.TileUsage.size() != g.MapTiles.size()) g.TileUsage.resize(g.MapTiles.size(), 0);
}

int32_t AppendPaintedTile(MapGenerator& g, const TileKey& key, const TileRecord& shape, Workspace& ws) {
  CompiledTile item;
  item.key = key;
  g.StoreShape(item, shape);
  item.pass = shape.Passability;
  // Painting leaves Marker, Passability and Purity as they are: the pattern's.
  TileRecord bitmap = shape;
  SpriteGenerator::PaintShape(CompilingTileset(g, ws), shape, false, 0, bitmap, ws.Random.System);
  return g.AppendMapTile(std::move(item), bitmap);
}

int32_t MapGenerator::AppendMapTile(CompiledTile item, TileRecord bitmap) {
  matchUsage(*this);
  if (TileStream) {
    // A caller may have appended tiles of its own without pictures: those show blank.
    while (streamed_.size() < MapTiles.size()) {
      TileStream->AddTile(TileRecord{});
      streamed_.emplace_back();
    }
    TileStream->AddTile(bitmap);
    streamed_.push_back({bitmap.Marker, bitmap.Passability, bitmap.Animate, bitmap.Purity, bitmap.SpriteNumber,
                         bitmap.At(32, 32)});
  } else {
    TileBitmaps.resize(MapTiles.size());
    TileBitmaps.push_back(bitmap);
  }
  MapTiles.push_back(std::move(item));
  TileUsage.push_back(0);
  return MapTilesHigh();
}

void MapGenerator::StoreShape(CompiledTile& tile, const TileRecord& shape) {
  tile.spilled = -1;
  if (TileStream) {
    CompileState& state = compileState();
    if (!state.Shapes) state.Shapes = std::make_unique<ScratchFile>();
    std::array<uint8_t, TileRecordSize> bytes;
    TileRecordToBytes(shape, bytes.data());
    const int64_t at = state.Shapes->Append(bytes.data(), bytes.size());
    if (at >= 0 && at / TileRecordSize <= INT32_MAX) {
      tile.spilled = static_cast<int32_t>(at / TileRecordSize);
      return;
    }
  }
  tile.shape = shape;  // packed in memory, also where no scratch file can be written
}

TileRecord MapGenerator::ShapeOf(int32_t index) {
  const CompiledTile& tile = MapTiles[index];
  if (tile.spilled < 0) return tile.shape.Unpack();
  TileRecord shape;
  readSpilledShape(tile.spilled, shape);
  return shape;
}

bool MapGenerator::readSpilledShape(int32_t record, TileRecord& out) {
  CompileState& state = compileState();
  std::array<uint8_t, TileRecordSize> bytes;
  if (state.Shapes && state.Shapes->ReadAt(static_cast<uint64_t>(record) * TileRecordSize, bytes.data(), bytes.size())) {
    out = TileRecordFromBytes(bytes.data());
    return true;
  }
  // A map painted from a pattern that could not be read back must not be written.
  if (TileStream)
    TileStream->Fail({"не удаётся прочитать обратно образцы тайлов, сохранённые на диске",
                      "the tile patterns kept on the disk cannot be read back"});
  out = TileRecord{};
  return false;
}

size_t MapGenerator::pictureCount() const {
  return TileStream ? streamed_.size() : TileBitmaps.size();
}

const TileRecord& MapGenerator::pictureOf(int32_t index) {
  if (!TileStream) return TileBitmaps[index];
  const StreamedPicture& note = streamed_[index];
  // A picture that cannot be read back fails the file's commit; until then it reads blank.
  if (!TileStream->ReadTile(static_cast<size_t>(index), readBack_)) readBack_.Pixels.fill(0);
  readBack_.Marker = note.Marker;
  readBack_.Passability = note.Passability;
  readBack_.Animate = note.Animate;
  readBack_.Purity = note.Purity;
  readBack_.SpriteNumber = note.SpriteNumber;
  return readBack_;
}

uint8_t MapGenerator::centreOf(int32_t index) const {
  return TileStream ? streamed_[index].Centre : TileBitmaps[index].At(32, 32);
}

namespace {
constexpr int ClassifyChunk = 64;

bool holds(const uint8_t* cells, int from, int to, uint8_t code) {
  return from <= to && std::memchr(cells + from, code, static_cast<size_t>(to - from + 1)) != nullptr;
}
}  // namespace

void MapGenerator::ClassifyCoast(uint8_t target, int min, uint8_t neighbour, uint8_t result) {
  const int n = GridN(), m = GridM();
  if (LayoutGrid.size() != static_cast<size_t>(n + 1) * (m + 1)) return;
  // A grid without the target, or without the neighbour a count needs, has nothing to change.
  if (!holds(LayoutGrid.data(), 0, static_cast<int>(LayoutGrid.size()) - 1, target)) return;
  if (min > 0 && !holds(LayoutGrid.data(), 0, static_cast<int>(LayoutGrid.size()) - 1, neighbour)) return;
  const size_t stride = static_cast<size_t>(m) + 1;
  // Changes are made in place, so cells later in the scan see them, as the rule wants. Chunks
  // of a column without the target, or without the neighbour beside them, are passed over:
  // no cell there can change, not even through a change earlier in the chunk.
  for (int x = 1; x < n; ++x) {
    const uint8_t* left = &LayoutGrid[(x - 1) * stride];
    uint8_t* column = &LayoutGrid[x * stride];
    const uint8_t* right = &LayoutGrid[(x + 1) * stride];
    for (int first = 1; first < m; first += ClassifyChunk) {
      const int last = std::min(first + ClassifyChunk - 1, m - 1);
      if (!holds(column, first, last, target)) continue;
      if (min > 0 && !holds(left, first - 1, last + 1, neighbour) && !holds(column, first - 1, last + 1, neighbour) &&
          !holds(right, first - 1, last + 1, neighbour))
        continue;
      for (int y = first; y <= last; ++y) {
        if (column[y] != target) continue;
        const int count = (left[y - 1] == neighbour) + (left[y] == neighbour) + (left[y + 1] == neighbour) +
                          (column[y - 1] == neighbour) + (column[y + 1] == neighbour) +
                          (right[y - 1] == neighbour) + (right[y] == neighbour) + (right[y + 1] == neighbour);
        if (count >= min) column[y] = result;
      }
    }
  }
}

void MapGenerator::ReplaceCode(uint8_t from, uint8_t to) {
  // Every cell written, without a branch, so that the compiler makes it vector code.
  for (uint8_t& cell : LayoutGrid) cell = cell == from ? to : cell;
}

namespace {
// Copies a side x side block of the layout starting at (x0, y0), byte i * side + j from cell
// (x0 + i, y0 + j); cells outside the grid read as water.
template <size_t Size>
void copyBlock(const MapGenerator& g, int x0, int y0, int side, std::array<uint8_t, Size>& out) {
  const int n = g.GridN(), m = g.GridM();
  const bool inside = x0 >= 0 && y0 >= 0 && x0 + side - 1 <= n && y0 + side - 1 <= m &&
                      g.LayoutGrid.size() == static_cast<size_t>(n + 1) * (m + 1);
  for (int i = 0; i < side; ++i) {
    if (inside) {
      std::memcpy(&out[static_cast<size_t>(i) * side],
                  &g.LayoutGrid[static_cast<size_t>(x0 + i) * (m + 1) + y0], side);
      continue;
    }
    for (int j = 0; j < side; ++j) {
      const int x = x0 + i, y = y0 + j;
      const bool in = x >= 0 && y >= 0 && x <= n && y <= m && !g.LayoutGrid.empty();
      out[static_cast<size_t>(i) * side + j] = in ? g.Cell(x, y) : uint8_t{CodeWater};
    }
  }
}
}  // namespace

TileKey MapGenerator::KeyOf(int row, int column) const {
  TileKey key;
  copyBlock(*this, KeySide * (column + 1), KeySide * (row + 1), KeySide, key);
  return key;
}

TileContext MapGenerator::ContextOf(int row, int column) const {
  TileContext context;
  copyBlock(*this, KeySide * (column + 1) - 8, KeySide * (row + 1) - 8, ContextSide, context);
  return context;
}

void MapGenerator::ClassifyCoasts() {
  ClassifyCoast(CodeLand, 5, CodeWater, CodeWater);
  ClassifyCoast(CodeLand, 4, CodeWater, 6);
  ReplaceCode(6, CodeWater);
  ClassifyCoast(CodeLand, 1, CodeWater, CodeCoast);
  ClassifyCoast(CodeLand, 3, CodeCoast, 5);
  ReplaceCode(5, CodeCoast);
  ClassifyCoast(CodeWater, 1, CodeCoast, CodeNearCoast);
  ClassifyCoast(CodeWater, 1, CodeNearCoast, 4);
  ReplaceCode(4, CodeNearCoast);
}

bool MapGenerator::TileCells(Workspace& ws) {
  ws.host.ShowProgress(ws.host.Pick("Подготовка...", "Preparing..."));
  ClassifyCoasts();

  const size_t cells = static_cast<size_t>(MapWidth) * MapHeight;
  if (TileIndexGrid.size() != cells) TileIndexGrid.assign(cells, 0);
  if (MinimapColours.size() != cells) MinimapColours.assign(cells, 0);
  for (int c = 0; c < MapWidth; ++c) {
    for (int r = 0; r < MapHeight; ++r) {
      const TileKey key = KeyOf(r, c);
      if (Stopped) return false;
      int32_t i = LookupTile(key, ws);
      if (i < 0) i = AddGeneratedTile(key, ContextOf(r, c), ws);
      TileIndexAt(r, c) = static_cast<uint16_t>(i);
      MinimapAt(r, c) = ClassColours[std::min<uint8_t>(MapTiles[i].pass, PassBlocked)];
    }
    // In integers: a double quotient such as 29 / 50 * 100 truncates to one below.
    const int percent = (c + 1) * 100 / MapWidth;
    ws.host.ShowProgress(ws.host.Pick("Карта ", "Map ") + std::to_string(percent) + " %");
  }
  MakeVariants(ws);
  return true;
}

int32_t MapGenerator::LookupTile(const TileKey& key, Workspace& ws) {
  HashIndex& keys = compileState().TileKeys;
  keys.Sync(MapTiles.size(), [this](size_t i) { return KeyHash(MapTiles[i].key); });
  const int32_t i = keys.Lowest(KeyHash(key), [&](int32_t k) { return MapTiles[k].key == key; });
  if (i >= 0) {
    matchUsage(*this);
    ++TileUsage[i];
    return i;
  }
  return CacheLookup(key, ws);
}

int32_t MapGenerator::CacheLookup(const TileKey& key, Workspace& ws) {
  const int32_t entry = FindCached(key);
  return entry < 0 ? -1 : FetchCachedTile(entry, ws);
}

int32_t MapGenerator::FetchCachedTile(int32_t index, Workspace& ws) {
  const TileRecord* cached = CachedShape(index, ws);
  return cached ? AppendPaintedTile(*this, CacheIndex[index].key, *cached, ws) : -1;
}

int32_t MapGenerator::AddGeneratedTile(const TileKey& key, const TileContext& context, Workspace& ws) {
  SpriteGenerator& sprites = spriteGenerator(ws);
  sprites.Key = key;
  sprites.Context = context;
  sprites.BuildCoastTile(CompilingTileset(*this, ws), ws.Random.System, ws.Random.Table, ws.host);
  CompiledTile item;
  item.key = key;
  TileRecord shape = sprites.Shape;
  shape.Passability = sprites.TileClass;
  StoreShape(item, shape);
  item.pass = sprites.TileClass;
  const int32_t index = AppendMapTile(std::move(item), sprites.Source);
  AppendToCache(key, shape, index, ws);
  return index;
}

int32_t MapGenerator::FindOrAddBitmap(const TileRecord& record) {
  HashIndex& bitmaps = compileState().BitmapIndex;
  if (!TileStream) TileBitmaps.resize(MapTiles.size());
  const size_t count = std::min(MapTiles.size(), pictureCount());
  bitmaps.Sync(count, [this](size_t i) { return BitmapHash(pictureOf(static_cast<int32_t>(i)), MapTiles[i].pass); });
  const int32_t found = bitmaps.Highest(BitmapHash(record, record.Passability), [&](int32_t k) {
    return MapTiles[k].pass == record.Passability && pictureOf(k).Pixels == record.Pixels;
  });
  if (found >= 0) return found;
  CompiledTile item;
  item.key.fill(CodeFinishedBitmap);
  StoreShape(item, record);
  item.pass = record.Passability;
  return AppendMapTile(std::move(item), record);
}

int32_t MapGenerator::AddVariant(int32_t index, Workspace& ws) {
  if (index < 0 || index > MapTilesHigh()) return -1;
  return AppendPaintedTile(*this, MapTiles[index].key, ShapeOf(index), ws);
}

void MapGenerator::ReplaceHalf(int32_t oldIndex, int32_t newIndex, SystemRandom& random) {
  for (uint16_t& entry : TileIndexGrid)
    if (entry == oldIndex && random.Draw(2) == 1) entry = static_cast<uint16_t>(newIndex);
}

void MapGenerator::MakeVariants(Workspace& ws) {
  if (VeryLowQuality) return;
  const int passes = LowQuality ? 1 : HighQuality ? 5 : 3;
  matchUsage(*this);
  for (int pass = 0; pass < passes; ++pass) {
    const int32_t high = MapTilesHigh();
    for (int32_t i = 0; i <= high; ++i) {
      if (TileUsage[i] > 20) {
        const int32_t v = AddVariant(i, ws);
        ReplaceHalf(i, v, ws.Random.System);
      }
      TileUsage[i] = 0;
    }
    for (const uint16_t entry : TileIndexGrid)
      if (entry < TileUsage.size()) ++TileUsage[entry];
  }
}
