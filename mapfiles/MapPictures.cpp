/*
 * Builds 8-bit indexed pictures from a map's minimap, tiles and cell grid. Minimap, tile sheet and
 * single tile are copied pixel by pixel into a picture that then gets the map's palette. Whole-map
 * output runs in three stages: planRender refuses or fixes sizes and tint tables, render draws
 * rows in top-to-bottom order, and tilesRead tells afterwards whether tiles taken from the file
 * really arrived. BMP and in-memory output share that one pass and differ in the function that
 * says where each row goes. The plan points into the map, so the map must stay unchanged until
 * drawing ends.
 */
#include "MapPictures.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ColourAnalysis.h"
#include "MaxMap.h"
#include "platform/Files.h"
#include "platform/Png8.h"
#include "spritegen/SpriteGenerator.h"

namespace {

constexpr int MaxSheetColumns = 65535;

Picture8 minimapPicture(const MaxMap& map) {
  // A model that never held a map shows a blank minimap of the original game's size.
  const bool sized = map.Width > 0 && map.Height > 0;
  Picture8 picture(sized ? map.Width : ClassicMapSide, sized ? map.Height : ClassicMapSide);
  // Copies the shorter of the two lengths, so a minimap that doesn't match the map's size overruns
  // neither buffer.
  std::copy_n(map.Minimap.begin(), std::min(map.Minimap.size(), picture.Pixels.size()),
              picture.Pixels.begin());
  picture.Colours = map.Palette;
  return picture;
}

Picture8 tileSheet(const MaxMap& map, int columns, int gap) {
  const int c = std::clamp(columns, 1, MaxSheetColumns);
  const int g = gap == 0 ? 0 : 1;
  const int k = TileSide + g;
  const int n = map.TileCount();
  // Always leaves space after the last tile: 25 tiles in 10 columns take 3 rows, 20 tiles also
  // take 3 with the last one empty, and no tiles still give one row.
  const int rows = n / c + 1;
  Picture8 sheet(k * c, k * rows);
  sheet.Colours = map.Palette;
  for (int t = 0; t < n; ++t) {
    const int left = (t % c) * k;
    // The gap lies above the tile row, so with a gap of 1 tile 12 in 10 columns starts at left
    // 130, top 66.
    const int top = (t / c) * k + g;
    const TileRecord& tile = map.Tiles[static_cast<size_t>(t)];
    for (int row = 0; row < TileSide; ++row)
      std::memcpy(&sheet.At(left, top + row), &tile.Pixels[static_cast<size_t>(row) * TileSide], TileSide);
  }
  return sheet;
}

Picture8 tilePicture(const TileRecord& tile, const ColourPalette& palette) {
  Picture8 picture(TileSide, TileSide);
  std::copy(tile.Pixels.begin(), tile.Pixels.end(), picture.Pixels.begin());
  picture.Colours = palette;
  return picture;
}

// What one rendering draws: the sizes and, per tint mark, the table each pixel goes through.
struct RenderPlan {
  int step = 1;
  int cell = 64;
  // First sampled pixel in both directions. Step 3 gives cells of 21 pixels sampled at 1, 4 ...
  // 61; step 64 gives one pixel, taken at 32. The last sample stays below 64 for every clamped
  // step.
  int offset = 0;
  int cellsWide = 0;
  int cellsHigh = 0;
  int width = 0;
  int height = 0;
  const PassabilityGrid* overlay = nullptr;
  // Indexed by tint mark; a null entry means the pixels are copied untinted.
  std::array<const uint8_t*, 4> remaps{};
  const ColourPalette* palette = nullptr;
};

// A remap without exactly 256 entries is replaced by a table of zeros, so a lookup by any pixel
// byte stays in bounds. The table is static because the plan keeps the pointer after this returns.
const uint8_t* remapTable(const std::vector<uint8_t>& remap) {
  static const std::array<uint8_t, 256> zeros{};
  return remap.size() == 256 ? remap.data() : zeros.data();
}

// The pictures of one row of cells: from the model, or read from the map's file, a tile a
// cell (a tile read for the cell above is used again).
class RowTiles {
 public:
  RowTiles(const MaxMap& map, int cells) : map_(map), pointers_(static_cast<size_t>(cells)) {
    if (map.Tiles.empty() && map.TileFile) {
      read_.resize(static_cast<size_t>(cells));
      indices_.assign(static_cast<size_t>(cells), -1);
    }
  }
  // Reads from the file when the constructor set up read_, otherwise points at the model's tile.
  // An index outside the file's tiles draws tile 0. The pointer for column x holds until the next
  // Load of that column.
  const uint8_t* Load(int x, int index) {
    if (read_.empty()) return pointers_[x] = map_.TileForDrawing(index).Pixels.data();
    const MaxMapTileFile& file = *map_.TileFile;
    const int drawn = index >= 0 && static_cast<size_t>(index) < file.TileCount() ? index : 0;
    if (indices_[x] != drawn) {
      file.ReadTile(static_cast<size_t>(drawn), read_[x]);
      indices_[x] = drawn;
    }
    return pointers_[x] = read_[x].Pixels.data();
  }
  const uint8_t* operator[](int x) const { return pointers_[x]; }

 private:
  const MaxMap& map_;
  std::vector<const uint8_t*> pointers_;
  // One buffer per column, since a whole row of cells must be available at once while its pixel
  // rows are drawn.
  std::vector<TileRecord> read_;
  // Tile held in each buffer; -1 matches no drawn index, so the first Load of a column always
  // reads.
  std::vector<int> indices_;
};

// False when a tile left in the map's file could not be read (the file changed or vanished).
bool tilesRead(const MaxMap& map) {
  return !map.TileFile || !map.TileFile->Failed();
}

// Checks the renderer's refusals and fills the plan; false when nothing is to be drawn.
bool planRender(MaxMap& map, int step, const PassabilityGrid* overlay, Host* host, RenderPlan& plan) {
  if (!map.Loaded || map.MapTileCount() == 0 || !map.GridFits()) return false;
  // The palette analysis counts the colours of every tile: it needs them in memory.
  if (overlay && map.Tiles.empty()) return false;
  plan.step = ClampRenderStep(step);
  plan.cell = TileSide / plan.step;
  plan.offset = plan.step / 2;
  plan.cellsWide = map.Width;
  plan.cellsHigh = map.Height;
  plan.width = plan.cellsWide * plan.cell;
  plan.height = plan.cellsHigh * plan.cell;
  plan.palette = &map.Palette;
  if (overlay) {
    // Runs before the remaps and TintPalette are taken, as those are the results the overlay draws
    // with. The host is needed here alone, so callers without an overlay may pass null.
    if (!host || !AnalysePalette(map, *host)) return false;
    plan.overlay = overlay;
    plan.remaps = {nullptr, remapTable(map.GreyRemap), remapTable(map.RedRemap), remapTable(map.BlueRemap)};
    plan.palette = &map.TintPalette;
  }
  return true;
}

// One pass in output order: rowAt(r) is where output row r (0 at the top) goes.
template <typename RowAt>
void render(const MaxMap& map, const RenderPlan& plan, RowAt rowAt) {
  const int s = plan.step, p = plan.cell, h = plan.offset;
  RowTiles tiles(map, plan.cellsWide);
  std::vector<const uint8_t*> tints(static_cast<size_t>(plan.cellsWide));
  for (int y = 0; y < plan.cellsHigh; ++y) {
    for (int x = 0; x < plan.cellsWide; ++x) {
      // All tiles of a cell row are loaded before drawing, because each output row crosses every
      // cell of it.
      tiles.Load(x, map.CellAt(x, y));
      const uint8_t mark = plan.overlay ? plan.overlay->MarkAt(x, y) : MarkNone;
      // The bound keeps an unknown mark from indexing past the four tables; such a cell is drawn
      // untinted.
      tints[x] = mark <= MarkBlue ? plan.remaps[mark] : nullptr;
    }
    for (int j = 0; j < p; ++j) {
      uint8_t* out = rowAt(y * p + j);
      // Byte offset of the first sample: tile row j * s + h, then column h. At step 4, j = 2 gives
      // row 10, column 2, byte 642.
      const int sourceRow = (j * s + h) * TileSide + h;
      for (int x = 0; x < plan.cellsWide; ++x, out += p) {
        const uint8_t* src = tiles[x] + sourceRow;
        const uint8_t* tint = tints[x];
        if (!tint) {
          if (s == 1) {
            std::memcpy(out, src, TileSide);
          } else {
            for (int i = 0; i < p; ++i) out[i] = src[i * s];
          }
        } else {
          for (int i = 0; i < p; ++i) out[i] = tint[src[i * s]];
        }
      }
    }
  }
}

bool renderBmp(MaxMap& map, std::vector<uint8_t>& stream, int step, const PassabilityGrid* overlay, Host* host) {
  stream.clear();
  RenderPlan plan;
  if (!planRender(map, step, overlay, host, plan)) return false;
  const size_t stride = static_cast<size_t>(BmpRowStride(plan.width));
  WriteBmp8Header(stream, plan.width, plan.height, *plan.palette);
  // Sized in full before the row pointer is taken, so the buffer cannot move while drawing; the
  // added bytes are zero, which also fills any row padding.
  stream.resize(BmpHeaderSize + stride * plan.height);
  uint8_t* bottom = stream.data() + BmpHeaderSize;
  const int last = plan.height - 1;
  // BMP rows are stored bottom first: at height 448, output row 0 goes to stored row 447.
  render(map, plan, [&](int row) { return bottom + static_cast<size_t>(last - row) * stride; });
  // A failed tile read doesn't stop the pass, so the finished picture is dropped here instead.
  if (!tilesRead(map)) {
    stream.clear();
    return false;
  }
  return true;
}

std::optional<Picture8> renderPicture(MaxMap& map, int step, const PassabilityGrid* overlay, Host* host) {
  RenderPlan plan;
  if (!planRender(map, step, overlay, host, plan)) return std::nullopt;
  Picture8 picture(plan.width, plan.height);
  picture.Colours = *plan.palette;
  uint8_t* top = picture.Pixels.data();
  const size_t width = static_cast<size_t>(plan.width);
  render(map, plan, [&](int row) { return top + static_cast<size_t>(row) * width; });
  if (!tilesRead(map)) return std::nullopt;
  return picture;
}

// Why nothing was rendered, for the callers that name it.
constexpr Wording NothingToRender{"нет карты для рисования", "no map to render"};

// Meaningful after a failed render, when the tile file's failure state tells a read problem from
// an absent map.
Message renderRefusal(const MaxMap& map) {
  return tilesRead(map) ? Message(NothingToRender)
                        : Message("файл карты не удалось прочитать", "the map's file could not be read");
}

bool refuse(Message* error, const Message& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

uint8_t PassabilityMark(uint8_t passability) {
  switch (passability) {
    case PassWater:
      return MarkBlue;
    case PassCoast:
      return MarkGrey;
    case PassBlocked:
      return MarkRed;
    default:
      return MarkNone;
  }
}

PassabilityGrid BuildPassGrid(const MaxMap& map) {
  // Taking the smaller size keeps every lookup inside the map; cells beyond the grid read as
  // MarkNone through MarkAt.
  PassabilityGrid grid(std::min(map.CellsWidth, map.Width), std::min(map.CellsHeight, map.Height));
  for (int x = 0; x < grid.Width; ++x)
    for (int y = 0; y < grid.Height; ++y) grid.At(x, y) = PassabilityMark(TilePassability(map, x, y));
  return grid;
}

void WriteMinimapBmp(const MaxMap& map, std::vector<uint8_t>& stream) {
  stream = EncodeBmp8(minimapPicture(map));
}

const Picture8& GetMinimapPicture(MaxMap& map) {
  // Built once and then reused, so a later change to the minimap or palette doesn't show until
  // MinimapPicture is emptied.
  if (!map.MinimapPicture) map.MinimapPicture = minimapPicture(map);
  return *map.MinimapPicture;
}

void WriteTileSheetBmp(const MaxMap& map, int columns, int gap, std::vector<uint8_t>& stream) {
  stream = EncodeBmp8(tileSheet(map, columns, gap));
}

std::optional<Picture8> TileSheetPicture(const MaxMap& map, int columns, int gap) {
  if (!map.Loaded) return std::nullopt;
  return tileSheet(map, columns, gap);
}

bool WriteMapTileBmp(const MaxMap& map, int tileIndex, const SpriteGenerator* spriteGenerator,
                     std::vector<uint8_t>& stream) {
  stream.clear();
  const TileRecord* tile = nullptr;
  // Map indices are tested first; the generator's tiles have negative selectors and are coloured
  // with the map's palette too.
  if (tileIndex >= 0 && tileIndex < map.TileCount())
    tile = &map.Tiles[static_cast<size_t>(tileIndex)];
  else if (tileIndex == TileSelectMix && spriteGenerator)
    tile = &spriteGenerator->Mix;
  else if (tileIndex == TileSelectSource && spriteGenerator)
    tile = &spriteGenerator->Source;
  if (!tile) return false;
  stream = EncodeBmp8(tilePicture(*tile, map.Palette));
  return true;
}

int ClampRenderStep(int step) {
  return std::clamp(step, 1, 64);
}

int RenderCellSize(int step) {
  // Whole division: step 3 gives 21, and every step from 33 up gives 1.
  return TileSide / ClampRenderStep(step);
}

bool RenderMapBmp(MaxMap& map, std::vector<uint8_t>& stream, int step, const PassabilityGrid* overlay, Host& host) {
  return renderBmp(map, stream, step, overlay, &host);
}

std::optional<Picture8> MapPicture(MaxMap& map, int step, const PassabilityGrid* overlay, Host& host) {
  return renderPicture(map, step, overlay, &host);
}

bool SaveMapBmp(MaxMap& map, const std::string& fileName, int step, Message* error) {
  std::vector<uint8_t> bytes;
  // The BMP is complete in memory before the file is touched, so a refused render writes nothing.
  if (!renderBmp(map, bytes, step, nullptr, nullptr))
    return refuse(error, Message::Verbatim(fileName + ": ") + renderRefusal(map));
  return WriteFileAtomic(fileName, bytes, error);
}

bool SaveMapPng(MaxMap& map, const std::string& fileName, int step, Message* error) {
  const std::optional<Picture8> picture = renderPicture(map, step, nullptr, nullptr);
  if (!picture) return refuse(error, Message::Verbatim(fileName + ": ") + renderRefusal(map));
  return WritePng8File(fileName, *picture, error);
}

std::vector<uint8_t> MapPngBytes(MaxMap& map, int step, Message* error) {
  const std::optional<Picture8> picture = renderPicture(map, step, nullptr, nullptr);
  if (!picture) {
    refuse(error, NothingToRender);
    return {};
  }
  return EncodePng8(*picture, error);
}

// Columns and gap are used as passed and must match the drawn sheet, with a gap of 0 or 1. Point
// (130, 70) with 10 columns and gap 1 gives 130 / 65 + 10 * (70 / 65) = 12. An x right of the last
// column runs on into the next row's indices.
int TileSheetIndexAt(int x, int y, int columns, int gap) {
  const int cell = TileSide + gap;
  return x / cell + columns * (y / cell);
}
