/*
 * Copies prepared geometry into a fresh context, records paint strokes and draws discs, squares
 * and island shapes onto the layout grid. Island centres and sizes are in scale-1 cells and are
 * multiplied by GridScale when drawn, so one geometry serves every scale. Stamp writes cells
 * directly through a brush mask, while StampAll and DrawIsland collect discs in the shared
 * DiscUnion and touch the grid only at Apply. LayoutGrid must already have the size for the
 * current scale. The brush, the disc union and the ray table are reused between calls, so two
 * threads must not draw through one context.
 */
#include "MapGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CompileState.h"
#include "DiscUnion.h"
#include "common/RandomSources.h"

MapGenerator::MapGenerator() : discs_(std::make_unique<DiscUnion>()) {}

// Defined here because deleting discs_ needs the complete DiscUnion, which the header only
// declares.
MapGenerator::~MapGenerator() = default;

std::unique_ptr<MapGenerator> MapGenerator::Create() {
  return std::make_unique<MapGenerator>();
}

// The grid itself is not copied, so the copy needs a BuildLayout before its cells can be read. A
// new field that BuildLayout depends on must be added here too, or the copy's layouts will differ.
std::unique_ptr<MapGenerator> MapGenerator::LayoutCopy() const {
  auto copy = std::make_unique<MapGenerator>();
  MapGenerator& c = *copy;
  c.Stripes = Stripes;
  c.StripeLengthMax = StripeLengthMax;
  c.StripeLength = StripeLength;
  c.StripesMax = StripesMax;
  c.StripesCount = StripesCount;
  c.Balls = Balls;
  c.BallRadius = BallRadius;
  c.BallsMax = BallsMax;
  c.BallsCount = BallsCount;
  c.Islands = Islands;
  c.IslandSize = IslandSize;
  c.IslandsMax = IslandsMax;
  c.IslandsCount = IslandsCount;
  c.LakeIslands = LakeIslands;
  c.Lakes = Lakes;
  c.LakeIslandSize = LakeIslandSize;
  c.LakeSize = LakeSize;
  c.LakeIslandsMax = LakeIslandsMax;
  c.LakesMax = LakesMax;
  c.LakeIslandsCount = LakeIslandsCount;
  c.LakesCount = LakesCount;
  c.CrossIslands = CrossIslands;
  c.CrossWidth = CrossWidth;
  c.CornerIslandSize = CornerIslandSize;
  c.CrossSize = CrossSize;
  c.SpiralWidth = SpiralWidth;
  c.SpiralStep = SpiralStep;
  c.CornerSquare = CornerSquare;
  c.SwampSetting = SwampSetting;
  c.ChessCell = ChessCell;
  c.MapWidth = MapWidth;
  c.MapHeight = MapHeight;
  c.LayoutWidth = LayoutWidth;
  c.LayoutHeight = LayoutHeight;
  c.SeedIndex = SeedIndex;
  c.StrokePoints = StrokePoints;
  c.StrokeModes = StrokeModes;
  c.StrokeWidths = StrokeWidths;
  c.SavefileReported = SavefileReported;
  c.GridScale = GridScale;
  return copy;
}

int32_t MapGenerator::NewSeedIndex(RandomSources& random, Host& host) {
  return random.NewSeedIndex(host);
}

void MapGenerator::AddStroke(int32_t x, int32_t y, uint8_t mode, uint8_t penWidth) {
  // A layout cell is two preview pixels wide, so this division yields scale-1 cells: at scale 4,
  // pixel 37 becomes 37 / 8 = 4. The three stroke lists share one index and must grow together.
  const int32_t cell = 2 * std::max<int32_t>(GridScale, 1);
  StrokePoints.push_back(MakePoint(x / cell, y / cell));
  StrokeModes.push_back(mode);
  StrokeWidths.push_back(penWidth);
}

int32_t MapGenerator::PenRadius(int scale, int penWidth) {
  // The inner minimum keeps thin pens visible: scale 1 and width 7 give 7 / 10 = 0, raised to 1,
  // so radius 2; scale 4 gives 28 / 10 = 2, so radius 4.
  return 2 * std::max(scale * penWidth / 10, 1);
}

void MapGenerator::ClearStrokes() {
  StrokePoints.clear();
  StrokeModes.clear();
  StrokeWidths.clear();
}

void MapGenerator::MakeBrush(int32_t radius) {
  if (radius < 0) radius = 0;
  BrushRadius = radius;
  const int side = 2 * radius + 1;
  Brush.assign(static_cast<size_t>(side) * side, 1);
  const int64_t r2 = static_cast<int64_t>(radius) * radius;
  // One quadrant is computed and mirrored into the other three. The rim belongs to the disc: at
  // radius 2, offset (2, 0) is inside (4 <= 4) and (2, 1) outside (5 > 4).
  for (int i = 0; i <= radius; ++i)
    for (int j = 0; j <= radius; ++j) {
      const uint8_t b = static_cast<int64_t>(i) * i + static_cast<int64_t>(j) * j > r2 ? 1 : 0;
      Brush[static_cast<size_t>(radius + i) * side + radius + j] = b;
      Brush[static_cast<size_t>(radius - i) * side + radius + j] = b;
      Brush[static_cast<size_t>(radius + i) * side + radius - j] = b;
      Brush[static_cast<size_t>(radius - i) * side + radius - j] = b;
    }
}

void MapGenerator::Stamp(Point p, int32_t radius, uint8_t mode) {
  // The brush is the one made for this radius.
  if (radius != BrushRadius) MakeBrush(radius);
  const int n = GridN(), m = GridM();
  const int xLo = std::max(p.x - radius, 0), xHi = std::min(p.x + radius, n);
  const int yLo = std::max(p.y - radius, 0), yHi = std::min(p.y + radius, m);
  for (int x = xLo; x <= xHi; ++x)
    for (int y = yLo; y <= yHi; ++y) {
      const uint8_t b = BrushAt(x - p.x + radius, y - p.y + radius);
      uint8_t& cell = Cell(x, y);
      // A water cell takes the mask value, 0 (land) inside the disc and 1 (still water) outside.
      // Land mode thus leaves codes other than water alone, whereas water mode below overwrites
      // whatever the disc covers.
      if (cell == CodeWater) cell = b;
      if (mode == ModeWater && b == 0) cell = CodeWater;
    }
}

void MapGenerator::StampAll(const std::vector<Point>& points, int32_t radius, uint8_t mode) {
  if (radius < 0) radius = 0;
  discs_->Begin(GridN(), GridM(), radius);
  for (const Point& p : points) discs_->Add(p.x, p.y);
  discs_->Apply(LayoutGrid.data(), mode);
}

// sin and cos of every whole degree, the angle held in single precision.
namespace {
struct DegreeTable {
  std::array<double, IslandDegrees> Sin{};
  std::array<double, IslandDegrees> Cos{};
  DegreeTable() {
    for (int a = 0; a < IslandDegrees; ++a) {
      // The angle is rounded to float before the double-precision sine and cosine. Keeping full
      // precision could move a truncated ray point to another cell and so change the shape of
      // existing islands.
      const float theta = static_cast<float>(a * std::numbers::pi / 180.0);
      Sin[a] = std::sin(static_cast<double>(theta));
      Cos[a] = std::cos(static_cast<double>(theta));
    }
  }
};
const DegreeTable& degrees() {
  // Built on first use; initialisation of a local static is thread-safe, which matters because
  // layout copies may be built on several threads.
  static const DegreeTable table;
  return table;
}
}  // namespace

// The points of every island ray at a scale, relative to the island's centre: point k of ray a
// is (trunc(sin a * k * scale), trunc(cos a * k * scale)). They do not depend on the island, so
// they are worked out once per scale rather than for every island of every build.
struct IslandRays {
  int scale = 0;
  int points = 0;  // per ray: k = 0 .. points - 1
  std::vector<int32_t> dx, dy;  // [a][k]: a * points + k
  // The same as steps in a disc union's marks, dx * stride + dy, for the stride they were made for.
  long stride = 0;
  std::vector<ptrdiff_t> steps;
};

IslandRays& MapGenerator::islandRays(int scale, int points) {
  if (!rays_) rays_ = std::make_unique<IslandRays>();
  IslandRays& rays = *rays_;
  // The table may hold longer rays than requested, so callers must index with rays.points, not
  // with their own count.
  if (rays.scale == scale && rays.points >= points) return rays;
  rays.scale = scale;
  rays.points = std::max(points, 101);  // the largest island's rays, so that one table serves
  // Emptying the steps makes addIslandPoints rebuild them, even if the stride has not changed.
  rays.steps.clear();
  const DegreeTable& t = degrees();
  rays.dx.resize(static_cast<size_t>(IslandDegrees) * rays.points);
  rays.dy.resize(rays.dx.size());
  for (int a = 0; a < IslandDegrees; ++a)
    for (int k = 0; k < rays.points; ++k) {
      const size_t i = static_cast<size_t>(a) * rays.points + k;
      // The scale is applied before truncating, so larger scales gain detail: at 45 degrees, k =
      // 10 and scale 16 give 113, not 16 * 7 = 112.
      rays.dx[i] = static_cast<int>(std::trunc(t.Sin[a] * k * scale));
      rays.dy[i] = static_cast<int>(std::trunc(t.Cos[a] * k * scale));
    }
  return rays;
}

void MapGenerator::addIslandPoints(const Island& island, int32_t size, DiscUnion& discs) {
  const int s = GridScale;
  std::array<int, IslandDegrees> lengths{};
  int longest = 0;
  for (int a = 0; a < IslandDegrees; ++a) {
    // Radii are percentages of size: 55 percent of 30 is 16.5, cut to 16, and the ray then has 17
    // points because k = 0 is the centre.
    lengths[a] = static_cast<int>(std::trunc(island.radii[a] * static_cast<double>(size) / 100.0));
    longest = std::max(longest, lengths[a]);
  }
  IslandRays& rays = islandRays(s, longest + 1);
  // Checked after islandRays, which may have just replaced the offsets; the steps also depend on
  // the stride of the disc union in use.
  if (rays.stride != discs.Stride() || rays.steps.size() != rays.dx.size()) {
    rays.stride = discs.Stride();
    rays.steps.resize(rays.dx.size());
    for (size_t i = 0; i < rays.dx.size(); ++i) rays.steps[i] = static_cast<ptrdiff_t>(rays.dx[i]) * rays.stride + rays.dy[i];
  }
  for (int a = 0; a < IslandDegrees; ++a) {
    const size_t first = static_cast<size_t>(a) * rays.points;
    discs.AddRay(s * island.x, s * island.y, &rays.dx[first], &rays.dy[first], &rays.steps[first], lengths[a] + 1);
  }
}

void MapGenerator::DrawIsland(const Island& island, int32_t size, uint8_t mode) {
  // Every stamp of an island has the same radius and mode, so their union is the result.
  MakeBrush(GridScale);
  // Neighbouring points of a ray lie about GridScale apart, so discs of that radius overlap and
  // leave no gaps along it.
  discs_->Begin(GridN(), GridM(), GridScale);
  addIslandPoints(island, size, *discs_);
  discs_->Apply(LayoutGrid.data(), mode);
}

void MapGenerator::FillSquare(Point p, int32_t side, uint8_t mode) {
  const int n = GridN(), m = GridM();
  // Both ends are inclusive, so an unclipped square covers side + 1 cells each way; x = -2 with
  // side 5 is clipped to 0..3. The 64-bit sum keeps a large side from overflowing, and a square
  // wholly off the grid gives an empty loop.
  const int64_t xLo = std::max<int64_t>(p.x, 0), xHi = std::min<int64_t>(static_cast<int64_t>(p.x) + side, n);
  const int64_t yLo = std::max<int64_t>(p.y, 0), yHi = std::min<int64_t>(static_cast<int64_t>(p.y) + side, m);
  for (int64_t x = xLo; x <= xHi; ++x) {
    uint8_t* column = &LayoutGrid[static_cast<size_t>(x) * (m + 1)];
    for (int64_t y = yLo; y <= yHi; ++y) {
      // Only plain land and plain water are exchanged; cells with another code keep it in both
      // modes.
      if (mode == ModeLand) {
        if (column[y] == CodeWater) column[y] = CodeLand;
      } else if (column[y] == CodeLand) {
        column[y] = CodeWater;
      }
    }
  }
}

CompileState& MapGenerator::compileState() {
  // Created on demand, so a context used just for layouts never carries compilation state.
  if (!compile_) compile_ = std::make_shared<CompileState>();
  return *compile_;
}
