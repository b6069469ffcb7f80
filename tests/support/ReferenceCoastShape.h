// The coast-tile builder's cellular steps done the straightforward way: every pass a plain
// in-place scan, one table draw at a time. Tests and the fuzz target compare the vectorised
// builder against it; the benchmarks time it beside the fast one.
#pragma once

#include "spritegen/CoastShape.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

void ReferenceDeriveCoastShape(const CoastKey& key, const CoastContext& context, RatioTable& table,
                               CoastShape& out);
