// The obstacle editor: each tileset's workspace of tiles on cells, stored as a new obstacle.
#include <algorithm>
#include <limits>

#include "Tileset.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// The obstacle file keeps sizes in one byte; larger ones would also make pictures of gigabytes.
constexpr int MaxEditorSide = 255;

// Keeps a side within 0..255, so the casts to uint16_t in the callers lose nothing: -3 becomes 0
// and 300 becomes 255.
int clampSide(int side) {
  return std::clamp(side, 0, MaxEditorSide);
}

// Saturates instead of wrapping, so a cell moved past the int32_t range stays far out on the same
// side and can't reappear at the opposite one.
int32_t clampCell(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Index of the last tile on cell, -1 when none is there.
int lastTileAt(const Obstacle& editor, Point cell) {
  // Searched from the end because later tiles are drawn over earlier ones: the match is the tile
  // visible on that cell.
  for (int i = static_cast<int>(editor.Cells.size()) - 1; i >= 0; --i)
    if (PointsEqual(editor.Cells[static_cast<size_t>(i)], cell)) return i;
  return -1;
}

// PlaceTile for a block copy: the workspace was just reset and every cell comes once, so no
// tile is there yet and the copy is appended without searching.
void appendBlockTile(Obstacle& editor, const MaxMap& map, int x, int y, const TileRecord& tile) {
  if (!map.Loaded) return;
  editor.Tiles.push_back(tile);
  editor.Cells.push_back(MakePoint(x, y));
}

}  // namespace

void Tileset::ResetEditor(int width, int height) {
  Editor.Width = static_cast<uint16_t>(clampSide(width));
  Editor.Height = static_cast<uint16_t>(clampSide(height));
  Editor.Tiles.clear();
  Editor.Cells.clear();
  // The grid stays empty while tiles are edited; StoreObstacle builds it from the tiles.
  Editor.Grid.clear();
}

// Tiles beyond a smaller width keep their entries: they are not drawn, and widening again brings
// them back.
void Tileset::SetEditorWidth(int width) {
  Editor.Width = static_cast<uint16_t>(clampSide(width));
}

void Tileset::SetEditorHeight(int height) {
  Editor.Height = static_cast<uint16_t>(clampSide(height));
}

void Tileset::PlaceTile(const MaxMap& map, int x, int y, const TileRecord& tile) {
  if (!map.Loaded) return;
  const Point cell = MakePoint(x, y);
  const int at = lastTileAt(Editor, cell);
  if (at >= 0) {
    // Replaced in place, so the tile keeps its position in the drawing order and Cells needs no
    // change.
    Editor.Tiles[static_cast<size_t>(at)] = tile;
    return;
  }
  Editor.Tiles.push_back(tile);
  Editor.Cells.push_back(cell);
}

void Tileset::PlaceMapTile(const MaxMap& map, int px, int py, int n) {
  if (!map.Loaded || n < 0 || n >= map.TileCount()) return;
  const Point cell = EditorCellOf(px, py);
  PlaceTile(map, cell.x, cell.y, map.Tiles[static_cast<size_t>(n)]);
}

// Sets every tile on the cell, not just the top one, so the result doesn't depend on which of them
// StoreObstacle writes last.
void Tileset::SetCellPassability(int px, int py, uint8_t value) {
  const Point cell = EditorCellOf(px, py);
  for (size_t i = 0; i < Editor.Cells.size(); ++i)
    if (PointsEqual(Editor.Cells[i], cell)) Editor.Tiles[i].Passability = value;
}

void Tileset::RemoveTileAt(int px, int py) {
  const int at = lastTileAt(Editor, EditorCellOf(px, py));
  if (at < 0) return;
  // Tiles and Cells are paired by index, so both must lose the same position.
  Editor.Tiles.erase(Editor.Tiles.begin() + at);
  Editor.Cells.erase(Editor.Cells.begin() + at);
}

void Tileset::ShiftTiles(int dx, int dy) {
  for (Point& cell : Editor.Cells) {
    cell.x = clampCell(int64_t{cell.x} + dx);
    cell.y = clampCell(int64_t{cell.y} + dy);
  }
}

void Tileset::StoreObstacle() {
  Picture.reset();
  // Rebuilt from the current size, since the sides may have changed; cells without a tile keep 5.
  // Where tiles share a cell, the last one's passability stays.
  Editor.ResetGrid(Editor.Width, Editor.Height);
  for (size_t i = 0; i < Editor.Tiles.size() && i < Editor.Cells.size(); ++i) {
    const Point cell = Editor.Cells[i];
    // GridAt checks no bounds: with Height 3, cell (0, 3) would give index 3, which belongs to (1,
    // 0).
    if (cell.x >= 0 && cell.y >= 0 && cell.x < Editor.Width && cell.y < Editor.Height)
      Editor.GridAt(cell.x, cell.y) = Editor.Tiles[i].Passability;
  }
  // Stores a copy, so the workspace can be edited further without changing the stored obstacle.
  Obstacles.push_back(Editor);
}

void Tileset::LoadObstacle(int index) {
  if (index < 0 || index > ObstacleHigh()) return;
  // Done before reading, so a failed read leaves an empty 0 x 0 workspace.
  ResetEditor(0, 0);
  // Through the file code, so that the copy is exactly what saving and loading would give.
  ByteWriter out;
  // The first tile's SpriteNumber becomes the starting counter, so the copy is numbered from the
  // same value as the stored obstacle.
  int32_t counter = WriteObstacle(Obstacles[static_cast<size_t>(index)], out);
  ByteReader in(out.Buffer());
  std::optional<Obstacle> copy = ReadObstacle(in, counter);
  if (copy) Editor = std::move(*copy);
}

void Tileset::CopyMapBlock(const MaxMap& map, int cx, int cy, int width, int height) {
  ResetEditor(width, height);
  // Loops over the clamped sides, not the arguments, which may be negative or above 255.
  for (int i = 0; i < Editor.Width; ++i)
    for (int j = 0; j < Editor.Height; ++j) {
      const int64_t x = int64_t{cx} + i, y = int64_t{cy} + j;
      // Map cells outside the map get no tile, so their place in the workspace stays empty.
      if (x < 0 || y < 0 || x >= map.Width || y >= map.Height || !map.GridFits()) continue;
      const int tile = map.CellAt(static_cast<int>(x), static_cast<int>(y));
      // A cell of a damaged map may point past the tile list.
      if (tile >= map.TileCount()) continue;
      // Placed by i and j, so the block starts at (0, 0): with cx 10, map column 12 lands in
      // workspace column 2.
      appendBlockTile(Editor, map, i, j, map.Tiles[static_cast<size_t>(tile)]);
    }
}

void Tileset::CopyPictureBlock(const MaxMap& map, SpriteGenerator& picture, int width, int height,
                                            Host& host) {
  // The corner is read once, before any window is cut, and every position is computed from it.
  const int x0 = picture.WindowX, y0 = picture.WindowY;
  ResetEditor(width, height);
  bool outOfRange = false;
  for (int i = 0; i < Editor.Width; ++i)
    for (int j = 0; j < Editor.Height; ++j) {
      const int x = clampCell(int64_t{x0} + int64_t{TileSide} * i);
      const int y = clampCell(int64_t{y0} + int64_t{TileSide} * j);
      // A window that does not fit would leave Source as the previous window, which would
      // then be placed a second time.
      if (!picture.WindowFits(x, y)) {
        outOfRange = true;
        continue;
      }
      picture.CutWindow(x, y, host);
      // Has to come after the cut and before the append, which copies Source into the workspace.
      picture.Source.Passability = PassBlocked;
      appendBlockTile(Editor, map, i, j, picture.Source);
    }
  // Reported once after the loop, however many windows were left out.
  if (outOfRange) host.Say(OutOfRangeMessage);
}

std::optional<Picture8> Tileset::RenderEditor(bool showPassability) const {
  // A workspace with a zero side has no picture.
  if (Editor.Width == 0 || Editor.Height == 0) return std::nullopt;
  const int width = TileSide * Editor.Width, height = TileSide * Editor.Height;
  Picture8 view(width, height, 0);
  // Cell lines in colour 1 along the top and left of each cell, drawn first so that tiles cover
  // them.
  for (int j = 0; j < Editor.Height; ++j)
    for (int x = 0; x < width; ++x) view.At(x, TileSide * j) = 1;
  for (int i = 0; i < Editor.Width; ++i)
    for (int y = 0; y < height; ++y) view.At(TileSide * i, y) = 1;

  auto put = [&](int64_t x, int64_t y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < width && y < height) view.At(static_cast<int>(x), static_cast<int>(y)) = v;
  };
  const size_t count = std::min(Editor.Tiles.size(), Editor.Cells.size());
  for (size_t i = 0; i < count; ++i) {
    // 64-bit, because shifted cells can lie near the int32_t limits and the product would
    // overflow.
    const int64_t left = int64_t{TileSide} * Editor.Cells[i].x, top = int64_t{TileSide} * Editor.Cells[i].y;
    if (left >= width || top >= height || left + TileSide <= 0 || top + TileSide <= 0) continue;
    for (int r = 0; r < TileSide; ++r)
      for (int c = 0; c < TileSide; ++c) put(left + c, top + r, Editor.Tiles[i].At(r, c));
  }
  // A second pass after all tiles, so no tile covers a frame.
  if (showPassability)
    for (size_t i = 0; i < count; ++i) {
      const int64_t left = int64_t{TileSide} * Editor.Cells[i].x, top = int64_t{TileSide} * Editor.Cells[i].y;
      if (left >= width || top >= height || left + TileSide <= 0 || top + TileSide <= 0) continue;
      // Passability 0..3 picks colours 1..4, set below; 2 gives index 3, {128, 0, 0, 0}.
      const uint8_t frame = static_cast<uint8_t>(Editor.Tiles[i].Passability + 1);
      // Two lines along each edge with a one-pixel gap, each running the tile's full length.
      for (int offset : {0, 2, 61, 63})
        for (int k = 0; k < TileSide; ++k) {
          put(left + offset, top + k, frame);
          put(left + k, top + offset, frame);
        }
    }

  // Only the view's copy is changed, not the tileset's palette. Tile pixels with indices 0..4 also
  // show in these replaced colours.
  view.Colours = Palette;
  view.Colours[0] = PaletteEntry{128, 128, 128, 0};
  view.Colours[1] = PaletteEntry{0, 128, 0, 0};
  view.Colours[2] = PaletteEntry{255, 0, 0, 0};
  view.Colours[3] = PaletteEntry{128, 0, 0, 0};
  view.Colours[4] = PaletteEntry{0, 0, 255, 0};
  return view;
}

bool Tileset::SaveEditorToFile(bool showPassability, const std::string& programDir, Message* error) const {
  const std::optional<Picture8> view = RenderEditor(showPassability);
  // With nothing to draw, the result is false and error is left untouched.
  if (!view) return false;
  const std::string path = WithTrailingSeparator(programDir) + EditorFileName;
  return WriteFileAtomic(path, EncodeBmp8(*view), error);
}
