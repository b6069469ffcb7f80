// The whole-map renderer: the viewer's full-size picture (step 1, 7168 x 7168) and its usual
// scales, with and without the passability overlay, and the PNG of a compile preview.
#include <benchmark/benchmark.h>

#include "TestSupport.h"
#include "mapfiles/KVSMaxMap.h"
#include "mapfiles/MapPictures.h"
#include "platform/Png8.h"

namespace {

// A loaded map of 300 distinct tiles in 60 colours, scattered over the cells, a third of them water.
MaxMap benchMap() {
  MaxMap map;
  map.SetSize(ClassicMapSide, ClassicMapSide);
  for (int t = 0; t < 300; ++t) {
    TileRecord tile;
    for (int i = 0; i < TilePixelCount; ++i)
      tile.Pixels[i] = static_cast<uint8_t>((i * 7 + t * 13 + i / 64) % 60);
    tile.Passability = t % 3 == 0 ? PassWater : t % 7 == 0 ? PassCoast : PassLand;
    AddTile(map, tile);
  }
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x) map.MapDataAt(x, y) = static_cast<uint16_t>((x * 31 + y * 17) % 300);
  map.BuildCells();
  for (int i = 0; i < 256; ++i)
    map.Palette[i] =
        PaletteEntry{static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i), 0};
  map.Loaded = true;
  return map;
}

void BM_RenderMapBmp(benchmark::State& state) {
  MaxMap map = benchMap();
  RecordingHost host;
  const bool overlay = state.range(1) != 0;
  const TPassGrid grid = BuildPassGrid(map);
  std::vector<uint8_t> bmp;
  for (auto _ : state) {
    RenderMapBmp(map, bmp, static_cast<int>(state.range(0)), overlay ? &grid : nullptr, host);
    benchmark::DoNotOptimize(bmp.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bmp.size()));
}
BENCHMARK(BM_RenderMapBmp)
    ->ArgNames({"step", "overlay"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({64, 0})
    ->Unit(benchmark::kMillisecond);

void BM_MapPicture(benchmark::State& state) {
  MaxMap map = benchMap();
  RecordingHost host;
  for (auto _ : state) {
    std::optional<Picture8> picture = MapPicture(map, static_cast<int>(state.range(0)), nullptr, host);
    benchmark::DoNotOptimize(picture->Pixels.data());
  }
}
// A new stream every time, as the viewer's first picture at a scale: includes the page faults of
// the 51 MB buffer at step 1.
void BM_RenderMapBmpFreshStream(benchmark::State& state) {
  MaxMap map = benchMap();
  RecordingHost host;
  for (auto _ : state) {
    std::vector<uint8_t> bmp;
    RenderMapBmp(map, bmp, static_cast<int>(state.range(0)), nullptr, host);
    benchmark::DoNotOptimize(bmp.data());
  }
}
BENCHMARK(BM_RenderMapBmpFreshStream)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_MapPicture)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// The compile preview: step 16 rendered and deflated.
void BM_PreviewPng(benchmark::State& state) {
  MaxMap map = benchMap();
  RecordingHost host;
  for (auto _ : state) {
    std::optional<Picture8> picture = MapPicture(map, 16, nullptr, host);
    std::vector<uint8_t> png = EncodePng8(*picture);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_PreviewPng)->Unit(benchmark::kMillisecond);

}  // namespace
