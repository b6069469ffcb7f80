/*
 * Turns the hand-toggled 12 x 12 maket into a painted 64 x 64 coast tile. Maket is copied to
 * Level1, and each further level doubles the side (24, 48, 96, 192) and then reworks the cells by
 * rules that run in a fixed order. The central part of Level5 then decides which tileset sample
 * shows at each pixel. Samples pass through Mix, so Mix ends up holding the last one loaded.
 */
#include <array>
#include <memory>

#include "CellularPass.h"
#include "SpriteGenerator.h"
#include "common/RandomSources.h"
#include "tilesets/Tileset.h"

namespace {

struct PassB {
  uint8_t target, threshold, neighbour, value;
};
struct PassC {
  uint8_t target, threshold, neighbour, onZero, onOne;
};

// Variant B: inner cells, neighbours read from a copy taken before the pass.
template <size_t N>
void runPassesB(std::array<uint8_t, N>& grid, int side, std::initializer_list<PassB> passes) {
  std::array<uint8_t, N> copy;
  for (const PassB& p : passes) {
    // The snapshot is renewed for each pass: a pass does not see its own changes, but the next one
    // does.
    copy = grid;
    cellular::Pass(grid.data(), copy.data(), side, 1, side - 2, p.target, p.threshold, p.neighbour,
                   [&] { return p.value; });
  }
}

}  // namespace

void SpriteGenerator::GenerateSprite(const Tileset* tileset, SystemRandom& random, Host& host) {
  random.ReseedFromClock(host);
  // Kept apart from Source because LoadSample overwrites Source whenever the sample is a picture.
  std::array<uint8_t, TilePixelCount> result{};  // R(x, y) at x*64 + y

  Level1 = Maket;
  // Input and output are the same grid here, so cells changed early count as neighbours for later
  // ones. Maket itself stays as drawn.
  cellular::Pass(Level1.data(), Level1.data(), Level1Side, 1, 10, 0, 5, 1, [] { return uint8_t{1}; });

  int zeros = 0, ones = 0;
  for (int x = 4; x <= 7; ++x)
    for (int y = 4; y <= 7; ++y) {
      zeros += Level1[x * Level1Side + y] == 0;
      ones += Level1[x * Level1Side + y] == 1;
    }
  // The central 4 x 4 block has 16 cells, and 8 decide the class. With 8 zeros and 8 ones the
  // later test wins and the class is 1.
  TileClass = 2;
  if (zeros >= 8) TileClass = 0;
  if (ones >= 8) TileClass = 1;

  cellular::Expand(Level1.data(), Level1Side, Level2.data());
  runPassesB(Level2, Level2Side, {{1, 5, 0, 0}, {0, 1, 1, 1}, {0, 1, 1, 2}});
  cellular::Expand(Level2.data(), Level2Side, Level3.data());
  runPassesB(
      Level3, Level3Side,
      {{0, 5, 1, 1}, {0, 1, 1, 1}, {2, 4, 1, 1}, {2, 4, 1, 1}, {1, 5, 2, 2}, {2, 5, 0, 0}, {0, 5, 2, 2}});
  cellular::Expand(Level3.data(), Level3Side, Level4.data());
  runPassesB(Level4, Level4Side, {{2, 5, 1, 1}, {1, 5, 2, 2}, {2, 5, 0, 0}, {0, 5, 2, 2}, {2, 2, 1, 1}});
  cellular::Expand(Level4.data(), Level4Side, Level5.data());

  // Row order matters: a row looks for codes that earlier rows made. For example, {1, 1, 3, 4, 5}
  // needs the 3s from the rows above it and turns water into 4 or 5 by a draw.
  static constexpr PassC passesC[] = {
      {0, 1, 2, 0, 0}, {0, 1, 2, 0, 2}, {2, 1, 0, 2, 0}, {2, 1, 1, 2, 1}, {1, 1, 2, 2, 3}, {1, 1, 2, 3, 4},
      {1, 1, 3, 4, 5}, {1, 1, 4, 5, 6}, {1, 1, 5, 6, 7}, {1, 1, 6, 7, 8}, {1, 1, 7, 8, 9}, {1, 1, 8, 9, 10},
  };
  {
    auto copy = std::make_unique<std::array<uint8_t, Level5Side * Level5Side>>();
    for (const PassC& p : passesC) {
      *copy = Level5;
      cellular::Pass(Level5.data(), copy->data(), Level5Side, 1, Level5Side - 2, p.target, p.threshold,
                     p.neighbour, [&] { return random.Draw(2) == 0 ? p.onZero : p.onOne; });
    }
  }

  // Maket cells 4..7 have grown 16 times by Level5, so the tile covers 64..127 on both axes.
  auto tileCell = [&](int x, int y) { return Level5[(64 + x) * Level5Side + 64 + y]; };
  // Land and beach layers are taken transposed: mirrored along the main diagonal.
  auto layer = [&](int code) {
    for (int x = 0; x < TileSide; ++x)
      for (int y = 0; y < TileSide; ++y)
        if (tileCell(x, y) == code) result[x * TileSide + y] = Mix.At(x, y);
  };
  if (tileset) {
    if (!tileset->Water.empty()) {
      LoadSample(tileset->Water[random.Draw(static_cast<uint32_t>(tileset->WaterHigh() + 1))], random);
      for (int x = 0; x < TileSide; ++x)
        for (int y = 0; y < TileSide; ++y) result[x * TileSide + y] = Mix.At(y, x);
    }
    if (!tileset->Land.empty()) {
      LoadSample(tileset->Land[random.Draw(static_cast<uint32_t>(tileset->LandHigh() + 1))], random);
      layer(0);
    }
    if (!tileset->Beach.empty()) {
      LoadSample(tileset->Beach[0], random);
      layer(2);
    }
    // Code 3 takes Beach[1], code 4 takes Beach[2]. Codes beyond the list keep the base pixel.
    for (int k = 3; k <= tileset->BeachHigh() + 2; ++k) {
      LoadSample(tileset->Beach[k - 2], random);
      layer(k);
    }
  }
  for (int x = 0; x < TileSide; ++x)
    for (int y = 0; y < TileSide; ++y) Source.At(y, x) = result[x * TileSide + y];
}
