// Obstacles of the tileset scattered over free land: along the border, at random spots, or
// where a savefile has blocked cells.
#include <algorithm>

#include "CoastTiling.h"
#include "MapGenerator.h"
#include "SavefileReader.h"
#include "common/Workspace.h"
#include "platform/Host.h"
#include "tilesets/Tileset.h"

namespace {

bool insideMap(const MapGenerator& g, int row, int column) {
  return row >= 0 && column >= 0 && row < g.MapHeight && column < g.MapWidth;
}

// Pure land made from a layout key: pass 0 and every key byte land.
bool freeLand(const MapGenerator& g, int row, int column) {
  // An index past the end of MapTiles counts as not free, so a cell without a compiled tile
  // refuses an obstacle instead of being read out of range.
  const size_t index = g.TileIndexAt(row, column);
  if (index >= g.MapTiles.size()) return false;
  const CompiledTile& tile = g.MapTiles[index];
  if (tile.pass != PassLand) return false;
  // Being passable as land is not enough: one key byte of water or coast refuses the tile.
  return std::all_of(tile.key.begin(), tile.key.end(), [](uint8_t b) { return b == CodeLand; });
}

}  // namespace

// Tries anchors in growing squares around (row, column), f = 0 to r, and puts the obstacle at the
// first one that fits. With r = 10 the search reaches ten cells each way; if nothing fits, the map
// stays as it was. An o of -1 draws the obstacle at random, and one draw serves the whole search.
void MapGenerator::PlaceObstacle(int32_t row, int32_t column, int32_t r, int32_t o, bool check,
                                  Workspace& ws) {
  const Tileset* tileset = CompilingTileset(*this, ws);
  if (!tileset || tileset->Obstacles.empty()) return;
  if (TileIndexGrid.size() != static_cast<size_t>(MapWidth) * MapHeight) return;
  // Drawn after the early returns, so a call without a usable tileset takes no random number here.
  if (o == -1)
    o = static_cast<int32_t>(ws.Random.System.Draw(static_cast<uint32_t>(tileset->ObstacleHigh() + 1)));
  if (o < 0 || o > tileset->ObstacleHigh()) return;
  const Obstacle& obstacle = tileset->Obstacles[o];
  // The shorter list sets the limit, so both can be indexed by k below.
  const int cells = static_cast<int>(std::min(obstacle.Tiles.size(), obstacle.Cells.size()));
  for (int f = 0; f <= r; ++f)
    for (int ar = row - f; ar <= row + f; ++ar)
      for (int ac = column - f; ac <= column + f; ++ac) {
        bool blocked = false;
        for (int k = 0; k < cells; ++k) {
          const int tr = ar + obstacle.Cells[k].y, tc = ac + obstacle.Cells[k].x;
          // An obstacle may hang over the map's edge: a cell outside does not block the anchor and
          // is left out when the tiles are written. The cell with index 1 is the exception and has
          // to lie inside.
          if (!blocked && insideMap(*this, tr, tc))
            blocked = !freeLand(*this, tr, tc);
          else if (k == 1)
            blocked = true;
        }
        // Without the check the very first anchor, (row, column) itself, is taken, so r has no
        // effect: the savefile call passes 1 and still hits its exact cell.
        if (!check) blocked = false;
        if (blocked) continue;
        for (int k = 0; k < cells; ++k) {
          const int tr = ar + obstacle.Cells[k].y, tc = ac + obstacle.Cells[k].x;
          if (insideMap(*this, tr, tc))
            TileIndexAt(tr, tc) = static_cast<uint16_t>(FindOrAddBitmap(obstacle.Tiles[k]));
        }
        return;
      }
}

// total must match the calls of step below: one for each row and column of the ring, one for each
// random try. A 112 x 112 map with an amount of 50 gives 224 + 51 = 275. step divides by total, so
// it may run only under a flag that has added to it.
void MapGenerator::PlaceObstacles(Workspace& ws) {
  int total = 0;
  if (ObstacleRing) total += MapWidth + MapHeight;
  if (ObstacleEverywhere) total += ObstacleAmount + 1;
  int done = 0;
  const std::string caption = ws.host.Pick("Берег 100% Препятствия ", "Beach 100% Obstacles ");
  auto step = [&] {
    ++done;
    const int percent = done * 100 / total;  // in integers, as for the map columns
    ws.host.ShowProgress(caption + std::to_string(percent) + " %");
  };

  if (!ObstaclesOn && !SavefileName.empty()) {
    const Tileset* tileset = CompilingTileset(*this, ws);
    // The search does not stop at a match, so the last 1 x 1 obstacle is used. If there is none, o
    // stays -1 and the test below skips the placing; passed on, -1 would mean a random obstacle.
    int32_t o = -1;
    if (tileset)
      for (int32_t k = 0; k <= tileset->ObstacleHigh(); ++k)
        if (tileset->Obstacles[k].Width == 1 && tileset->Obstacles[k].Height == 1) o = k;
    // The cells come from the layout's reading of the savefile, not from a second one.
    if (o >= 0 && SavefileBlocked.size() == static_cast<size_t>(SavefileSide) * SavefileSide)
      for (int a = 0; a < SavefileSide; ++a)
        for (int b = 0; b < SavefileSide; ++b)
          if (SavefileBlocked[static_cast<size_t>(a) * SavefileSide + b])
            PlaceObstacle(a, b, 1, o, false, ws);
  }

  if (!ObstaclesOn) return;
  RatioTable& table = ws.Random.Table;
  // The table is asked only for land cells, so the order of these conditions decides which numbers
  // later calls get. Corner cells come up twice, once by row and once by column.
  auto borderCell = [&](int row, int column) {
    const size_t index = TileIndexAt(row, column);
    if (index < MapTiles.size() && MapTiles[index].pass == PassLand && table.TableRandom(3) != 1)
      PlaceObstacle(row, column, 10, -1, true, ws);
  };
  if (ObstacleRing && !TileIndexGrid.empty()) {
    for (int row = 0; row < MapHeight; ++row) {
      borderCell(row, 0);
      borderCell(row, MapWidth - 1);
      step();
    }
    for (int column = 0; column < MapWidth; ++column) {
      borderCell(0, column);
      borderCell(MapHeight - 1, column);
      step();
    }
  }
  if (ObstacleEverywhere)
    for (int k = 0; k <= ObstacleAmount; ++k) {
      // Row before column: swapping the two draws would scatter the obstacles differently for the
      // same table sequence.
      const int row = table.TableRandom(MapHeight);
      const int column = table.TableRandom(MapWidth);
      PlaceObstacle(row, column, 10, -1, true, ws);
      step();
    }
}
