// Whole compilations with the built-in tileset: the start settings of every mode at normal
// quality from a cold and from a warm cache, each beside the plain reference compilation (plain
// classification, lookups and coast-tile builder); the four beachline qualities; the cold swamp
// (every cell its own key) on each instruction set of the coast-tile kernel this processor runs;
// and the small reference case. tile_MiB: what the compiled map's tile lists hold at the end.
#include <benchmark/benchmark.h>

#include <memory>

#include "PeakMemory.h"
#include "ReferenceCompile.h"
#include "TestSupport.h"
#include "common/Workspace.h"
#include "generator/MapGenerator.h"
#include "generator/Startup.h"
#include "spritegen/CoastShapeKernel.h"

namespace {

constexpr int Seed = ReferenceCaseSeed;

struct Run {
  RecordingHost host;
  TempDir dir;
  Workspace ws{host, dir.Path()};
  explicit Run(const GeneratorSettings& settings) { StartGenerator(ws, settings, Seed); }
  CompileResult Compile(const GeneratorSettings& settings, bool reference = false) {
    ws.Generator->Stopped = false;
    const CompileResult result =
        reference ? ReferenceCompile(ws, settings) : ws.Generator->Compile(settings, ws);
    ws.Generator->Stopped = true;
    return result;
  }
};

GeneratorSettings settingsFor(GeneratorMode mode, BeachQuality quality = BeachQuality::Normal) {
  GeneratorSettings s;
  s.Mode = mode;
  s.Quality = quality;
  return s;
}

// What the compiled map's tile lists hold: pictures, records and packed class patterns.
double compiledTileBytes(const MapGenerator& g) {
  double bytes = static_cast<double>(g.TileBitmaps.size() * sizeof(TileRecord) +
                                     g.MapTiles.size() * sizeof(CompiledTile));
  for (const CompiledTile& tile : g.MapTiles) bytes += static_cast<double>(tile.shape.PixelBytes());
  return bytes;
}

void compileCase(benchmark::State& state, const GeneratorSettings& settings, bool warm, bool reference,
                 bool obstaclesAndText) {
  int tiles = 0;
  double tileBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>(settings);
    MapGenerator& g = *run->ws.Generator;
    if (obstaclesAndText) SetReferenceCaseOptions(g);
    if (warm) run->Compile(settings, reference);
    state.ResumeTiming();
    run->Compile(settings, reference);
    tiles = g.MapTilesHigh() + 1;
    state.PauseTiming();
    tileBytes = compiledTileBytes(g);
    run.reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = tiles;
  state.counters["tile_MiB"] = tileBytes / (1024.0 * 1024.0);
}

std::string caseLabel(bool reference, bool warm) {
  return std::string(reference ? "reference" : "fast") + (warm ? " warm" : " cold");
}

// Arguments: mode, warm, reference.
void BM_Mode(benchmark::State& state) {
  const auto mode = static_cast<GeneratorMode>(state.range(0));
  const bool warm = state.range(1) != 0, reference = state.range(2) != 0;
  compileCase(state, settingsFor(mode), warm, reference, false);
  state.SetLabel(std::string(ModeName(mode)) + " " + caseLabel(reference, warm));
}
void BM_StripesQuality(benchmark::State& state) {
  const auto quality = static_cast<BeachQuality>(state.range(0));
  compileCase(state, settingsFor(GeneratorMode::Stripes, quality), false, false, false);
  state.SetLabel(QualityName(quality));
}
// The cold swamp, where the coast-tile kernel is nearly all of the time, on one instruction set.
void BM_SwampOnTarget(benchmark::State& state) {
  const std::vector<std::string> targets = coastkernel::KernelTargets();
  const auto index = static_cast<size_t>(state.range(0));
  if (index >= targets.size()) {
    state.SkipWithError("the processor does not run this instruction set");
    return;
  }
  coastkernel::UseKernelTarget(static_cast<int>(index));
  compileCase(state, settingsFor(GeneratorMode::Swamp), false, false, false);
  coastkernel::UseKernelTarget(-1);
  state.SetLabel(targets[index]);
}
// The command line's road through a cold swamp: the cache in memory, every tile picture streamed
// to the map file as it is made. peak_MiB: the process's peak memory over the run, the figure
// whole-process runs of shoreline-cli generate show beside some 3 MiB of program and tileset.
void BM_SwampWrittenAsMade(benchmark::State& state) {
  const GeneratorSettings settings = settingsFor(GeneratorMode::Swamp);
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>(settings);
    run->ws.Generator->CacheInMemory = true;
    ResetPeakMemory();
    state.ResumeTiming();
    const CompileCommandResult result = CompileAndStream(run->ws, settings, run->dir.Path(), "swamp");
    state.PauseTiming();
    peak = PeakMemoryMiB();
    if (result != CompileCommandResult::Written) state.SkipWithError("the map was not written");
    run.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_SwampWrittenAsMade)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReferenceCase(benchmark::State& state) {
  compileCase(state, ReferenceCaseSettings(), state.range(1) != 0, state.range(0) != 0, true);
  state.SetLabel(caseLabel(state.range(0) != 0, state.range(1) != 0));
}

// Every mode but the savefile one, which has no file here and would repeat the empty map. The
// swamp takes seconds (its reference tens of seconds), so it runs once.
template <bool Swamp>
void modeArguments(benchmark::internal::Benchmark* b) {
  for (int mode = 0; mode <= 8; ++mode)
    if ((mode == static_cast<int>(GeneratorMode::Swamp)) == Swamp)
      for (int warm = 0; warm <= 1; ++warm)
        for (int reference = 0; reference <= 1; ++reference) b->Args({mode, warm, reference});
}
BENCHMARK(BM_Mode)->Apply(modeArguments<false>)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mode)->Apply(modeArguments<true>)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StripesQuality)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SwampOnTarget)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReferenceCase)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
