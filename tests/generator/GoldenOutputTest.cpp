// Fingerprints of whole compilations: the .wrl, the cache file and the clone's files of a fixed
// set of runs (every mode, each beachline quality, obstacles, text, mirror, negative, rough
// beach, a warm second compile), made with a tileset of the tests' own and a fixed clock. Any
// change in what a compilation writes, however small, shows here by case and file.
// SHORELINE_WRITE_GOLDEN=1 writes the table anew (only for a change that means to alter maps).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "GoldenTileset.h"
#include "Sha256.h"
#include "TestSupport.h"
#include "common/Workspace.h"
#include "generator/MapGenerator.h"
#include "generator/Startup.h"
#include "mapfiles/CloneMap.h"
#include "platform/Files.h"

namespace {

struct GoldenCase {
  const char* name;
  GeneratorSettings settings;
  int seed = 77;
  bool ring = false, land = false;  // obstacles
  const char* text = nullptr;
  bool warm = false;   // compile twice in one run; the second finds the first's keys in the cache
  bool clone = false;  // write into a clone's folders instead of a .wrl
};

GeneratorSettings mapOf(GeneratorMode mode, int side = 40, BeachQuality quality = BeachQuality::Normal) {
  GeneratorSettings s;
  s.Mode = mode;
  s.MapWidth = s.MapHeight = side;
  s.Quality = quality;
  s.IslandSize.Position = 12;
  s.LakeIslandSize.Position = 14;
  return s;
}

template <class Change>
GeneratorSettings with(GeneratorSettings s, Change change) {
  change(s);
  return s;
}

// Water with a land block, coast and blocked cells, as the game stores cell types at 224.
void writeSavefile(const std::string& path) {
  std::vector<uint8_t> save(224 + 112 * 112, 2);
  for (int a = 6; a < 30; ++a)
    for (int b = 10; b < 34; ++b) save[224 + a * 112 + b] = (a * b) % 29 == 0 ? 3 : 1;
  save[224 + 20 * 112 + 9] = 4;
  WriteFileAtomic(path, save);
}

std::vector<GoldenCase> goldenCases(const std::string& savefile) {
  using M = GeneratorMode;
  using Q = BeachQuality;
  return {
      {"stripes", mapOf(M::Stripes)},
      {"islands", mapOf(M::Islands)},
      {"billiards", mapOf(M::Billiards)},
      {"lakes", mapOf(M::Lakes)},
      {"chess", with(mapOf(M::Chess), [](auto& s) { s.ChessCell.Position = 12; })},
      {"swamp", mapOf(M::Swamp, 20)},
      {"empty", mapOf(M::Empty)},
      {"spiral", mapOf(M::Spiral)},
      {"cross", mapOf(M::Cross)},
      {"savefile", with(mapOf(M::Savefile), [&](auto& s) { s.SavefilePath = savefile; })},
      {"islands-high", mapOf(M::Islands, 40, Q::High)},
      {"islands-low", mapOf(M::Islands, 40, Q::Low)},
      {"islands-very-low", mapOf(M::Islands, 40, Q::VeryLow)},
      {"mirror", with(mapOf(M::Islands), [](auto& s) { s.Mirror = MirrorEffect::LeftUpToAll; }), 91},
      {"negative", with(mapOf(M::Stripes), [](auto& s) { s.Negative = true; }), 92},
      {"rough-beach", with(mapOf(M::Lakes), [](auto& s) { s.NonFlatBeach = true; }), 93},
      {"obstacles", mapOf(M::Islands), 94, true, true},
      {"text", mapOf(M::Lakes), 95, false, false, "Shoreline 14"},
      {"warm", mapOf(M::Lakes, 32), 96, false, true, nullptr, true},
      {"clone", with(mapOf(M::Chess, 24), [](auto& s) { s.ChessCell.Position = 10; }), 97, false, false,
       nullptr, false, true},
      {"clone-islands", mapOf(M::Islands, 32, Q::Low), 98, true, false, nullptr, false, true},
  };
}

using Fingerprints = std::map<std::string, std::string>;  // "case file" -> SHA-256

void fingerprint(Fingerprints& out, const std::string& caseName, const std::string& label,
                 const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  out[caseName + " " + label] = bytes ? Sha256Hex(*bytes) : "missing";
}

void runCase(const GoldenCase& c, Fingerprints& out) {
  TempDir dir;
  ASSERT_TRUE(WriteGoldenTileset(dir.Path()));
  RecordingHost host;
  Workspace ws(host, dir.Path());
  StartGenerator(ws, c.settings, c.seed);
  MapGenerator& g = *ws.Generator;
  g.ObstaclesOn = c.ring || c.land;
  g.ObstacleRing = c.ring;
  g.ObstacleEverywhere = c.land;
  g.AddText = c.text != nullptr;
  if (c.text) g.MapText = c.text;
  if (c.clone) {
    MakeDirectories(dir.File("Game"));
    WriteFileAtomic(dir.File("Game/max.ini"), std::string("[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n"));
    CloneMapOptions options;
    options.CloneDir = dir.File("Game");
    const CloneCompileOutcome outcome = CompileAndWriteClone(ws, c.settings, "golden", options);
    ASSERT_EQ(outcome.Result, CompileCommandResult::Written) << c.name;
    for (const char* folder : {"Terrain", "Maps"})
      for (const std::string& file : ListFiles(dir.File("Game/") + folder, "*"))
        fingerprint(out, c.name, std::string(folder) + "/" + file, dir.File("Game/") + folder + "/" + file);
  } else {
    for (int run = 0; run < (c.warm ? 2 : 1); ++run) {
      const std::string name = "golden" + std::to_string(run);
      ASSERT_EQ(CompileAndWrite(ws, c.settings, dir.Path(), name), CompileCommandResult::Written) << c.name;
      fingerprint(out, c.name, name + ".wrl", dir.File(name + ".wrl"));
    }
  }
  fingerprint(out, c.name, "GenCache.res", g.CacheFilePath());
}

std::string tablePath() {
  return SourceDir() + "tests/generator/golden/compile-outputs.sha256";
}

Fingerprints readTable() {
  Fingerprints table;
  std::ifstream in(tablePath());
  std::string caseName, file, hash;
  while (in >> caseName >> file >> hash) table[caseName + " " + file] = hash;
  return table;
}

TEST(GoldenOutput, EveryCompilationWritesTheRecordedBytes) {
  TempDir files;
  const std::string savefile = files.File("golden.hot");
  writeSavefile(savefile);
  Fingerprints made;
  for (const GoldenCase& c : goldenCases(savefile)) {
    SCOPED_TRACE(c.name);
    runCase(c, made);
  }
  if (const char* write = std::getenv("SHORELINE_WRITE_GOLDEN"); write && std::string(write) == "1") {
    std::ostringstream text;
    for (const auto& [key, hash] : made) text << key << " " << hash << "\n";
    ASSERT_TRUE(WriteFileAtomic(tablePath(), text.str()));
    GTEST_SKIP() << "wrote " << tablePath();
  }
  const Fingerprints recorded = readTable();
  ASSERT_FALSE(recorded.empty()) << "no table at " << tablePath();
  for (const auto& [key, hash] : recorded) {
    const auto it = made.find(key);
    if (it == made.end())
      ADD_FAILURE() << key << ": not written any more";
    else
      EXPECT_EQ(it->second, hash) << key;
  }
  for (const auto& [key, hash] : made)
    EXPECT_TRUE(recorded.count(key)) << key << ": written, but not in the table";
}

}  // namespace
