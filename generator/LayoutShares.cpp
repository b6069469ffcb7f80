#include "LayoutShares.h"

#include <cmath>

#include "MapGenerator.h"

namespace {
bool isWater(uint8_t code) { return code == 1 || code == 3; }
}  // namespace

LayoutShares MeasureLayout(const MapGenerator& g) {
  LayoutShares shares;
  const int n = g.GridN();
  const int m = g.GridM();
  if (n < 2 || m < 2 || g.LayoutGrid.size() < static_cast<size_t>(n + 1) * (m + 1)) return shares;
  const int scale = std::max<int>(g.GridScale, 1);
  long land = 0, water = 0, coast = 0;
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
  const long total = land + water + coast;
  if (total == 0) return shares;
  shares.Water = static_cast<int>(std::lround(100.0 * water / total));
  shares.Coast = static_cast<int>(std::lround(100.0 * coast / total));
  shares.Land = 100 - shares.Water - shares.Coast;
  if (shares.Land < 0) {  // two halves rounded up
    shares.Coast += shares.Land;
    shares.Land = 0;
  }
  return shares;
}
