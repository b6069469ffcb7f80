// The built-in tilesets: ground, beach, water and rocks made from seeded value noise, so
// that every build makes the same bytes. One painter serves every climate; a ClimateStyle
// gives its colours, details and seeds. Sprites use only the palette indices 64..159, which
// the game takes from the map; the water colours sit in its colour-cycled ranges 96..127.
// Every still colour keeps out of 96..128: one engine cycles 96..127 by moving 32 entries one
// place up, which overwrites entry 128 on every frame as well.
//
// The compiler puts any Land sample beside any other (and any Water sample beside any other),
// so all samples of a list are variants of one texture: every noise field repeats every 64
// pixels, and near the tile edges every sample fades into one field shared by the whole list.
// Two samples therefore meet along the same pixels a sample meets itself with, and no cell
// edge shows. Only the inside of a tile carries a sample's own pattern and details.
#include <algorithm>
#include <cmath>

#include "ClimateStyle.h"
#include "Tileset.h"
#include "TilesetLibrary.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Palette ranges of the built-in tileset.
constexpr int GrassFirst = 64, GrassCount = 16;   // 64..79
constexpr int EarthFirst = 80, EarthCount = 8;    // 80..87
constexpr int DryFirst = 88, DryCount = 4;        // 88..91, around bare spots
constexpr int FlowerFirst = 92;  // details use 92..95
constexpr int CycledOverflow = 128;               // overwritten by the water cycling; unused
constexpr int SandFirst = 129, SandCount = 15;    // 129..143
constexpr int RockFirst = 144, RockCount = 16;    // 144..159

// The game cycles each of these water ranges; deepest first.
struct WaterRange {
  int First;
  int Count;
};
constexpr WaterRange WaterRanges[5] = {{96, 7}, {103, 7}, {110, 7}, {117, 6}, {123, 5}};

// Seeds of the fields every sample of a list shares along its edges (before a climate's offset).
constexpr uint32_t SharedGrass = 11, SharedWater = 51, SharedSand = 61;

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t channel(double v) {
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

void setColour(ColourPalette& palette, int index, Rgb c) {
  palette[index] = PaletteEntry{channel(c.b), channel(c.g), channel(c.r), 0};
}

void setRamp(ColourPalette& palette, int first, int count, const ColourRamp& ramp) {
  for (int i = 0; i < count; ++i) {
    const double t = count > 1 ? double(i) / (count - 1) : 0;
    setColour(palette, first + i,
              t < 0.5 ? mix(ramp.Dark, ramp.Middle, 2 * t) : mix(ramp.Middle, ramp.Light, 2 * t - 1));
  }
}

ColourPalette makePalette(const ClimateStyle& style) {
  ColourPalette palette{};
  // The game's own colours for units and interface live outside 64..159; a grey ramp keeps
  // the tileset's pictures viewable.
  for (int i = 0; i < 64; ++i) setColour(palette, i, {i * 4.0, i * 4.0, i * 4.0});
  for (int i = 160; i < 256; ++i) {
    const double v = (i - 160) * 255.0 / 95;
    setColour(palette, i, {v, v, v});
  }
  setRamp(palette, GrassFirst, GrassCount, style.Ground);
  setRamp(palette, EarthFirst, EarthCount, style.Spots);
  setRamp(palette, DryFirst, DryCount, style.Rims);
  for (int i = 0; i < 4; ++i) setColour(palette, FlowerFirst + i, style.Details[i]);
  setRamp(palette, SandFirst, SandCount, style.Beach);
  // What the cycling writes there is shallow water, so that is what the entry holds.
  setColour(palette, CycledOverflow, style.WaterLevels[4]);
  setRamp(palette, RockFirst, RockCount, style.Rock);
  // Each cycled range is one smooth loop of shades around its level's colour, so rotating it
  // makes the water shimmer without jumps.
  for (int level = 0; level < 5; ++level) {
    const WaterRange range = WaterRanges[level];
    for (int i = 0; i < range.Count; ++i) {
      const double wave = std::cos(2 * Pi * i / range.Count);
      const Rgb base = style.WaterLevels[level], swing = style.Shimmer;
      setColour(palette, range.First + i,
                {base.r * (1.0 + swing.r * wave), base.g * (1.0 + swing.g * wave), base.b * (1.0 + swing.b * wave)});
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

double unit(uint32_t h) {
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double lattice(int32_t x, int32_t y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  return unit(hash(x, y, seed));
}

double smooth(double t) {
  return t * t * (3 - 2 * t);
}

double smoothStep(double from, double to, double v) {
  return smooth(std::clamp((v - from) / (to - from), 0.0, 1.0));
}

// Value noise in 0..1 with lattice spacing cell pixels, repeating every period lattice cells.
// The lattice is shifted off the pixel grid: the noise is flat at lattice points, which would
// otherwise line up as calm lines along the tile edges and every 16 pixels.
double valueNoise(double x, double y, int cell, int period, uint32_t seed) {
  const double fx = x / cell + 0.61, fy = y / cell + 0.37;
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

// 0 at the tile edges, rising to 1 at reach pixels inside.
double inside(int x, int y, double reach) {
  const int d = std::min(std::min(x, TileSide - 1 - x), std::min(y, TileSide - 1 - y));
  return smoothStep(0, reach, d);
}

// Mixes a sample's own noise value into the shared one with weight w, keeping the spread of
// the values, so that the texture looks the same at the edges as in the inside.
double blend(double shared, double own, double w) {
  const double spread = std::sqrt(w * w + (1 - w) * (1 - w));
  return 0.5 + ((shared - 0.5) * (1 - w) + (own - 0.5) * w) / spread;
}

// The coarse octaves (16 and 8 pixels) of a field repeating every tile.
double coarseNoise(int x, int y, uint32_t seed) {
  return (valueNoise(x, y, 16, 4, seed) * 2 + valueNoise(x, y, 8, 8, seed + 1)) / 3;
}

// Noise around 0.5 for a sample with its own seed. Near the tile edges it fades into the
// field shared by all samples of the list, the coarse octaves over a wide band and the fine
// grain over a narrow one, so that any two samples meet without a seam while the inside of
// each is its own.
double texture(int x, int y, uint32_t sharedSeed, uint32_t seed, double coarse, double fine) {
  double c = coarseNoise(x, y, sharedSeed);
  double m = valueNoise(x, y, 4, 16, sharedSeed + 3), g = valueNoise(x, y, 2, 32, sharedSeed + 4);
  if (seed != sharedSeed) {
    c = blend(c, coarseNoise(x, y, seed), inside(x, y, 10));
    m = blend(m, valueNoise(x, y, 4, 16, seed + 3), inside(x, y, 5));
    g = blend(g, valueNoise(x, y, 2, 32, seed + 4), inside(x, y, 3));
  }
  return 0.5 + coarse * (c - 0.5) + fine * ((2 * m + g) / 3 - 0.5);
}

// A fine dither in -0.5..0.5, repeating every tile, so that shade steps do not band.
double dither(int x, int y, uint32_t seed) {
  return unit(hash(x & (TileSide - 1), y & (TileSide - 1), seed + 997)) - 0.5;
}

uint8_t shade(int first, int count, double v, int x, int y, uint32_t seed, double ditherAmount = 0.8) {
  const int i = static_cast<int>(std::floor(v * count + dither(x, y, seed) * ditherAmount));
  return static_cast<uint8_t>(first + std::clamp(i, 0, count - 1));
}

// Contrast stretch of a noise value around its mean 0.5.
double stretch(double v, double factor) {
  return std::clamp(0.5 + (v - 0.5) * factor, 0.0, 1.0);
}

// A map picture drawn at every s-th pixel shows the pixels at s / 2 + k * s, and the minimap
// the one at (32, 32); flowers keep off them so that a sample's few flowers do not turn up
// as a dot pattern in every cell of a small picture.
bool onPreviewGrid(int x, int y) {
  for (int s = 4; s <= TileSide; s *= 2)
    if (x % s == s / 2 && y % s == s / 2) return true;
  return false;
}

TileSample picture(uint8_t list, uint8_t animate) {
  TileSample sprite;
  sprite.Kind = SpriteKindPicture;
  sprite.List = list;
  sprite.Tile.Animate = animate;
  return sprite;
}

template <typename F>
TileSample paint(uint8_t list, uint8_t animate, F pixel) {
  TileSample sprite = picture(list, animate);
  for (int y = 0; y < TileSide; ++y)
    for (int x = 0; x < TileSide; ++x) sprite.Tile.At(y, x) = pixel(x, y);
  return sprite;
}

// A water pixel at a depth level 0 (deep) .. 4 (shallow); the position inside the level's
// cycled range follows the wave phase.
uint8_t waterPixel(double level, double phase) {
  const int l = std::clamp(static_cast<int>(std::floor(level)), 0, 4);
  const WaterRange range = WaterRanges[l];
  phase -= std::floor(phase);
  const int i = std::min(range.Count - 1, static_cast<int>(phase * range.Count));
  return static_cast<uint8_t>(range.First + i);
}

struct Boulder {
  double x, y, radius;
};

// Paints the samples and obstacles of one climate.
class ClimatePainter {
 public:
  explicit ClimatePainter(const ClimateStyle& style) : style_(style) {}

  std::vector<TileSample> Land() const;
  std::vector<TileSample> Water() const;
  std::vector<TileSample> Beach() const;
  std::vector<Obstacle> Obstacles() const;

 private:
  uint32_t seed(uint32_t base) const { return base + style_.SeedOffset; }

  // Brightness 0..1 of the ground of a Land sample with its own seed; the dunes are the same
  // in every sample, so they run on across the cell edges.
  double groundLight(int x, int y, uint32_t own) const {
    double light = stretch(texture(x, y, seed(SharedGrass), own, 0.55, 1.2), 1.0);
    if (style_.Dunes > 0) {
      const double warp = 2.0 * fbm(x, y, 32, 64, seed(SharedGrass + 9));
      light += style_.Dunes * (0.5 + 0.5 * std::sin(2 * Pi * (x + 2 * y) / 64.0 + warp) - 0.5);
    }
    return light;
  }

  // Brightness 0..1 of a Land sample's ground with its darker patches.
  // The evening offset fades out towards the tile edges, where every sample is the shared field.
  double patchedGround(int x, int y, const LandDetails& d) const {
    double light = groundLight(x, y, d.Seed) + d.Offset * inside(x, y, 10);
    if (d.DarkPatches > 0) {
      const double patch = smoothStep(0.52, 0.62, fbm(x, y, 16, 64, d.Seed + 1, 0.5));
      light -= d.DarkPatches * patch * inside(x, y, 14);
    }
    return light;
  }

  uint8_t landPixel(int x, int y, const LandDetails& d) const;

  // A sample's own noise may come out a little brighter or darker on the whole; shifting it to
  // the common mean keeps cells of different samples from showing as a patchwork.
  LandDetails even(LandDetails d) const {
    d.Seed = seed(d.Seed);
    double sum = 0, reach = 0;
    for (int y = 0; y < TileSide; ++y)
      for (int x = 0; x < TileSide; ++x) sum += patchedGround(x, y, d), reach += inside(x, y, 10);
    d.Offset = (TilePixelCount * 0.5 - sum) / reach;
    return d;
  }

  uint8_t sandPixel(int x, int y) const {
    // Soft wind ripples across the grain, all repeating every tile.
    const uint32_t sand = seed(SharedSand);
    const double warp = 2.5 * fbm(x, y, 16, 64, sand + 5);
    const double ripple = 0.5 + 0.5 * std::sin(2 * Pi * (2 * x + 3 * y) / 64.0 + warp);
    const double v = stretch(0.8 * fbm(x, y, 16, 64, sand, 0.65) + 0.2 * ripple, 2.2);
    return shade(SandFirst, SandCount, v, x, y, sand);
  }

  // Wave phase of the water: the colour cycling runs the shades along it, so its contour
  // lines are the moving wave fronts.
  double wavePhase(int x, int y, uint32_t own) const {
    return 3.0 * texture(x, y, seed(SharedWater) + 1, own + 1, 1.0, 0.5);
  }

  // Noise around 0.5 that moves water between two neighbouring depth levels.
  double depthNoise(int x, int y, uint32_t own) const { return texture(x, y, seed(SharedWater), own, 1.0, 0.3); }

  // Deep water stays in the deepest level with a few lighter crests inside the tile.
  uint8_t deepWaterPixel(int x, int y, uint32_t own) const {
    const double level = 0.5 + 1.2 * inside(x, y, 14) * (depthNoise(x, y, own) - 0.5);
    return waterPixel(level, wavePhase(x, y, own));
  }

  Obstacle rocks(uint16_t width, uint16_t height, const std::vector<Boulder>& boulders, uint32_t own) const;

  const ClimateStyle& style_;
};

uint8_t ClimatePainter::landPixel(int x, int y, const LandDetails& d) const {
  const double w = inside(x, y, 14);
  const double light = patchedGround(x, y, d);
  uint8_t pixel = shade(GrassFirst, GrassCount, light, x, y, d.Seed);
  for (int i = 0; i < d.DirtSpots; ++i) {
    // Small spots half-way between the pixels of the coarser previews (see onPreviewGrid).
    static constexpr int Spots[4][2] = {{16, 32}, {32, 16}, {48, 32}, {32, 48}};
    const int spot = (hash(i, 1, d.Seed) + i) % 4;
    const double cx = Spots[spot][0], cy = Spots[spot][1];
    const double radius = 1.6 + 1.4 * unit(hash(i, 3, d.Seed));
    const double rough = 1.4 * (fbm(x, y, 4, 64, d.Seed + 2) - 0.5);
    const double distance = std::hypot(x - cx, y - cy) + rough;
    if (distance < radius) {
      const double v = stretch(fbm(x, y, 4, 64, d.Seed + 3), 2.5) * (0.55 + 0.45 * distance / radius);
      pixel = shade(EarthFirst, EarthCount, 0.3 + 0.7 * v, x, y, d.Seed);
    } else if (distance < radius + 1.2) {
      pixel = shade(DryFirst, DryCount, 0.2 + 0.6 * light, x, y, d.Seed);
    }
  }
  if (d.Flowers > 0 && !onPreviewGrid(x, y)) {
    const double clump = smoothStep(0.6, 0.7, fbm(x, y, 8, 64, d.Seed + 4, 0.5)) * w;
    const uint32_t h = hash(x, y, d.Seed + 5);
    if (unit(h) < d.Flowers * clump)
      pixel = static_cast<uint8_t>(FlowerFirst +
                                   (unit(hash(0, 0, d.Seed + 6)) < 0.5 ? (h >> 24) % 2 : 2 + (h >> 24) % 2));
  }
  return pixel;
}

std::vector<TileSample> ClimatePainter::Land() const {
  std::vector<TileSample> land;
  for (const LandDetails& sample : style_.Land) {
    const LandDetails d = even(sample);
    land.push_back(paint(ListLand, 0, [&](int x, int y) { return landPixel(x, y, d); }));
  }
  return land;
}

std::vector<TileSample> ClimatePainter::Water() const {
  std::vector<TileSample> water;
  for (uint32_t own : {53u, 55u, 57u, 59u})
    water.push_back(paint(ListWater, 1, [&, s = seed(own)](int x, int y) { return deepWaterPixel(x, y, s); }));
  return water;
}

std::vector<TileSample> ClimatePainter::Beach() const {
  std::vector<TileSample> beach;
  beach.push_back(paint(ListBeach, 0, [this](int x, int y) { return sandPixel(x, y); }));
  // Shallow bands, from the surf at the sand to the deep water; each spreads over its
  // neighbours' levels by the shared depth noise, so that the bands run into each other.
  const double levels[] = {4.4, 3.7, 3.0, 2.3, 1.6, 1.0};
  const uint32_t shared = seed(SharedWater);
  for (double level : levels)
    beach.push_back(paint(ListBeach, 1, [&, level](int x, int y) {
      const double depth = level + 1.4 * (depthNoise(x, y, shared) - 0.5);
      return waterPixel(depth, wavePhase(x, y, shared));
    }));
  return beach;
}

// Rounded rocks lit from the top left with their shadows on the ground, over an area of
// width x height cells.
Obstacle ClimatePainter::rocks(uint16_t width, uint16_t height, const std::vector<Boulder>& boulders,
                               uint32_t own) const {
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
    return best - 0.35 * (fbm(px, py, 16, 1024, own) - 0.5);
  };
  const double lx = -0.55, ly = -0.6, lz = 0.58;  // towards the light
  const LandDetails ground = even({17, 0, 0, 0});
  std::vector<uint8_t> area(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double nx = 0, ny = 0, sx = 0, sy = 0;
      uint8_t pixel;
      if (cover(x, y, nx, ny) < 1) {
        // A dome's normal, bumped by fine noise for the rock's grain.
        const double bx = fbm(x + 1, y, 8, 1024, own + 3) - fbm(x - 1, y, 8, 1024, own + 3);
        const double by = fbm(x, y + 1, 8, 1024, own + 3) - fbm(x, y - 1, 8, 1024, own + 3);
        const double px = nx * 0.9 + 4 * bx, py = ny * 0.9 + 4 * by;
        const double pz = std::sqrt(std::max(0.08, 1 - std::min(1.0, nx * nx + ny * ny)));
        const double length = std::sqrt(px * px + py * py + pz * pz);
        const double lambert = std::max(0.0, (px * lx + py * ly + pz * lz) / length);
        pixel = shade(RockFirst, RockCount, 0.12 + 0.8 * lambert, x, y, own);
      } else {
        // Ground of the Land samples, tile by tile, so that the rocks' cells join their
        // neighbours like any Land cell.
        pixel = landPixel(x % TileSide, y % TileSide, ground);
        if (cover(x - 5, y - 4, sx, sy) < 1) pixel = static_cast<uint8_t>(std::max(GrassFirst, pixel - 5));
      }
      area[static_cast<size_t>(y) * w + x] = pixel;
    }
  Obstacle obstacle;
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

std::vector<Obstacle> ClimatePainter::Obstacles() const {
  std::vector<Obstacle> obstacles;
  obstacles.push_back(rocks(1, 1, {{30, 32, 21}}, seed(81)));
  obstacles.push_back(rocks(1, 1, {{22, 24, 12}, {40, 38, 14}, {24, 45, 8}}, seed(82)));
  obstacles.push_back(rocks(1, 1, {{34, 30, 9}, {20, 40, 6}}, seed(83)));
  obstacles.push_back(rocks(2, 2, {{60, 62, 40}, {88, 84, 24}, {36, 88, 16}}, seed(84)));
  obstacles.push_back(rocks(2, 2, {{28, 30, 16}, {52, 52, 22}, {78, 76, 20}, {100, 98, 14}}, seed(85)));
  return obstacles;
}

}  // namespace

std::unique_ptr<Tileset> MakeClimateTileset(const ClimateStyle& style, const std::string& name) {
  const ClimatePainter painter(style);
  auto tileset = std::make_unique<Tileset>();
  tileset->Name = name;
  tileset->Palette = makePalette(style);
  tileset->Land = painter.Land();
  tileset->Water = painter.Water();
  tileset->Beach = painter.Beach();
  tileset->Obstacles = painter.Obstacles();
  NumberSprites(*tileset);
  return tileset;
}
