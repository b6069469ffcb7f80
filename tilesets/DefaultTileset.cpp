// The built-in tileset: grass, earth, sand, water and rocks made from seeded value noise, so
// that every build makes the same bytes. Sprites use only the palette indices 64..159, which
// the game takes from the map; the water colours sit in its colour-cycled ranges.
#include <algorithm>
#include <cmath>

#include "KVSSpriteCollection.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Palette ranges of the built-in tileset.
constexpr int GrassFirst = 64, GrassCount = 16;  // 64..79
constexpr int EarthFirst = 80, EarthCount = 16;  // 80..95
constexpr int SandFirst = 128, SandCount = 16;   // 128..143
constexpr int RockFirst = 144, RockCount = 16;   // 144..159

// The game cycles each of these water ranges; deepest first.
struct WaterRange {
  int First;
  int Count;
};
constexpr WaterRange WaterRanges[5] = {{96, 7}, {103, 7}, {110, 7}, {117, 6}, {123, 5}};

struct Rgb {
  double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t channel(double v) {
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

void setColour(TPalette& palette, int index, Rgb c) {
  palette[index] = PaletteEntry{channel(c.b), channel(c.g), channel(c.r), 0};
}

void setRamp(TPalette& palette, int first, int count, Rgb dark, Rgb light) {
  for (int i = 0; i < count; ++i)
    setColour(palette, first + i, mix(dark, light, count > 1 ? double(i) / (count - 1) : 0));
}

TPalette makePalette() {
  TPalette palette{};
  // The game's own colours for units and interface live outside 64..159; a grey ramp keeps
  // the tileset's pictures viewable.
  for (int i = 0; i < 64; ++i) setColour(palette, i, {i * 4.0, i * 4.0, i * 4.0});
  for (int i = 160; i < 256; ++i) {
    const double v = (i - 160) * 255.0 / 95;
    setColour(palette, i, {v, v, v});
  }
  setRamp(palette, GrassFirst, GrassCount, {30, 54, 20}, {128, 156, 66});
  setRamp(palette, EarthFirst, EarthCount, {58, 42, 26}, {156, 126, 84});
  setRamp(palette, SandFirst, SandCount, {150, 126, 82}, {232, 214, 164});
  setRamp(palette, RockFirst, RockCount, {44, 42, 42}, {204, 198, 188});
  // Each cycled range is one smooth loop of shades around its depth's colour, so rotating it
  // makes the water shimmer without jumps.
  const Rgb depth[5] = {{16, 38, 76}, {22, 54, 96}, {30, 74, 114}, {44, 98, 130}, {70, 128, 148}};
  for (int level = 0; level < 5; ++level) {
    const WaterRange range = WaterRanges[level];
    for (int i = 0; i < range.Count; ++i) {
      const double f = 1.0 + 0.11 * std::cos(2 * Pi * i / range.Count);
      const Rgb base = depth[level];
      setColour(palette, range.First + i, {base.r * f, base.g * f, base.b * (0.5 + 0.5 * f)});
    }
  }
  return palette;
}

// Seeded value noise with its own hash, no shared random state.
uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h =
      seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double lattice(int32_t x, int32_t y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  return (hash(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF);
}

double smooth(double t) {
  return t * t * (3 - 2 * t);
}

// Value noise in 0..1 with lattice spacing cell pixels, repeating every period lattice cells.
double valueNoise(double x, double y, int cell, int period, uint32_t seed) {
  const double fx = x / cell, fy = y / cell;
  const int32_t ix = static_cast<int32_t>(std::floor(fx)), iy = static_cast<int32_t>(std::floor(fy));
  const double tx = smooth(fx - ix), ty = smooth(fy - iy);
  const double a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
  const double c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal sum of octaves from cell largest down to 2 pixels; repeats every repeat pixels
// (a multiple of 64 keeps a sprite seamless beside itself).
double fbm(double x, double y, int largest, int repeat, uint32_t seed, double gain = 0.5) {
  double sum = 0, weight = 1, total = 0;
  for (int cell = largest; cell >= 2; cell /= 2) {
    sum += weight * valueNoise(x, y, cell, std::max(1, repeat / cell), seed + cell * 7919u);
    total += weight;
    weight *= gain;
  }
  return sum / total;
}

// A fine ordered dither in -0.5..0.5 so that shade steps do not band.
double dither(int x, int y) {
  static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (bayer[y & 3][x & 3] + 0.5) / 16 - 0.5;
}

uint8_t shade(int first, int count, double v, int x, int y, double ditherAmount = 0.6) {
  const int i = static_cast<int>(std::floor(v * count + dither(x, y) * ditherAmount));
  return static_cast<uint8_t>(first + std::clamp(i, 0, count - 1));
}

// Contrast stretch of a noise value around its mean 0.5.
double stretch(double v, double factor) {
  return std::clamp(0.5 + (v - 0.5) * factor, 0.0, 1.0);
}

uint8_t grassPixel(int x, int y, uint32_t seed) {
  const double v = stretch(fbm(x, y, 32, 64, seed, 0.55), 2.2);
  return shade(GrassFirst, GrassCount, v, x, y);
}

uint8_t earthPixel(int x, int y, uint32_t seed) {
  const double v = stretch(fbm(x, y, 16, 64, seed, 0.6), 2.4);
  return shade(EarthFirst, EarthCount, v, x, y);
}

uint8_t sandPixel(int x, int y, uint32_t seed) {
  // Wind ripples across the grain.
  const double ripple =
      0.5 + 0.5 * std::sin(2 * Pi * (3 * x + 2 * y) / 64.0 + 3 * fbm(x, y, 16, 64, seed + 5));
  const double v = stretch(0.7 * fbm(x, y, 16, 64, seed, 0.6) + 0.3 * ripple, 2.0);
  return shade(SandFirst, SandCount, v, x, y);
}

// A water pixel at a depth level 0 (deep) .. 4 (shallow); the position inside the level's
// cycled range follows a wave phase that repeats across the tile.
uint8_t waterPixel(int x, int y, double level, uint32_t seed, int kx, int ky) {
  const int l = std::clamp(static_cast<int>(std::floor(level)), 0, 4);
  const WaterRange range = WaterRanges[l];
  double phase = (kx * x + ky * y) / 64.0 + 1.5 * fbm(x, y, 32, 64, seed + 101);
  phase -= std::floor(phase);
  const int i = std::min(range.Count - 1, static_cast<int>(phase * range.Count));
  return static_cast<uint8_t>(range.First + i);
}

TSRCBitmap picture(uint8_t list, uint8_t animate) {
  TSRCBitmap sprite;
  sprite.Kind = SpriteKindPicture;
  sprite.List = list;
  sprite.Tile.Animate = animate;
  return sprite;
}

template <typename F>
TSRCBitmap paint(uint8_t list, uint8_t animate, F pixel) {
  TSRCBitmap sprite = picture(list, animate);
  for (int y = 0; y < TileSide; ++y)
    for (int x = 0; x < TileSide; ++x) sprite.Tile.At(y, x) = pixel(x, y);
  return sprite;
}

std::vector<TSRCBitmap> makeLand() {
  std::vector<TSRCBitmap> land;
  land.push_back(paint(ListLand, 0, [](int x, int y) { return grassPixel(x, y, 11); }));
  // Meadow with bare patches.
  land.push_back(paint(ListLand, 0, [](int x, int y) {
    const double patch = fbm(x, y, 32, 64, 23);
    return patch > 0.6 ? earthPixel(x, y, 24) : grassPixel(x, y, 25);
  }));
  // Dry earth with tufts of grass.
  land.push_back(paint(ListLand, 0, [](int x, int y) {
    const double tuft = fbm(x, y, 8, 64, 31, 0.7);
    return tuft > 0.66 ? grassPixel(x, y, 32) : earthPixel(x, y, 33);
  }));
  // Sandy ground with sparse grass.
  land.push_back(paint(ListLand, 0, [](int x, int y) {
    const double tuft = fbm(x, y, 16, 64, 41, 0.6);
    return tuft > 0.63 ? grassPixel(x, y, 42) : sandPixel(x, y, 43);
  }));
  return land;
}

std::vector<TSRCBitmap> makeWater() {
  std::vector<TSRCBitmap> water;
  struct Kind {
    double low, high;
    uint32_t seed;
    int kx, ky;
  };
  const Kind kinds[] = {{0.0, 1.2, 51, 2, 1}, {0.2, 1.8, 52, 1, 2}, {0.8, 2.6, 53, 3, -1}};
  for (const Kind& k : kinds)
    water.push_back(paint(ListWater, 1, [k](int x, int y) {
      const double depth = k.low + (k.high - k.low) * stretch(fbm(x, y, 32, 64, k.seed), 1.8);
      return waterPixel(x, y, depth, k.seed, k.kx, k.ky);
    }));
  return water;
}

std::vector<TSRCBitmap> makeBeach() {
  std::vector<TSRCBitmap> beach;
  beach.push_back(paint(ListBeach, 0, [](int x, int y) { return sandPixel(x, y, 61); }));
  // Shallow bands, from the surf at the sand to the deep water.
  const double levels[] = {4.3, 3.5, 2.8, 2.2, 1.6, 0.9};
  uint32_t seed = 70;
  for (double level : levels) {
    ++seed;
    beach.push_back(paint(ListBeach, 1, [level, seed](int x, int y) {
      const double depth = level + 0.9 * (fbm(x, y, 16, 64, seed) - 0.5);
      return waterPixel(x, y, depth, seed, 1, 1);
    }));
  }
  return beach;
}

struct Boulder {
  double x, y, radius;
};

// Rounded rocks lit from the top left with their shadows on grass, over an area of
// width x height cells.
TSRCObtacle makeRocks(uint16_t width, uint16_t height, const std::vector<Boulder>& boulders, uint32_t seed) {
  const int w = width * TileSide, h = height * TileSide;
  // The boulder covering a point (the one nearest to its centre, relative to its size), and
  // the point's distance from that centre in radii; the outline is roughened by noise.
  auto cover = [&](double px, double py, double& nx, double& ny) {
    double best = 1e9;
    for (const Boulder& b : boulders) {
      const double ux = (px - b.x) / b.radius, uy = (py - b.y) / b.radius;
      const double d = std::hypot(ux, uy);
      if (d < best) {
        best = d;
        nx = ux;
        ny = uy;
      }
    }
    return best - 0.35 * (fbm(px, py, 16, 1024, seed) - 0.5);
  };
  const double lx = -0.55, ly = -0.6, lz = 0.58;  // towards the light
  std::vector<uint8_t> area(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double nx = 0, ny = 0, sx = 0, sy = 0;
      uint8_t pixel;
      if (cover(x, y, nx, ny) < 1) {
        // A dome's normal, bumped by fine noise for the rock's grain.
        const double bx = fbm(x + 1, y, 8, 1024, seed + 3) - fbm(x - 1, y, 8, 1024, seed + 3);
        const double by = fbm(x, y + 1, 8, 1024, seed + 3) - fbm(x, y - 1, 8, 1024, seed + 3);
        const double px = nx * 0.9 + 4 * bx, py = ny * 0.9 + 4 * by;
        const double pz = std::sqrt(std::max(0.08, 1 - std::min(1.0, nx * nx + ny * ny)));
        const double length = std::sqrt(px * px + py * py + pz * pz);
        const double lambert = std::max(0.0, (px * lx + py * ly + pz * lz) / length);
        pixel = shade(RockFirst, RockCount, 0.12 + 0.8 * lambert, x, y);
      } else {
        pixel = grassPixel(x, y, 11);
        if (cover(x - 5, y - 4, sx, sy) < 1) pixel = static_cast<uint8_t>(std::max(GrassFirst, pixel - 6));
      }
      area[static_cast<size_t>(y) * w + x] = pixel;
    }
  TSRCObtacle obstacle;
  obstacle.ResetGrid(width, height);
  for (int cy = 0; cy < height; ++cy)
    for (int cx = 0; cx < width; ++cx) {
      TileRecord tile;
      tile.Passability = PassBlocked;
      for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x)
          tile.At(y, x) = area[static_cast<size_t>(cy * TileSide + y) * w + cx * TileSide + x];
      obstacle.Tiles.push_back(tile);
      obstacle.Cells.push_back(MakePoint(cx, cy));
      obstacle.GridAt(cx, cy) = PassBlocked;
    }
  return obstacle;
}

std::vector<TSRCObtacle> makeObstacles() {
  std::vector<TSRCObtacle> obstacles;
  obstacles.push_back(makeRocks(1, 1, {{30, 32, 21}}, 81));
  obstacles.push_back(makeRocks(1, 1, {{22, 24, 12}, {40, 38, 14}, {24, 45, 8}}, 82));
  obstacles.push_back(makeRocks(1, 1, {{34, 30, 9}, {20, 40, 6}}, 83));
  obstacles.push_back(makeRocks(2, 2, {{60, 62, 40}, {88, 84, 24}, {36, 88, 16}}, 84));
  obstacles.push_back(makeRocks(2, 2, {{28, 30, 16}, {52, 52, 22}, {78, 76, 20}, {100, 98, 14}}, 85));
  return obstacles;
}

}  // namespace

std::unique_ptr<TKVSSpriteCollection> MakeDefaultTileset() {
  auto tileset = std::make_unique<TKVSSpriteCollection>();
  tileset->Name = "Shoreline default";
  tileset->Palette = makePalette();
  tileset->Land = makeLand();
  tileset->Water = makeWater();
  tileset->Beach = makeBeach();
  tileset->Obstacles = makeObstacles();
  // The numbers a file read would give them.
  int32_t number = 0;
  for (auto* list : {&tileset->Land, &tileset->Water, &tileset->Beach})
    for (TSRCBitmap& sprite : *list) sprite.Tile.SpriteNumber = number++;
  for (TSRCObtacle& obstacle : tileset->Obstacles)
    for (TileRecord& tile : obstacle.Tiles) tile.SpriteNumber = number++;
  return tileset;
}
