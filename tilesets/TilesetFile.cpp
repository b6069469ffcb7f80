// The ".res" tileset file: sprites, obstacles and tilesets, byte by byte, little-endian.
#include <array>

#include "Tileset.h"
#include "platform/CountWords.h"
#include "platform/Cp1251.h"
#include "platform/Host.h"

namespace {

// Smallest number of bytes each block can take, to check counts before reserving for them.
constexpr size_t MinSpriteBytes = 1 + 1 + 4;    // kind, list, colourHigh of an empty pack
constexpr size_t MinObstacleBytes = 1 + 1 + 4;  // width, height, tileHigh of no tiles
// The 0 byte of an empty name, four High counts (three sprite lists and the obstacles) and the
// palette: 1 + 16 + 1024 = 1041 bytes.
constexpr size_t MinTilesetBytes = 1 + 4 * 4 + 1024;
// The cell pairs are stored after all the tiles, but are counted here per tile, so one check in
// readHigh covers both blocks.
constexpr size_t ObstacleTileBytes = TilePixelCount + 1 + 2;  // pixels, passability, cell
// Added to the kind byte of a sprite that is not animated: 1 is an animated picture, 101 the same
// kind with Animate 0.
constexpr uint8_t KindNotAnimated = 100;
// What a record costs in memory beyond its file bytes, for the memory budget below.
constexpr uint64_t SpriteMemory = sizeof(TileSample);
constexpr uint64_t ObstacleMemory = sizeof(Obstacle);

// Tiny blocks (an empty colour pack, an obstacle of 255 x 255 empty cells) expand a lot in
// memory; the budget keeps a small crafted file from asking for gigabytes.
struct MemoryBudget {
  uint64_t left;
  // A fixed 64 MiB plus eight times the file size: a file of 1 MiB may take 72 MiB.
  explicit MemoryBudget(size_t fileSize) : left(64ull * 1024 * 1024 + 8ull * fileSize) {}
  bool Take(uint64_t bytes, Message* problem);
};

void setProblem(Message* problem, const Message& text) {
  // Callers may pass no problem; the reason is then dropped and only the failure is returned.
  if (problem) *problem = text;
}

Message number(int64_t value) {
  return Message::Verbatim(std::to_string(value));
}

// " (N at offset K": where a count stands in the data.
Message countAt(int64_t count, size_t at) {
  // The bracket is left open: the caller closes it, either at once or with more text after it.
  return Message::Verbatim(" (") + number(count) + Message(" по смещению ", " at offset ") +
         number(static_cast<int64_t>(at));
}

// What a count counts: its Russian words are the genitive plural ("the count of" = "счётчик").
constexpr Wording Colours{"цветов", "colours"};
constexpr Wording Tiles{"тайлов", "tiles"};
constexpr Wording Obstacles{"препятствий", "obstacles"};
constexpr Wording Tilesets{"тайлсетов", "tilesets"};

// Reads a "High" value and checks that high + 1 blocks of at least minBytes fit in what is left.
bool readHigh(ByteReader& in, size_t minBytes, int32_t& high, const Wording& what, Message* problem) {
  // Taken before the read, so that a message gives the offset of the count itself and not of the
  // byte after it.
  const size_t at = in.Position();
  const Message count = Message("счётчик ", "the count of ") + what;
  if (!in.Has(4)) {
    setProblem(problem, count + Message(" выходит за конец данных", " runs past the end of the data"));
    return false;
  }
  high = in.I32();
  // The file stores count - 1, so -1 is a valid empty list and only smaller values are refused.
  if (high < -1) {
    setProblem(problem,
               count + Message(" отрицателен", " is negative") + countAt(high, at) + Message::Verbatim(")"));
    return false;
  }
  // Widened to 64 bits before adding 1, so the largest int32_t does not overflow. For -1 the
  // unsigned sum wraps round to 0 blocks.
  const uint64_t blocks = static_cast<uint64_t>(high) + 1;
  // Dividing what is left avoids a product that could overflow. With 100 bytes left and 6 per
  // sprite, 16 sprites pass and 17 are refused.
  if (minBytes && blocks > in.Remaining() / minBytes) {
    setProblem(problem, count + countAt(static_cast<int64_t>(blocks), at) +
                            Message(") не помещается в остаток данных: ", ") does not fit the ") +
                            ByteCount(in.Remaining()) + Message("", " left"));
    return false;
  }
  return true;
}

bool MemoryBudget::Take(uint64_t bytes, Message* problem) {
  // Compares before subtracting, so left cannot wrap below zero. A refused request takes nothing
  // from the budget.
  if (bytes <= left) {
    left -= bytes;
    return true;
  }
  setProblem(problem,
             {"его счётчики и размеры несуразны для файла такой длины (им понадобилось бы куда больше "
              "памяти, чем данных в файле)",
              "its counts and sizes are absurd for a file of this size (they would need far more memory "
              "than the file holds data)"});
  return false;
}

// "obstacle 3: what is wrong".
Message prefixed(const Wording& what, int32_t index, const Message& problem) {
  // Each level of reading puts its own prefix in front, so messages nest, as in "tileset 0:
  // obstacle 3: ...".
  return Message(what) + Message::Verbatim(" " + std::to_string(index) + ": ") + problem;
}

// The three sprite lists of a tileset, as the messages name them.
struct SpriteListName {
  Wording count;  // "land sprites"
  Wording item;   // "land sprite"
};
constexpr SpriteListName LandSprites{{"спрайтов суши", "land sprites"}, {"спрайт суши", "land sprite"}};
constexpr SpriteListName WaterSprites{{"спрайтов воды", "water sprites"}, {"спрайт воды", "water sprite"}};
constexpr SpriteListName BeachSprites{{"спрайтов пляжа", "beach sprites"}, {"спрайт пляжа", "beach sprite"}};

// Appends to list as it goes, so after a failure the list holds the sprites read so far;
// readTileset then drops the whole tileset.
bool readSpriteList(ByteReader& in, std::vector<TileSample>& list, int32_t& counter,
                    const SpriteListName& name, MemoryBudget& budget, Message* problem) {
  int32_t high = -1;
  if (!readHigh(in, MinSpriteBytes, high, name.count, problem)) return false;
  for (int32_t i = 0; i <= high; ++i) {
    Message why;
    std::optional<TileSample> sprite;
    // The memory is charged before the sprite is read. When the budget refuses, sprite stays empty
    // and why already has the reason, so both failures leave through the branch below.
    if (budget.Take(SpriteMemory, &why)) sprite = ReadSprite(in, &why);
    if (!sprite) {
      setProblem(problem, prefixed(name.item, i, why));
      return false;
    }
    // The counter belongs to the caller and runs on through Land, Water, Beach and the obstacles.
    sprite->Tile.SpriteNumber = counter++;
    list.push_back(std::move(*sprite));
  }
  return true;
}

}  // namespace

std::optional<TileSample> ReadSprite(ByteReader& in, Message* problem) {
  if (!in.Has(2)) {
    setProblem(problem, {"байты вида и списка выходят за конец данных",
                         "the kind and list bytes run past the end of the data"});
    return std::nullopt;
  }
  TileSample sprite;
  const uint8_t kind = in.U8();
  sprite.List = in.U8();
  if (kind < KindNotAnimated) {
    sprite.Tile.Animate = 1;
    sprite.Kind = kind;
  } else {
    sprite.Tile.Animate = 0;
    sprite.Kind = static_cast<uint8_t>(kind - KindNotAnimated);
  }
  // Any other kind takes the colour pack path below and keeps its number. WriteSprite makes the
  // same choice, so both sides agree on the layout.
  if (sprite.Kind == SpriteKindPicture) {
    if (!in.Bytes(sprite.Tile.Pixels.data(), TilePixelCount)) {
      setProblem(problem, Message("4096 точек выходят за конец данных (в остатке ",
                                  "the 4096 pixels run past the end of the data (") +
                              ByteCount(in.Remaining()) + Message(")", " left)"));
      return std::nullopt;
    }
    return sprite;
  }
  int32_t colourHigh = -1;
  // Two bytes per entry are checked here, which is why the loop below can read without testing for
  // the end of the data.
  if (!readHigh(in, 2, colourHigh, Colours, problem)) return std::nullopt;
  const size_t count = static_cast<size_t>(colourHigh) + 1;
  sprite.Colours.resize(count);
  sprite.Counts.resize(count);
  for (size_t i = 0; i < count; ++i) {
    sprite.Colours[i] = in.U8();
    sprite.Counts[i] = in.U8();
  }
  return sprite;
}

void WriteSprite(const TileSample& sprite, ByteWriter& out) {
  // Reverses the split in ReadSprite: kind 2 is written as 2 when animated and as 102 when Animate
  // is 0.
  out.U8(sprite.Tile.Animate == 0 ? static_cast<uint8_t>(sprite.Kind + KindNotAnimated) : sprite.Kind);
  out.U8(sprite.List);
  if (sprite.Kind == SpriteKindPicture) {
    out.Bytes(sprite.Tile.Pixels.data(), TilePixelCount);
    return;
  }
  out.I32(sprite.ColourHigh());
  for (size_t i = 0; i < sprite.Colours.size(); ++i) {
    // Colour and weight alternate, as ReadSprite expects. A weight of 300 is stored as 44, and a
    // colour with no entry in Counts gets weight 0, so the number of pairs still matches the
    // count.
    out.U8(sprite.Colours[i]);
    // The file keeps only the low 8 bits of a weight.
    out.U8(static_cast<uint8_t>(i < sprite.Counts.size() ? sprite.Counts[i] : 0));
  }
}

namespace {

std::optional<Obstacle> readObstacle(ByteReader& in, int32_t& counter, MemoryBudget& budget,
                                     Message* problem) {
  if (!in.Has(2)) {
    setProblem(problem, {"ширина и высота выходят за конец данных",
                         "the width and height run past the end of the data"});
    return std::nullopt;
  }
  Obstacle obstacle;
  const uint8_t width = in.U8();
  const uint8_t height = in.U8();
  // Charged before ResetGrid allocates: two size bytes can ask for a grid of up to 255 x 255 =
  // 65025 cells.
  if (!budget.Take(ObstacleMemory + static_cast<uint64_t>(width) * height, problem)) return std::nullopt;
  obstacle.ResetGrid(width, height);
  int32_t tileHigh = -1;
  if (!readHigh(in, ObstacleTileBytes, tileHigh, Tiles, problem)) return std::nullopt;
  const size_t count = static_cast<size_t>(tileHigh) + 1;
  obstacle.Tiles.resize(count);
  // The reads here and in the cell loop are not tested, because readHigh has already found
  // ObstacleTileBytes for each tile.
  for (TileRecord& tile : obstacle.Tiles) {
    in.Bytes(tile.Pixels.data(), TilePixelCount);
    tile.Passability = in.U8();
    // Numbers are given before duplicates are dropped below, so the tiles that remain can have
    // gaps between their numbers.
    tile.SpriteNumber = counter++;
  }
  obstacle.Cells.resize(count);
  for (Point& cell : obstacle.Cells) {
    cell.x = in.U8();
    cell.y = in.U8();
  }
  // Runs in file order, so a later tile on the same cell overwrites the passability of an earlier
  // one. That agrees with the pass below, which keeps the last tile.
  for (size_t i = 0; i < count; ++i) {
    const Point& cell = obstacle.Cells[i];
    // A tile whose cell lies outside the rectangle leaves no mark in the grid, but it is not
    // removed from Tiles.
    if (cell.x < obstacle.Width && cell.y < obstacle.Height)
      obstacle.GridAt(cell.x, cell.y) = obstacle.Tiles[i].Passability;
  }
  if (count < 2) return obstacle;
  // Only the last-listed tile of each cell survives; the others keep their order.
  std::vector<bool> seen(256 * 256, false);
  std::vector<bool> keep(count, true);
  // Goes backwards so that the first tile met for a cell is the last one listed. Coordinates are
  // single bytes, so the key is at most 255 * 256 + 255 = 65535 and fits seen. Cells (1,0), (2,0),
  // (1,0) give keep = false, true, true.
  for (size_t i = count; i-- > 0;) {
    const size_t key = static_cast<size_t>(obstacle.Cells[i].x) * 256 + obstacle.Cells[i].y;
    if (seen[key]) keep[i] = false;
    seen[key] = true;
  }
  // Moves the survivors down in place: in that example tiles 1 and 2 go to places 0 and 1, and
  // both vectors are cut to 2. Tiles and Cells must move together, as they are matched by index.
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!keep[i]) continue;
    if (kept != i) {
      obstacle.Tiles[kept] = obstacle.Tiles[i];
      obstacle.Cells[kept] = obstacle.Cells[i];
    }
    ++kept;
  }
  obstacle.Tiles.resize(kept);
  obstacle.Cells.resize(kept);
  return obstacle;
}

}  // namespace

std::optional<Obstacle> ReadObstacle(ByteReader& in, int32_t& counter, Message* problem) {
  // Sized by the reader's whole data, not by what remains, and used for this obstacle alone.
  MemoryBudget budget(in.Size());
  return readObstacle(in, counter, budget, problem);
}

// The grid is not written: readObstacle rebuilds it from the tiles' cells and Passability. Width
// and Height keep only their low 8 bits.
int32_t WriteObstacle(const Obstacle& obstacle, ByteWriter& out) {
  out.U8(static_cast<uint8_t>(obstacle.Width));
  out.U8(static_cast<uint8_t>(obstacle.Height));
  out.I32(obstacle.TileHigh());
  for (const TileRecord& tile : obstacle.Tiles) {
    out.Bytes(tile.Pixels.data(), TilePixelCount);
    out.U8(tile.Passability);
  }
  for (size_t i = 0; i < obstacle.Tiles.size(); ++i) {
    // A tile without a cell gets a default Point, so the cell block keeps one pair per tile and
    // what follows stays aligned.
    const Point cell = i < obstacle.Cells.size() ? obstacle.Cells[i] : Point{};
    out.U8(static_cast<uint8_t>(cell.x));
    out.U8(static_cast<uint8_t>(cell.y));
  }
  return obstacle.Tiles.empty() ? 0 : obstacle.Tiles.front().SpriteNumber;
}

namespace {

std::unique_ptr<Tileset> readTileset(ByteReader& in, MemoryBudget& budget, Message* problem) {
  auto tileset = std::make_unique<Tileset>();
  const std::string name = in.ZString();
  if (in.Failed()) {
    setProblem(problem, {"у имени нет завершающего нулевого байта", "the name has no terminating 0 byte"});
    return nullptr;
  }
  tileset->Name = Cp1251ToUtf8(name);
  // Starts at 0 for each tileset, so sprite numbers are unique within a tileset but not across the
  // file.
  int32_t counter = 0;
  // The order is the file's layout, and || stops at the first list that fails, leaving its message
  // in problem.
  if (!readSpriteList(in, tileset->Land, counter, LandSprites, budget, problem) ||
      !readSpriteList(in, tileset->Water, counter, WaterSprites, budget, problem) ||
      !readSpriteList(in, tileset->Beach, counter, BeachSprites, budget, problem))
    return nullptr;
  int32_t obstacleHigh = -1;
  if (!readHigh(in, MinObstacleBytes, obstacleHigh, Obstacles, problem)) return nullptr;
  for (int32_t i = 0; i <= obstacleHigh; ++i) {
    Message why;
    std::optional<Obstacle> obstacle = readObstacle(in, counter, budget, &why);
    if (!obstacle) {
      setProblem(problem, prefixed({"препятствие", "obstacle"}, i, why));
      return nullptr;
    }
    tileset->Obstacles.push_back(std::move(*obstacle));
  }
  std::array<uint8_t, 1024> palette{};
  if (!in.Bytes(palette.data(), palette.size())) {
    setProblem(problem, Message("палитра выходит за конец данных (в остатке ",
                                "the palette runs past the end of the data (") +
                            Message(ByteCount(in.Remaining()).Ru + " из 1024",
                                    std::to_string(in.Remaining()) + " of 1024 bytes left") +
                            Message::Verbatim(")"));
    return nullptr;
  }
  // Four bytes per colour, in the order WriteTileset puts them out; the two must change together.
  for (int i = 0; i < 256; ++i)
    tileset->Palette[i] =
        PaletteEntry{palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2], palette[i * 4 + 3]};
  return tileset;
}

}  // namespace

std::unique_ptr<Tileset> ReadTileset(ByteReader& in, Message* problem) {
  MemoryBudget budget(in.Size());
  return readTileset(in, budget, problem);
}

// Hashes the bytes WriteTileset would produce. Whatever is not written therefore does not count as
// a change: FileName, the editor's workspace, the cached picture, sprite numbers and the high bits
// of a weight. Each call serialises the whole tileset.
uint64_t Tileset::ContentFingerprint() const {
  ByteWriter out;
  WriteTileset(*this, out);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const uint8_t byte : out.Buffer()) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

bool Tileset::HasUnsavedChanges() const {
  // Without a saved fingerprint there is nothing to compare with, so a name or palette alone does
  // not count.
  if (!savedFingerprint_) return !Land.empty() || !Water.empty() || !Beach.empty() || !Obstacles.empty();
  return ContentFingerprint() != *savedFingerprint_;
}

void WriteTileset(const Tileset& tileset, ByteWriter& out) {
  std::string name = Utf8ToCp1251(tileset.Name);
  // A 0 byte would end the name early and shift everything after it.
  name = name.substr(0, name.find('\0'));
  out.ZString(name);
  // Same order as the three reads in readTileset; the file has no marker that tells one list from
  // another.
  for (const std::vector<TileSample>* list : {&tileset.Land, &tileset.Water, &tileset.Beach}) {
    out.I32(static_cast<int32_t>(list->size()) - 1);
    for (const TileSample& sprite : *list) WriteSprite(sprite, out);
  }
  out.I32(tileset.ObstacleHigh());
  for (const Obstacle& obstacle : tileset.Obstacles) WriteObstacle(obstacle, out);
  for (const PaletteEntry& entry : tileset.Palette) {
    out.U8(entry.Blue);
    out.U8(entry.Green);
    out.U8(entry.Red);
    out.U8(entry.Zero);
  }
}

TilesetFileStatus ReadTilesetFile(const std::vector<uint8_t>& bytes,
                                  std::vector<std::unique_ptr<Tileset>>& tilesets, Message* problem) {
  // Cleared first, so that every failure below returns with no tilesets from an earlier call.
  tilesets.clear();
  ByteReader in(bytes);
  const std::string magic = in.ZString();
  // problem is left untouched here; the status alone says that this is another kind of file.
  if (in.Failed() || magic != TilesetMagic) return TilesetFileStatus::NotTileset;
  int32_t high = -1;
  if (!readHigh(in, MinTilesetBytes, high, Tilesets, problem)) return TilesetFileStatus::Corrupt;
  // One budget serves all the tilesets of the file, so many small ones cannot each claim the full
  // allowance.
  MemoryBudget budget(bytes.size());
  // Collected apart and moved out only after the last tileset was read: one bad tileset discards
  // the whole file.
  std::vector<std::unique_ptr<Tileset>> read;
  for (int32_t i = 0; i <= high; ++i) {
    Message why;
    std::unique_ptr<Tileset> tileset;
    if (budget.Take(sizeof(Tileset), &why)) tileset = readTileset(in, budget, &why);
    if (!tileset) {
      setProblem(problem, prefixed({"тайлсет", "tileset"}, i, why));
      return TilesetFileStatus::Corrupt;
    }
    read.push_back(std::move(tileset));
  }
  tilesets = std::move(read);
  return TilesetFileStatus::Loaded;
}

std::vector<uint8_t> BuildTilesetFile(const std::vector<const Tileset*>& tilesets) {
  ByteWriter out;
  out.ZString(TilesetMagic);
  // No tilesets gives -1, which readHigh accepts as an empty file.
  out.I32(static_cast<int32_t>(tilesets.size()) - 1);
  for (const Tileset* tileset : tilesets) WriteTileset(*tileset, out);
  return std::move(out.Buffer());
}

// One count runs through everything: with two land samples, one water and no beach, they get 0, 1
// and 2, and the first obstacle tile gets 3.
void NumberSprites(Tileset& tileset) {
  int32_t number = 0;
  for (auto* list : {&tileset.Land, &tileset.Water, &tileset.Beach})
    for (TileSample& sprite : *list) sprite.Tile.SpriteNumber = number++;
  for (Obstacle& obstacle : tileset.Obstacles)
    for (TileRecord& tile : obstacle.Tiles) tile.SpriteNumber = number++;
}
