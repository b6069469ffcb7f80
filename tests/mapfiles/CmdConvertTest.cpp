/*
 * Runs the convert command in-process on a map in a temporary folder, then checks the exit code,
 * the text printed and the files left on disk. The tests that need a valid map share the two-tile
 * one from writeGreen, so the expected sizes follow from two tiles. A run rejected for its options
 * or input must leave no outputs behind, whereas a run that fails to write one output still writes
 * the other.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "cli/Commands.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"

namespace {

// The water tile's pixels are r ^ c, which covers colours 0 to 63, and the land tile is solid
// colour 9. Even columns use tile 0 and odd columns tile 1. EXPECT_TRUE is used because
// ASSERT_TRUE cannot return from a function that has a result.
std::string writeGreen(const TempDir& dir) {
  MaxMap map = LoadedMap({PatternTile([](int r, int c) { return static_cast<uint8_t>(r ^ c); }, PassWater),
                          PatternTile([](int, int) { return uint8_t{9}; }, PassLand)},
                         [](int x, int) { return x % 2; });
  EXPECT_TRUE(WriteMaxMap(map, dir.Path(), "Green"));
  return dir.File("Green.wrl");
}

}  // namespace

TEST(CmdConvert, AllOutputsIntoAnOutputFolder) {
  TempDir dir;
  const std::string green = writeGreen(dir);
  ASSERT_TRUE(MakeDirectories(dir.File("parts")));
  const CliRun run =
      RunCliInProcess({"convert", green, "--all", "--grid", "--columns", "1", "-o", dir.File("parts")});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  // Compared as a whole vector, so an extra file, a missing one or a different order fails.
  // "sprites." sorts before "spritesMap" because '.' comes before 'M'.
  const std::vector<std::string> expected = {
      "Green.wrl.cfg",           "Green.wrl.header.dat",  "Green.wrl.map.dat",
      "Green.wrl.minimap.bmp",   "Green.wrl.minimap.dat", "Green.wrl.minimap.png",
      "Green.wrl.passtable.dat", "Green.wrl.sprites.bmp", "Green.wrl.sprites.dat",
      "Green.wrl.sprites.png",   "Green.wrl.sprites.txt", "Green.wrl.spritesMap.bmp",
      "Green.wrl.spritesMap.png"};
  EXPECT_EQ(ListFiles(dir.File("parts"), "*"), expected);
  EXPECT_NE(run.out.find("Green.wrl.header.dat: 9 bytes\n"), std::string::npos) << run.out;
  // Two tiles of 64 x 64 one-byte pixels: 2 * 4096 = 8192.
  EXPECT_NE(run.out.find("Green.wrl.sprites.dat: 8192 bytes\n"), std::string::npos) << run.out;
  // One column with the grid: 65 x (3 rows of 65).
  EXPECT_EQ(FileSize(dir.File("parts/Green.wrl.sprites.bmp")), 1078u + BmpRowStride(65) * 195u);
  EXPECT_FALSE(FileExists(dir.File("Green.wrl.header.dat")));
  EXPECT_TRUE(FileExists(green));  // the move is not part of the tool
}

TEST(CmdConvert, DefaultsToTheMapsFolderAndTakesModifiers) {
  TempDir dir;
  const std::string green = writeGreen(dir);
  // The modifier replaces the ".header" part of the default name, giving "Green.wrl" + "_head" +
  // ".dat".
  const CliRun run =
      RunCliInProcess({"convert", green, "--header-dat", "--modifier", "header=_head", "--sva"});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(FileSize(dir.File("Green.wrl_head.dat")), 9u);
  for (const char* name : {"Green.wrl.minimap.bmp", "Green.wrl.map.dat", "Green.wrl.passtable.dat",
                           "Green.wrl.sprites.bmp", "Green.wrl.cfg"})
    EXPECT_TRUE(FileExists(dir.File(name))) << name;
  EXPECT_FALSE(FileExists(dir.File("Green.wrl.sprites.png")));
}

TEST(CmdConvert, RejectsBadOptionsAndInputs) {
  TempDir dir;
  const std::string green = writeGreen(dir);
  struct Case {
    CommandArgs args;
    int code;
    const char* named;
  };
  // The bad-value rows also pass --all, so they cannot fail merely for having nothing to write.
  const Case cases[] = {
      {{"convert", green, "--columns", "0", "--all"}, ExitUsage, "--columns"},
      {{"convert", green, "--scale", "65", "--all"}, ExitUsage, "--scale"},
      {{"convert", green, "--modifier", "tiles=.t", "--all"}, ExitUsage, "tiles"},
      {{"convert", green, "--modifier", "header", "--all"}, ExitUsage, "--modifier"},
      {{"convert", green, "--frobnicate"}, ExitUsage, "--frobnicate"},
      {{"convert", green}, ExitUsage, "nothing to write"},
      {{"convert", "--all"}, ExitUsage, "map file"},
      {{"convert", dir.File("Missing.wrl"), "--all"}, ExitRejected, "Missing.wrl"},
      {{"convert", green, "--all", "-o", dir.UnmakeableFolder()}, ExitRejected, "a-file/folder"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCliInProcess(c.args);
    EXPECT_EQ(run.code, c.code) << c.named << ": " << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
  // Counted after every case has run, so one stray output from any of them fails here.
  EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 2u);  // the map and the file in the way
  EXPECT_EQ(RunCliInProcess({"convert", "--help"}).code, ExitOk);
}

TEST(CmdConvert, ATruncatedMapIsRejectedWithItsProblem) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("Bad.wrl"), std::string("WRX\1\0short")));
  const CliRun run = RunCliInProcess({"convert", dir.File("Bad.wrl"), "--all"});
  EXPECT_EQ(run.code, ExitRejected);
  // One line, naming the path.
  EXPECT_TRUE(run.messages.empty());
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(run.err.rfind("convert: " + dir.File("Bad.wrl") + ": ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 1u);
}

TEST(CmdConvert, UnwritableOutputsGiveExitOneAfterTheOthers) {
  TempDir dir;
  const std::string green = writeGreen(dir);
  // A folder already holding the output's name makes that one write fail.
  ASSERT_TRUE(MakeDirectories(dir.File("Green.wrl.map.dat")));
  const CliRun run = RunCliInProcess({"convert", green, "--map-dat", "--pass-dat"});
  EXPECT_EQ(run.code, ExitRejected);
  // One passability byte for each of the two tiles, written despite the failed map data.
  EXPECT_EQ(FileSize(dir.File("Green.wrl.passtable.dat")), 2u);
  EXPECT_EQ(run.err.rfind("convert: Could not write:\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("Green.wrl.map.dat"), std::string::npos);
}
