// The conventions every command keeps: --opt=value, "--", help, suggestions, examples, --json
// on every reporting command and a JSON error object under --json.
#include <gtest/gtest.h>

#include <fstream>

#include "CliProcess.h"
#include "CliRun.h"
#include "PngDecode.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "platform/Files.h"

namespace {

// The 16 is handed to WriteOneTileMap, and PicturesToStdout relies on it: at --step 64 it expects
// this map as a picture 16 pixels wide.
std::string writeMap(const TempDir& dir, const std::string& name = "Green") {
  return WriteOneTileMap(dir.Path(), name, 16);
}

// Appended to the generate runs below, so that each compiles only a 16 x 16 map at very-low
// quality.
const CommandArgs tinyMap = {"--set", "map.width=16", "--set", "map.height=16", "--quality", "very-low"};

// The first list is taken by value, so extending it leaves shared lists such as tinyMap as they
// were.
CommandArgs with(CommandArgs args, const CommandArgs& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Reads in binary, so that two map files can be compared byte for byte. A file that cannot be
// opened gives an empty string, which is why the callers check the exit code of the run first.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The two generate runs differ only in how their values are joined to the options and in the map's
// name, so equal map codes show that both forms were read alike.
TEST(CommandLine, ValuesAfterAnEqualsSignAndArgumentsAfterTheEndOfOptions) {
  TempDir dir;
  const CliRun joined = RunCliInProcess(with({"generate", "--seed=5", "--name=a", "-o", dir.Path()}, tinyMap), dir.Path());
  ASSERT_EQ(joined.code, ExitOk) << joined.err;
  const CliRun apart = RunCliInProcess(with({"generate", "--seed", "5", "--name", "b", "-o", dir.Path()}, tinyMap), dir.Path());
  EXPECT_EQ(LineAfter(joined.out, "seed index: "), "5");
  EXPECT_EQ(LineAfter(joined.out, "map code: "), LineAfter(apart.out, "map code: "));

  // A map whose name starts with a dash can be told from an option only by the "--" before it.
  writeMap(dir, "-x");
  const CliRun dashed = RunCliInProcess({"info", "--", "-x.wrl"}, dir.Path());
  EXPECT_EQ(dashed.code, ExitRejected);  // a file, looked for in the current folder (not dir)
  EXPECT_NE(dashed.err.find("-x.wrl: no such file"), std::string::npos) << dashed.err;
  // Options in front of "--" still count: --json is obeyed here, and the argument after it is the
  // file.
  const CliRun read = RunCliInProcess({"info", "--json", "--", dir.File("-x.wrl")});
  ASSERT_EQ(read.code, ExitOk) << read.err;
  EXPECT_EQ(Json::parse(read.out)["file"], dir.File("-x.wrl"));
  // Without "--" the same name is read as an option, which is a usage error and not a rejected
  // file.
  const CliRun option = RunCliInProcess({"info", "-x.wrl"});
  EXPECT_EQ(option.code, ExitUsage);
  EXPECT_EQ(option.err, "info: unknown option \"-x.wrl\" (--help lists the options)\n");
}

TEST(CommandLine, HelpSuggestionsAndExamples) {
  for (const CliCommand& command : AllCommands()) {
    // Commands with an empty Summary are left out of these help rules.
    if (!*command.Summary) continue;
    SCOPED_TRACE(command.Name);
    const CliRun help = RunCliInProcess({command.Name, "--help"});
    EXPECT_EQ(help.code, ExitOk);
    EXPECT_EQ(help.out.rfind(std::string("Usage: shoreline-cli ") + command.Name, 0), 0u) << help.out;
    // Counting starts at the last "Examples:" heading. The heading's own line end is one of the
    // three, so at least two lines must follow it.
    const size_t examples = help.out.rfind("Examples:\n");
    ASSERT_NE(examples, std::string::npos);
    EXPECT_GE(std::count(help.out.begin() + examples, help.out.end(), '\n'), 3);
    EXPECT_EQ(help.out.find("start:"), std::string::npos);  // one word for it: "default"
    EXPECT_EQ(RunCliInProcess({"help", command.Name}).out, help.out);
  }
  // A misspelling close to a real option gets a suggestion: a letter missing (--sed) or two
  // swapped (--overlya). A word close to none points to --help instead, and a known option at the
  // end of the line lacks its value.
  const struct {
    CommandArgs args;
    std::string err;
  } slips[] = {
      {{"generate", "--sed", "5"}, "generate: unknown option \"--sed\" (did you mean --seed?)\n"},
      {{"render", "--overlya"}, "render: unknown option \"--overlya\" (did you mean --overlay?)\n"},
      {{"info", "--frobnicate"}, "info: unknown option \"--frobnicate\" (--help lists the options)\n"},
      {{"layout", "--seed"}, "layout: --seed needs a value\n"},
  };
  // The whole error text is compared, so an additional line, such as a usage listing, would fail
  // here.
  for (const auto& slip : slips) {
    const CliRun run = RunCliInProcess(slip.args);
    EXPECT_EQ(run.code, ExitUsage);
    EXPECT_EQ(run.err, slip.err);
  }
  const CliRun command = RunCliInProcess({"genrate"});
  EXPECT_EQ(command.code, ExitUsage);
  // Only the beginning is compared, so more text may follow the suggestion.
  EXPECT_EQ(command.err.rfind("Unknown command \"genrate\" (did you mean generate?).\n", 0), 0u) << command.err;
}

// Every reporting command's --json is one JSON object, and a failure under --json is one too,
// with the exit code it has without.
TEST(CommandLine, EveryReportIsJsonAndSoIsEveryFailure) {
  TempDir dir;
  const std::string map = writeMap(dir);
  // The render run leaves r.png behind, which the second entry of failures needs in order to be
  // refused. A run added here must not remove it.
  const CommandArgs runs[] = {
      {"info", map, "--json"},
      {"stats", map, "--json"},
      {"stats", map, "--free", "--json"},
      {"render", map, "-o", dir.File("r.png"), "--json"},
      {"layout", "--seed", "4", "-o", dir.File("l.grid"), "--json"},
      {"tilesets", "--json"},
      {"convert", map, "--map-dat", "--json"},
      {"techno-demo", map, "-o", dir.File("demo"), "--json"},
      with({"generate", "-o", dir.File("maps"), "--json"}, tinyMap),
  };
  for (const CommandArgs& args : runs) {
    SCOPED_TRACE(args[0]);
    const CliRun run = RunCliInProcess(args, dir.Path());
    ASSERT_EQ(run.code, ExitOk) << run.err;
    // With exceptions turned off, text that is not JSON gives a value that is no object, so the
    // next check fails and prints the output instead of ending the test with a throw.
    const Json json = Json::parse(run.out, nullptr, false);
    EXPECT_TRUE(json.is_object()) << run.out;
    // The object takes exactly one line, so a script can read the output line by line.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
  }
  // The three ways to fail are an input that is missing, an output that exists without --force,
  // and a bad option. The last concerns no file, so its "file" is null, and --json must be obeyed
  // although the command line itself is wrong.
  const struct {
    CommandArgs args;
    int code;
    Json file;
  } failures[] = {
      {{"info", dir.File("missing.wrl"), "--json"}, ExitRejected, dir.File("missing.wrl")},
      {{"render", map, "-o", dir.File("r.png"), "--json"}, ExitRejected, dir.File("r.png")},
      {{"stats", "--json", "--bogus"}, ExitUsage, nullptr},
  };
  for (const auto& failure : failures) {
    const CliRun run = RunCliInProcess(failure.args, dir.Path());
    EXPECT_EQ(run.code, failure.code) << run.err;
    const Json json = Json::parse(run.out, nullptr, false);
    // The lookups below need an object, so the test stops here when there is none.
    ASSERT_TRUE(json.is_object()) << run.out;
    EXPECT_TRUE(json["error"]["message"].is_string()) << run.out;
    EXPECT_EQ(json["error"]["file"], failure.file) << run.out;
  }
}

// "-o -" writes the picture to stdout, which a pipe or a file takes as it is.
TEST(CommandLine, PicturesToStdout) {
  TempDir dir;
  const std::string map = writeMap(dir);
  // The number is the expected width in pixels; 0 asks only that the picture is not empty.
  // CliProcess is given no working folder here, so layout and tilesets name theirs with --dir.
  const std::pair<std::vector<std::string>, unsigned> runs[] = {
      {{"render", map, "--step", "64", "-o", "-"}, 16},
      {{"layout", "--dir", dir.Path(), "--seed", "8", "-o", "-"}, 224},
      {{"tilesets", "--dir", dir.Path(), "--sheet", "-"}, 0},
  };
  for (const auto& [args, width] : runs) {
    SCOPED_TRACE(args[0]);
    // A real process is needed, since its stdout is the file out.png, which must then decode as a
    // PNG.
    CliProcess child(args, dir.File("out.png"));
    ASSERT_EQ(child.Wait(), 0) << child.errText;
    const DecodedPng png = DecodePng(*ReadWholeFile(dir.File("out.png")));
    EXPECT_GT(png.width, 0u);
    if (width) EXPECT_EQ(png.width, width);
  }
  // A terminal would show the bytes as junk.
  const TerminalRun terminal = RunOnATerminal({"render", map, "-o", "-"});
  // Refused as wrong usage, like a bad option, and the message names the option at fault.
  EXPECT_EQ(terminal.code, ExitUsage);
  EXPECT_NE(terminal.text.find("render: -o -: stdout is a terminal"), std::string::npos) << terminal.text;
}

// --count N: N maps, each the file the single run of its seed writes, and a table of them.
TEST(CommandLine, AMapPackEqualsItsSingleRuns) {
  TempDir dir;
  // Both the pack and the single runs get these same settings, with a fixed --clock, because their
  // files are compared byte for byte.
  const CommandArgs settings = with(tinyMap, {"--clock", "77", "--obstacles", "land"});
  // Seed 13330 lies close enough to the end for six maps to wrap: 13330, 13331, 13332, 1, 2, 3.
  // Three jobs share the work, yet the list must stay in seed order.
  const CliRun pack =
      RunCliInProcess(with({"generate", "--count", "6", "--jobs", "3", "--seed", "13330", "-o", dir.File("pack"), "--json"}, settings),
                      dir.Path());
  ASSERT_EQ(pack.code, ExitOk) << pack.err;
  EXPECT_EQ(pack.progress.back(), "Maps 6 of 6");
  const Json maps = Json::parse(pack.out)["maps"];
  ASSERT_EQ(maps.size(), 6u);
  std::set<std::string> names;
  for (size_t i = 0; i < maps.size(); ++i) {
    const int seed = maps[i]["seed"];
    EXPECT_EQ(seed, 1 + (13329 + static_cast<int>(i)) % 13332);  // consecutive, wrapping at 13332
    names.insert(maps[i]["name"].get<std::string>());
    // The single runs go to a folder of their own under the names s0 to s5, so they cannot replace
    // the pack's files before these are compared.
    const CliRun single = RunCliInProcess(
        with({"generate", "--seed", std::to_string(seed), "-o", dir.File("single"), "--name", "s" + std::to_string(i)},
             settings),
        dir.Path());
    ASSERT_EQ(single.code, ExitOk) << single.err;
    EXPECT_EQ(readText(maps[i]["file"]), readText(dir.File("single/s" + std::to_string(i) + ".wrl"))) << seed;
  }
  // A set drops duplicates, so six names here mean that no two maps of the pack share one.
  EXPECT_EQ(names.size(), 6u);
  // No seed is given, so only the shape is checked: a heading line and one line for each of the
  // two maps make three line ends.
  const CliRun table = RunCliInProcess(with({"generate", "--count", "2", "-o", dir.File("pack")}, settings), dir.Path());
  ASSERT_EQ(table.code, ExitOk) << table.err;
  EXPECT_EQ(table.out.rfind("name\tseed\tcode\ttiles\tclock\n", 0), 0u) << table.out;
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 3);
}
