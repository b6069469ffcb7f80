// The ".res" tileset file: sprites, obstacles and tilesets, byte by byte, little-endian.
#include <array>

#include "Tileset.h"
#include "platform/Cp1251.h"

namespace {

// Smallest number of bytes each block can take, to check counts before reserving for them.
constexpr size_t MinSpriteBytes = 1 + 1 + 4;    // kind, list, colourHigh of an empty pack
constexpr size_t MinObstacleBytes = 1 + 1 + 4;  // width, height, tileHigh of no tiles
// An empty tileset still has the 0 byte ending its name, four counts (land, water, beach,
// obstacles) and the palette: 1 + 16 + 1024 = 1041 bytes.
constexpr size_t MinTilesetBytes = 1 + 4 * 4 + 1024;
// Comes to 4099 bytes a tile. The cells are stored in a block of their own after all the tiles,
// but counting them here lets one check cover both blocks.
constexpr size_t ObstacleTileBytes = TilePixelCount + 1 + 2;  // pixels, passability, cell
// Added to the kind byte of a still sprite, so one byte carries both the kind and the animation
// flag.
constexpr uint8_t KindNotAnimated = 100;
// What a record costs in memory beyond its file bytes, for the memory budget below.
constexpr uint64_t SpriteMemory = sizeof(TileSample);
constexpr uint64_t ObstacleMemory = sizeof(Obstacle);

// Tiny blocks (an empty colour pack, an obstacle of 255 x 255 empty cells) expand a lot in
// memory; the budget keeps a small crafted file from asking for gigabytes.
struct MemoryBudget {
  uint64_t left;
  // A file of 1 MiB gets 64 + 8 = 72 MiB.
  explicit MemoryBudget(size_t fileSize) : left(64ull * 1024 * 1024 + 8ull * fileSize) {}
  bool Take(uint64_t bytes, std::string* problem);
};

void setProblem(std::string* problem, const std::string& text) {
  if (problem) *problem = text;
}

// Reads a "High" value and checks that high + 1 blocks of at least minBytes fit in what is left.
bool readHigh(ByteReader& in, size_t minBytes, int32_t& high, const std::string& what, std::string* problem) {
  // Taken before the count is read, so that the messages point at the count itself and not past
  // it.
  const size_t at = in.Position();
  if (!in.Has(4)) {
    setProblem(problem, "the count of " + what + " runs past the end of the data");
    return false;
  }
  high = in.I32();
  // A "High" value is the last index, so -1 is the valid form of an empty list.
  if (high < -1) {
    setProblem(problem, "the count of " + what + " is negative (" + std::to_string(high) + " at offset " +
                            std::to_string(at) + ")");
    return false;
  }
  // Widened before adding 1: the largest int32 cannot overflow, and -1 wraps round to a count of
  // 0.
  const uint64_t count = static_cast<uint64_t>(high) + 1;
  // Dividing what is left avoids a product that could overflow. With 10000 bytes left and 4099 a
  // tile, 2 tiles pass and 3 are refused.
  if (minBytes && count > in.Remaining() / minBytes) {
    setProblem(problem, "the count of " + what + " (" + std::to_string(count) + " at offset " +
                            std::to_string(at) + ") does not fit the " + std::to_string(in.Remaining()) +
                            " bytes left");
    return false;
  }
  return true;
}

// The comparison comes first because left is unsigned and would wrap below zero. A refused request
// takes nothing from the budget.
bool MemoryBudget::Take(uint64_t bytes, std::string* problem) {
  if (bytes <= left) {
    left -= bytes;
    return true;
  }
  if (problem)
    *problem =
        "its counts and sizes are absurd for a file of this size (they would need far more memory than the "
        "file holds data)";
  return false;
}

std::string prefixed(const std::string& where, const std::string& problem) {
  return where + ": " + problem;
}

// Appends the sprites of one list and stops at the first bad one, whose index goes into the
// problem. Sprites read before it stay in list, so the caller has to discard the whole tileset on
// false.
bool readSpriteList(ByteReader& in, std::vector<TileSample>& list, int32_t& counter, const char* listName,
                    MemoryBudget& budget, std::string* problem) {
  int32_t high = -1;
  if (!readHigh(in, MinSpriteBytes, high, std::string(listName) + " sprites", problem)) return false;
  for (int32_t i = 0; i <= high; ++i) {
    std::string why;
    std::optional<TileSample> sprite;
    // A refused budget leaves sprite empty with the reason in why, so both kinds of failure share
    // the branch below.
    if (budget.Take(SpriteMemory, &why)) sprite = ReadSprite(in, &why);
    if (!sprite) {
      setProblem(problem, prefixed(std::string(listName) + " sprite " + std::to_string(i), why));
      return false;
    }
    // Sprite numbers are not in the file; they follow from the reading order, and counter carries
    // on into the next list.
    sprite->Tile.SpriteNumber = counter++;
    list.push_back(std::move(*sprite));
  }
  return true;
}

}  // namespace

// Reads one sprite: kind byte, list byte, then either raw pixels or a colour pack. Every kind
// other than SpriteKindPicture is read as a pack. A kind byte of 101 means still with kind 1,
// while a plain 1 means animated with kind 1.
std::optional<TileSample> ReadSprite(ByteReader& in, std::string* problem) {
  if (!in.Has(2)) {
    setProblem(problem, "the kind and list bytes run past the end of the data");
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
  if (sprite.Kind == SpriteKindPicture) {
    if (!in.Bytes(sprite.Tile.Pixels.data(), TilePixelCount)) {
      setProblem(problem, "the 4096 pixels run past the end of the data (" + std::to_string(in.Remaining()) +
                              " bytes left)");
      return std::nullopt;
    }
    return sprite;
  }
  int32_t colourHigh = -1;
  // Each colour takes two bytes, colour and weight. Once this check passes, the loop below cannot
  // run out of data.
  if (!readHigh(in, 2, colourHigh, "colours", problem)) return std::nullopt;
  const size_t count = static_cast<size_t>(colourHigh) + 1;
  sprite.Colours.resize(count);
  sprite.Counts.resize(count);
  for (size_t i = 0; i < count; ++i) {
    sprite.Colours[i] = in.U8();
    sprite.Counts[i] = in.U8();
  }
  return sprite;
}

// Mirrors ReadSprite field by field; a change to one needs the same change in the other.
void WriteSprite(const TileSample& sprite, ByteWriter& out) {
  out.U8(sprite.Tile.Animate == 0 ? static_cast<uint8_t>(sprite.Kind + KindNotAnimated) : sprite.Kind);
  out.U8(sprite.List);
  if (sprite.Kind == SpriteKindPicture) {
    out.Bytes(sprite.Tile.Pixels.data(), TilePixelCount);
    return;
  }
  out.I32(sprite.ColourHigh());
  // Colours decides how many pairs are written. A missing weight goes out as 0, which keeps the
  // pairs complete for the reader.
  for (size_t i = 0; i < sprite.Colours.size(); ++i) {
    out.U8(sprite.Colours[i]);
    // The file keeps only the low 8 bits of a weight.
    out.U8(static_cast<uint8_t>(i < sprite.Counts.size() ? sprite.Counts[i] : 0));
  }
}

namespace {

// Reads the size, then all tiles, then all cells, and rebuilds the passability grid, which the
// file does not hold. Where several tiles name the same cell, only the last one is kept.
std::optional<Obstacle> readObstacle(ByteReader& in, int32_t& counter, MemoryBudget& budget,
                                        std::string* problem) {
  if (!in.Has(2)) {
    setProblem(problem, "the width and height run past the end of the data");
    return std::nullopt;
  }
  Obstacle obstacle;
  const uint8_t width = in.U8();
  const uint8_t height = in.U8();
  // The grid is paid for before it is made: two bytes of 255 in the file ask for 65025 cells.
  if (!budget.Take(ObstacleMemory + static_cast<uint64_t>(width) * height, problem)) return std::nullopt;
  obstacle.ResetGrid(width, height);
  int32_t tileHigh = -1;
  // This check covers pixels, passability and cells of every tile, so the reads below need no
  // checks of their own.
  if (!readHigh(in, ObstacleTileBytes, tileHigh, "tiles", problem)) return std::nullopt;
  const size_t count = static_cast<size_t>(tileHigh) + 1;
  obstacle.Tiles.resize(count);
  for (TileRecord& tile : obstacle.Tiles) {
    in.Bytes(tile.Pixels.data(), TilePixelCount);
    tile.Passability = in.U8();
    // Numbers are given before duplicates are dropped, so a dropped tile leaves a gap: of 10, 11
    // and 12, losing the first leaves 11 and 12.
    tile.SpriteNumber = counter++;
  }
  obstacle.Cells.resize(count);
  for (Point& cell : obstacle.Cells) {
    cell.x = in.U8();
    cell.y = in.U8();
  }
  // A cell outside the grid sets nothing, though its tile stays in the list. For a repeated cell
  // the later passability overwrites the earlier, matching the tile kept below.
  for (size_t i = 0; i < count; ++i) {
    const Point& cell = obstacle.Cells[i];
    if (cell.x < obstacle.Width && cell.y < obstacle.Height)
      obstacle.GridAt(cell.x, cell.y) = obstacle.Tiles[i].Passability;
  }
  if (count < 2) return obstacle;
  // Only the last-listed tile of each cell survives; the others keep their order.
  std::vector<bool> seen(256 * 256, false);
  std::vector<bool> keep(count, true);
  // Walking backwards meets the last tile of a cell first, so any tile met later for that cell is
  // the one to drop. Both coordinates are single bytes, which makes x * 256 + y unique: cell (3,
  // 2) gives 770.
  for (size_t i = count; i-- > 0;) {
    const size_t key = static_cast<size_t>(obstacle.Cells[i].x) * 256 + obstacle.Cells[i].y;
    if (seen[key]) keep[i] = false;
    seen[key] = true;
  }
  // Closes the gaps in place. kept never passes i, so no tile still to be examined is overwritten.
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

// Reads a lone obstacle with a fresh budget based on the whole size of in; counter is advanced for
// the caller.
std::optional<Obstacle> ReadObstacle(ByteReader& in, int32_t& counter, std::string* problem) {
  MemoryBudget budget(in.Size());
  return readObstacle(in, counter, budget, problem);
}

// Returns the sprite number of the first tile, or 0 when there are no tiles. The grid is not
// written, since readObstacle rebuilds it from the tiles' passability.
int32_t WriteObstacle(const Obstacle& obstacle, ByteWriter& out) {
  out.U8(static_cast<uint8_t>(obstacle.Width));
  out.U8(static_cast<uint8_t>(obstacle.Height));
  out.I32(obstacle.TileHigh());
  for (const TileRecord& tile : obstacle.Tiles) {
    out.Bytes(tile.Pixels.data(), TilePixelCount);
    out.U8(tile.Passability);
  }
  for (size_t i = 0; i < obstacle.Tiles.size(); ++i) {
    const Point cell = i < obstacle.Cells.size() ? obstacle.Cells[i] : Point{};
    out.U8(static_cast<uint8_t>(cell.x));
    out.U8(static_cast<uint8_t>(cell.y));
  }
  return obstacle.Tiles.empty() ? 0 : obstacle.Tiles.front().SpriteNumber;
}

namespace {

std::unique_ptr<Tileset> readTileset(ByteReader& in, MemoryBudget& budget,
                                                  std::string* problem) {
  auto tileset = std::make_unique<Tileset>();
  const std::string name = in.ZString();
  if (in.Failed()) {
    setProblem(problem, "the name has no terminating 0 byte");
    return nullptr;
  }
  tileset->Name = Cp1251ToUtf8(name);
  int32_t counter = 0;
  // The || chain keeps the file order and stops at the first failure. One counter runs through all
  // lists and on into the obstacles: after 8 land and 6 water sprites, the beach starts at 14.
  if (!readSpriteList(in, tileset->Land, counter, "land", budget, problem) ||
      !readSpriteList(in, tileset->Water, counter, "water", budget, problem) ||
      !readSpriteList(in, tileset->Beach, counter, "beach", budget, problem))
    return nullptr;
  int32_t obstacleHigh = -1;
  if (!readHigh(in, MinObstacleBytes, obstacleHigh, "obstacles", problem)) return nullptr;
  for (int32_t i = 0; i <= obstacleHigh; ++i) {
    std::string why;
    std::optional<Obstacle> obstacle = readObstacle(in, counter, budget, &why);
    if (!obstacle) {
      setProblem(problem, prefixed("obstacle " + std::to_string(i), why));
      return nullptr;
    }
    tileset->Obstacles.push_back(std::move(*obstacle));
  }
  std::array<uint8_t, 1024> palette{};
  if (!in.Bytes(palette.data(), palette.size())) {
    setProblem(problem, "the palette runs past the end of the data (" + std::to_string(in.Remaining()) +
                            " of 1024 bytes left)");
    return nullptr;
  }
  // Each entry takes four bytes, so entry 2 comes from bytes 8 to 11.
  for (int i = 0; i < 256; ++i)
    tileset->Palette[i] =
        PaletteEntry{palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2], palette[i * 4 + 3]};
  return tileset;
}

}  // namespace

std::unique_ptr<Tileset> ReadTileset(ByteReader& in, std::string* problem) {
  MemoryBudget budget(in.Size());
  return readTileset(in, budget, problem);
}

// Hashes the bytes the tileset would have in a file, so whatever WriteTileset leaves out, such as
// sprite numbers and FileName, does not count as a change. Each call serialises the whole tileset.
uint64_t Tileset::ContentFingerprint() const {
  ByteWriter out;
  WriteTileset(*this, out);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const uint8_t byte : out.Buffer()) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// A tileset without a saved fingerprint counts as changed only once it holds a sprite or obstacle;
// a name or palette alone is not enough.
bool Tileset::HasUnsavedChanges() const {
  if (!savedFingerprint_) return !Land.empty() || !Water.empty() || !Beach.empty() || !Obstacles.empty();
  return ContentFingerprint() != *savedFingerprint_;
}

// The order here must match readTileset. ContentFingerprint relies on this output too.
void WriteTileset(const Tileset& tileset, ByteWriter& out) {
  std::string name = Utf8ToCp1251(tileset.Name);
  // A 0 byte would end the name early and shift everything after it.
  name = name.substr(0, name.find('\0'));
  out.ZString(name);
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

// Clears tilesets first and fills it only on Loaded. problem is set for Corrupt alone; NotTileset
// leaves it untouched.
TilesetFileStatus ReadTilesetFile(const std::vector<uint8_t>& bytes,
                                  std::vector<std::unique_ptr<Tileset>>& tilesets,
                                  std::string* problem) {
  tilesets.clear();
  ByteReader in(bytes);
  const std::string magic = in.ZString();
  if (in.Failed() || magic != TilesetMagic) return TilesetFileStatus::NotTileset;
  int32_t high = -1;
  if (!readHigh(in, MinTilesetBytes, high, "tilesets", problem)) return TilesetFileStatus::Corrupt;
  // One budget serves the whole file, so many small tilesets cannot each claim the full allowance.
  MemoryBudget budget(bytes.size());
  // Collected apart from the result, so that damage in a later tileset yields none rather than
  // some.
  std::vector<std::unique_ptr<Tileset>> read;
  for (int32_t i = 0; i <= high; ++i) {
    std::string why;
    std::unique_ptr<Tileset> tileset;
    if (budget.Take(sizeof(Tileset), &why)) tileset = readTileset(in, budget, &why);
    if (!tileset) {
      setProblem(problem, prefixed("tileset " + std::to_string(i), why));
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
  out.I32(static_cast<int32_t>(tilesets.size()) - 1);
  for (const Tileset* tileset : tilesets) WriteTileset(*tileset, out);
  return std::move(out.Buffer());
}

// Numbers from 0 in the order the reader uses: land, water, beach, then obstacle tiles.
void NumberSprites(Tileset& tileset) {
  int32_t number = 0;
  for (auto* list : {&tileset.Land, &tileset.Water, &tileset.Beach})
    for (TileSample& sprite : *list) sprite.Tile.SpriteNumber = number++;
  for (Obstacle& obstacle : tileset.Obstacles)
    for (TileRecord& tile : obstacle.Tiles) tile.SpriteNumber = number++;
}
