// Coast-tile building is run once per new 16 x 16 key of a compilation (thousands on a swamp
// map), so its per-tile cost bounds the compile time.
#include <benchmark/benchmark.h>

#include <memory>

#include "ReferenceCoastShape.h"
#include "TestSupport.h"
#include "common/RandomSources.h"
#include "spritegen/CoastShape.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"

namespace {

// Builds a small tileset in memory, the same on every call, so timings do not depend on files.
// Land ends with seven entries: six pictures and one colour pack.
std::unique_ptr<Tileset> benchTileset() {
  auto ts = std::make_unique<Tileset>();
  auto picture = [](uint8_t list, int seed) {
    TileSample b;
    b.Kind = SpriteKindPicture;
    b.List = list;
    // Values run from 0 to 96; pixel 3 with seed 10 is (93 + 10) % 97 = 6. The seeds used below
    // all differ and stay under 97, so no two pictures are alike.
    for (int i = 0; i < TilePixelCount; ++i) b.Tile.Pixels[i] = static_cast<uint8_t>((i * 31 + seed) % 97);
    return b;
  };
  for (int i = 0; i < 4; ++i) ts->Water.push_back(picture(ListWater, i));
  for (int i = 0; i < 6; ++i) ts->Land.push_back(picture(ListLand, 10 + i));
  for (int i = 0; i < 5; ++i) ts->Beach.push_back(picture(ListBeach, 20 + i));
  TileSample pack;
  pack.Kind = SpriteKindColourPack;
  pack.List = ListLand;
  // Colours and Counts are parallel lists: the entry at one index belongs to the same index of the
  // other.
  pack.Colours = {30, 31, 32, 33};
  pack.Counts = {200, 900, 300, 100};
  ts->Land.push_back(pack);
  return ts;
}

enum KeyKind { AllWater, AllLand, StraightCoast, Swamp };

// Context codes around the tile: 0 land, 1 water, 2 coast, 3 water beside the coast.
void fillKey(SpriteGenerator& g, KeyKind kind) {
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) {
      uint8_t v = 1;
      switch (kind) {
        case AllWater:
          v = 1;
          break;
        case AllLand:
          v = 0;
          break;
        case StraightCoast:
          // Columns 0 to 14 are land, 15 coast, 16 water beside it and the rest water. The key
          // starts at column 8, so the coast falls on its columns 7 and 8, the middle of the tile.
          v = x < 15 ? 0 : x == 15 ? 2 : x == 16 ? 3 : 1;
          break;
        case Swamp: {
          // A fixed mix without random numbers, so each run gets the same key. At x = 3, y = 4:
          // (21 + 52 + 12 % 5) % 6 = 75 % 6 = 3, which gives code 3.
          const int h = (x * 7 + y * 13 + (x * y) % 5) % 6;
          v = h < 2 ? 0 : h == 2 ? 2 : h == 3 ? 3 : 1;
          break;
        }
      }
      g.Context[x * 32 + y] = v;
    }
  // The key is the middle 16 x 16 of the 32 x 32 context, with a margin of 8 on each side; Key[0]
  // is Context[8 * 32 + 8] = Context[264]. It is copied from the context so that the two agree.
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) g.Key[i * 16 + j] = g.Context[(8 + i) * 32 + 8 + j];
}

// Arguments: key kind, and 1 for the plain builder of the tests in place of the vector one.
void BM_BuildCoastTile(benchmark::State& state) {
  RecordingHost host;
  RandomSources random;
  auto ts = benchTileset();
  SpriteGenerator g;
  fillKey(g, static_cast<KeyKind>(state.range(0)));
  const bool reference = state.range(1) != 0;
  for (auto _ : state) {
    // The recording host's clock moves only by hand here, so each build is given a new time.
    ++host.ClockValue;
    g.BuildCoastTile(ts.get(), random.System, random.Table, host,
                     reference ? ReferenceDeriveCoastShape : DeriveCoastShape);
    benchmark::DoNotOptimize(g.Source.Pixels.data());
  }
  state.SetLabel(reference ? "reference" : "fast");
}
// Four key kinds times two builders make eight runs; the enum values travel as integers and are
// cast back in the benchmark.
BENCHMARK(BM_BuildCoastTile)
    ->ArgsProduct({{AllWater, AllLand, StraightCoast, Swamp}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Repaints one fixed shape, whose pixels cycle through 0 to 6, into the same output record.
void BM_PaintShape(benchmark::State& state) {
  RandomSources random;
  auto ts = benchTileset();
  TileRecord shape, out;
  for (int i = 0; i < TilePixelCount; ++i) shape.Pixels[i] = static_cast<uint8_t>(i % 7);
  for (auto _ : state) {
    SpriteGenerator::PaintShape(ts.get(), shape, false, 0, out, random.System);
    benchmark::DoNotOptimize(out.Pixels.data());
  }
}
BENCHMARK(BM_PaintShape)->Unit(benchmark::kMicrosecond);

void BM_GenerateSprite(benchmark::State& state) {
  RecordingHost host;
  RandomSources random;
  auto ts = benchTileset();
  SpriteGenerator g;
  // Zeros form a disc around (5, 6) in a field of ones: (8, 7) gives 9 + 1 = 10, below 12, so 0;
  // (8, 8) gives 13, so 1. The pattern is set once, outside the timing.
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) g.Maket[x * 12 + y] = (x - 5) * (x - 5) + (y - 6) * (y - 6) < 12 ? 0 : 1;
  for (auto _ : state) {
    g.GenerateSprite(ts.get(), random.System, host);
    benchmark::DoNotOptimize(g.Source.Pixels.data());
  }
}
BENCHMARK(BM_GenerateSprite)->Unit(benchmark::kMicrosecond);

}  // namespace
