// The generate command in-process, and as real processes: two at once, one beside a process
// that holds the cache, and one stopped with Ctrl-C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "CliProcess.h"
#include "CliRun.h"
#include "CompileFixture.h"
#include "PngDecode.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "mapfiles/MapPictures.h"
#include "platform/Files.h"

namespace {

// Runs generate with dir as the program folder and, unless the test names one, the output folder.
CliRun generate(const TempDir& dir, CommandArgs args) {
  const bool outputNamed = std::find(args.begin(), args.end(), "-o") != args.end() ||
                           std::find(args.begin(), args.end(), "--format") != args.end();
  if (!outputNamed) args.insert(args.begin(), {"-o", dir.Path()});
  args.insert(args.begin(), "generate");
  return RunCliInProcess(args, dir.Path());
}

const CommandArgs smallMap = {"--set",   "map.width=32", "--set",           "map.height=32", "--mode",
                              "islands", "--set",        "islands.size=10", "--quality",     "very-low"};

CommandArgs with(CommandArgs args, const CommandArgs& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> cacheFiles(const std::string& folder) {
  return ListFiles(folder, "GenCache*.res");
}

}  // namespace

TEST(CmdGenerate, HelpListsItsOptions) {
  TempDir dir;
  const CliRun run = generate(dir, {"--help"});
  EXPECT_EQ(run.code, ExitOk);
  for (const char* option :
       {"--name", "-o DIR", "--obstacles", "ring,land", "--obstacle-amount", "--flat-minimap", "--text",
        "--clock", "--json", "--preview", "--mode", "--seed", "--tileset", "--dir", "(generate: 16..112)",
        "some game engines play only square maps", "--count", "--jobs", "-q,--quiet", "--force",
        "Examples:\n  shoreline-cli generate "})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(CmdGenerate, WritesAMapThatInfoAndTheReaderAccept) {
  TempDir dir;
  const CliRun run = generate(dir, with(smallMap, {"--seed", "321", "--clock", "99", "--obstacles",
                                                   "ring,land", "--text", "Hi", "-o", dir.File("out")}));
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(LineAfter(run.out, "seed index: "), "321");
  const std::string file = dir.File("out/random_00.wrl");
  EXPECT_EQ(LineAfter(run.out, "file: "), file);
  const std::string code = LineAfter(run.out, "map code: ");
  EXPECT_NE(code.find("s321"), std::string::npos);
  EXPECT_EQ(run.progress.front(), "Preparing...");
  EXPECT_EQ(run.progress.back(), "Beach 100% Obstacles 100 %");
  MaxMap map;
  Message message;
  ASSERT_TRUE(ReadMaxMap(map, dir.File("out/"), "random_00.wrl", &message)) << message.En;
  EXPECT_EQ(std::to_string(map.TileCount()), LineAfter(run.out, "tiles: "));
  EXPECT_GT(std::count(map.PassTable.begin(), map.PassTable.end(), PassBlocked), 0);
  const CliRun info = RunCliInProcess({"info", file}, dir.Path());
  EXPECT_EQ(info.code, ExitOk) << info.err;
  EXPECT_NE(info.out.find("(matches)"), std::string::npos) << info.out;
  EXPECT_TRUE(cacheFiles(dir.Path()).empty());
  // The next run takes the next free name; the map code alone (obstacles and text are in it)
  // builds the same map again.
  EXPECT_NE(code.find("_obstacles_whole-land"), std::string::npos) << code;
  EXPECT_NE(code.find("_text=Hi"), std::string::npos) << code;
  EXPECT_NE(code.find("_tileset="), std::string::npos) << code;
  const CliRun next = generate(dir, {"--code", code, "--clock", "99", "-o", dir.File("out")});
  ASSERT_EQ(next.code, ExitOk) << next.err;
  EXPECT_EQ(LineAfter(next.out, "file: "), dir.File("out/random_01.wrl"));
  EXPECT_EQ(ReadWholeFile(file), ReadWholeFile(dir.File("out/random_01.wrl")));
}

TEST(CmdGenerate, SameSeedAndClockGiveTheSameFile) {
  TempDir dir;
  const CommandArgs args = with(smallMap, {"--seed", "77", "--clock", "5", "--obstacles", "land"});
  ASSERT_EQ(generate(dir, with(args, {"--name", "a"})).code, ExitOk);
  ASSERT_EQ(generate(dir, with(args, {"--name", "b.wrl"})).code, ExitOk);
  ASSERT_EQ(
      generate(dir, with(smallMap, {"--seed", "77", "--clock", "6", "--obstacles", "land", "--name", "c"}))
          .code,
      ExitOk);
  const auto a = ReadWholeFile(dir.File("a.wrl"));
  ASSERT_TRUE(a);
  EXPECT_TRUE(a == ReadWholeFile(dir.File("b.wrl")));
  EXPECT_FALSE(a == ReadWholeFile(dir.File("c.wrl")));  // other tile pictures
}

TEST(CmdGenerate, JsonObject) {
  TempDir dir;
  const CliRun run =
      generate(dir, with(smallMap, {"--seed", "12", "--name", "j", "--flat-minimap", "--json"}));
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
  const Json j = Json::parse(run.out);
  EXPECT_EQ(j["name"], "j");
  EXPECT_EQ(j["file"], dir.File("j.wrl"));
  EXPECT_TRUE(j["preview"].is_null());
  EXPECT_EQ(j["seed"], 12);
  EXPECT_EQ(j["code"].get<std::string>().rfind("v2_s12", 0), 0u);
  EXPECT_EQ(j["clock"], 12345u);  // the host's clock, printed so that --clock repeats the run
  EXPECT_GT(j["tiles"].get<int>(), 0);
  EXPECT_EQ(j["cells"]["blocked"], 0);
  EXPECT_TRUE(j["seconds"].is_number());
  // The cells of the 32 x 32 map, not of the 112 x 112 grid around it.
  int cells = 0;
  for (const char* key : {"land", "water", "coast", "blocked"}) cells += j["cells"][key].get<int>();
  EXPECT_EQ(cells, 32 * 32);
}

// The compile preview: the written map at step 16, as an 8-bit paletted PNG beside it.
TEST(CmdGenerate, PreviewIsTheMapAtStep16BesideIt) {
  TempDir dir;
  const CommandArgs args = {"--quality", "very-low", "--seed", "31", "--name", "p", "--preview"};
  const CliRun run = generate(dir, args);
  ASSERT_EQ(run.code, ExitOk) << run.err;
  const std::string file = dir.File("pPreview.png");
  EXPECT_EQ(LineAfter(run.out, "preview: "), file);
  const DecodedPng png = DecodePng(*ReadWholeFile(file));
  EXPECT_EQ(png.width, 448u);
  EXPECT_EQ(png.height, 448u);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.paletteSize, 256);
  MaxMap map;
  ASSERT_TRUE(ReadMaxMap(map, dir.Path(), "p.wrl"));
  RecordingHost host;
  const std::optional<Picture8> drawn = MapPicture(map, 16, nullptr, host);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(png.pixels, drawn->Pixels);

  const CliRun json = generate(dir, with(args, {"--name", "q", "--json"}));
  ASSERT_EQ(json.code, ExitOk) << json.err;
  EXPECT_EQ(Json::parse(json.out)["preview"], dir.File("qPreview.png")) << json.out;
  const CliRun without = generate(dir, with(smallMap, {"--name", "r", "--json"}));
  EXPECT_TRUE(Json::parse(without.out)["preview"].is_null()) << without.out;
  EXPECT_FALSE(FileExists(dir.File("rPreview.png")));
}

TEST(CmdGenerate, BadOptions) {
  TempDir dir;
  std::ofstream(dir.File("file")) << "x";
  const std::pair<CommandArgs, int> cases[] = {
      {{"--obstacles", "sea"}, ExitUsage},
      {{"--obstacle-amount", "0"}, ExitUsage},
      {{"--obstacle-amount", "201"}, ExitUsage},
      {{"--clock", "-1"}, ExitUsage},
      {{"--clock", "18446744073709551616"}, ExitUsage},
      {{"--name", "a/b"}, ExitUsage},
      {{"--name", ""}, ExitUsage},
      {{"--frobnicate"}, ExitUsage},
      {{"--seed", "13333"}, ExitUsage},
      {{"--tileset", "No such tileset"}, ExitRejected},
      {{"--dir", dir.File("missing")}, ExitRejected},
      {{"-o", dir.File("file")}, ExitRejected},
      {{"--mode", "savefile", "--savefile", dir.File("missing.hot")}, ExitRejected},
      {{"--set", "map.width=15"}, ExitUsage},
      {{"--set", "map.height=113"}, ExitUsage},
      {{"--preview", "--format", "clone"}, ExitUsage},
  };
  for (const auto& [args, code] : cases) {
    const CliRun run = generate(dir, with(with(smallMap, {"--seed", "5"}), args));
    EXPECT_EQ(run.code, code) << args[0] << ": " << run.err;
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_FALSE(FileExists(dir.File("random_00.wrl")));
}

// Off a terminal (stdout to a file, stderr to a pipe) only the result lines, unless --progress
// asks for the progress: then one whole line per step that changed, without padding.
TEST(CmdGenerate, OffATerminalPrintsOnlyItsResultsUnlessAskedForProgress) {
  TempDir dir;
  const std::vector<std::string> args = with({"generate", "--dir", dir.Path(), "-o", dir.Path(), "--seed", "6"}, smallMap);
  CliProcess quiet(args, dir.File("out.txt"));
  ASSERT_EQ(quiet.Wait(), 0) << quiet.errText;
  EXPECT_EQ(quiet.errText, "");
  std::ifstream out(dir.File("out.txt"));
  std::vector<std::string> labels;
  for (std::string line; std::getline(out, line);) labels.push_back(line.substr(0, line.find(": ")));
  EXPECT_EQ(labels, (std::vector<std::string>{"seed index", "map code", "clock", "file", "tiles"}));

  CliProcess logged(with(args, {"--progress"}), dir.File("out2.txt"));
  ASSERT_EQ(logged.Wait(), 0) << logged.errText;
  std::istringstream err(logged.errText);
  std::vector<std::string> lines;
  for (std::string line; std::getline(err, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 3u) << logged.errText;
  EXPECT_EQ(lines.front(), "Preparing...");
  EXPECT_EQ(lines.back(), "Map 100 %");
  EXPECT_EQ(logged.errText.find_first_of("\r\033"), std::string::npos);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_NE(lines[i], lines[i - 1]);
    EXPECT_EQ(lines[i].back(), '%') << lines[i];
  }
}

// On a terminal the progress is one line, each step rewriting it in place.
TEST(CmdGenerate, OnATerminalTheProgressIsOneLineRewrittenInPlace) {
  TempDir dir;
  const TerminalRun run =
      RunOnATerminal(with({"generate", "--dir", dir.Path(), "-o", dir.Path(), "--seed", "6"}, smallMap));
  const std::string& text = run.text;
  ASSERT_EQ(run.code, 0) << text;
  const size_t last = text.find("\rMap 100 %\033[K");
  ASSERT_NE(last, std::string::npos) << text;
  EXPECT_EQ(text.find("\rPreparing...\033[K"), 0u) << text;
  EXPECT_EQ(text.substr(0, last).find('\n'), std::string::npos) << text;
  EXPECT_NE(text.find("seed index: 6", last), std::string::npos) << text;
}

// A one-shot run keeps its cache in memory: two at once in a folder whose cache file another
// program holds write no cache file and leave that one as it was.
TEST(CmdGenerate, TwoProcessesAtOnceLeaveAHeldCacheAlone) {
  TempDir dir, alone;
  const std::vector<std::string> args = with(smallMap, {"--seed", "4000", "--clock", "3"});
  ASSERT_EQ(CliProcess(with({"generate", "--dir", alone.Path(), "-o", alone.Path(), "--name", "ref"}, args)).Wait(), 0);
  // This process holds "GenCache.res" of the folder for the whole test.
  RecordingHost host;
  Workspace holder(host, dir.Path());
  StartGenerator(holder, GeneratorSettings{}, 1);
  holder.Generator->LoadCache(holder);
  ASSERT_EQ(holder.Generator->CacheFilePath(), dir.File("GenCache.res"));
  const TileKey key{};
  holder.Generator->AppendToCache(key, TileRecord{}, holder);
  const auto held = ReadWholeFile(dir.File("GenCache.res"));

  CliProcess a(with({"generate", "--dir", dir.Path(), "-o", dir.Path(), "--name", "a"}, args));
  CliProcess b(with({"generate", "--dir", dir.Path(), "-o", dir.Path(), "--name", "b"}, args));
  EXPECT_EQ(a.Wait(), 0) << a.errText;
  EXPECT_EQ(b.Wait(), 0) << b.errText;
  EXPECT_EQ(cacheFiles(dir.Path()), std::vector<std::string>{"GenCache.res"});
  EXPECT_EQ(ReadWholeFile(dir.File("GenCache.res")), held);
  const auto reference = ReadWholeFile(alone.File("ref.wrl"));
  ASSERT_TRUE(reference);
  EXPECT_TRUE(ReadWholeFile(dir.File("a.wrl")) == reference);
  EXPECT_TRUE(ReadWholeFile(dir.File("b.wrl")) == reference);
  EXPECT_TRUE(cacheFiles(alone.Path()).empty());
}

TEST(CmdGenerate, CtrlCStopsAndWritesNothing) {
  TempDir dir;
  CliProcess child({"generate", "--dir", dir.Path(), "-o", dir.Path(), "--mode", "swamp", "--seed", "9", "--name",
                    "stopped", "--progress"});
  ASSERT_TRUE(child.WaitFor("Map ")) << child.errText;  // in its tiling loop
  kill(child.pid, SIGINT);
  EXPECT_EQ(child.Wait(), 128 + SIGINT) << child.errText;
  EXPECT_NE(child.errText.find("nothing was written"), std::string::npos) << child.errText;
  // No map, no half-written file and no cache file.
  EXPECT_TRUE(ListFiles(dir.Path(), "*").empty());
}

// A map smaller than 112 gets its sizes and counts scaled, except those given; the map code
// says which values were used, so that it makes the same map again.
TEST(CmdGenerate, SmallMapsScaleTheSettingsNotGiven) {
  TempDir dir;
  const auto codeOf = [&](CommandArgs extra) {
    CommandArgs args = {"generate", "--mode", "islands", "--seed", "77", "--clock", "1", "--set", "map.width=32",
                        "--set", "map.height=32", "--set", "islands.count=10", "-o", dir.Path()};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliRun run = RunCliInProcess(args, dir.Path());
    EXPECT_EQ(run.code, ExitOk) << run.err;
    return LineAfter(run.out, "map code: ");
  };
  const std::string scaled = codeOf({});
  EXPECT_NE(scaled.find("chess.cell=9_"), std::string::npos) << scaled;     // 30 * 32 / 112
  EXPECT_NE(scaled.find("islands.size=10_"), std::string::npos) << scaled;  // 9, kept at its low end
  EXPECT_EQ(scaled.find("islands.count="), std::string::npos) << scaled;    // given: stays 10
  EXPECT_EQ(scaled.find("swamp.water="), std::string::npos) << scaled;      // no size
  const std::string kept = codeOf({"--no-scale"});
  EXPECT_EQ(kept.find("islands.size="), std::string::npos) << kept;
  EXPECT_EQ(kept.find("chess.cell="), std::string::npos) << kept;
  // The code gives every value: nothing is scaled again.
  EXPECT_EQ(codeOf({"--code", scaled}), scaled);
}

// Runs at once without --name each claim a name of their own, with its preview as a pair.
TEST(CmdGenerate, ParallelRunsWithoutANameWriteDistinctMaps) {
  TempDir dir;
  const std::string out = dir.File("race");
  std::vector<std::unique_ptr<CliProcess>> runs;
  for (int i = 0; i < 8; ++i)
    runs.push_back(std::make_unique<CliProcess>(
        with({"generate", "--dir", dir.Path(), "-o", out, "--preview"}, smallMap),
        dir.File("out" + std::to_string(i))));
  std::set<std::string> files;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i]->Wait(), 0) << runs[i]->errText;
    std::ifstream text(dir.File("out" + std::to_string(i)));
    const std::string printed((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    files.insert(LineAfter(printed, "file: "));
  }
  EXPECT_EQ(files.size(), 8u);
  ASSERT_EQ(ListFiles(out, "*.wrl").size(), 8u);
  EXPECT_EQ(ListFiles(out, "*Preview.png").size(), 8u);
  for (const std::string& file : files) {
    MaxMap map;
    EXPECT_TRUE(ReadMaxMap(map, FolderOf(file), FileNameOf(file))) << file;
    EXPECT_TRUE(FileExists(file.substr(0, file.size() - 4) + "Preview.png")) << file;
  }
}

// A given name that exists is kept, map and preview alike, unless --force.
TEST(CmdGenerate, AnExistingNameIsRefusedUnlessForced) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("a.wrl"), std::string("mine")));
  ASSERT_TRUE(WriteFileAtomic(dir.File("bPreview.png"), std::string("mine")));
  const CliRun a = generate(dir, with(smallMap, {"--name", "a"}));
  EXPECT_EQ(a.code, ExitRejected);
  EXPECT_EQ(a.err, "generate: " + dir.File("a.wrl") + " already exists (--force replaces it)\n");
  EXPECT_EQ(FileSize(dir.File("a.wrl")), 4u);
  const CliRun b = generate(dir, with(smallMap, {"--name", "b", "--preview"}));
  EXPECT_EQ(b.code, ExitRejected);
  EXPECT_NE(b.err.find(dir.File("bPreview.png") + " already exists"), std::string::npos) << b.err;
  EXPECT_FALSE(FileExists(dir.File("b.wrl")));
  ASSERT_EQ(generate(dir, with(smallMap, {"--name", "a", "--force"})).code, ExitOk);
  MaxMap map;
  EXPECT_TRUE(ReadMaxMap(map, dir.Path(), "a.wrl"));
  // An automatic name passes over a number whose preview alone exists.
  ASSERT_TRUE(WriteFileAtomic(dir.File("random_00Preview.png"), std::string("mine")));
  const CliRun automatic = generate(dir, with(smallMap, {"--preview"}));
  EXPECT_EQ(LineAfter(automatic.out, "file: "), dir.File("random_01.wrl")) << automatic.err;
  EXPECT_EQ(FileSize(dir.File("random_00Preview.png")), 4u);
}

// Settings that cannot be honoured are usage errors, before anything is compiled or written.
TEST(CmdGenerate, SettingsThatCannotBeHonouredAreRefused) {
  TempDir dir;
  const CliRun mirror =
      generate(dir, {"--set", "map.width=64", "--set", "map.height=80", "--mirror", "lup-rdown"});
  EXPECT_EQ(mirror.code, ExitUsage);
  EXPECT_EQ(mirror.err, "generate: --mirror lup-rdown: a diagonal mirror needs a square map, not 64 × 80\n");
  const CliRun text = generate(dir, with(smallMap, {"--text", "Привет 日本 €日"}));
  EXPECT_EQ(text.code, ExitUsage);
  EXPECT_EQ(text.err,
            "generate: --text: \"日\", \"本\" are not in Windows-1251, the only characters a map text can hold\n");
  EXPECT_TRUE(ListFiles(dir.Path(), "*.wrl").empty());
  EXPECT_EQ(generate(dir, with(smallMap, {"--text", "Привет €", "--name", "t"})).code, ExitOk);
}
