/*
 * Makes one coast tile: the given deriver produces a shape, PaintShape colours it from the
 * tileset, and the results are stored in Shape and Source.
 */
#include "CoastShape.h"
#include "SpriteGenerator.h"
#include "common/RandomSources.h"

void SpriteGenerator::BuildCoastTile(const Tileset* tileset, SystemRandom& random,
                                   RatioTable& table, Host& host, ShapeDeriver derive) {
  random.ReseedFromClock(host);
  CoastShape derived;
  derive(Key, Context, table, derived);
  TileClass = derived.TileClass;
  Shape.Pixels = derived.Pixels;

  TileRecord painted;
  // Shape.Pixels has to be filled before this call, because Shape is the pattern being painted.
  PaintShape(tileset, Shape, false, 0, painted, random);

  Shape.Marker = 1;
  Shape.Passability = TileClass;
  Shape.Animate = painted.Animate;
  Shape.Purity = derived.Purity;
  Shape.SpriteNumber = painted.SpriteNumber;
  Source.Pixels = painted.Pixels;
  Source.Passability = TileClass;
  Source.Animate = painted.Animate;
  Source.Purity = derived.Purity;
  Source.SpriteNumber = painted.SpriteNumber;
}
