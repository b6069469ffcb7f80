// Whole compilations with the built-in tileset: the start settings of every mode at normal
// quality from a cold and from a warm cache, the four beachline qualities, the swamp (every
// cell its own key), and the plain reference compilation beside the fast one on the same case.
#include <benchmark/benchmark.h>

#include <memory>

#include "ReferenceCompile.h"
#include "TestSupport.h"
#include "common/Workspace.h"
#include "generator/TolmMapGenerator.h"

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

void compileCase(benchmark::State& state, const GeneratorSettings& settings, bool warm, bool reference,
                 bool obstaclesAndText) {
  int tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>(settings);
    TMapGenerator& g = *run->ws.Generator;
    if (obstaclesAndText) SetReferenceCaseOptions(g);
    if (warm) run->Compile(settings, reference);
    state.ResumeTiming();
    run->Compile(settings, reference);
    tiles = g.MapTilesHigh() + 1;
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = tiles;
}

void BM_ModeCold(benchmark::State& state) {
  compileCase(state, settingsFor(static_cast<GeneratorMode>(state.range(0))), false, false, false);
  state.SetLabel(ModeName(static_cast<GeneratorMode>(state.range(0))));
}
void BM_ModeWarm(benchmark::State& state) {
  compileCase(state, settingsFor(static_cast<GeneratorMode>(state.range(0))), true, false, false);
  state.SetLabel(ModeName(static_cast<GeneratorMode>(state.range(0))));
}
void BM_StripesQuality(benchmark::State& state) {
  const auto quality = static_cast<BeachQuality>(state.range(0));
  compileCase(state, settingsFor(GeneratorMode::Stripes, quality), false, false, false);
  state.SetLabel(QualityName(quality));
}
// Cold, the sprite generator dominates; warm, the lookups of thousands of distinct keys do.
void BM_Swamp(benchmark::State& state) {
  compileCase(state, settingsFor(GeneratorMode::Swamp), state.range(1) != 0, state.range(0) != 0, false);
  state.SetLabel(std::string(state.range(0) ? "reference" : "fast") + (state.range(1) ? " warm" : " cold"));
}
void BM_ReferenceCase(benchmark::State& state) {
  compileCase(state, ReferenceCaseSettings(), state.range(1) != 0, state.range(0) != 0, true);
  state.SetLabel(std::string(state.range(0) ? "reference" : "fast") + (state.range(1) ? " warm" : " cold"));
}

// Every mode but the savefile one, which has no file here and would repeat the empty map.
BENCHMARK(BM_ModeCold)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ModeWarm)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StripesQuality)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Swamp)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ReferenceCase)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
