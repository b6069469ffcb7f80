// generate --format clone, run in-process on small maps (a 24 x 24 chess board of 13 tiles).
#include <gtest/gtest.h>

#include "CliRun.h"
#include "CloneFixture.h"
#include "cli/CloneFormat.h"
#include "cli/Commands.h"

namespace {

// Every test gets a fixture of its own, so each begins with a fresh folder and an empty host
// record. Within one test, however, the folder and the host are shared by all runs: files,
// messages and ReplaceAnswer carry over from one run to the next.
class CmdGenerateClone : public ::testing::Test {
 protected:
  // Just Game itself is created here. The Terrain and Maps folders that max.ini names do not exist
  // yet, so the first run has to make them.
  CmdGenerateClone() {
    MakeDirectories(dir.File("Game"));
    WriteFileAtomic(dir.File("Game/max.ini"), std::string("[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n"));
  }
  CliRun run(CommandArgs args) {
    // The fixed seed and clock make repeated runs produce the same map, which the tile reuse check
    // depends on.
    CommandArgs full = {"generate",
                        "--dir",
                        dir.Path(),
                        "--mode",
                        "chess",
                        "--set",
                        "chess.cell=4",
                        "--set",
                        "map.width=24",
                        "--set",
                        "map.height=24",
                        "--quality",
                        "very-low",
                        "--seed",
                        "5",
                        "--clock",
                        "1",
                        "--format",
                        "clone",
                        "--clone-dir",
                        dir.File("Game")};
    // The test's own options go last because a repeated option must override the default before
    // it: with "--set map.height=20" added, the height is 20 although 24 was set earlier.
    full.insert(full.end(), args.begin(), args.end());
    return RunCliInProcess(host, full, dir.Path());
  }
  // Comparing this count before and after a run shows whether new tile pictures were added.
  size_t pictures() { return ListFiles(dir.File("Game/Terrain"), "*.pcx").size(); }

  TempDir dir;
  RecordingHost host;
};

TEST_F(CmdGenerateClone, WritesIntoTheClonesFoldersAndReusesTilesNextTime) {
  const CliRun first = run({});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.out.find("file: " + dir.File("Game/Maps/random_00.map")), std::string::npos) << first.out;
  const size_t written = pictures();
  EXPECT_GT(written, 1u);
  // Each .pcx picture comes with one .sps file, so the two counts must agree.
  EXPECT_EQ(ListFiles(dir.File("Game/Terrain"), "*.sps").size(), written);
  EXPECT_TRUE(FileExists(dir.File("Game/Terrain/terrain.ini")));
  EXPECT_EQ(ListFiles(dir.File("Game/Maps"), "*"),
            (std::vector<std::string>{"random_00.bmp", "random_00.map"}));
  const auto map = ReadCloneMapFile(dir.File("Game/Maps/random_00.map"), 24 * 24);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->width, 24);

  // The next name is free among the .map files; the same tiles are found again.
  const CliRun second = run({"--clone-water", "light-blue"});
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_TRUE(FileExists(dir.File("Game/Maps/random_01.map")));
  const auto lightBlue = ReadCloneMapFile(dir.File("Game/Maps/random_01.map"), 24 * 24);
  ASSERT_TRUE(lightBlue);
  EXPECT_EQ(lightBlue->water, 1);
  EXPECT_EQ(lightBlue->table.back(), (std::pair<int32_t, std::string>{1, "water_lblue"}));
  // Other water changes the map file but not the tiles, so the folder gains no picture.
  EXPECT_EQ(pictures(), written);

  // Replacing a map file asks (an unchanged one is not offered); the safe answer keeps the old one and says where the new one is.
  host.ReplaceAnswer = false;
  // Brown water makes the new random_00.map differ from the one of the first run; with equal
  // content there would be no question to decline.
  const CliRun declined = run({"--name", "random_00", "--clone-water", "brown"});
  EXPECT_EQ(declined.code, 1);
  EXPECT_NE(declined.err.find("tmp"), std::string::npos) << declined.err;
  EXPECT_TRUE(FileExists(dir.File("Game/Maps/tmp/random_00.map")));
  // Checked with ASSERT because back() on an empty vector is undefined.
  ASSERT_FALSE(host.Messages.empty());
  EXPECT_NE(host.Messages.back().find(dir.File("Game/Maps/tmp/")), std::string::npos) << host.Messages.back();

  // --yes replaces, and the old file is put aside by the host.
  const CliRun yes = run({"--name", "random_00", "--clone-water", "brown", "--yes"});
  // ReplaceAnswer is still false here, so success shows that --yes decides without the host's
  // answer.
  EXPECT_EQ(yes.code, 0) << yes.err;
  EXPECT_TRUE(FileExists(dir.File("Game/Maps/random_00.map.trash")));
  // The tmp folder left by the declined run must be gone after the successful one.
  EXPECT_FALSE(DirectoryExists(dir.File("Game/Maps/tmp")));
}

// Code 2 stands for options that are wrong in themselves, code 1 for a folder that cannot be used.
// In both cases the error text has to name the culprit.
TEST_F(CmdGenerateClone, RejectsBadOptionsAndFolders) {
  struct Case {
    CommandArgs args;
    int code;
    const char* names;
  };
  const std::vector<Case> cases = {
      {{"--clone-water", "red"}, 2, "--clone-water"},
      {{"--clone-water", "blue", "--clone-hq-graphics"}, 2, "--clone-water"},
      {{"--clone-animate-water", "--format", "max"}, 2, "--format clone"},
      {{"--format", "png"}, 2, "--format"},
      {{"-o", "out"}, 2, "-o"},
      {{"--clone-dir", "/no/such/folder"}, 1, "/no/such/folder"},
      {{"--set", "map.height=20"},
       2,
       "--format clone needs a square map (Orvo's MAX Clone stores one side), not 24 × 20"},
  };
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.names;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
  }
  // A max.ini naming a folder outside the clone folder is rejected before anything is compiled.
  WriteFileAtomic(dir.File("Game/max.ini"), std::string("[max]\r\nmaps=..\\..\\Windows\r\n"));
  const CliRun outside = run({});
  EXPECT_EQ(outside.code, 1);
  EXPECT_NE(outside.err.find("..\\..\\Windows"), std::string::npos) << outside.err;
  // The host has served all the runs above too, so an empty list covers every rejected case and
  // not just the last.
  EXPECT_TRUE(host.Progress.empty());
  EXPECT_EQ(ListFiles(dir.File("Game"), "*"), std::vector<std::string>{"max.ini"});
}

// Without --yes the wrapper hands questions to the inner host; with it, the wrapper answers them
// itself and the inner host only hears of it.
TEST(AnsweringHost, YesAnswersQuestionsAndReplacementsAndForwardsTheRest) {
  RecordingHost inner;
  inner.ReplaceAnswer = false;
  AnsweringHost plain(inner, false);
  EXPECT_EQ(plain.Ask("Proceed?", "Yes make map/No. Stop", 1), 1);
  EXPECT_FALSE(plain.ConfirmReplace("a"));
  EXPECT_EQ(inner.Questions.size(), 1u);

  AnsweringHost yes(inner, true);
  // The answers are separated by a slash and counted from 0, so "Yes make map" is answer 0 and
  // "No. Stop" is answer 1.
  EXPECT_EQ(yes.Ask("Proceed?", "Yes make map/No. Stop", 1), 0);
  EXPECT_TRUE(yes.ConfirmReplace("a"));
  // Still one question, the one from the plain wrapper: the second never reached the inner host.
  EXPECT_EQ(inner.Questions.size(), 1u);
  ASSERT_EQ(inner.Messages.size(), 1u);
  EXPECT_EQ(inner.Messages[0], "Proceed?\n(--yes: \"Yes make map\")");
  yes.ShowProgress("p");
  EXPECT_EQ(inner.Progress, std::vector<std::string>{"p"});
}

}  // namespace

TEST_F(CmdGenerateClone, TheMapCodeCarriesTheClonesLookAndGivesItBack) {
  const CliRun brown = run({"--clone-water", "brown"});
  ASSERT_EQ(brown.code, 0) << brown.err;
  const size_t at = brown.out.find("map code: ");
  ASSERT_NE(at, std::string::npos) << brown.out;
  // "map code: " is 10 characters long, so the code starts at at + 10 and ends before the line
  // break.
  const std::string code = brown.out.substr(at + 10, brown.out.find('\n', at) - at - 10);
  EXPECT_NE(code.find("_clone_clone-water=brown"), std::string::npos) << code;
  // The code alone writes the same look again.
  const CliRun again = RunCliInProcess(host,
                                       {"generate", "--dir", dir.Path(), "--clock", "1", "--clone-dir",
                                        dir.File("Game"), "--name", "again", "--code", code},
                                       dir.Path());
  // This run bypasses run() on purpose: it passes no mode, size, seed, format or water, so all of
  // these have to come out of the code.
  ASSERT_EQ(again.code, 0) << again.err;
  const auto map = ReadCloneMapFile(dir.File("Game/Maps/again.map"), 24 * 24);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->water, CloneWaterBrown);
  // Printing the identical code again shows that nothing was lost in the round trip.
  EXPECT_NE(again.out.find("map code: " + code), std::string::npos) << again.out;
}
