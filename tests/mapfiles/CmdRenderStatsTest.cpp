#include <gtest/gtest.h>

#include <sstream>

#include "CliRun.h"
#include "PngDecode.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "mapfiles/ColourAnalysis.h"
#include "platform/Files.h"

namespace {

// Land tile 0 in colours 1..colours, water tile 1 in colour 9; water on the left half.
std::string writeMap(const TempDir& dir, int colours = 4) {
  MaxMap map = LoadedMap(
      {PatternTile([colours](int r, int c) { return static_cast<uint8_t>(1 + (r * 64 + c) % colours); }),
       PatternTile([](int, int) { return uint8_t{9}; }, PassWater)},
      [](int x, int) { return x < 56 ? 1 : 0; });
  EXPECT_TRUE(WriteMaxMap(map, dir.Path(), "pic"));
  return dir.File("pic.wrl");
}

// One tile in colours 0..63 and a palette all black: pure black colours never form groups, so
// the 64 of them cannot fit the 63 free slots however far the analysis widens its threshold.
std::string writeBlackMap(const TempDir& dir) {
  MaxMap map = LoadedMap({PatternTile([](int r, int c) { return static_cast<uint8_t>((r * 64 + c) % 64); })},
                         [](int, int) { return 0; });
  map.Palette.fill(PaletteEntry{});
  EXPECT_TRUE(WriteMaxMap(map, dir.Path(), "black"));
  return dir.File("black.wrl");
}

}  // namespace

TEST(CmdRender, WritesAPngAtTheDefaultStep) {
  TempDir dir;
  const CliRun run = RunCliInProcess({"render", writeMap(dir), "-o", dir.File("out.png")});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  const DecodedPng png = DecodePng(*ReadWholeFile(dir.File("out.png")));
  EXPECT_EQ(png.width, 448u);
  EXPECT_EQ(png.height, 448u);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.paletteSize, 256);
  EXPECT_FALSE(png.hasTransparency);
  EXPECT_EQ(png.pixels[0], 9);
  EXPECT_EQ(png.pixels[447], 1 + (8 * 64 + 56) % 4);
}

TEST(CmdRender, WritesABmpWithTheOverlayTints) {
  TempDir dir;
  const CliRun run =
      RunCliInProcess({"render", writeMap(dir), "--step", "64", "--overlay", "-o", dir.File("out.BMP")});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(FileSize(dir.File("out.BMP")), 1078u + 112u * 112u);
  const std::optional<Picture8> picture = DecodeBmp8(*ReadWholeFile(dir.File("out.BMP")));
  ASSERT_TRUE(picture);
  const uint8_t water = picture->At(0, 0);
  EXPECT_NE(water, 9);  // tinted into a free slot
  EXPECT_EQ(picture->Colours[water].Red, picture->Colours[9].Red / 2);
  EXPECT_EQ(picture->At(111, 0), 1 + (32 * 64 + 32) % 4);  // land stays
}

// A full palette, or one all black: the analysis gives its message and the overlay is drawn untinted.
TEST(CmdRender, OverlayWithTooFewFreeColoursIsDrawnWithoutTints) {
  TempDir dir;
  for (const std::string& map : {writeMap(dir, 240), writeBlackMap(dir)}) {
    const CliRun run = RunCliInProcess({"render", map, "--overlay", "-o", dir.File("out.png")});
    EXPECT_EQ(run.code, ExitOk) << run.err;
    EXPECT_NE(run.err.find(map + ": the palette has too few free colours"), std::string::npos) << run.err;
    ASSERT_EQ(run.messages.size(), 1u) << map;
    EXPECT_EQ(run.messages[0], PaletteTooFullMessage.En);
    ASSERT_EQ(RunCliInProcess({"render", map, "-o", dir.File("plain.png")}).code, ExitOk);
    // The same pixels; the analysis has emptied the palette entries no tile uses.
    EXPECT_EQ(DecodePng(*ReadWholeFile(dir.File("out.png"))).pixels,
              DecodePng(*ReadWholeFile(dir.File("plain.png"))).pixels)
        << map;
    RemoveFile(dir.File("out.png"));
    RemoveFile(dir.File("plain.png"));
  }
}

TEST(CmdRender, BadArgumentsAndFiles) {
  TempDir dir;
  const std::string map = writeMap(dir);
  struct Case {
    CommandArgs args;
    int code;
    std::string says;
  } cases[] = {
      {{"render", map, "--step", "256", "-o", dir.File("a.png")}, ExitUsage, "--step"},
      {{"render", map, "--step", "x", "-o", dir.File("a.png")}, ExitUsage, "--step"},
      {{"render", map, "-o", dir.File("a.jpg")}, ExitUsage, "a.jpg"},
      {{"render", map}, ExitUsage, "-o"},
      {{"render", map, "--tint", "-o", dir.File("a.png")}, ExitUsage, "--tint"},
      {{"render", dir.File("missing.wrl"), "-o", dir.File("a.png")}, ExitRejected, "missing.wrl"},
      {{"render", map, "-o", dir.UnmakeableFolder() + "a.png"}, ExitRejected, "a-file/folder"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCliInProcess(c.args);
    EXPECT_EQ(run.code, c.code) << c.args.back();
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_FALSE(FileExists(dir.File("a.png")));
  const CliRun help = RunCliInProcess({"render", "--help"});
  EXPECT_EQ(help.code, ExitOk);
  EXPECT_NE(help.out.find("--overlay"), std::string::npos);
}

// For people: English titles over every column, one palette index a row, its entry and its
// similar colours in columns of their own.
TEST(CmdStats, PrintsTheTableInEnglishWithEveryFieldInItsColumn) {
  TempDir dir;
  const CliRun run = RunCliInProcess({"stats", writeMap(dir)});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    if (line.back() == '\t') cells.push_back("");
    rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), 1u + 256u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"colour", "all", "water", "coast", "land", "blocked", "blue",
                                               "green", "red", "similar"}));
  for (const auto& row : rows) ASSERT_EQ(row.size(), 10u);
  // Water tile 1 in colour 9 (blue 9, green 246, red 4): 4096 pixels, per tile, not per cell.
  EXPECT_EQ(rows[1 + 9], (std::vector<std::string>{"9", "4096", "4096", "0", "0", "0", "9", "246", "4", ""}));

  const Json json = Json::parse(RunCliInProcess({"stats", writeMap(dir), "--json"}).out);
  EXPECT_EQ(json["coloursInUse"]["all"], 5);
  EXPECT_EQ(json["colours"][9], Json({{"index", 9}, {"all", 4096}, {"water", 4096}, {"coast", 0}, {"land", 0},
                                      {"blocked", 0}, {"blue", 9}, {"green", 246}, {"red", 4}, {"similar", Json::array()}}));
}

// The report the app shows, with --lang ru.
TEST(CmdStats, PrintsTheAppsTableInRussian) {
  TempDir dir;
  const CliRun run = RunCliInProcess({"stats", writeMap(dir), "--lang", "ru"});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 1u + 258u);
  EXPECT_EQ(rows[0], "\tВсего\tВода\tБерег\tЗемля\tГоры\t\t");
  EXPECT_EQ(rows[1].substr(0, rows[1].find('\t', rows[1].find('\t') + 1)),
            "Использовано цветов в палитре \t5");
  EXPECT_EQ(rows[1 + 2 + 9].substr(0, rows[1 + 2 + 9].find('\t', 14)),
            "Цвет №9\t4096");  // per tile, not per cell
}

TEST(CmdStats, FreeReportsTheSlotsOfBothPalettes) {
  TempDir dir;
  const CliRun run = RunCliInProcess({"stats", writeMap(dir), "--free"});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(run.out, "free palette entries: 251\nfree palette entries after the overlay tints: 236\n");
  const CliRun ru = RunCliInProcess({"stats", writeMap(dir), "--free", "--lang", "ru"});
  EXPECT_EQ(ru.out, "Начальная палитра - 251 цветов свободно\nИзмененная палитра - 236 цветов свободно\n");
  // A palette that cannot take the tints: the message, and the tint palette as the map's own.
  const CliRun black = RunCliInProcess({"stats", writeBlackMap(dir), "--free", "--lang", "ru"});
  ASSERT_EQ(black.code, ExitOk) << black.err;
  EXPECT_EQ(black.messages, std::vector<std::string>{PaletteTooFullMessage.En});
  EXPECT_EQ(black.out, "Начальная палитра - 256 цветов свободно\nИзмененная палитра - 256 цветов свободно\n");
  EXPECT_EQ(RunCliInProcess({"stats", dir.File("missing.wrl")}).code, ExitRejected);
  EXPECT_EQ(RunCliInProcess({"stats", writeMap(dir), "--all"}).code, ExitUsage);
}
