/*
 * Counts cells by class and turns the counts into whole percentages. MeasureLayout reads the grid
 * as it stands and finds coast from neighbouring cells, while MeasureCompiledShares first rebuilds
 * and classifies the grid, then counts one class per map cell. Both finish in sharesOf.
 */
#include "LayoutShares.h"

#include <array>
#include <cmath>

#include "MapGenerator.h"
#include "TileKey.h"
#include "spritegen/CoastShape.h"

namespace {
bool isWater(uint8_t code) { return code == 1 || code == 3; }

LayoutShares sharesOf(long land, long water, long coast) {
  LayoutShares shares;
  const long total = land + water + coast;
  if (total == 0) return shares;
  shares.Water = static_cast<int>(std::lround(100.0 * water / total));
  shares.Coast = static_cast<int>(std::lround(100.0 * coast / total));
  // Land takes the rounding remainder and can drop below zero: water 1 and coast 199 of 200 cells
  // round to 1 and 100, leaving -1, which the next step takes from coast to give 0, 1, 99.
  shares.Land = 100 - shares.Water - shares.Coast;
  if (shares.Land < 0) {  // two halves rounded up
    shares.Coast += shares.Land;
    shares.Land = 0;
  }
  return shares;
}
}  // namespace

LayoutShares MeasureLayout(const MapGenerator& g) {
  const int n = g.GridN();
  const int m = g.GridM();
  if (n < 2 || m < 2 || g.LayoutGrid.size() < static_cast<size_t>(n + 1) * (m + 1)) return {};
  const int scale = std::max<int>(g.GridScale, 1);
  long land = 0, water = 0, coast = 0;
  // The border is one layout cell, so scale grid positions on each side; skipping it also keeps
  // the x - 1 and x + 1 lookups inside the grid.
  for (int x = scale; x < n - scale + 1 && x <= n; ++x)
    for (int y = scale; y < m - scale + 1 && y <= m; ++y) {
      const uint8_t code = g.Cell(x, y);
      if (isWater(code)) {
        ++water;
      } else if (code == 2 || isWater(g.Cell(x - 1, y)) || isWater(g.Cell(x + 1, y)) ||
                 isWater(g.Cell(x, y - 1)) || isWater(g.Cell(x, y + 1))) {
        ++coast;
      } else {
        ++land;
      }
    }
  return sharesOf(land, water, coast);
}

LayoutShares MeasureCompiledShares(MapGenerator& g, const GeneratorSettings& settings, RatioTable& table,
                                   Host& host) {
  g.BuildLayout(KeySide, settings, table, host);
  if (g.MapWidth == 0 || g.MapHeight == 0) return {};
  g.ClassifyCoasts();
  std::array<long, 3> cells{};  // land, water, coast
  for (int row = 0; row < g.MapHeight; ++row)
    for (int column = 0; column < g.MapWidth; ++column) ++cells[KeyClass(g.KeyOf(row, column))];
  return sharesOf(cells[0], cells[1], cells[2]);
}
