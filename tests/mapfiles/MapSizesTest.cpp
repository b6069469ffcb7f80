// Maps shared by players of the newer engines, laid out by their header's size, through the
// commands a user runs on them: info, render, convert and techno-demo.
#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "mapfiles/MaxMap.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Picture8.h"

namespace {

// trailing is the number of extra bytes put after the end of the map's data.
struct SizeCase {
  int width, height, tiles;
  size_t trailing;
};
// The 60 x 80 map would expose a swapped width and height, the 70 x 70 one has bytes left over,
// and four tiles are enough for all four passabilities.
const SizeCase sizeCases[] = {{64, 64, 3, 0}, {70, 70, 2, 2000}, {60, 80, 4, 0}};

std::string caseName(const SizeCase& c) {
  return std::to_string(c.width) + " x " + std::to_string(c.height);
}

// The name is the same for each case because the convert test derives the names of its output
// files from it.
std::string writeShared(const TempDir& dir, const SizeCase& c) {
  EXPECT_TRUE(WriteFileAtomic(dir.File("Shared.wrl"),
                              HandBuiltWrl(c.width, c.height, c.tiles, WrlHeader, c.trailing)));
  return dir.File("Shared.wrl");
}

// A file that cannot be read is decoded as empty bytes, so it ends as a reported decode failure
// with the path rather than a crash.
Picture8 bmpFile(const std::string& path) {
  Message error;
  const std::optional<Picture8> picture =
      DecodeBmp8(ReadWholeFile(path).value_or(std::vector<uint8_t>{}), &error);
  EXPECT_TRUE(picture) << path << ": " << error.En;
  return picture.value_or(Picture8());
}

// Keeps the bytes as they are, so line ends stay \r\n and Cp1251 text is not converted; an
// unreadable file gives an empty string.
std::string textFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path).value_or(std::vector<uint8_t>{});
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(MapSizes, InfoShowsTheSizeTheLayoutAndTheTrailingBytes) {
  for (const SizeCase& c : sizeCases) {
    SCOPED_TRACE(caseName(c));
    TempDir dir;
    const CliRun run = RunCliInProcess({"info", writeShared(dir, c)});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    EXPECT_EQ(LineAfter(run.out, "width: "), std::to_string(c.width));
    EXPECT_EQ(LineAfter(run.out, "height: "), std::to_string(c.height));
    EXPECT_EQ(LineAfter(run.out, "layout: "), "sections of the header's size");
    EXPECT_EQ(LineAfter(run.out, "trailing bytes ignored: "), std::to_string(c.trailing));
    EXPECT_EQ(run.out.find("the header says"), std::string::npos);
    // Nine header bytes, three bytes a cell (one of minimap, two of map), a two-byte tile count,
    // 4097 bytes a tile (4096 pixels and its passability) and a 768-byte palette. For 70 x 70 with
    // 2 tiles that is 9 + 14700 + 2 + 8194 + 768 = 23673; the file has 2000 more, so info says it
    // does not match.
    const size_t length = 9 + 3u * c.width * c.height + 2 + 4097u * c.tiles + 768;
    EXPECT_EQ(LineAfter(run.out, "file size: "),
              std::to_string(length + c.trailing) + " bytes, " + std::to_string(length) + " expected for " +
                  std::to_string(c.tiles) + " tiles (" + (c.trailing ? "does not match)" : "matches)"));
    // Every cell counted once: tile t has passability t % 4, and the tile numbers are below 4.
    int cells[4] = {};
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) ++cells[HandCell(x, y, c.tiles) % 4];
    EXPECT_EQ(LineAfter(run.out, "cells by passability: "),
              "land " + std::to_string(cells[0]) + ", water " + std::to_string(cells[1]) + ", coast " +
                  std::to_string(cells[2]) + ", blocked " + std::to_string(cells[3]));

    const CliRun json = RunCliInProcess({"info", "--json", dir.File("Shared.wrl")});
    // The whole layout object is compared, so an added or renamed key fails here too.
    EXPECT_EQ(Json::parse(json.out)["layout"], Json({{"kind", "sections-by-header"},
                                                     {"width", c.width},
                                                     {"height", c.height},
                                                     {"trailingBytes", c.trailing}}))
        << json.out;
  }
}

// The header claims 200 x 50 while the sections are built for 112 x 112. With two tiles the claim
// would need 38973 bytes and the file has 46605, so info falls back to 112 x 112, reports both
// sizes and still exits with success.
TEST(MapSizes, InfoSaysWhenTheHeaderClaimsASizeTheFileDoesNotHave) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("claims.wrl"), HandBuiltWrl(200, 50, 2, WrlHeader, 0, 112, 112)));
  const CliRun run = RunCliInProcess({"info", dir.File("claims.wrl")});
  ASSERT_EQ(run.code, ExitOk) << run.err;
  EXPECT_NE(
      run.out.find("width: 112\nheight: 112\nthe header says 200 × 50, which the file's length does not "
                   "fit\nlayout: 112 × 112 sections\ntrailing bytes ignored: 0\n"),
      std::string::npos)
      << run.out;
}

TEST(MapSizes, RenderDrawsEveryCellOfTheMap) {
  for (const SizeCase& c : sizeCases) {
    SCOPED_TRACE(caseName(c));
    TempDir dir;
    const std::string map = writeShared(dir, c);
    // Step 64 gives one pixel a cell, taken from the tile's middle: row 32, column 32, which is
    // index 32 * 64 + 32 in the tile's pixels.
    CliRun run = RunCliInProcess({"render", map, "--step", "64", "-o", dir.File("cells.bmp")});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    const Picture8 cells = bmpFile(dir.File("cells.bmp"));
    ASSERT_EQ(cells.Width, c.width);
    ASSERT_EQ(cells.Height, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(cells.At(x, y), HandPixel(HandCell(x, y, c.tiles), 32 * 64 + 32)) << x << "," << y;

    // The overlay runs the colour analysis on the same map.
    run = RunCliInProcess({"render", map, "--step", "32", "--overlay", "-o", dir.File("overlay.bmp")});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    const Picture8 overlay = bmpFile(dir.File("overlay.bmp"));
    // Step 32 gives two pixels a cell in each direction, sampled at 16 and 48. The check below
    // uses the first pixel of the bottom right cell, hence 2 * lastX and 16 * 64 + 16.
    EXPECT_EQ(overlay.Width, 2 * c.width);
    EXPECT_EQ(overlay.Height, 2 * c.height);
    // Land cells keep their colours; the others are tinted.
    const int lastX = c.width - 1, lastY = c.height - 1;
    const uint8_t last = HandCell(lastX, lastY, c.tiles);
    const uint8_t plain = HandPixel(last, 16 * 64 + 16);
    if (last % 4 == PassLand)
      EXPECT_EQ(overlay.At(2 * lastX, 2 * lastY), plain);
    else
      EXPECT_NE(overlay.At(2 * lastX, 2 * lastY), plain);
  }
}

TEST(MapSizes, ConvertWritesComponentsOfTheMapsSize) {
  for (const SizeCase& c : sizeCases) {
    SCOPED_TRACE(caseName(c));
    TempDir dir;
    const std::string map = writeShared(dir, c);
    ASSERT_TRUE(MakeDirectories(dir.File("parts")));
    const CliRun run = RunCliInProcess({"convert", map, "--all", "-o", dir.File("parts")});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    // Built again without the trailing bytes. The slices compared below all lie before them, so
    // they are the same in the file that was converted.
    const std::vector<uint8_t> file = HandBuiltWrl(c.width, c.height, c.tiles);
    const size_t cells = static_cast<size_t>(c.width) * c.height;
    const auto part = [&dir](const std::string& name) { return dir.File("parts/Shared.wrl" + name); };

    EXPECT_EQ(ReadWholeFile(part(".header.dat")), std::vector<uint8_t>(file.begin(), file.begin() + 9));
    // The minimap takes one byte a cell straight after the header and the map data two, so the map
    // runs from 9 + cells to 9 + 3 * cells.
    EXPECT_EQ(ReadWholeFile(part(".minimap.dat")),
              std::vector<uint8_t>(file.begin() + 9, file.begin() + 9 + cells));
    EXPECT_EQ(ReadWholeFile(part(".map.dat")),
              std::vector<uint8_t>(file.begin() + 9 + cells, file.begin() + 9 + 3 * cells));
    const Picture8 minimap = bmpFile(part(".minimap.bmp"));
    EXPECT_EQ(minimap.Width, c.width);
    EXPECT_EQ(minimap.Height, c.height);
    EXPECT_EQ(minimap.At(c.width - 1, c.height - 1), HandMinimap(c.width - 1, c.height - 1));
    const Picture8 whole = bmpFile(part(".spritesMap.bmp"));  // the start scale: 16 pixels a cell
    EXPECT_EQ(whole.Width, 16 * c.width);
    EXPECT_EQ(whole.Height, 16 * c.height);

    // Each cell is written as its passability digit twice, so a row of 60 cells is 120 characters
    // and \r\n.
    std::string grid;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x)
        grid += std::string(2, static_cast<char>('0' + HandCell(x, y, c.tiles) % 4));
      grid += "\r\n";
    }
    EXPECT_EQ(textFile(part(".sprites.txt")), grid);
    // The file is in Cp1251 and is converted to UTF-8 to match the literals here. Its fields
    // follow each other with no separator or line break.
    EXPECT_EQ(Cp1251ToUtf8(textFile(dir.File("parts/Shared.wrl.cfg"))),
              "Размерx=" + std::to_string(c.width) + "Размерy=" + std::to_string(c.height) +
                  "Карта=Shared.wrl.map.datБлоки=Shared.wrl.sprites.bmpПроходимость=Shared.wrl.passtable.dat"
                  "Миникарта=Shared.wrl.minimap.bmp");
  }
}

// The demo map is 112 x 112 whatever the size of the map the sprite comes from. Each pixel of the
// sprite becomes one cell of it, so cell (25, 23) stands for row 3, column 5, index 3 * 64 + 5 =
// 197 of tile 1.
TEST(MapSizes, TechnoDemoShowsATileOfAMapOfAnySize) {
  for (const SizeCase& c : sizeCases) {
    SCOPED_TRACE(caseName(c));
    TempDir dir;
    const CliRun run =
        RunCliInProcess({"techno-demo", writeShared(dir, c), "--sprite", "1", "-o", dir.Path()});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    MaxMap demo;
    Message message;
    // Reading the result back with the ordinary map reader also shows that the command wrote a
    // loadable map.
    ASSERT_TRUE(ReadMaxMap(demo, dir.Path(), "DemoMap1.wrl", &message)) << message.En;
    EXPECT_EQ(demo.Width, 112);
    EXPECT_EQ(demo.Palette[200], (PaletteEntry{100, 55, 200, 0}));
    // The sprite's mosaic: cell (20 + c, 20 + r) shows the tile numbered by pixel (r, c).
    EXPECT_EQ(demo.MapDataAt(20 + 5, 20 + 3), HandPixel(1, 3 * 64 + 5));
  }
}
