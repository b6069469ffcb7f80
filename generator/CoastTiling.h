// What the coast tiling gives the rest of the compile: the tileset it paints with and the
// painting of a tile from a class pattern. Private to generator/.
#pragma once

#include <cstdint>

#include "generator/TileKey.h"

class MapGenerator;
class Tileset;
struct TileRecord;
struct Workspace;

// The tileset a compilation paints with: the context's CompileTileset, else the library's paint tileset.
const Tileset* CompilingTileset(const MapGenerator& generator, const Workspace& ws);
// Appends a map tile (usage 0, context all 0) whose shape is the given class pattern and whose
// bitmap is painted from it with the compiling tileset; pass is the shape's Passability.
int32_t AppendPaintedTile(MapGenerator& generator, const TileKey& key, const TileRecord& shape,
                          Workspace& ws);
