/*
 * Lets the generator build an empty layout, then stamps the chosen mode's land and water onto that
 * grid one point at a time, with the manual strokes last. All helpers draw into the same
 * generator, so the order of the steps is part of the result. Before each run of stamps MakeBrush
 * gets the width that Stamp is then given.
 */
#include "ReferenceLayout.h"

#include <cmath>
#include <numbers>

#include "common/RandomSources.h"

// Walks 361 rays, so radii needs entries 0 to 360, and stamps each from the centre outwards. The
// radius is a percentage of size: 50 with size 10 gives length 5, hence six stamps, k = 0 to 5.
void ReferenceDrawIsland(MapGenerator& g, const Island& island, int32_t size, uint8_t mode) {
  const int s = g.GridScale;
  g.MakeBrush(s);
  for (int a = 0; a <= 360; ++a) {
    // The angle is rounded to float first; because positions are truncated to whole cells, another
    // rounding could shift a stamp by one cell.
    const float theta = static_cast<float>(a * std::numbers::pi / 180.0);
    const int length = static_cast<int>(std::trunc(island.radii[a] * static_cast<double>(size) / 100.0));
    for (int k = 0; k <= length; ++k) {
      const int px =
          static_cast<int>(std::trunc(std::sin(static_cast<double>(theta)) * k * s)) + s * island.x;
      const int py =
          static_cast<int>(std::trunc(std::cos(static_cast<double>(theta)) * k * s)) + s * island.y;
      g.Stamp(MakePoint(px, py), s, mode);
    }
  }
}

static void spiral(MapGenerator& g, const GeneratorSettings& settings) {
  const int s = g.GridScale, n = g.GridN(), m = g.GridM();
  const int width = settings.SpiralWidth.Position * s, step = settings.SpiralStep.Position * s;
  g.MakeBrush(width);
  int angle = settings.SpiralRotate.Position;
  float rho = 0;
  const int c = n / 2;
  do {
    angle = angle + 1;
    if (angle > 360) angle -= 360;
    // The radius grows by step / 200 per degree: a step of 20 adds 0.1, or 36 cells in a full
    // turn. The step must be positive, or rho never passes c and the loop does not end.
    rho = static_cast<float>(static_cast<double>(rho) + step / 200.0);
    const float theta = static_cast<float>(angle * std::numbers::pi / 180.0);
    g.Stamp(MakePoint(static_cast<int>(std::trunc(std::sin(static_cast<double>(theta)) * rho)) + c,
                      static_cast<int>(std::trunc(std::cos(static_cast<double>(theta)) * rho)) + c),
            width, ModeLand);
  } while (!(rho > c));
  // The corner squares are cleared after the arm, so they cut away whatever it left there. With n
  // = 100 and size 5 they cover columns 10 to 15 and 85 to 90.
  const int size = settings.SpiralCorner.Position * s, x0 = n / 10, y0 = m / 10;
  for (int i = 0; i <= size; ++i)
    for (int j = 0; j <= size; ++j) {
      g.Cell(x0 + i, y0 + j) = 0;
      g.Cell(n - i - x0, m - j - y0) = 0;
      g.Cell(x0 + i, m - j - y0) = 0;
      g.Cell(n - i - x0, y0 + j) = 0;
    }
}

static void stripes(MapGenerator& g, const GeneratorSettings& settings) {
  const int s = g.GridScale;
  const int r = settings.StripeWidth.Position * s;
  g.MakeBrush(r);
  for (int a = 0; a <= settings.StripesCount.Position; ++a)
    for (int b = 0; b <= settings.StripeLength.Position; ++b) {
      const StripePoint& p = g.Stripes[a].points[b];
      g.Stamp(MakePoint(p.x * s, p.y * s), r, ModeLand);
    }
  g.MakeBrush(6);
  for (int a = 0; a <= settings.StripesCount.Position; ++a)
    for (int b = 0; b <= settings.StripeLength.Position; ++b) {
      const StripePoint& p = g.Stripes[a].points[b];
      for (size_t c = 0; c < p.jitter.size(); ++c)
        if (settings.StripeWidth.Position >= static_cast<int>(c))
          g.Stamp(MakePoint(p.x * s, p.y * s), 6, ModeLand);
    }
}

std::vector<uint8_t> ReferenceLayout(MapGenerator& g, int scale, const GeneratorSettings& settings,
                                     RatioTable& table, Host& host) {
  // Mode and manual paint are turned off in a copy, which leaves the shapes to the stamps below.
  GeneratorSettings water = settings;
  water.Mode = GeneratorMode::Empty;
  water.ManualPaint = false;
  g.BuildLayout(scale, water, table, host);
  const int s = g.GridScale;
  switch (settings.Mode) {
    case GeneratorMode::Islands:
      for (int k = 0; k <= settings.IslandsCount.Position; ++k)
        ReferenceDrawIsland(g, g.Islands[k], settings.IslandSize.Position, ModeLand);
      break;
    case GeneratorMode::Lakes:
      for (int k = 0; k <= settings.LakeIslandsCount.Position; ++k)
        ReferenceDrawIsland(g, g.LakeIslands[k], settings.LakeIslandSize.Position, ModeLand);
      for (int k = 0; k <= settings.LakesCount.Position; ++k)
        ReferenceDrawIsland(g, g.Lakes[k], settings.LakeSize.Position, ModeWater);
      break;
    case GeneratorMode::Cross:
      // Entries 0 to 3 are the corner islands, so a cross size of 5 draws entries 4 to 8.
      for (int k = 4; k <= settings.CrossSize.Position + 3; ++k)
        ReferenceDrawIsland(g, g.CrossIslands[k], settings.CrossWidth.Position, ModeLand);
      for (int k = 0; k <= 3; ++k)
        ReferenceDrawIsland(g, g.CrossIslands[k], settings.CornerIslandSize.Position, ModeLand);
      break;
    case GeneratorMode::Spiral:
      spiral(g, settings);
      break;
    case GeneratorMode::Stripes:
      stripes(g, settings);
      break;
    default:
      break;
  }
  if (settings.ManualPaint) {
    int last = -1;
    for (int k = 0; k <= g.StrokesHigh(); ++k) {
      // Integer division: scale 2 and stroke width 25 give r = 5 and a brush of 10. An r of 0 is
      // raised to 1.
      const int r = s * g.StrokeWidths[k] / 10;
      if (r != last) {
        last = r < 1 ? 1 : r;
        g.MakeBrush(2 * last);
      }
      g.Stamp(MakePoint(g.StrokePoints[k].x * s + s, g.StrokePoints[k].y * s + s), 2 * last,
              g.StrokeModes[k] == 1 ? ModeWater : ModeLand);
    }
  }
  return g.LayoutGrid;
}
