// Layout build times of every mode at the preview scales and the compile scale, with the
// start settings and with the largest counts and sizes; the single-stamp reference beside the
// fast path for the modes that merge stamps.
#include <benchmark/benchmark.h>

#include <string>

#include "ReferenceLayout.h"
#include "TestSupport.h"
#include "common/RandomSources.h"
#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"
#include "platform/Files.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

namespace {

// With largest set, overrides the default position of every slider in SliderTable with its upper
// bound; the mode and the savefile path are left as given.
GeneratorSettings settingsFor(GeneratorMode mode, bool largest, const std::string& savefile) {
  GeneratorSettings s;
  s.Mode = mode;
  s.SavefilePath = savefile;
  if (largest)
    for (const SliderInfo& info : SliderTable()) (s.*info.Member).Position = info.High;
  return s;
}

// Writes the savefile on the first call and hands back the same path afterwards. dir must be
// declared before path: the initialiser of path uses it, and statics are destroyed in reverse
// order, so the folder outlives the string and stays for the whole run.
const std::string& savefilePath() {
  static TempDir dir;
  static const std::string path = [] {
    std::vector<uint8_t> bytes(SavefileMinimumSize);
    // The bytes before the cell offset stay zero. Cells get values 1 to 4 in runs of 16 or 17
    // equal bytes, since i * 7 / 113 grows by one about every 16 steps: at i = 1000 it is 7000 /
    // 113 = 61, 61 % 4 = 1, so the cell is 2.
    for (size_t i = SavefileCellOffset; i < bytes.size(); ++i)
      bytes[i] = static_cast<uint8_t>(1 + (i * 7 / 113) % 4);
    const std::string p = dir.File("bench.hot");
    WriteFileAtomic(p, bytes);
    return p;
  }();
  return path;
}

// Times BuildLayout alone: Prepare runs once before the loop with a fixed seed, and each iteration
// rebuilds the layout in the same generator.
void buildLayout(benchmark::State& state, GeneratorMode mode, int scale, bool largest) {
  RecordingHost host;
  RandomSources random;
  MapGenerator g;
  const GeneratorSettings s = settingsFor(mode, largest, savefilePath());
  g.Prepare(s, random, host, 4242);
  for (auto _ : state) {
    g.BuildLayout(scale, s, random.Table, host);
    benchmark::DoNotOptimize(g.LayoutGrid.data());
  }
}

// Times the reference and checks it against the fast path. Both generators are prepared with the
// same settings and seed, as their grids are comparable only then; the fast grid is built once,
// outside the timing.
void referenceLayout(benchmark::State& state, GeneratorMode mode, int scale, bool largest) {
  RecordingHost host;
  RandomSources random;
  MapGenerator g, fast;
  const GeneratorSettings s = settingsFor(mode, largest, "");
  g.Prepare(s, random, host, 4242);
  fast.Prepare(s, random, host, 4242);
  fast.BuildLayout(scale, s, random.Table, host);
  bool same = true;
  for (auto _ : state) {
    const auto grid = ReferenceLayout(g, scale, s, random.Table, host);
    // One mismatch is remembered to the end: once same is false, the && skips further comparisons.
    same = same && grid == fast.LayoutGrid;
    benchmark::DoNotOptimize(grid.data());
  }
  // Reported after the loop, so a difference shows as an error on this benchmark while the others
  // still run.
  if (!same) state.SkipWithError("the fast path differs from the reference");
}

// Times Prepare by itself, in the Empty mode, again and again on one generator.
void prepare(benchmark::State& state, bool largest) {
  RecordingHost host;
  RandomSources random;
  MapGenerator g;
  const GeneratorSettings s = settingsFor(GeneratorMode::Empty, largest, "");
  for (auto _ : state) g.Prepare(s, random, host, 4242);
}

// Times only the drawing of the preview; the layout it draws is built once beforehand. The library
// is made in memory with a single tileset holding one default land and one default water sample,
// so no tileset file is needed.
void previewBitmap(benchmark::State& state, int scale) {
  RecordingHost host;
  RandomSources random;
  MapGenerator g;
  TilesetLibrary library;
  library.Items.push_back(std::make_unique<Tileset>());
  TileSample sprite;
  library.Items[0]->Land.push_back(sprite);
  library.Items[0]->Water.push_back(sprite);
  const GeneratorSettings s = settingsFor(GeneratorMode::Islands, false, "");
  g.Prepare(s, random, host, 4242);
  g.BuildLayout(scale, s, random.Table, host);
  for (auto _ : state) benchmark::DoNotOptimize(g.PreviewBitmap(&library));
}

// The variable exists for its initialiser, which registers the benchmarks during static
// initialisation, before main runs them. Registration is done in code because the names are put
// together from mode, scale and settings.
const int registered = [] {
  const GeneratorMode modes[] = {GeneratorMode::Stripes, GeneratorMode::Islands, GeneratorMode::Billiards,
                                 GeneratorMode::Lakes,   GeneratorMode::Chess,   GeneratorMode::Swamp,
                                 GeneratorMode::Empty,   GeneratorMode::Spiral,  GeneratorMode::Cross,
                                 GeneratorMode::Savefile};
  // The modes timed against the reference: 5 modes at 4 scales with the start settings and at 2
  // scales with the largest give 30 benchmarks, beside 10 * 4 * 2 = 80 for BuildLayout.
  const GeneratorMode merged[] = {GeneratorMode::Islands, GeneratorMode::Lakes, GeneratorMode::Cross,
                                  GeneratorMode::Spiral, GeneratorMode::Stripes};
  for (bool largest : {false, true})
    for (GeneratorMode mode : modes)
      for (int scale : {1, 4, 8, 16}) {
        const std::string name = std::string("BuildLayout/") + ModeName(mode) +
                                 "/scale:" + std::to_string(scale) + (largest ? "/largest" : "/start");
        // The arguments after the function are stored and passed to it behind the state on each
        // run, so their order must match buildLayout's parameters.
        benchmark::RegisterBenchmark(name.c_str(), buildLayout, mode, scale, largest)
            ->Unit(benchmark::kMillisecond);
      }
  // The reference stamps every disc: with the largest settings it runs for seconds per build
  // beyond scale 4, so it is timed there only up to scale 4.
  for (bool largest : {false, true})
    for (GeneratorMode mode : merged)
      for (int scale : {1, 4, 8, 16}) {
        if (largest && scale > 4) continue;
        const std::string name = std::string("ReferenceLayout/") + ModeName(mode) +
                                 "/scale:" + std::to_string(scale) + (largest ? "/largest" : "/start");
        benchmark::RegisterBenchmark(name.c_str(), referenceLayout, mode, scale, largest)
            ->Unit(benchmark::kMillisecond);
      }
  benchmark::RegisterBenchmark("Prepare/start", prepare, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Prepare/largest", prepare, true)->Unit(benchmark::kMillisecond);
  for (int scale : {1, 4, 8})
    benchmark::RegisterBenchmark(("PreviewBitmap/scale:" + std::to_string(scale)).c_str(), previewBitmap,
                                 scale)
        ->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
