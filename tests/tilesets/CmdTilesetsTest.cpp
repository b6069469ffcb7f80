/*
 * Runs the tilesets and write-default-tileset commands inside the test process and checks their
 * exit code, stdout and stderr. Tests that need tileset files build small tilesets, turn them into
 * bytes with BuildTilesetFile and write them to their own TempDir. RunCliInProcess takes the
 * arguments and the program folder, which is where tilesets are looked for when no --dir is given.
 * Sheets are read back through the picture decoders, so the checks see pixels and sizes, not file
 * bytes.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "PngDecode.h"
#include "TestSupport.h"
#include "TilesetTestKit.h"
#include "cli/Commands.h"
#include "platform/Files.h"
#include "platform/Picture8.h"

namespace {

// The tests compare the whole table as one string, so the tabs, the column order and the final
// newline all count.
const char* const Header = "current\tname\tfile\tland\twater\tbeach\tobstacles\n";

}  // namespace

TEST(CmdTilesets, ListsEveryTilesetAndReportsABadFileWithoutStopping) {
  TempDir dir;
  auto a = MakeSmallTileset("Alpha"), b = MakeSmallTileset("Beta"), c = MakeSmallTileset("Гамма");
  // Without obstacles the last column of this row must read 0, not stay blank.
  c->Obstacles.clear();
  ASSERT_TRUE(WriteFileAtomic(dir.File("a.res"), BuildTilesetFile({a.get(), b.get()})));
  std::vector<uint8_t> broken = BuildTilesetFile({a.get()});
  // The damaged file sorts between the two good ones, so a listing that stopped at it would lose
  // the row of c.res.
  broken.resize(2000);
  ASSERT_TRUE(WriteFileAtomic(dir.File("b.res"), broken));
  ASSERT_TRUE(WriteFileAtomic(dir.File("c.res"), BuildTilesetFile({c.get()})));

  const CliRun run = RunCliInProcess({"tilesets", "--dir", dir.Path()}, "/nowhere/");
  // One unreadable file does not fail the command: the code stays ExitOk and the file is named on
  // stderr.
  EXPECT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(run.out, std::string(Header) +
                         "*\tAlpha\ta.res\t2\t1\t2\t2\n"
                         "\tBeta\ta.res\t2\t1\t2\t2\n"
                         "\tГамма\tc.res\t2\t1\t2\t0\n");
  EXPECT_NE(run.err.find(dir.File("b.res")), std::string::npos) << run.err;
  // Both runs share one process, so a table that differs the second time would mean state left
  // behind by the first.
  EXPECT_EQ(RunCliInProcess({"tilesets", "--dir", dir.Path()}, "/nowhere/").out, run.out);
}

TEST(CmdTilesets, EmptyProgramFolderListsTheBuiltInTileset) {
  TempDir dir;
  const CliRun run = RunCliInProcess({"tilesets"}, dir.Path());
  EXPECT_EQ(run.code, ExitOk) << run.err;
  auto builtIn = MakeDefaultTileset();
  // The counts come from the tileset itself, so the test still holds when the built-in one gains
  // samples.
  EXPECT_EQ(run.out, std::string(Header) + "*\t" + builtIn->Name + "\t(built-in)\t" +
                         std::to_string(builtIn->Land.size()) + "\t" + std::to_string(builtIn->Water.size()) +
                         "\t" + std::to_string(builtIn->Beach.size()) + "\t" +
                         std::to_string(builtIn->Obstacles.size()) + "\n");
  // A folder without tileset files is a normal case and gives no message.
  EXPECT_TRUE(run.err.empty());
}

TEST(CmdTilesets, SheetDrawsSpritesSwatchesAndObstaclesOfTheNamedTileset) {
  TempDir dir;
  // Beta comes second in the file and has another base value, so drawing the first tileset by
  // mistake fails the check for 20 below.
  auto a = MakeSmallTileset("Alpha", 70), b = MakeSmallTileset("Beta", 20);
  ASSERT_TRUE(WriteFileAtomic(dir.File("a.res"), BuildTilesetFile({a.get(), b.get()})));
  const std::string sheetPath = dir.File("sheet.bmp");
  const CliRun run = RunCliInProcess({"tilesets", "--sheet", sheetPath, "--tileset", "Beta"}, dir.Path());
  ASSERT_EQ(run.code, ExitOk) << run.err;

  auto bytes = ReadWholeFile(sheetPath);
  ASSERT_TRUE(bytes);
  Message error;
  auto sheet = DecodeBmp8(*bytes, &error);
  ASSERT_TRUE(sheet) << error.En;
  // Rows: land (2), water (1), beach (2), obstacles (1x1 and 2x2), 4 pixels apart.
  EXPECT_EQ(sheet->Width, 4 + 64 + 4 + 128 + 4);
  // The 2x2 obstacle makes the last row 128 high: 4 + 204 + 128 + 4 = 340.
  EXPECT_EQ(sheet->Height, 4 + 3 * (64 + 4) + 128 + 4);
  EXPECT_TRUE(sheet->Colours == b->Palette);
  EXPECT_EQ(sheet->At(4, 4), 20);  // land picture of Beta
  EXPECT_EQ(sheet->At(5, 4), 21);
  EXPECT_EQ(sheet->At(72, 4), 66);       // colour pack: weight 30 of 230 ...
  EXPECT_EQ(sheet->At(72, 4 + 63), 67);  // ... then 200 of 230, colour 0 left out
  // The first colour's share is 64 * 30 / 230, about 8.3 of the 64 rows, so row 9 already belongs
  // to the second.
  EXPECT_EQ(sheet->At(72, 4 + 9), 67);
  EXPECT_EQ(sheet->At(4, 72), 50);  // water
  // Three rows of 64 with a gap of 4 each come first, so the obstacles start at y = 208.
  const int obstacles = 4 + 3 * 68;
  EXPECT_EQ(sheet->At(4, obstacles), 150);
  EXPECT_EQ(sheet->At(72, obstacles), 151);            // cell (0, 0) of the 2x2
  EXPECT_EQ(sheet->At(72 + 64, obstacles + 64), 153);  // cell (1, 1)
  EXPECT_EQ(sheet->At(72, obstacles + 64), 0);         // no tile at (0, 1)
}

// A sheet named .png is a PNG of the same picture; what was written is said on stderr, so that
// stdout keeps only the table.
TEST(CmdTilesets, APngSheetIsAPngAndItsLineGoesToStderr) {
  TempDir dir;
  auto a = MakeSmallTileset("Alpha", 70);
  ASSERT_TRUE(WriteFileAtomic(dir.File("a.res"), BuildTilesetFile({a.get()})));
  const CliRun png = RunCliInProcess({"tilesets", "--sheet", dir.File("s.png")}, dir.Path());
  const CliRun bmp = RunCliInProcess({"tilesets", "--sheet", dir.File("s.bmp")}, dir.Path());
  ASSERT_EQ(png.code, ExitOk) << png.err;
  EXPECT_EQ(png.out.find("written to"), std::string::npos) << png.out;
  EXPECT_EQ(png.err, "sheet of \"Alpha\" written to " + dir.File("s.png") + "\n");
  const DecodedPng decoded = DecodePng(*ReadWholeFile(dir.File("s.png")));
  const auto picture = DecodeBmp8(*ReadWholeFile(dir.File("s.bmp")));
  ASSERT_TRUE(picture);
  EXPECT_EQ(decoded.width, static_cast<unsigned>(picture->Width));
  // These are palette indices, so the PNG must keep the indexed pixels and not merely similar
  // colours.
  EXPECT_EQ(decoded.pixels, picture->Pixels);
}

TEST(CmdTilesets, RejectsBadOptionsAndInputs) {
  TempDir dir;
  struct Case {
    CommandArgs args;
    int code;
    const char* mentions;
  };
  // Arguments that are wrong by themselves give ExitUsage; well-formed ones that fail on a folder,
  // a tileset name or an output path give ExitRejected.
  const Case cases[] = {
      {{"tilesets", "--frobnicate"}, ExitUsage, "--frobnicate"},
      {{"tilesets", "--dir"}, ExitUsage, "--dir"},
      {{"tilesets", "--tileset", "x"}, ExitUsage, "--sheet"},
      {{"tilesets", "--dir", dir.File("missing")}, ExitRejected, "missing"},
      {{"tilesets", "--sheet", dir.File("s.bmp"), "--tileset", "Nope"}, ExitRejected, "Nope"},
      {{"tilesets", "--sheet", dir.UnmakeableFolder() + "s.bmp"}, ExitRejected, "a-file/folder"},
      {{"write-default-tileset"}, ExitUsage, "-o"},
      {{"write-default-tileset", "-o", dir.UnmakeableFolder() + "t.res"}, ExitRejected, "a-file/folder/t.res"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CliRun run = RunCliInProcess(c.args, dir.Path());
    EXPECT_EQ(run.code, c.code);
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
  }
  // The case with the unknown name had a writable sheet path, so a refused name must leave no file
  // behind.
  EXPECT_FALSE(FileExists(dir.File("s.bmp")));
}

TEST(CmdTilesets, HelpAndHiddenCommand) {
  const CliRun help = RunCliInProcess({"tilesets", "--help"}, "/nowhere/");
  EXPECT_EQ(help.code, ExitOk);
  EXPECT_NE(help.out.find("--sheet"), std::string::npos);
  EXPECT_EQ(RunCliInProcess({"write-default-tileset", "--help"}, "/nowhere/").code, ExitOk);
  const CliRun usage = RunCliInProcess({"--help"}, "/nowhere/");
  EXPECT_NE(usage.out.find("tilesets"), std::string::npos);
  // The command is hidden only from the general usage text; its own --help still answers.
  EXPECT_EQ(usage.out.find("write-default-tileset"), std::string::npos);
}

TEST(CmdTilesets, WriteDefaultTilesetWritesTheBuiltInTileset) {
  TempDir dir;
  const CliRun run =
      RunCliInProcess({"write-default-tileset", "-o", dir.File("DefaultTileset.res")}, "/nowhere/");
  ASSERT_EQ(run.code, ExitOk) << run.err;
  auto bytes = ReadWholeFile(dir.File("DefaultTileset.res"));
  ASSERT_TRUE(bytes);
  auto builtIn = MakeDefaultTileset();
  EXPECT_EQ(*bytes, BuildTilesetFile({builtIn.get()}));

  // With the written file in the program folder, the file column names it instead of (built-in).
  const CliRun list = RunCliInProcess({"tilesets"}, dir.Path());
  EXPECT_NE(list.out.find("*\t" + builtIn->Name + "\tDefaultTileset.res\t"), std::string::npos) << list.out;
}
