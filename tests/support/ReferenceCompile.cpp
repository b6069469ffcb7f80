/*
 * Compiles a map with plain loops: terrain cells are classified, each tile's 16 by 16 cells form a
 * key, and the key is looked up or built into a tile. Variants, obstacles, minimap and text
 * follow. The work happens on the workspace's own MapGenerator, whose grid, tile lists and cache
 * the helpers share. Steps draw from the workspace's random sources as they go, so reordering
 * them, or adding a draw, changes the map.
 */
#include "ReferenceCompile.h"

#include <algorithm>

#include "ReferenceCoastShape.h"
#include "TestSupport.h"
#include "common/Workspace.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

namespace {

void classify(MapGenerator& g, uint8_t target, int min, uint8_t neighbour, uint8_t result) {
  // The outermost cells are left out so that the 3 by 3 window stays within the grid.
  for (int x = 1; x <= g.GridN() - 1; ++x)
    for (int y = 1; y <= g.GridM() - 1; ++y) {
      if (g.Cell(x, y) != target) continue;
      int count = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) count += g.Cell(x + dx, y + dy) == neighbour;
      // Written in place: when result equals neighbour, a changed cell already counts for the
      // cells scanned after it. Callers pass a spare code to prevent that.
      if (count >= min) g.Cell(x, y) = result;
    }
}

void replace(MapGenerator& g, uint8_t from, uint8_t to) {
  for (int x = 0; x <= g.GridN(); ++x)
    for (int y = 0; y <= g.GridM(); ++y)
      if (g.Cell(x, y) == from) g.Cell(x, y) = to;
}

// Looks among the map's tiles first, then in the loaded cache; -1 tells the caller to build the
// tile. Only a hit in the map's tiles raises the usage count here.
int32_t lookup(MapGenerator& g, const TileKey& key, Workspace& ws) {
  for (int32_t i = 0; i <= g.MapTilesHigh(); ++i)
    if (g.MapTiles[i].key == key) {
      ++g.TileUsage[i];
      return i;
    }
  if (!g.CacheLoaded) return -1;
  for (int32_t i = 0; i <= g.CacheHigh(); ++i)
    if (g.CacheIndex[i].key == key) return g.FetchCachedTile(i, ws);
  return -1;
}

int32_t findOrAddBitmap(MapGenerator& g, const TileRecord& record) {
  // Reusing an equal bitmap with equal passability keeps repeated obstacles from adding tiles; the
  // search runs from the newest back.
  for (int32_t i = g.MapTilesHigh(); i >= 0; --i)
    if (g.TileBitmaps[i].Pixels == record.Pixels && g.MapTiles[i].pass == record.Passability) return i;
  CompiledTile item;
  item.key.fill(CodeFinishedBitmap);
  item.shape = record;
  item.pass = record.Passability;
  return g.AppendMapTile(std::move(item), record);
}

// A new tile from the plain coast-tile builder, appended to the map and the cache.
int32_t addGeneratedTile(MapGenerator& g, const TileKey& key, const TileContext& context, Workspace& ws) {
  SpriteGenerator& sprites = *ws.MainSpriteGenerator;
  sprites.Key = key;
  sprites.Context = context;
  // Passing ReferenceDeriveCoastShape makes the generator take its coast shapes from the plain
  // passes.
  sprites.BuildCoastTile(g.CompileTileset, ws.Random.System, ws.Random.Table, ws.host, ReferenceDeriveCoastShape);
  CompiledTile item;
  item.key = key;
  item.shape = sprites.Shape;
  item.pass = sprites.TileClass;
  const int32_t index = g.AppendMapTile(std::move(item), sprites.Source);
  // Uses the generator's shape, since item has already been moved from.
  g.AppendToCache(key, sprites.Shape, ws);
  return index;
}

// Needs class 0 and a key of nothing but zeros, so one beach cell in the tile is enough to refuse
// it.
bool freeLand(const MapGenerator& g, int row, int column) {
  const CompiledTile& tile = g.MapTiles[g.TileIndexAt(row, column)];
  if (tile.pass != 0) return false;
  for (uint8_t b : tile.key)
    if (b != 0) return false;
  return true;
}

void placeObstacle(MapGenerator& g, Workspace& ws, int row, int column, int r, int o, bool check) {
  const Tileset* tileset = g.CompileTileset;
  if (!tileset || tileset->Obstacles.empty()) return;
  if (o == -1)
    o = static_cast<int>(ws.Random.System.Draw(static_cast<uint32_t>(tileset->ObstacleHigh() + 1)));
  const Obstacle& ob = tileset->Obstacles[o];
  auto inside = [&](int tr, int tc) { return tr >= 0 && tc >= 0 && tr < g.MapHeight && tc < g.MapWidth; };
  // Tries the wanted place first, then squares of growing radius, each scanned in full; the first
  // place that fits wins. With r = 10 the last square is 21 by 21 tiles. If none fits, nothing is
  // placed.
  for (int f = 0; f <= r; ++f)
    for (int ar = row - f; ar <= row + f; ++ar)
      for (int ac = column - f; ac <= column + f; ++ac) {
        bool blocked = false;
        for (int k = 0; k <= ob.TileHigh(); ++k) {
          const int tr = ar + ob.Cells[k].y, tc = ac + ob.Cells[k].x;
          // A cell off the map counts against the place only when it is cell 1. For cells ordered
          // (0,0), (0,1), (1,0), (1,1) as x, y, hanging over the bottom edge is refused, but over
          // the right edge is allowed.
          if (!blocked && inside(tr, tc))
            blocked = !freeLand(g, tr, tc);
          else if (k == 1)
            blocked = true;
        }
        // Without the check the first place tried, row and column themselves, is taken whatever
        // lies there.
        if (!check) blocked = false;
        if (!blocked) {
          for (int k = 0; k <= ob.TileHigh(); ++k) {
            const int tr = ar + ob.Cells[k].y, tc = ac + ob.Cells[k].x;
            if (inside(tr, tc))
              g.TileIndexAt(tr, tc) = static_cast<uint16_t>(findOrAddBitmap(g, ob.Tiles[k]));
          }
          return;
        }
      }
}

void placeObstacles(MapGenerator& g, Workspace& ws) {
  // Counts the steps ahead for the percentage: a 40 by 40 map with amount 50 has 80 ring steps and
  // 51 scattered ones, 131 in all.
  int total = 0, done = 0;
  if (g.ObstacleRing) total += g.MapWidth + g.MapHeight;
  if (g.ObstacleEverywhere) total += g.ObstacleAmount + 1;
  auto step = [&] {
    ++done;
    ws.host.ShowProgress("Beach 100% Obstacles " + std::to_string(done * 100 / total) + " %");
  };
  if (!g.ObstaclesOn && !g.SavefileName.empty()) {
    int o = -1;
    // The last 1 by 1 obstacle wins, as later matches overwrite o; with none, o stays -1 and the
    // savefile is not applied.
    for (int k = 0; k <= g.CompileTileset->ObstacleHigh(); ++k)
      if (g.CompileTileset->Obstacles[k].Width == 1 && g.CompileTileset->Obstacles[k].Height == 1) o = k;
    const auto bytes = ReadWholeFile(g.SavefileName);
    if (o >= 0 && bytes && bytes->size() >= 224 + 112 * 112)
      for (int a = 0; a < 112; ++a)
        for (int b = 0; b < 112; ++b) {
          // One byte per tile, row by row from offset 224, hence the minimum size of 224 + 12544
          // bytes. Positions outside a smaller map are dropped by placeObstacle.
          const uint8_t type = (*bytes)[224 + a * 112 + b];
          if (type != 1 && type != 2 && type != 4) placeObstacle(g, ws, a, b, 1, o, false);
        }
  }
  if (!g.ObstaclesOn) return;
  if (g.ObstacleRing) {
    for (int r = 0; r < g.MapHeight; ++r) {
      // The class test stands before the draw, so tiles of another class use up no random number.
      // Two of the three possible values place an obstacle.
      for (int c : {0, g.MapWidth - 1})
        if (g.MapTiles[g.TileIndexAt(r, c)].pass == 0 && ws.Random.Table.TableRandom(3) != 1)
          placeObstacle(g, ws, r, c, 10, -1, true);
      step();
    }
    for (int c = 0; c < g.MapWidth; ++c) {
      for (int r : {0, g.MapHeight - 1})
        if (g.MapTiles[g.TileIndexAt(r, c)].pass == 0 && ws.Random.Table.TableRandom(3) != 1)
          placeObstacle(g, ws, r, c, 10, -1, true);
      step();
    }
  }
  if (g.ObstacleEverywhere)
    for (int k = 0; k <= g.ObstacleAmount; ++k) {
      const int r = ws.Random.Table.TableRandom(g.MapHeight);
      const int c = ws.Random.Table.TableRandom(g.MapWidth);
      placeObstacle(g, ws, r, c, 10, -1, true);
      step();
    }
}

}  // namespace

GeneratorSettings ReferenceCaseSettings() {
  GeneratorSettings s;
  s.Mode = GeneratorMode::Lakes;
  s.Quality = BeachQuality::Low;
  s.MapWidth = s.MapHeight = 40;
  return s;
}

void SetReferenceCaseOptions(MapGenerator& g) {
  g.ObstaclesOn = g.ObstacleRing = g.ObstacleEverywhere = true;
  g.ObstacleAmount = 50;
  g.AddText = true;
  g.MapText = "Shoreline";
}

CompileResult ReferenceCompile(Workspace& ws, const GeneratorSettings& settings) {
  MapGenerator& g = *ws.Generator;
  if (!g.CacheLoaded) g.LoadCache(ws);
  // Starts the table at the seed's position, so the layout does not depend on earlier draws from
  // it.
  ws.Random.Table.RatioIndex = g.SeedIndex;
  g.BuildLayout(16, settings, ws.Random.Table, ws.host);
  g.MapTiles.clear();
  g.TileBitmaps.clear();
  g.TileUsage.clear();
  Tileset* tileset = ws.Tilesets ? ws.Tilesets->PaintTileset() : nullptr;
  // Leaves with the layout built and the tile lists already emptied.
  if (!tileset) return CompileResult::NoTileset;
  g.CompileTileset = tileset;
  g.MapPalette = tileset->Palette;
  ws.MainSpriteGenerator->Palette = tileset->Palette;
  g.ClassColours = TilesetClassColours(*tileset);
  g.TileIndexGrid.assign(static_cast<size_t>(g.MapHeight) * g.MapWidth, 0);
  g.MinimapColours.assign(static_cast<size_t>(g.MapHeight) * g.MapWidth, 0);

  // Coast tiling.
  bool stopped = false;
  ws.host.ShowProgress("Preparing...");
  classify(g, 0, 5, 1, 1);
  // Spare code 6 keeps this pass from feeding on its own changes, as 5 and 4 do below. In the end,
  // 2 lines the 0 side of the shore and 3 the 1 side.
  classify(g, 0, 4, 1, 6);
  replace(g, 6, 1);
  classify(g, 0, 1, 1, 2);
  classify(g, 0, 3, 2, 5);
  replace(g, 5, 2);
  classify(g, 1, 1, 2, 3);
  classify(g, 1, 1, 3, 4);
  replace(g, 4, 3);
  for (int c = 0; c < g.MapWidth && !stopped; ++c) {
    for (int r = 0; r < g.MapHeight; ++r) {
      TileKey key;
      for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) key[i * 16 + j] = g.Cell(16 * (c + 1) + i, 16 * (r + 1) + j);
      // Checked once per tile; a stop skips variants, obstacles and text but still runs the
      // closing steps.
      if (g.Stopped) {
        stopped = true;
        break;
      }
      int32_t t = lookup(g, key, ws);
      if (t < 0) {
        // The context is the key's square with 8 more cells on every side: for column 0 the key
        // covers cells 16 to 31 and the context 8 to 39. The offset of one tile leaves room for
        // this at the map's edge.
        TileContext context;
        for (int i = 0; i < 32; ++i)
          for (int j = 0; j < 32; ++j)
            context[i * 32 + j] = g.Cell(16 * (c + 1) - 8 + i, 16 * (r + 1) - 8 + j);
        t = addGeneratedTile(g, key, context, ws);
      }
      g.TileIndexAt(r, c) = static_cast<uint16_t>(t);
      g.MinimapAt(r, c) = g.ClassColours[g.MapTiles[t].pass];
    }
    if (!stopped) ws.host.ShowProgress("Map " + std::to_string((c + 1) * 100 / g.MapWidth) + " %");
  }
  if (!stopped && !g.VeryLowQuality) {
    const int passes = g.LowQuality ? 1 : g.HighQuality ? 5 : 3;
    for (int p = 0; p < passes; ++p) {
      // The limit is taken before the loop, so variants added during this pass wait for the next
      // one.
      const int32_t h = g.MapTilesHigh();
      for (int32_t i = 0; i <= h; ++i) {
        if (g.TileUsage[i] > 20) {
          const int32_t v = g.AddVariant(i, ws);
          // Each place using the tile switches with one chance in two, so a tile used 100 times
          // keeps about 50.
          for (int r = 0; r < g.MapHeight; ++r)
            for (int c = 0; c < g.MapWidth; ++c)
              if (g.TileIndexAt(r, c) == i && ws.Random.System.Draw(2) == 1)
                g.TileIndexAt(r, c) = static_cast<uint16_t>(v);
        }
        g.TileUsage[i] = 0;
      }
      for (int r = 0; r < g.MapHeight; ++r)
        for (int c = 0; c < g.MapWidth; ++c) ++g.TileUsage[g.TileIndexAt(r, c)];
    }
  }

  if (!stopped) {
    // Obstacles go in before the minimap samples the tile bitmaps, so they show on it; the text is
    // written after the sampling.
    placeObstacles(g, ws);
    if (!g.FlatMinimap)
      for (int r = 0; r < g.MapHeight; ++r)
        for (int c = 0; c < g.MapWidth; ++c)
          g.MinimapAt(r, c) = g.TileBitmaps[g.TileIndexAt(r, c)].At(32, 32);
    if (g.AddText) g.WriteMapText(ws);
  }
  g.CompileTileset = nullptr;
  // Rebuilds the layout at scale 1, which has to wait until here because the tiling reads 16 cells
  // per tile.
  g.BuildLayout(1, settings, ws.Random.Table, ws.host);
  return stopped ? CompileResult::Stopped : CompileResult::Compiled;
}
