#include "MapGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CompileState.h"
#include "DiscUnion.h"
#include "common/RandomSources.h"

MapGenerator::MapGenerator() : discs_(std::make_unique<DiscUnion>()) {}

MapGenerator::~MapGenerator() = default;

std::unique_ptr<MapGenerator> MapGenerator::Create() {
  return std::make_unique<MapGenerator>();
}

int32_t MapGenerator::NewSeedIndex(RandomSources& random, Host& host) {
  return random.NewSeedIndex(host);
}

void MapGenerator::AddStroke(int32_t x, int32_t y, uint8_t mode, uint8_t penWidth) {
  const int32_t cell = 2 * std::max<int32_t>(GridScale, 1);
  StrokePoints.push_back(MakePoint(x / cell, y / cell));
  StrokeModes.push_back(mode);
  StrokeWidths.push_back(penWidth);
}

int32_t MapGenerator::PenRadius(int scale, int penWidth) {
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
      const float theta = static_cast<float>(a * std::numbers::pi / 180.0);
      Sin[a] = std::sin(static_cast<double>(theta));
      Cos[a] = std::cos(static_cast<double>(theta));
    }
  }
};
const DegreeTable& degrees() {
  static const DegreeTable table;
  return table;
}
}  // namespace

void MapGenerator::addIslandPoints(const Island& island, int32_t size, DiscUnion& discs) const {
  const int s = GridScale;
  const DegreeTable& t = degrees();
  for (int a = 0; a < IslandDegrees; ++a) {
    const int length = static_cast<int>(std::trunc(island.radii[a] * static_cast<double>(size) / 100.0));
    for (int k = 0; k <= length; ++k) {
      const int px = static_cast<int>(std::trunc(t.Sin[a] * k * s)) + s * island.x;
      const int py = static_cast<int>(std::trunc(t.Cos[a] * k * s)) + s * island.y;
      discs.Add(px, py);
    }
  }
}

void MapGenerator::DrawIsland(const Island& island, int32_t size, uint8_t mode) {
  // Every stamp of an island has the same radius and mode, so their union is the result.
  MakeBrush(GridScale);
  discs_->Begin(GridN(), GridM(), GridScale);
  addIslandPoints(island, size, *discs_);
  discs_->Apply(LayoutGrid.data(), mode);
}

void MapGenerator::FillSquare(Point p, int32_t side, uint8_t mode) {
  const int n = GridN(), m = GridM();
  const int64_t xLo = std::max<int64_t>(p.x, 0), xHi = std::min<int64_t>(static_cast<int64_t>(p.x) + side, n);
  const int64_t yLo = std::max<int64_t>(p.y, 0), yHi = std::min<int64_t>(static_cast<int64_t>(p.y) + side, m);
  for (int64_t x = xLo; x <= xHi; ++x) {
    uint8_t* column = &LayoutGrid[static_cast<size_t>(x) * (m + 1)];
    for (int64_t y = yLo; y <= yHi; ++y) {
      if (mode == ModeLand) {
        if (column[y] == CodeWater) column[y] = CodeLand;
      } else if (column[y] == CodeLand) {
        column[y] = CodeWater;
      }
    }
  }
}

CompileState& MapGenerator::compileState() {
  if (!compile_) compile_ = std::make_shared<CompileState>();
  return *compile_;
}
