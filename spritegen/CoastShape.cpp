// The coast-tile builder's cellular steps on bit planes; the passes are in CoastShapeKernel.
#include "CoastShape.h"

#include "CodePlanes.h"
#include "common/RandomSources.h"

namespace {

using coastkernel::CodePlanes;
using coastkernel::Pass;

// Every code the steps below read or write; other codes never change.
CodePlanes builderGrid() {
  return CodePlanes(64, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 30});
}

struct CodeCounts {
  int land = 0, water = 0, other = 0;
  void Add(uint8_t v) {
    land += v == 0;
    water += v == 1;
    other += v >= 2;
  }
  // Of a key: more than 150 of its cells land is a land tile, more than 150 water a water one.
  uint8_t TileClass() const { return land > 150 ? 0 : water > 150 ? 1 : 2; }
};

CodeCounts countsOf(const CoastKey& key) {
  CodeCounts counts;
  for (const uint8_t v : key) counts.Add(v);
  return counts;
}

// The tile's cells of the 128-cell grid are x, y = 32..95, the context's x, y = 8..23.
constexpr int TileFrom = 32;
constexpr int TileTo = TileFrom + TileSide - 1;

void paintTile(const CodePlanes& grid, const CoastContext& context, bool allPlaned, CoastShape& out) {
  static_assert(CodePlanes::PaintSide == TileSide);
  grid.Paint(TileFrom, out.Pixels.data());
  if (allPlaned) return;
  // Cells of codes without a plane keep the context's: each context cell is a 4 x 4 block.
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) {
      const uint8_t code = context[(8 + c / 4) * 32 + 8 + r / 4];
      if (!grid.HasPlane(code)) out.Pixels[r * TileSide + c] = code;
    }
}

}  // namespace

uint8_t KeyClass(const CoastKey& key) {
  return countsOf(key).TileClass();
}

void DeriveCoastShape(const CoastKey& key, const CoastContext& context, RatioTable& table, CoastShape& out) {
  int cursor = table.RatioIndex;

  CodePlanes grid = builderGrid();
  const bool allPlaned = grid.Load(context.data(), 32, 2);
  for (const Pass& p : {Pass{2, 5, 0, 0, 0}, Pass{3, 5, 2, 2, 2}, Pass{3, 5, 1, 1, 1}})
    cursor = grid.Run(p, cursor);
  grid.Double();

  CodeCounts counts = countsOf(key);
  out.TileClass = counts.TileClass();

  for (const Pass& p : {Pass{2, 5, 0, 0, 0}, Pass{3, 5, 2, 2, 2}, Pass{3, 5, 1, 1, 1}})
    cursor = grid.Run(p, cursor);
  for (int round = 0; round < 2; ++round) {
    cursor = grid.Run(Pass{2, 1, 3, 20, 30}, cursor);
    grid.Replace(30, 3);
    grid.Replace(20, 2);
  }

  const int land = grid.Count(0, TileFrom, TileTo), water = grid.Count(1, TileFrom, TileTo);
  counts.land += land;
  counts.water += water;
  counts.other += TilePixelCount - land - water;
  out.Purity = 2;
  if (counts.land == 0 && counts.other == 0) out.Purity = 1;
  if (counts.water == 0 && counts.other == 0) out.Purity = 0;

  if (counts.other > 0) {
    grid.Replace(3, 20);
    for (int k = 3; k <= 15; ++k) {
      const auto code = static_cast<uint8_t>(k);
      cursor = grid.Run(Pass{20, 2, static_cast<uint8_t>(k - 1), code, code}, cursor);
    }
    for (int k = 3; k <= 11; ++k) {
      const auto code = static_cast<uint8_t>(k);
      cursor = grid.Run(Pass{code, 0, code, code, static_cast<uint8_t>(k + 1)}, cursor);
    }
  }

  paintTile(grid, context, allPlaned, out);
  table.RatioIndex = cursor;
}
