/*
 * Loads one map tile and the map's palette into a sprite generator; an index out of range changes
 * nothing.
 */
#include "MaxMap.h"
#include "spritegen/SpriteGenerator.h"

void TileToSpriteGenerator(const MaxMap& map, int index, SpriteGenerator& generator) {
  if (index < 0 || index >= map.TileCount()) return;
  generator.Palette = map.Palette;
  generator.LoadTile(map.Tiles[static_cast<size_t>(index)]);
}
