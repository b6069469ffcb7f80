// The whole-map renderer: the viewer's full-size picture (step 1, 7168 x 7168) and its usual
// scales, with and without the passability overlay, and the PNG of a compile preview.
#include <benchmark/benchmark.h>

#include "PeakMemory.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Png8.h"

namespace {

void BM_RenderMapBmp(benchmark::State& state) {
  MaxMap map = ManyTilesMap();
  RecordingHost host;
  const bool overlay = state.range(1) != 0;
  const PassabilityGrid grid = BuildPassGrid(map);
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
  MaxMap map = ManyTilesMap();
  RecordingHost host;
  for (auto _ : state) {
    std::optional<Picture8> picture = MapPicture(map, static_cast<int>(state.range(0)), nullptr, host);
    benchmark::DoNotOptimize(picture->Pixels.data());
  }
}
// A new stream every time, as the viewer's first picture at a scale: includes the page faults of
// the 51 MB buffer at step 1.
void BM_RenderMapBmpFreshStream(benchmark::State& state) {
  MaxMap map = ManyTilesMap();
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
  MaxMap map = ManyTilesMap();
  RecordingHost host;
  for (auto _ : state) {
    std::optional<Picture8> picture = MapPicture(map, 16, nullptr, host);
    std::vector<uint8_t> png = EncodePng8(*picture);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_PreviewPng)->Unit(benchmark::kMillisecond);

// A map file the size of a cold swamp's (11,557 distinct tiles), read and drawn as render does:
// at step 1 with every tile in memory, at steps 2 and above with the tiles left in the file and
// read a cell row at a time. peak_MiB: the process's peak memory over read and picture.
std::string swampSizedMapFile() {
  static TempDir dir;
  static const std::string name = [] {
    MaxMap map = ManyTilesMap();
    map.Tiles.resize(11557, map.Tiles.front());
    map.PassTable.resize(map.Tiles.size(), PassCoast);
    for (size_t t = 0; t < map.Tiles.size(); ++t) map.Tiles[t].Pixels[t % TilePixelCount] = static_cast<uint8_t>(t);
    for (size_t i = 0; i < map.MapData.size(); ++i) map.MapData[i] = static_cast<uint16_t>(i % map.Tiles.size());
    map.BuildCells();
    WriteMaxMap(map, dir.Path(), "swamp");
    return std::string("swamp.wrl");
  }();
  return dir.Path() + name;
}

void BM_RenderMapFile(benchmark::State& state) {
  const std::string path = swampSizedMapFile();
  const int step = static_cast<int>(state.range(0));
  RecordingHost host;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeakMemory();
    state.ResumeTiming();
    MaxMap map;
    const bool read = step >= 2 ? ReadMaxMapLeavingTiles(map, FolderOf(path), FileNameOf(path))
                                : ReadMaxMap(map, FolderOf(path), FileNameOf(path));
    std::optional<Picture8> picture = read ? MapPicture(map, step, nullptr, host) : std::nullopt;
    benchmark::DoNotOptimize(picture);
    state.PauseTiming();
    peak = PeakMemoryMiB();
    if (!picture) state.SkipWithError("nothing was drawn");
    state.ResumeTiming();
  }
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_RenderMapFile)->ArgName("step")->Arg(1)->Arg(2)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
