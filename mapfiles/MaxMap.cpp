/*
 * Sizes, fills and queries the arrays of the map model. Cells is a column-order copy of MapData
 * made by BuildCells, and a passability lookup goes from the cell through its tile index to
 * PassTable. Replacing the contents raises Revision, by which holders of older views notice the
 * change.
 */
#include "MaxMap.h"

bool MaxMap::GridFits() const {
  const size_t cells = CellCount();
  return MapSideAllowed(Width) && MapSideAllowed(Height) && Minimap.size() == cells &&
         MapData.size() == cells && Cells.size() == cells;
}

void MaxMap::SetSize(int width, int height) {
  Width = CellsWidth = static_cast<uint16_t>(width);
  Height = CellsHeight = static_cast<uint16_t>(height);
  Minimap.assign(CellCount(), 0);
  MapData.assign(CellCount(), 0);
  Cells.assign(CellCount(), 0);
}

void MaxMap::BuildCells() {
  Cells.assign(CellCount(), 0);
  if (MapData.size() != CellCount()) return;
  // In a 112 x 112 map, cell (3, 2) is MapData[227] and Cells[338].
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) CellAt(x, y) = MapDataAt(x, y);
}

void MaxMap::ContentsReplaced() {
  TileFile.reset();
  Analysed = false;
  TintFailed = false;
  ++Revision;
}

int MaxMap::MapTileCount() const {
  return Tiles.empty() && TileFile ? static_cast<int>(TileFile->TileCount()) : TileCount();
}

const TileRecord& MaxMap::TileForDrawing(int index) const {
  static const TileRecord blank{};
  if (Tiles.empty()) return blank;
  return Tiles[static_cast<size_t>(DrawableTile(index))];
}

uint8_t TilePassability(const MaxMap& map, int x, int y) {
  if (!map.Loaded) return PassBlocked;
  if (x < 0 || y < 0 || x >= map.Width || y >= map.Height) return PassBlocked;
  if (map.Cells.size() != map.CellCount()) return PassBlocked;
  const int tile = map.CellAt(x, y);
  // The tile count may come from TileFile while Tiles is empty, so PassTable's own length is
  // checked as well.
  if (tile >= map.MapTileCount() || static_cast<size_t>(tile) >= map.PassTable.size()) return PassBlocked;
  return map.PassTable[static_cast<size_t>(tile)];
}

int AddTile(MaxMap& map, const TileRecord& tile) {
  if (map.Tiles.size() >= WrlMaxTiles) return -1;
  map.Tiles.push_back(tile);
  map.PassTable.push_back(tile.Passability);
  return map.TileHigh();
}
