/*
 * Runs the layout command in-process and checks its exit code, printed lines, error text and the
 * file it leaves behind. Each test makes its own TempDir, passes arguments through runLayout, then
 * reads the result back as raw grid bytes, a decoded BMP or a decoded PNG. The grid is compared
 * with one built directly by the generator library, and the pictures with each other. Tests that
 * compare two results fix the seed or pass on the printed map code, since both sides must start
 * from the same settings.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "GeneratorFixture.h"
#include "PngDecode.h"
#include "cli/Commands.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "platform/Picture8.h"

namespace {

// Runs in a folder without tileset files, so the built-in tileset is used.
CliRun runLayout(const TempDir& dir, CommandArgs args) {
  args.insert(args.begin(), "layout");
  return RunCliInProcess(args, dir.Path());
}

}  // namespace

TEST(CmdLayout, HelpListsEveryOptionAndKey) {
  TempDir dir;
  const CliRun run = runLayout(dir, {"--help"});
  EXPECT_EQ(run.code, ExitOk);
  // Walking SliderTable means that a setting added to the table but absent from the help text
  // fails here, with its key as the message.
  for (const SliderInfo& info : SliderTable())
    EXPECT_NE(run.out.find(info.Key), std::string::npos) << info.Key;
  for (const char* option :
       {"--mode", "--savefile", "--set", "--mirror", "--negative", "--rough-beach", "--quality",
        "--colored-preview", "--plain-preview", "--tileset", "--dir", "--code", "--seed", "--scale",
        "leftup-all", "very-low", "savefile", "cross.corner", "1..100, default 10"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

// The file is an 8-byte magic, two 32-bit sizes and one byte per grid cell, so the cells start at
// byte 8 + 4 + 4 = 16.
TEST(CmdLayout, GridFileHoldsTheLibraryGrid) {
  TempDir dir;
  const CliRun run = runLayout(dir, {"--mode", "lakes", "--set", "lakes.count=3", "--seed", "4242", "--scale",
                                     "3", "-o", dir.File("lakes.grid")});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(LineAfter(run.out, "seed index: "), "4242");
  // The code holds the seed, the mode and the setting that was given, but not the scale.
  EXPECT_EQ(LineAfter(run.out, "map code: "), "v2_s4242_lakes_lakes.count=3");
  const auto bytes = ReadWholeFile(dir.File("lakes.grid"));
  ASSERT_TRUE(bytes);
  ByteReader r(*bytes);
  uint8_t magic[8];
  ASSERT_TRUE(r.Bytes(magic, 8));
  // The explicit length 8 keeps the final zero byte, which a string built from the literal alone
  // would drop.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(magic), 8), std::string("SLGRID1\0", 8));
  EXPECT_EQ(r.I32(), 343);
  EXPECT_EQ(r.I32(), 343);
  // This has to hold before the std::equal below, which takes its length from LayoutGrid and not
  // from the file.
  ASSERT_EQ(r.Remaining(), 343u * 343u);

  GeneratorFixture f;
  // The same mode, lake count, seed and scale as on the command line; a difference in any of them
  // would give another grid to compare with.
  GeneratorSettings s = SettingsFor(GeneratorMode::Lakes);
  s.LakesCount.Position = 3;
  f.Prepare(s, 4242);
  f.Build(3, s);
  EXPECT_TRUE(std::equal(f.g.LayoutGrid.begin(), f.g.LayoutGrid.end(), bytes->begin() + 16));
}

TEST(CmdLayout, TheMapCodeBuildsTheSameLayoutAgain) {
  TempDir dir;
  const CliRun first =
      runLayout(dir, {"--mode", "cross", "--set", "cross.width=20", "--mirror", "left-right", "--rough-beach",
                      "--negative", "--scale", "2", "-o", dir.File("a.grid")});
  ASSERT_EQ(first.code, ExitOk) << first.err;
  const std::string code = LineAfter(first.out, "map code: ");
  EXPECT_NE(code.find("cross.width=20"), std::string::npos) << code;
  // No seed is given to the first run, so the second gets it from the code. The scale is not part
  // of the code and has to be repeated for the files to match byte for byte.
  const CliRun second = runLayout(dir, {"--code", code, "--scale", "2", "-o", dir.File("b.grid")});
  ASSERT_EQ(second.code, ExitOk) << second.err;
  EXPECT_EQ(LineAfter(second.out, "map code: "), code);
  EXPECT_EQ(ReadWholeFile(dir.File("a.grid")), ReadWholeFile(dir.File("b.grid")));
  // Options after the code override it.
  const CliRun third =
      runLayout(dir, {"--code", code, "--mode", "islands", "--seed", "77", "-o", dir.File("c.grid")});
  ASSERT_EQ(third.code, ExitOk);
  const std::string changed = LineAfter(third.out, "map code: ");
  // rfind from position 0 tests for a prefix: seed and mode are replaced, while cross.width=20
  // stays although the mode is now islands. What follows the prefix is left open.
  EXPECT_EQ(changed.rfind("v2_s77_islands_cross.width=20", 0), 0u) << changed;
}

TEST(CmdLayout, BmpPreviewWithTheBuiltInTileset) {
  TempDir dir;
  const CliRun run = runLayout(
      dir, {"--mode", "islands", "--scale", "2", "--plain-preview", "--seed", "9", "-o", dir.File("i.bmp")});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  const auto bytes = ReadWholeFile(dir.File("i.bmp"));
  ASSERT_TRUE(bytes);
  const auto picture = DecodeBmp8(*bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width, 448);
  EXPECT_EQ(picture->Height, 448);
  EXPECT_EQ(picture->Colours[0], (PaletteEntry{50, 150, 50, 0}));
  // Palette index 0 is the land colour, so counting zero pixels counts land. The two bounds
  // require a picture with both land and something else in it.
  int land = 0;
  for (uint8_t p : picture->Pixels) land += p == 0;
  EXPECT_GT(land, 0);
  EXPECT_LT(land, 448 * 448);
}

TEST(CmdLayout, PngPreviewHoldsTheSamePicture) {
  TempDir dir;
  // The list ends with a bare -o, so that each copy is completed by pushing its own file name.
  const CommandArgs args = {"--mode", "islands", "--scale", "2", "--plain-preview", "--seed", "9", "-o"};
  CommandArgs bmpArgs = args, pngArgs = args;
  bmpArgs.push_back(dir.File("i.bmp"));
  // The upper-case ending also checks that the format is chosen without regard to case.
  pngArgs.push_back(dir.File("i.PNG"));
  ASSERT_EQ(runLayout(dir, bmpArgs).code, ExitOk);
  const CliRun run = runLayout(dir, pngArgs);
  ASSERT_EQ(run.code, ExitOk) << run.err;
  const auto picture = DecodeBmp8(*ReadWholeFile(dir.File("i.bmp")));
  ASSERT_TRUE(picture);
  const DecodedPng png = DecodePng(*ReadWholeFile(dir.File("i.PNG")));
  EXPECT_EQ(png.width, 448u);
  EXPECT_EQ(png.height, 448u);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png.paletteSize, 256);
  EXPECT_EQ(png.palette[0].green, picture->Colours[0].Green);
  // Equal vectors need both decoders to return the rows in the same order, whatever order the file
  // formats store them in.
  EXPECT_EQ(png.pixels, picture->Pixels);
}

// A mirror the map cannot have is a usage error, not a warning and a map without it.
TEST(CmdLayout, DiagonalMirrorOnANonSquareMapIsAUsageError) {
  TempDir dir;
  // Only the height is set, so the width in the message, 112, is the default.
  const CliRun run = runLayout(
      dir, {"--set", "map.height=100", "--mirror", "lup-rdown", "--scale", "2", "-o", dir.File("m.grid")});
  EXPECT_EQ(run.code, ExitUsage);
  EXPECT_EQ(run.err, "layout: --mirror lup-rdown: a diagonal mirror needs a square map, not 112 × 100\n");
  EXPECT_FALSE(FileExists(dir.File("m.grid")));
}

TEST(CmdLayout, RejectedInputsAndBadOptions) {
  TempDir dir;
  std::vector<uint8_t> shortSave(1000, 1);
  ASSERT_TRUE(WriteFileAtomic(dir.File("short.hot"), shortSave));
  // ExitUsage is expected for arguments that are wrong in themselves, ExitRejected for well-formed
  // ones naming a file, folder or tileset that cannot be used. The message is matched as a part of
  // the error text.
  struct Case {
    CommandArgs args;
    int code;
    const char* message;
  };
  const std::string out = dir.File("x.grid");
  const Case cases[] = {
      {{"--mode", "volcano", "-o", out}, ExitUsage, "--mode: unknown mode \"volcano\""},
      {{"--set", "islands.count=500", "-o", out},
       ExitUsage,
       "--set islands.count: 500 is out of range 1..100"},
      {{"--set", "islands.colour=5", "-o", out}, ExitUsage, "unknown key \"islands.colour\""},
      {{"--set", "islands.count", "-o", out}, ExitUsage, "KEY=VALUE"},
      {{"--mirror", "up", "-o", out}, ExitUsage, "--mirror"},
      {{"--quality", "best", "-o", out}, ExitUsage, "--quality"},
      {{"--seed", "0", "-o", out}, ExitUsage, "--seed: 0 is out of range 1..13332"},
      {{"--scale", "17", "-o", out}, ExitUsage, "--scale: 17 is out of range 1..16"},
      {{"--code", "v1_islands.count=0", "-o", out}, ExitUsage, "map code part \"islands.count=0\""},
      {{"--frobnicate"}, ExitUsage, "unknown option \"--frobnicate\""},
      {{"--mode", "islands"}, ExitUsage, "-o FILE is required"},
      {{"-o", dir.File("x.txt")}, ExitUsage, "must end in .bmp, .png or .grid"},
      {{"--mode", "savefile", "-o", out}, ExitUsage, "--mode savefile needs --savefile PATH"},
      {{"--mode", "savefile", "--savefile", dir.File("short.hot"), "-o", out},
       ExitRejected,
       "short.hot\" is too short"},
      {{"--mode", "savefile", "--savefile", dir.File("none.hot"), "-o", out}, ExitRejected, "none.hot"},
      {{"--tileset", "Nope", "-o", dir.File("x.bmp")}, ExitRejected, "no tileset named \"Nope\""},
      {{"--dir", dir.File("missing"), "-o", dir.File("x.bmp")}, ExitRejected, "does not exist"},
      {{"-o", dir.UnmakeableFolder() + "x.grid"}, ExitRejected, "a-file/folder"},
  };
  for (const Case& c : cases) {
    const CliRun run = runLayout(dir, c.args);
    EXPECT_EQ(run.code, c.code) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The cases that name x.grid in the test folder share this path, so one check at the end covers
  // them all.
  EXPECT_FALSE(FileExists(out));
}

TEST(CmdLayout, SavefileModeReadsTheSavedGame) {
  TempDir dir;
  // A file of exactly the minimum size has to be accepted.
  std::vector<uint8_t> save(SavefileMinimumSize, 2);
  // From the cell offset on, every third byte is 1 and the others stay 2, which gives the layout
  // two kinds of cell.
  for (size_t i = SavefileCellOffset; i < save.size(); i += 3) save[i] = 1;
  ASSERT_TRUE(WriteFileAtomic(dir.File("game.hot"), save));
  const CliRun run =
      runLayout(dir, {"--mode", "savefile", "--savefile", dir.File("game.hot"), "-o", dir.File("s.grid")});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  const auto bytes = ReadWholeFile(dir.File("s.grid"));
  ASSERT_TRUE(bytes);
  int land = 0;
  for (size_t i = 16; i < bytes->size(); ++i) land += (*bytes)[i] == 0;
  // Counting starts after the 16-byte header. The bound is 12544 / 4 = 3136, set below the third
  // of the cells (about 4181) that hold a 1.
  EXPECT_GT(land, 112 * 112 / 4);
}
