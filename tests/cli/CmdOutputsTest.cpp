// What every command does with its outputs, run as the real program where the process matters:
// existing files kept unless --force, folders made before the work, a result that cannot reach
// stdout is an error, and an interrupted or killed write leaves no file behind for long.
#include <gtest/gtest.h>
#include <signal.h>

#include "CliProcess.h"
#include "CliRun.h"
#include "PngDecode.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "cli/Commands.h"
#include "platform/Files.h"

namespace {

std::string writeMap(const TempDir& dir) {
  return WriteOneTileMap(dir.Path(), "Green");
}

}  // namespace

// An output that exists stays as it was (exit 1, naming it) unless --force replaces it.
TEST(CmdOutputs, AnExistingOutputIsKeptUnlessForced) {
  TempDir dir;
  const std::string map = writeMap(dir);
  struct Case {
    CommandArgs args;
    std::string output;
  };
  const Case cases[] = {
      {{"render", map, "-o", dir.File("r.png")}, dir.File("r.png")},
      {{"layout", "--seed", "3", "-o", dir.File("l.grid")}, dir.File("l.grid")},
      {{"tilesets", "--sheet", dir.File("s.png")}, dir.File("s.png")},
      {{"convert", map, "--header-dat", "--map-dat"}, dir.File("Green.wrl.map.dat")},
      {{"techno-demo", map, "-o", dir.Path()}, dir.File("DemoMap0.wrl")},
      {{"generate", "--set", "map.width=16", "--set", "map.height=16", "--name", "g", "-o", dir.Path()},
       dir.File("g.wrl")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ASSERT_TRUE(WriteFileAtomic(c.output, std::string("mine")));
    const CliRun refused = RunCliInProcess(c.args, dir.Path());
    EXPECT_EQ(refused.code, ExitRejected) << refused.err;
    EXPECT_NE(refused.err.find(c.output + " already exists"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadWholeFile(c.output), std::vector<uint8_t>({'m', 'i', 'n', 'e'}));
    CommandArgs forced = c.args;
    forced.push_back("--force");
    const CliRun replaced = RunCliInProcess(forced, dir.Path());
    EXPECT_EQ(replaced.code, ExitOk) << replaced.err;
    EXPECT_GT(FileSize(c.output).value_or(0), 4u);
  }
}

// A missing output folder is made, the same way for every command, before any work.
TEST(CmdOutputs, MissingFoldersAreMadeAndUnwritableOnesRefusedFirst) {
  TempDir dir;
  const std::string map = writeMap(dir);
  const CommandArgs runs[] = {
      {"render", map, "-o", dir.File("a/r.bmp")},
      {"layout", "-o", dir.File("b/l.png")},
      {"tilesets", "--sheet", dir.File("c/s.bmp")},
      {"convert", map, "--map-dat", "-o", dir.File("d")},
      {"techno-demo", map, "-o", dir.File("e")},
  };
  for (const CommandArgs& args : runs) EXPECT_EQ(RunCliInProcess(args, dir.Path()).code, ExitOk) << args[0];
  for (const char* file : {"a/r.bmp", "b/l.png", "c/s.bmp", "d/Green.wrl.map.dat", "e/DemoMap0.wrl"})
    EXPECT_TRUE(FileExists(dir.File(file))) << file;

  // A folder that cannot be made is refused before the compilation, which would take long.
  const std::string nowhere = dir.UnmakeableFolder();
  const CliRun run = RunCliInProcess({"generate", "--mode", "swamp", "-o", nowhere}, dir.Path());
  EXPECT_EQ(run.code, ExitRejected);
  EXPECT_NE(run.err.find("cannot make the folder \"" + nowhere), std::string::npos) << run.err;
  EXPECT_TRUE(run.progress.empty());  // nothing was compiled
}

// A result that does not reach stdout is a failure, not a success.
TEST(CmdOutputs, AResultThatCannotBeWrittenToStdoutExitsOne) {
  TempDir dir;
  const std::string map = writeMap(dir);
  const std::vector<std::string> runs[] = {
      {"info", map},
      {"stats", map},
      {"generate", "--dir", dir.Path(), "-o", dir.Path(), "--set", "map.width=16", "--set", "map.height=16", "--json"},
  };
  for (const auto& args : runs) {
    CliProcess child(args, "/dev/full");
    EXPECT_EQ(child.Wait(), ExitRejected) << args[0] << ": " << child.errText;
    EXPECT_NE(child.errText.find(args[0] + ": cannot write the result to stdout"), std::string::npos)
        << child.errText;
  }
}

// A run killed while it writes leaves its temporary file, which the next run into that folder
// removes; Ctrl-C while it writes leaves nothing and exits 130.
TEST(CmdOutputs, KilledAndInterruptedWrites) {
  TempDir dir;
  const std::string map = writeMap(dir);
  // Full size: a 7168 x 7168 picture, written long enough to be caught at it.
  const std::vector<std::string> args = {"render", map, "--step", "0", "-o", dir.File("out/big.bmp"), "--force"};
  ASSERT_TRUE(MakeDirectories(dir.File("out")));

  CliProcess killed(args);
  ASSERT_TRUE(killed.WaitForFile(dir.File("out"), "big.bmp.tmp*")) << killed.errText;
  kill(killed.pid, SIGKILL);
  EXPECT_EQ(killed.Wait(), 128 + SIGKILL);
  const std::vector<std::string> left = ListFiles(dir.File("out"), "big.bmp.tmp*");
  ASSERT_EQ(left.size(), 1u);

  CliProcess interrupted(args);
  const std::string own = "big.bmp.tmp" + std::to_string(interrupted.pid) + "-*";
  ASSERT_TRUE(interrupted.WaitForFile(dir.File("out"), own)) << interrupted.errText;
  kill(interrupted.pid, SIGINT);
  EXPECT_EQ(interrupted.Wait(), 128 + SIGINT) << interrupted.errText;
  EXPECT_NE(interrupted.errText.find("render: stopped"), std::string::npos) << interrupted.errText;
  EXPECT_EQ(interrupted.errText.find("cannot write"), std::string::npos) << interrupted.errText;
  EXPECT_TRUE(ListFiles(dir.File("out"), "*").empty());  // neither its own file nor the killed one's

  CliProcess terminated(args);
  ASSERT_TRUE(terminated.WaitForFile(dir.File("out"), "big.bmp.tmp*")) << terminated.errText;
  kill(terminated.pid, SIGTERM);
  EXPECT_EQ(terminated.Wait(), 128 + SIGTERM) << terminated.errText;
  EXPECT_TRUE(ListFiles(dir.File("out"), "*").empty());
}

// A map found by a case-insensitive match is named as the file read, in every message too.
TEST(CmdOutputs, AMapFoundInAnotherCaseIsNamedAsRead) {
  TempDir dir;
  WriteOneTileMap(dir.Path(), "UPPER");
  const CliRun info = RunCliInProcess({"info", dir.File("upper.wrl")});
  ASSERT_EQ(info.code, ExitOk) << info.err;
  EXPECT_EQ(LineAfter(info.out, "file: "), dir.File("UPPER.wrl"));
  ASSERT_TRUE(WriteFileAtomic(dir.File("BROKEN.WRL"), std::string("WRX")));
  const CliRun broken = RunCliInProcess({"stats", dir.File("broken.wrl")});
  EXPECT_EQ(broken.code, ExitRejected);
  EXPECT_EQ(broken.err.rfind("stats: " + dir.File("BROKEN.WRL") + ": ", 0), 0u) << broken.err;
}
