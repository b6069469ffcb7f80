// Compile: the layout at scale 16 turned into a finished map in the context; HandOver: that
// map given to the map model.
#include <algorithm>

#include "CompileState.h"
#include "MapGenerator.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

CompileResult MapGenerator::Compile(const GeneratorSettings& settings, Workspace& ws) {
  if (!CacheLoaded) LoadCache(ws);
  BuildLayout(16, settings, ws.Random.Table, ws.host);
  CompileState& state = compileState();
  keepCachedShapes();
  MapTiles.clear();
  TileBitmaps.clear();
  TileUsage.clear();
  state.TileKeys.Clear();
  state.BitmapIndex.Clear();

  Tileset* tileset = ws.Tilesets ? ws.Tilesets->PaintTileset() : nullptr;
  if (!tileset) return CompileResult::NoTileset;
  CompileTileset = tileset;
  MapPalette = tileset->Palette;
  if (!ws.MainSpriteGenerator) ws.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  ws.MainSpriteGenerator->Palette = tileset->Palette;
  ClassColours = TilesetClassColours(*tileset);
  const size_t cells = static_cast<size_t>(MapHeight) * MapWidth;
  TileIndexGrid.assign(cells, 0);
  MinimapColours.assign(cells, 0);
  // One tile per cell at most, before variants and bitmaps: no regrowth of the big records.
  MapTiles.reserve(cells + 64);
  streamed_.clear();
  if (TileStream)
    TileStream->Start(MapWidth, MapHeight);
  else
    TileBitmaps.reserve(cells + 64);

  state.Compiling = true;
  state.FileChecked = false;
  const bool finished = TileCells(ws);
  state.Compiling = state.FileChecked = false;
  if (finished) {
    PlaceObstacles(ws);
    if (!FlatMinimap)
      for (size_t i = 0; i < cells; ++i)
        if (TileIndexGrid[i] < pictureCount()) MinimapColours[i] = centreOf(TileIndexGrid[i]);
    if (AddText) WriteMapText(ws);
  }
  CompileTileset = nullptr;
  BuildLayout(1, settings, ws.Random.Table, ws.host);
  return finished ? CompileResult::Compiled : CompileResult::Stopped;
}

void MapGenerator::HandOver(MaxMap& map) {
  CopyMapTo(map);
  // The pictures are the bulk of a map (47 MB on a swamp): moved, never copied.
  map.Tiles = std::move(TileBitmaps);
  TileBitmaps.clear();
  map.Tiles.resize(MapTiles.size());
}

void MapGenerator::CopyMapTo(MaxMap& map) const {
  map.SetSize(MapWidth, MapHeight);
  const bool compiled = TileIndexGrid.size() == static_cast<size_t>(MapWidth) * MapHeight &&
                        MinimapColours.size() == TileIndexGrid.size();
  if (compiled)
    for (int i = 0; i < MapHeight; ++i)
      for (int j = 0; j < MapWidth; ++j) {
        const uint16_t index = TileIndexAt(i, j);
        map.MapDataAt(j, i) = index;
        map.CellAt(j, i) = index;
        map.MinimapAt(j, i) = MinimapAt(i, j);
      }
  map.PassTable.clear();
  map.PassTable.reserve(MapTiles.size());
  for (const CompiledTile& tile : MapTiles) map.PassTable.push_back(tile.pass);
  map.Palette = MapPalette;
  map.MinimapPicture.reset();  // drawn from the old minimap
  map.ContentsReplaced();
  map.Loaded = true;
}
