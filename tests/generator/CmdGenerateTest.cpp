// The generate command in-process, and as real processes: two at once, one beside a process
// that holds the cache, and one stopped with Ctrl-C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "CliRun.h"
#include "CompileFixture.h"
#include "PngDecode.h"
#include "cli/Commands.h"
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

// shoreline-cli as a child process; stderr comes through a pipe, stdout goes to outFile (or nowhere).
struct Child {
  pid_t pid = -1;
  int err = -1;
  std::string errText;

  explicit Child(const std::vector<std::string>& args, const std::string& outFile = "/dev/null") {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDERR_FILENO);
      const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      close(fds[0]);
      std::vector<char*> argv;
      const std::string exe = BinDir() + "shoreline-cli";
      argv.push_back(const_cast<char*>(exe.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    err = fds[0];
  }
  // Reads stderr until text shows up (true) or the child closes it (false).
  bool WaitFor(const std::string& text) {
    char buffer[4096];
    while (errText.find(text) == std::string::npos) {
      const ssize_t n = read(err, buffer, sizeof buffer);
      if (n <= 0) return false;
      errText.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  // Waits until the cache file holds an entry, so the child is in its tiling loop (true), or
  // the child ended first (false). Progress goes to a terminal only, so a pipe cannot show it.
  bool WaitForCacheEntry(const std::string& path) {
    for (int k = 0; k < 24000; ++k) {
      if (FileSize(path).value_or(0) > 0) return true;
      if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
      if (ended) return false;
      usleep(5000);
    }
    return false;
  }
  bool HasEnded() {
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
    return ended;
  }
  // The exit code, or 128 + the signal that ended it.
  int Wait() {
    WaitFor("\x01never");
    close(err);
    if (!ended) waitpid(pid, &status, 0);
    ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  bool ended = false;
  int status = 0;
};

}  // namespace

TEST(CmdGenerate, HelpListsItsOptions) {
  TempDir dir;
  const CliRun run = generate(dir, {"--help"});
  EXPECT_EQ(run.code, ExitOk);
  for (const char* option :
       {"--name", "-o DIR", "--obstacles", "ring,land", "--obstacle-amount", "--flat-minimap", "--text",
        "--clock", "--json", "--preview", "--mode", "--seed", "--tileset", "--dir", "(generate: 16..112)",
        "some game\n                           engines play only square maps"})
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
  EXPECT_EQ(run.progress.back(), "Beach 100% Obtacles 100 %");
  MaxMap map;
  std::string message;
  ASSERT_TRUE(ReadMaxMap(map, dir.File("out/"), "random_00.wrl", &message)) << message;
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
  for (const char* key :
       {"{\"name\": \"j\"", "\"file\": \"", "j.wrl\"", "\"seed\": 12", "\"code\": \"v2_s12", "\"tiles\": ",
        "\"cells\": {\"land\": ", "\"water\": ", "\"coast\": ", "\"blocked\": 0}", "\"seconds\": "})
    EXPECT_NE(run.out.find(key), std::string::npos) << key << " in " << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
  // The cells of the 32 x 32 map, not of the 112 x 112 grid around it.
  int cells = 0;
  for (const char* key : {"\"land\": ", "\"water\": ", "\"coast\": ", "\"blocked\": "}) {
    const size_t at = run.out.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    cells += std::stoi(run.out.substr(at + std::string(key).size()));
  }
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
  EXPECT_NE(json.out.find("\"preview\": " + JsonText(dir.File("qPreview.png"))), std::string::npos)
      << json.out;
  const CliRun without = generate(dir, with(smallMap, {"--name", "r", "--json"}));
  EXPECT_NE(without.out.find("\"preview\": null"), std::string::npos) << without.out;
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
  Child quiet(args, dir.File("out.txt"));
  ASSERT_EQ(quiet.Wait(), 0) << quiet.errText;
  EXPECT_EQ(quiet.errText, "");
  std::ifstream out(dir.File("out.txt"));
  std::vector<std::string> labels;
  for (std::string line; std::getline(out, line);) labels.push_back(line.substr(0, line.find(": ")));
  EXPECT_EQ(labels, (std::vector<std::string>{"seed index", "map code", "file", "tiles"}));

  Child logged(with(args, {"--progress"}), dir.File("out2.txt"));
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
  const std::string exe = BinDir() + "shoreline-cli";
  const std::vector<std::string> args = with({exe, "generate", "--dir", dir.Path(), "-o", dir.Path(), "--seed", "6"}, smallMap);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  const size_t last = text.find("\rMap 100 %\033[K");
  ASSERT_NE(last, std::string::npos) << text;
  EXPECT_EQ(text.find("\rPreparing...\033[K"), 0u) << text;
  EXPECT_EQ(text.substr(0, last).find('\n'), std::string::npos) << text;
  EXPECT_NE(text.find("seed index: 6", last), std::string::npos) << text;
}

TEST(CmdGenerate, TwoProcessesAtOnceKeepToTheirOwnCache) {
  TempDir dir, alone;
  const std::vector<std::string> args = with(smallMap, {"--seed", "4000", "--clock", "3"});
  ASSERT_EQ(Child(with({"generate", "--dir", alone.Path(), "-o", alone.Path(), "--name", "ref"}, args)).Wait(), 0);
  // This process holds "GenCache.res" of the folder for the whole test.
  RecordingHost host;
  Workspace holder(host, dir.Path());
  StartGenerator(holder, GeneratorSettings{}, 1);
  holder.Generator->LoadCache(holder);
  ASSERT_EQ(holder.Generator->CacheFilePath(), dir.File("GenCache.res"));
  const TileKey key{};
  holder.Generator->AppendToCache(key, TileRecord{}, holder);
  const auto held = ReadWholeFile(dir.File("GenCache.res"));

  Child a(with({"generate", "--dir", dir.Path(), "-o", dir.Path(), "--name", "a"}, args));
  Child b(with({"generate", "--dir", dir.Path(), "-o", dir.Path(), "--name", "b"}, args));
  // Both in the middle of their compilations (held there for a look), each with a file of its
  // own beside the one held here.
  // Each is stopped as soon as its first entry shows, so neither can finish before the look.
  Child* children[] = {&a, &b};
  bool stopped[] = {false, false};
  for (int k = 0; k < 24000 && !(stopped[0] && stopped[1]); ++k) {
    for (int i = 0; i < 2; ++i) {
      Child& child = *children[i];
      if (stopped[i]) continue;
      if (FileSize(dir.File("GenCache-" + std::to_string(child.pid) + ".res")).value_or(0) > 0) {
        kill(child.pid, SIGSTOP);
        stopped[i] = true;
      } else if (child.HasEnded()) {
        FAIL() << "a compilation ended before it was seen: " << child.errText;
      }
    }
    usleep(1000);
  }
  ASSERT_TRUE(stopped[0] && stopped[1]);
  const std::vector<std::string> during = cacheFiles(dir.Path());
  kill(a.pid, SIGCONT);
  kill(b.pid, SIGCONT);
  EXPECT_EQ(a.Wait(), 0) << a.errText;
  EXPECT_EQ(b.Wait(), 0) << b.errText;
  std::vector<std::string> expected = {"GenCache-" + std::to_string(a.pid) + ".res",
                                       "GenCache-" + std::to_string(b.pid) + ".res", "GenCache.res"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(during, expected);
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
  Child child({"generate", "--dir", dir.Path(), "-o", dir.Path(), "--mode", "swamp", "--seed", "9", "--name", "stopped"});
  ASSERT_TRUE(child.WaitForCacheEntry(dir.File("GenCache.res"))) << child.errText;
  EXPECT_EQ(cacheFiles(dir.Path()).size(), 1u);
  kill(child.pid, SIGINT);
  EXPECT_EQ(child.Wait(), 128 + SIGINT) << child.errText;
  EXPECT_NE(child.errText.find("nothing was written"), std::string::npos) << child.errText;
  EXPECT_FALSE(FileExists(dir.File("stopped.wrl")));
  EXPECT_TRUE(cacheFiles(dir.Path()).empty());
}
