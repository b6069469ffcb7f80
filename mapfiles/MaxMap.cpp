#include "KVSMaxMap.h"

void MaxMap::BuildCells() {
  Cells.assign(MapCellCount, 0);
  for (int y = 0; y < MapSide; ++y)
    for (int x = 0; x < MapSide; ++x) CellAt(x, y) = MapDataAt(x, y);
}

void MaxMap::ContentsReplaced() {
  Analysed = false;
  TintFailed = false;
  ++Revision;
}

const TileRecord& MaxMap::TileForDrawing(int index) const {
  static const TileRecord blank{};
  if (Tiles.empty()) return blank;
  return Tiles[static_cast<size_t>(DrawableTile(index))];
}

uint8_t TilePassability(const MaxMap& map, int x, int y) {
  if (!map.Loaded) return PassBlocked;
  if (x < 0 || y < 0 || x >= MapSide || y >= MapSide) return PassBlocked;
  if (map.Cells.size() != static_cast<size_t>(MapCellCount)) return PassBlocked;
  const int tile = map.CellAt(x, y);
  if (tile >= map.TileCount() || static_cast<size_t>(tile) >= map.PassTable.size()) return PassBlocked;
  return map.PassTable[static_cast<size_t>(tile)];
}

int AddTile(MaxMap& map, const TileRecord& tile) {
  if (map.Tiles.size() >= WrlMaxTiles) return -1;
  map.Tiles.push_back(tile);
  map.PassTable.push_back(tile.Passability);
  return map.TileHigh();
}
