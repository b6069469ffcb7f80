// The effects that follow the mode step of a layout build: rough beach, manual paint,
// mirror, beachline quality and the negative map.
#include <algorithm>

#include "DiscUnion.h"
#include "MapGenerator.h"
#include "common/RandomSources.h"

// Turns the surroundings of some shore water cells into land. A block is marked with 6 first, so
// land made in this pass cannot spread further during it; even old land inside a marked block
// stops counting for later cells.
void MapGenerator::roughenBeach(RatioTable& table) {
  const int n = GridN(), m = GridM();
  for (int x = 1; x <= n - 1; ++x)
    for (int y = 1; y <= m - 1; ++y) {
      if (Cell(x, y) != CodeWater) continue;
      int land = 0;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) land += Cell(x + i, y + j) == CodeLand;
      // The draw comes last, so only water cells touching land use one; testing it earlier would
      // change the number of draws.
      if (land == 0 || table.TableRandom(6) != 0) continue;
      // Marked cells count as land only after the pass; the outermost band stays untouched.
      for (int i = std::max(x - 1, 1); i <= std::min(x + 1, n - 1); ++i)
        for (int j = std::max(y - 1, 1); j <= std::min(y + 1, m - 1); ++j) Cell(i, j) = 6;
    }
  for (int x = 1; x <= n - 1; ++x)
    for (int y = 1; y <= m - 1; ++y)
      if (Cell(x, y) == 6) Cell(x, y) = CodeLand;
}

void MapGenerator::manualPaint() {
  const int s = GridScale;
  // Consecutive strokes of one radius and mode are one union of discs.
  std::vector<Point> run;
  // PenRadius returns at least 2, so -1 makes the first stroke open a run, and the flush before it
  // finds nothing to paint.
  int runRadius = -1;
  uint8_t runMode = ModeLand;
  auto flush = [&] {
    if (run.empty()) return;
    if (BrushRadius != runRadius) MakeBrush(runRadius);
    StampAll(run, runRadius, runMode);
    run.clear();
  };
  for (int k = 0; k <= StrokesHigh(); ++k) {
    const int radius = PenRadius(s, StrokeWidths[k]);
    const uint8_t mode = StrokeModes[k] == 1 ? ModeWater : ModeLand;
    if (radius != runRadius || mode != runMode) {
      flush();
      runRadius = radius;
      runMode = mode;
    }
    // The added s skips the layout's border: at scale 16, stroke cell 3 lands on 3 * 16 + 16 = 64.
    run.push_back(MakePoint(StrokePoints[k].x * s + s, StrokePoints[k].y * s + s));
  }
  // The loop paints a run only when the next one differs, so the last run is painted here.
  flush();
}

void MapGenerator::mirror(MirrorEffect effect) {
  const int n = GridN(), m = GridM();
  // Copies the half with y >= x onto the other: Cell(5, 2) takes Cell(2, 5). Both diagonal copies
  // use one range for x and y, so they need n == m.
  auto mainDiagonal = [&] {
    for (int x = 0; x <= n; ++x)
      for (int y = 0; y <= x; ++y) Cell(x, y) = Cell(y, x);
  };
  // Copies the half with x + y >= n onto the other: with n = 10, Cell(5, 2) takes Cell(8, 5).
  auto otherDiagonal = [&] {
    for (int x = 0; x <= n; ++x)
      for (int y = 0; y <= x; ++y) Cell(n - x, y) = Cell(n - y, x);
  };
  switch (effect) {
    case MirrorEffect::Off:
      break;
    case MirrorEffect::LeftRight:
      for (int x = 0; x <= n / 2; ++x)
        for (int y = 0; y <= m; ++y) Cell(n - x, y) = Cell(x, y);
      break;
    case MirrorEffect::TopBottom:
      for (int x = 0; x <= n; ++x)
        for (int y = 0; y <= m / 2; ++y) Cell(x, m - y) = Cell(x, y);
      break;
    case MirrorEffect::LUpRDown:
      mainDiagonal();
      break;
    case MirrorEffect::LDownRUp:
      otherDiagonal();
      break;
    case MirrorEffect::LeftUpToAll:
      // The quarter must be symmetric before it is copied, so the whole grid ends up derived from
      // one eighth.
      mainDiagonal();
      for (int x = 0; x <= n / 2; ++x)
        for (int y = 0; y <= m / 2; ++y) {
          const uint8_t v = Cell(x, y);
          Cell(n - x, y) = v;
          Cell(x, m - y) = v;
          Cell(n - x, m - y) = v;
        }
      break;
    case MirrorEffect::RightUpToAll:
      otherDiagonal();
      for (int x = 0; x <= n / 2; ++x)
        for (int y = 0; y <= m / 2; ++y) {
          const uint8_t v = Cell(n - x, y);
          Cell(x, y) = v;
          Cell(x, m - y) = v;
          Cell(n - x, m - y) = v;
        }
      break;
  }
}

void MapGenerator::lowerQuality(int block) {
  const int n = GridN(), m = GridM();
  // Each block takes the code of its lowest-index corner. The grid has n + 1 columns, so with n =
  // 64 and block = 4 columns 0 to 63 are covered and column 64 keeps its codes; block must not be
  // 0.
  for (int bx = 0; bx <= n / block - 1; ++bx)
    for (int by = 0; by <= m / block - 1; ++by) {
      const uint8_t v = Cell(block * bx, block * by);
      for (int i = 0; i < block; ++i)
        for (int j = 0; j < block; ++j) Cell(block * bx + i, block * by + j) = v;
    }
}

void MapGenerator::negative() {
  // Any code other than water becomes water, border cells included.
  for (uint8_t& cell : LayoutGrid) cell = cell == CodeWater ? CodeLand : CodeWater;
}
