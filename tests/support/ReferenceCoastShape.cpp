/*
 * Derives a coast tile's pixels, class and purity from its key and surrounding context by repeated
 * neighbour passes. The 32-cell context is expanded to 64 and then 128 cells a side, smoothed at
 * both sizes, roughened along an edge and split into bands; the middle of the grid becomes the
 * tile. The passes share one random table, so their order and the draws they make decide the
 * result.
 */
#include "ReferenceCoastShape.h"

#include <array>

#include "common/RandomSources.h"
#include "spritegen/CellularPass.h"

namespace {

constexpr int G64Side = 64;
constexpr int G128Side = 128;

// Every cell, in place, a table draw for every cell that qualifies.
template <size_t N>
void passD(std::array<uint8_t, N>& grid, int side, RatioTable& table, uint8_t target, int threshold,
           uint8_t neighbour, uint8_t onOne, uint8_t onZero) {
  // The draw is made even when onOne equals onZero: the outcome is the same, but the table still
  // moves on.
  cellular::Pass(grid.data(), grid.data(), side, 0, side - 1, target, threshold, neighbour,
                 [&] { return table.TableRandom(2) == 1 ? onOne : onZero; });
}

template <size_t N>
void replaceAll(std::array<uint8_t, N>& grid, uint8_t from, uint8_t to) {
  for (uint8_t& v : grid) v = v == from ? to : v;
}

}  // namespace

void ReferenceDeriveCoastShape(const CoastKey& key, const CoastContext& context, RatioTable& table,
                               CoastShape& out) {
  std::array<uint8_t, G64Side * G64Side> g64;
  cellular::Expand(context.data(), 32, g64.data());
  passD(g64, G64Side, table, 2, 5, 0, 0, 0);
  passD(g64, G64Side, table, 3, 5, 2, 2, 2);
  passD(g64, G64Side, table, 3, 5, 1, 1, 1);

  std::array<uint8_t, G128Side * G128Side> g128;
  cellular::Expand(g64.data(), G64Side, g128.data());

  int landCount = 0, waterCount = 0, otherCount = 0;
  for (uint8_t v : key) {
    landCount += v == 0;
    waterCount += v == 1;
    otherCount += v >= 2;
  }
  out.TileClass = 2;
  // The class comes from the key alone: 151 cells of 0 give class 0, while 150 leave it at 2.
  if (landCount > 150) out.TileClass = 0;
  if (waterCount > 150) out.TileClass = 1;

  passD(g128, G128Side, table, 2, 5, 0, 0, 0);
  passD(g128, G128Side, table, 3, 5, 2, 2, 2);
  passD(g128, G128Side, table, 3, 5, 1, 1, 1);
  for (int round = 0; round < 2; ++round) {
    // The codes 20 and 30 hold the outcome until the pass is over; writing 3 at once would let
    // fresh cells count as neighbours within the same scan.
    passD(g128, G128Side, table, 2, 1, 3, 20, 30);
    replaceAll(g128, 30, 3);
    replaceAll(g128, 20, 2);
  }

  // The counts still hold the key's cells, so purity 0 or 1 needs both the key and this middle
  // square to be of one kind.
  for (int x = 32; x <= 95; ++x)
    for (int y = 32; y <= 95; ++y) {
      const uint8_t v = g128[x * G128Side + y];
      landCount += v == 0;
      waterCount += v == 1;
      otherCount += v >= 2;
    }
  out.Purity = 2;
  if (landCount == 0 && otherCount == 0) out.Purity = 1;
  if (waterCount == 0 && otherCount == 0) out.Purity = 0;

  if (otherCount > 0) {
    // Moving 3 to 20 frees the codes from 3 up for the bands. Each pass grows band k from band k -
    // 1, and cells not reached by 15 stay 20.
    replaceAll(g128, 3, 20);
    for (int k = 3; k <= 15; ++k)
      passD(g128, G128Side, table, 20, 2, static_cast<uint8_t>(k - 1), static_cast<uint8_t>(k),
            static_cast<uint8_t>(k));
    // Going upwards matters: a cell raised from 3 to 4 is drawn for again in the next pass and can
    // climb further, to 12 at most.
    for (int k = 3; k <= 11; ++k)
      passD(g128, G128Side, table, static_cast<uint8_t>(k), 0, static_cast<uint8_t>(k),
            static_cast<uint8_t>(k), static_cast<uint8_t>(k + 1));
  }

  // The grid stores x first and the tile stores rows first, so this transposes while cutting off
  // the 32-cell margin.
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) out.Pixels[r * TileSide + c] = g128[(32 + c) * G128Side + 32 + r];
}
