// The demonstration map and the techno-demo command.
#include <gtest/gtest.h>

#include "CliRun.h"
#include "SpriteFixtures.h"
#include "TestSupport.h"
#include "cli/Commands.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// Entry 200 is {200, 100, 3, 0}. The first component equals the index, so no two entries are alike
// and a shifted or reordered palette fails the comparisons below.
ColourPalette rampPalette() {
  ColourPalette p{};
  for (int i = 0; i < 256; ++i)
    p[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 3, 0};
  return p;
}

}  // namespace

TEST(DemoMap, SevenHas258TilesAndNumberedCells) {
  TempDir dir;
  RecordingHost host;
  Workspace ws(host, dir.Path());
  ws.CurrentMap->Palette = rampPalette();
  SpriteGenerator& g = MainGenerator(ws);
  // Rows weigh twice as much as columns, so a transposed copy shows: row 3, column 5 gives 11, row
  // 5, column 3 gives 13. The largest value is 189, so nothing wraps in the byte.
  g.LoadTile(MakePatternTile([](int r, int c) { return static_cast<uint8_t>(r * 2 + c); }));
  Message error;
  ASSERT_TRUE(TechnoDemo(ws, 7, true, &error)) << error.En;
  ASSERT_TRUE(FileExists(dir.File("DemoMap7.wrl")));

  MaxMap m;
  ASSERT_TRUE(ReadMaxMap(m, dir.Path(), "DemoMap7.wrl"));
  EXPECT_EQ(m.Width, 112);
  EXPECT_EQ(m.Height, 112);
  // One tile for each of the 256 colours, then the sprite as 256 and the colour chart as 257. This
  // must stop the test on failure, since the checks below index Tiles up to 257.
  ASSERT_EQ(m.TileCount(), 258);
  EXPECT_EQ(m.MapDataAt(15, 0), 15);  // row 0, column 15
  // MapDataAt takes the column first: row 15, column 3 of the 16 by 16 block is 15 * 16 + 3 = 243.
  // Column 16 is already outside the block and holds the filler tile 207.
  EXPECT_EQ(m.MapDataAt(3, 15), 243);
  EXPECT_EQ(m.MapDataAt(16, 0), 207);
  // The sprite is also spelled out in cells, one per pixel, from column 20, row 20. The cell takes
  // (column, row) but Source.At takes (row, column), hence the swapped 5 and 3.
  EXPECT_EQ(m.MapDataAt(20, 20), g.Source.At(0, 0));
  EXPECT_EQ(m.MapDataAt(20 + 5, 20 + 3), g.Source.At(3, 5));
  // The sprite tile fills column 111 from row 9 to row 72, 64 cells; row 73 is filler again.
  EXPECT_EQ(m.MapDataAt(111, 9), 256);
  EXPECT_EQ(m.MapDataAt(111, 72), 256);
  EXPECT_EQ(m.MapDataAt(111, 73), 207);
  EXPECT_EQ(m.MapDataAt(5, 20), 257);
  EXPECT_EQ(m.MapDataAt(5, 21), 207);
  EXPECT_EQ(m.MapDataAt(5, 40), 257);
  EXPECT_EQ(m.Palette, rampPalette());

  // Tile v: colour v with the number drawn in 207, centred.
  for (int v : {0, 15, 255}) {
    // The two counts must add up to 64 * 64 = 4096, so no third colour may appear. Colour 207
    // can't be a sample here: its pixels would be counted twice.
    int number = 0, ground = 0;
    for (uint8_t p : m.Tiles[static_cast<size_t>(v)].Pixels) {
      if (p == 207) ++number;
      if (p == v) ++ground;
    }
    EXPECT_EQ(number + ground, 4096) << v;
    EXPECT_GT(number, 10) << v;
    EXPECT_EQ(m.Tiles[static_cast<size_t>(v)].At(0, 0), v);
    EXPECT_EQ(m.PassTable[static_cast<size_t>(v)], PassLand);
  }
  EXPECT_EQ(m.Tiles[256].Pixels, g.Source.Pixels);
  EXPECT_EQ(m.Tiles[257].At(0, 0), 0);
  // The chart is 16 by 16 squares of 4 pixels. Pixel (13, 22) lies in square row 3, column 5, so
  // its colour is 53.
  EXPECT_EQ(m.Tiles[257].At(4 * 3 + 1, 4 * 5 + 2), 16 * 3 + 5);
  EXPECT_EQ(m.Tiles[257].At(63, 63), 255);

  // Minimap: white with the title in 103, the sprite in the middle.
  EXPECT_EQ(m.MinimapAt(0, 0), 160);
  EXPECT_EQ(m.MinimapAt(30, 30), g.Source.At(0, 0));
  // The sprite starts at (30, 30) in the minimap, so x 93 is its last column, 63, and y 40 its row
  // 10.
  EXPECT_EQ(m.MinimapAt(93, 40), g.Source.At(10, 63));
  EXPECT_EQ(m.MinimapAt(100, 100), 160);
  int ink = 0;
  // Stops above row 30 because the sprite has pixels of value 103 too, such as row 20, column 63.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 112; ++x) ink += m.MinimapAt(x, y) == 103;
  EXPECT_GT(ink, 30);

  ASSERT_EQ(host.Progress.size(), 257u);
  EXPECT_EQ(host.Progress[0], "0 %");
  EXPECT_EQ(host.Progress[254], "98 %");
  EXPECT_EQ(host.Progress.back(), "");
}

TEST(DemoMap, UnwritableFolderIsReported) {
  TempDir dir;
  SpriteGenerator g;
  Message error;
  // The folder was never created, so the write fails, and the message must name the file.
  EXPECT_FALSE(g.BuildDemoMap(1, ColourPalette{}, dir.File("missing"), nullptr, &error));
  EXPECT_NE(error.En.find("DemoMap1.wrl"), std::string::npos) << error.En;
}

TEST(CmdTechnoDemo, WritesADemoMapThatInfoOpens) {
  TempDir dir;
  MaxMap map;
  map.Width = map.Height = 112;
  map.Palette = rampPalette();
  // The offset i makes the three tiles differ, so taking the wrong sprite is noticed.
  for (int i = 0; i < 3; ++i)
    AddTile(map, MakePatternTile([i](int r, int c) { return static_cast<uint8_t>(r + c + i); }));
  ASSERT_TRUE(WriteMaxMap(map, dir.Path(), "three"));
  const std::string path = dir.File("three.wrl");

  CliRun run = RunCliInProcess({"techno-demo", path, "--sprite", "2", "-o", dir.Path()});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_NE(run.out.find("DemoMap2.wrl"), std::string::npos) << run.out;
  MaxMap demo;
  ASSERT_TRUE(ReadMaxMap(demo, dir.Path(), "DemoMap2.wrl"));
  EXPECT_EQ(demo.Tiles[256], map.Tiles[2]);
  EXPECT_EQ(demo.Palette, map.Palette);

  run = RunCliInProcess({"info", dir.File("DemoMap2.wrl")});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_NE(run.out.find("tiles: 258\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(matches)"), std::string::npos) << run.out;

  // Without --sprite, the number alone decides the file name; above, the name followed the sprite.
  run = RunCliInProcess({"techno-demo", path, "--number", "9", "-o", dir.Path()});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_TRUE(FileExists(dir.File("DemoMap9.wrl")));
}

TEST(CmdTechnoDemo, RejectsBadArguments) {
  TempDir dir;
  MaxMap map;
  map.SetSize(ClassicMapSide, ClassicMapSide);
  AddTile(map, TileRecord{});
  ASSERT_TRUE(WriteMaxMap(map, dir.Path(), "one"));
  struct Case {
    CommandArgs args;
    int code;
    const char* text;
  };
  // The map has a single tile, so sprite 1 is the first index out of range. Bad arguments end in
  // ExitUsage, file and folder failures in ExitRejected.
  const Case cases[] = {
      {{"techno-demo", dir.File("one.wrl"), "--sprite", "1", "-o", dir.Path()}, ExitUsage, "range 0..0"},
      {{"techno-demo", dir.File("one.wrl"), "--number", "-1", "-o", dir.Path()}, ExitUsage, "--number"},
      {{"techno-demo", dir.File("one.wrl"), "--bogus"}, ExitUsage, "--bogus"},
      {{"techno-demo"}, ExitUsage, "needs a map file"},
      {{"techno-demo", dir.File("none.wrl"), "-o", dir.Path()}, ExitRejected, "none.wrl"},
      {{"techno-demo", dir.File("one.wrl"), "-o", dir.UnmakeableFolder()}, ExitRejected, "a-file/folder"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCliInProcess(c.args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_NE(run.err.find(c.text), std::string::npos) << run.err;
  }
  const CliRun help = RunCliInProcess({"techno-demo", "--help"});
  EXPECT_EQ(help.code, ExitOk);
  EXPECT_NE(help.out.find("Usage: shoreline-cli techno-demo"), std::string::npos);
}
