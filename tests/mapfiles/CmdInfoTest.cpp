/*
 * Checks what the info command reports about a map, as text and as JSON, and how it refuses
 * unusable input. writeInfoMap builds a map with known oddities, namely a tile index past the
 * list, two set palette entries and optional extra bytes at the end, and the expected counts are
 * worked out from these. Extra bytes are reported and do not make the command fail.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestSupport.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "common/ProgramVersion.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"

namespace {

// Two tiles (water, blocked); cell (0, 0) uses the blocked one, (1, 0) an index past the list.
std::string writeInfoMap(const TempDir& dir, size_t trailing = 0) {
  MaxMap map;
  map.SetSize(ClassicMapSide, ClassicMapSide);
  TileRecord tile;
  tile.Passability = PassWater;
  AddTile(map, tile);
  tile.Passability = PassBlocked;
  AddTile(map, tile);
  map.MapDataAt(0, 0) = 1;
  // With two tiles the valid indices are 0 and 1. The report counts this cell as blocked as well
  // as out of range.
  map.MapDataAt(1, 0) = 9;
  map.Palette[0] = {1, 2, 3, 0};
  map.Palette[200] = {0, 0, 9, 0};
  EXPECT_TRUE(WriteMaxMap(map, dir.Path(), "info"));
  // The padding is added to the finished file, so the map data before it stays valid and just the
  // size is off.
  if (trailing) {
    std::vector<uint8_t> bytes = *ReadWholeFile(dir.File("info.wrl"));
    bytes.resize(bytes.size() + trailing, 0xEE);
    EXPECT_TRUE(WriteFileAtomic(dir.File("info.wrl"), bytes));
  }
  return dir.File("info.wrl");
}

}  // namespace

TEST(CmdInfo, DescribesAMap) {
  TempDir dir;
  const CliRun run = RunCliInProcess({"info", writeInfoMap(dir)});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_NE(run.out.find("header: 57 52 58 01 00\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(
                "width: 112\nheight: 112\nlayout: 112 × 112 sections\ntrailing bytes ignored: 0\ntiles: 2\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("tiles by passability: land 0, water 1, coast 0, blocked 1\n"), std::string::npos);
  // 112 * 112 = 12544 cells, less the two set by hand, leaves 12542 on tile 0, which is water.
  // Blocked is 2: the cell on tile 1 and the one with index 9.
  EXPECT_NE(run.out.find("cells by passability: land 0, water 12542, coast 0, blocked 2\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("cells with a tile index out of range: 1\n"), std::string::npos);
  EXPECT_NE(run.out.find("palette entries set (not all zero): 2\n"), std::string::npos);
  EXPECT_NE(run.out.find("file size: 46605 bytes, 46605 expected for 2 tiles (matches)"), std::string::npos);
}

TEST(CmdInfo, JsonAndSizeMismatch) {
  TempDir dir;
  const CliRun run = RunCliInProcess({"info", "--json", writeInfoMap(dir, 3)});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(run.out.back(), '\n');
  // Parsing the whole output also proves that nothing but the JSON is printed.
  const Json info = Json::parse(run.out);
  EXPECT_EQ(info["program"], ProgramVersionLine());
  // The same five bytes the text report prints in hex: 57 52 58 is 87 82 88.
  EXPECT_EQ(info["header"], Json({87, 82, 88, 1, 0}));
  EXPECT_EQ(info["tileCount"], 2);
  EXPECT_EQ(info["tilesByPassability"], Json({{"land", 0}, {"water", 1}, {"coast", 0}, {"blocked", 1}}));
  EXPECT_EQ(info["cellsByPassability"], Json({{"land", 0}, {"water", 12542}, {"coast", 0}, {"blocked", 2}}));
  EXPECT_EQ(info["layout"], Json({{"kind", "sections-112"}, {"width", 112}, {"height", 112}, {"trailingBytes", 3}}));
  EXPECT_EQ(info["paletteEntriesSet"], 2);
  // 46605 bytes for the map plus the 3 appended.
  EXPECT_EQ(info["fileSize"], 46608);
  EXPECT_EQ(info["expectedSize"], 46605);
  EXPECT_EQ(info["sizeMatches"], false);
}

TEST(CmdInfo, RejectsAndRefuses) {
  TempDir dir;
  // A hundred zero bytes are both too short and carry a size of 0 × 0, so one message has to name
  // both problems. The minimum of 38411 is the two-tile size without its tiles: 46605 - 2 * (4096
  // pixels + 1 passability byte).
  ASSERT_TRUE(WriteFileAtomic(dir.File("random_03.wrl"), std::vector<uint8_t>(100, 0)));
  struct Case {
    CommandArgs args;
    int code;
    std::string err;
  } cases[] = {
      {{"info", dir.File("random_03.wrl")},
       ExitRejected,
       "info: " + dir.File("random_03.wrl") + ": 100 bytes, but a map needs at least 38411; the header's size, 0 × 0, is outside "
       "1 .. 256 a side\n"},
      {{"info", dir.File("missing.wrl")}, ExitRejected, "info: " + dir.File("missing.wrl") + ": no such file\n"},
      {{"info", dir.Path()}, ExitRejected, "info: " + dir.Path() + ": a folder, not a map file\n"},
      {{"info"}, ExitUsage, "info: needs a map file (info MAP.wrl)\n"},
      {{"info", "a.wrl", "--colour"}, ExitUsage, "info: unknown option \"--colour\" (--help lists the options)\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCliInProcess(c.args);
    EXPECT_EQ(run.code, c.code) << c.err;
    // The full text is compared, so any change of wording in these messages must be made here too.
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(run.out.empty());
  }
  const CliRun help = RunCliInProcess({"info", "--help"});
  EXPECT_EQ(help.code, ExitOk);
  EXPECT_NE(help.out.find("Usage: shoreline-cli info MAP.wrl [--json]"), std::string::npos);
}
