/*
 * Checks the colour analysis of a loaded map on small maps built in memory. Tile pixels are
 * counted into ColourCounts, colours in use get lists of similar colours, and groups of these get
 * grey, red and blue tints in free slots of TintPalette, reached through three remap tables. The
 * steps share the MaxMap: building the lists zeroes unused Palette entries and leaves list lengths
 * in ColourCounts, and analysis and report both end with the working tables empty. A zeroed entry
 * counts as free, which is why pure black gets its own cases. Loaded must be set first, and
 * AnalysePalette works once per map.
 */
#include <gtest/gtest.h>

#include "TestMaps.h"
#include "TestSupport.h"
#include "mapfiles/ColourAnalysis.h"

namespace {

// One solid tile adds exactly 64 * 64 = 4096 to the count of its colour, the unit in which the
// histogram and report tests calculate.
TileRecord solidTile(uint8_t colour, uint8_t passability = PassLand) {
  return PatternTile([colour](int, int) { return colour; }, passability);
}

// A map whose single tile uses colours 0 .. count - 1 (each at least once).
MaxMap mapUsingColours(int count) {
  // r * 64 + c runs through 0 .. 4095, so any count from 1 to 256 is fully covered; 0 would divide
  // by zero.
  return LoadedMap(
      {PatternTile([count](int r, int c) { return static_cast<uint8_t>((r * 64 + c) % count); })},
      [](int, int) { return 0; });
}

// The same with an all-black palette: pure black colours never join a group.
MaxMap blackMapUsingColours(int count) {
  MaxMap map = mapUsingColours(count);
  map.Palette.fill(PaletteEntry{});
  return map;
}

// Arguments come in the byte order of PaletteEntry, blue first, so bgr(1, 0, 0) is a dark blue.
// Values outside 0 .. 255 would wrap in the casts.
PaletteEntry bgr(int b, int g, int r) {
  return PaletteEntry{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
}

}  // namespace

// The channels are ints so that a failure prints them as numbers; a uint8_t would be streamed as a
// character.
struct SimilarCase {
  int a, b;
  float t;
  bool similar;
};

TEST(ChannelSimilar, RelativeDistanceAgainstTheThreshold) {
  // The difference is measured against the larger channel and the threshold itself still passes:
  // 100 and 90 differ by 10 / 100 = 0.1, while 100 and 89 give 0.11 and fail. Zero is a case of
  // its own: 0 and 20 would be 20 / 20 = 1.0 by that rule, yet they must pass at 0.1. The pairs
  // given in both orders check that the order does not matter.
  const SimilarCase cases[] = {
      {100, 90, 0.1f, true},  {90, 100, 0.1f, true}, {100, 89, 0.1f, false}, {0, 20, 0.1f, true},
      {20, 0, 0.1f, true},    {0, 30, 0.1f, false},  {0, 0, 0.0f, true},     {255, 255, 0.0f, true},
      {255, 0, 0.99f, false}, {255, 0, 1.0f, true},  {200, 100, 0.5f, true}, {200, 99, 0.5f, false},
  };
  for (const SimilarCase& c : cases)
    EXPECT_EQ(ChannelSimilar(static_cast<uint8_t>(c.a), static_cast<uint8_t>(c.b), c.t), c.similar)
        << c.a << " " << c.b << " " << c.t;
}

struct VariantCase {
  int kind;
  PaletteEntry in, out;
};

TEST(PaletteVariant, GreyRedAndBlueOfTheDocumentedColours) {
  // Red halves blue and green and keeps red; blue halves green and red and keeps a strong blue,
  // but lifts a weak one, as in 10 becoming 80. Fractions are cut off in the halving.
  const VariantCase cases[] = {
      {VariantGrey, bgr(40, 20, 10), bgr(30, 26, 24)},
      {VariantGrey, bgr(0, 0, 130), bgr(93, 93, 100)},  // case 6 after case 3
      {VariantGrey, bgr(13, 13, 13), bgr(10, 10, 10)},  // exact division by 1.3
      {VariantRed, bgr(200, 100, 50), bgr(100, 50, 50)},
      {VariantBlue, bgr(200, 100, 50), bgr(200, 50, 25)},
      {VariantBlue, bgr(10, 100, 60), bgr(80, 50, 30)},
      {VariantCopy, bgr(1, 2, 3), bgr(1, 2, 3)},
  };
  for (const VariantCase& c : cases) {
    // A fresh map for each case, with no tiles at all: Loaded and the one palette entry are enough
    // for PaletteVariant.
    MaxMap map;
    map.Loaded = true;
    map.Palette[7] = c.in;
    map.Palette[7].Zero = 9;  // the fourth byte of every output entry is 0
    ColourPalette out;
    PaletteVariant(map, c.kind, out);
    EXPECT_EQ(out[7], c.out) << "kind " << c.kind << " of " << int(c.in.Blue) << "," << int(c.in.Green) << ","
                             << int(c.in.Red) << " gave " << int(out[7].Blue) << "," << int(out[7].Green)
                             << "," << int(out[7].Red);
  }
}

// Loaded stays false here, so the marker put into out[7] must survive the call.
TEST(PaletteVariant, LeavesTheOutputAloneWithoutALoadedMap) {
  MaxMap map;
  map.Palette[7] = bgr(200, 100, 50);
  ColourPalette out{};
  out[7] = bgr(1, 2, 3);
  PaletteVariant(map, VariantRed, out);
  EXPECT_EQ(out[7], bgr(1, 2, 3));
}

TEST(ColourHistogram, CountsTheSelectedTilesByPassability) {
  // Each cell shows tile 0, yet all four tiles are expected in the counts: the histogram goes over
  // the tile list, not over how often the map uses a tile.
  MaxMap map =
      LoadedMap({solidTile(5, PassWater), solidTile(6, PassLand), solidTile(5, PassWater),
                 PatternTile([](int r, int) { return static_cast<uint8_t>(r < 32 ? 7 : 5); }, PassCoast)},
                [](int, int) { return 0; });
  ColourHistogram(map, HistogramAllTiles, HistogramEnds, HistogramEnds);
  ASSERT_EQ(map.ColourCounts.size(), 256u);
  // Two solid tiles give 8192, and the lower 32 rows of the coast tile add 32 * 64 = 2048.
  EXPECT_EQ(map.ColourCounts[5], 4096 * 2 + 2048);
  EXPECT_EQ(map.ColourCounts[6], 4096);
  EXPECT_EQ(map.ColourCounts[7], 2048);
  // Each call starts its counts afresh: colour 5 drops to the two water tiles, and colour 7, found
  // only on the coast tile, goes back to 0.
  ColourHistogram(map, PassWater, HistogramEnds, HistogramEnds);
  EXPECT_EQ(map.ColourCounts[5], 4096 * 2);
  EXPECT_EQ(map.ColourCounts[7], 0);
  // First and last tile are zero-based and both included: tile 1 gives the 4096 of colour 6 and
  // tile 2 those of colour 5.
  ColourHistogram(map, HistogramAllTiles, 1, 2);
  EXPECT_EQ(map.ColourCounts[5], 4096);
  EXPECT_EQ(map.ColourCounts[6], 4096);
  ColourHistogram(map, HistogramAllTiles, 2, 100);  // a last tile past the list stops at the last
  EXPECT_EQ(map.ColourCounts[5], 4096 + 2048);

  MaxMap notLoaded;
  ColourHistogram(notLoaded, HistogramAllTiles, HistogramEnds, HistogramEnds);
  EXPECT_TRUE(notLoaded.ColourCounts.empty());
}

TEST(SimilarColours, ZeroesUnusedEntriesAndListsSimilarColoursInOrder) {
  // Rows cycle through colours 1 .. 5, so 0 and 6 .. 255 are unused and must come out zeroed.
  MaxMap map = LoadedMap({PatternTile([](int r, int) { return static_cast<uint8_t>(1 + r % 5); })},
                         [](int, int) { return 0; });
  map.Palette[1] = bgr(100, 100, 100);
  map.Palette[2] = bgr(95, 100, 92);    // similar to 1
  map.Palette[3] = bgr(100, 50, 100);   // not similar
  map.Palette[4] = bgr(0, 0, 0);        // black: no list, and lists no one similar
  // Similarity does not carry over. Blue 100 against 110 is 10 / 110 = 0.09 and passes, but 95
  // against 110 is 15 / 110 = 0.14 and fails, so 5 is similar to 1 but not to 2, although 1 and 2
  // are similar.
  map.Palette[5] = bgr(110, 100, 100);  // similar to 1, not to 2 (92 / 110)
  BuildSimilarColours(map, 0.1f);
  EXPECT_EQ(map.Palette[6], PaletteEntry{});  // unused entries are zeroed
  EXPECT_EQ(map.Palette[0], PaletteEntry{});
  ASSERT_EQ(map.SimilarColours.size(), 65536u);
  // The table has 256 bytes for each colour, and a list ends at its first 0. Colour 0 could
  // therefore not be told from the end of a list; the tile above does not use it.
  auto row = [&](int i) {
    std::vector<int> out;
    for (int s = 0; s < 256 && map.SimilarColours[i * 256 + s]; ++s)
      out.push_back(map.SimilarColours[i * 256 + s]);
    return out;
  };
  EXPECT_EQ(row(1), (std::vector<int>{2, 5}));
  EXPECT_EQ(row(2), (std::vector<int>{1}));
  EXPECT_EQ(row(3), (std::vector<int>{}));
  EXPECT_EQ(row(4), (std::vector<int>{}));
  // By now ColourCounts holds the length of each list and no longer pixels: colour 1 fills 13
  // rows, or 832 pixels, but has 2 similar colours.
  EXPECT_EQ(map.ColourCounts[1], 2);
  EXPECT_EQ(map.ColourCounts[4], 0);
  EXPECT_EQ(map.ColourCounts[5], 1);
}

TEST(AnalysePalette, GroupsColoursAndGivesEveryGroupThreeTints) {
  // Colours 1..6 used: 1, 2, 3 one group; 4, 5 another; 6 alone; 7 a dark colour whose grey
  // and red tints come out pure black.
  MaxMap map = LoadedMap({PatternTile([](int r, int) { return static_cast<uint8_t>(1 + r % 7); }, PassWater)},
                         [](int, int) { return 0; });
  map.Palette[1] = bgr(100, 100, 100);
  map.Palette[2] = bgr(98, 100, 100);
  map.Palette[3] = bgr(100, 96, 100);
  map.Palette[4] = bgr(20, 200, 20);
  map.Palette[5] = bgr(20, 205, 20);
  map.Palette[6] = bgr(200, 20, 20);
  map.Palette[7] = bgr(1, 0, 0);
  // Taken before the analysis, to show later that the seven colours in use keep their entries.
  const ColourPalette before = map.Palette;
  RecordingHost host;
  ASSERT_TRUE(AnalysePalette(map, host));
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_TRUE(map.Analysed);
  EXPECT_TRUE(map.SimilarColours.empty());
  EXPECT_TRUE(map.ColourCounts.empty());

  // Members of a group share the slots of their leader, so equal remap values are what shows the
  // grouping.
  EXPECT_EQ(map.GreyRemap[2], map.GreyRemap[1]);
  EXPECT_EQ(map.GreyRemap[3], map.GreyRemap[1]);
  EXPECT_EQ(map.BlueRemap[5], map.BlueRemap[4]);
  EXPECT_NE(map.RedRemap[6], map.RedRemap[4]);
  ColourPalette grey, red, blue;
  PaletteVariant(map, VariantGrey, grey);
  PaletteVariant(map, VariantRed, red);
  PaletteVariant(map, VariantBlue, blue);
  // Colour 7 is left out because its grey and red tints are not stored as PaletteVariant gives
  // them; they are checked further down.
  for (const int leader : {1, 4, 6}) {
    EXPECT_EQ(map.TintPalette[map.GreyRemap[leader]], grey[leader]) << leader;
    EXPECT_EQ(map.TintPalette[map.RedRemap[leader]], red[leader]) << leader;
    EXPECT_EQ(map.TintPalette[map.BlueRemap[leader]], blue[leader]) << leader;
  }
  // Tints fill the lowest free slots, leaving the colours in use alone; every tint takes its
  // own slot, a black one too.
  std::vector<int> slots;
  // One colour from each of the four groups, times three tints, gives the twelve slots.
  for (const int colour : {1, 4, 6, 7})
    for (const auto* remap : {&map.GreyRemap, &map.RedRemap, &map.BlueRemap})
      slots.push_back((*remap)[colour]);
  std::sort(slots.begin(), slots.end());
  // After sorting, equal slots would be neighbours, so finding no such pair proves that all twelve
  // differ.
  EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());
  EXPECT_EQ(slots.front(), 0);  // entry 0 was unused, so it was zeroed and is free
  for (const int s : slots) EXPECT_TRUE(s == 0 || s > 7) << s;
  // A tint that comes out pure black is stored with red 1. As zeros it would look like a free
  // entry and its slot could be given away again.
  EXPECT_EQ(map.TintPalette[map.GreyRemap[7]], bgr(0, 0, 1));
  EXPECT_EQ(map.TintPalette[map.RedRemap[7]], bgr(0, 0, 1));
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(map.TintPalette[i], before[i]) << i;
  // The two palettes may differ only where Palette has a zeroed entry, that is, where a tint went
  // into a free slot.
  for (int i = 0; i < 256; ++i) {
    if (map.TintPalette[i] != map.Palette[i]) {
      EXPECT_EQ(map.Palette[i], PaletteEntry{}) << i;
    }
  }
  EXPECT_EQ(FreePaletteSlots(map.TintPalette), FreePaletteSlots(map.Palette) - 12);

  const ColourPalette tints = map.TintPalette;
  EXPECT_TRUE(AnalysePalette(map, host));  // once per map
  EXPECT_EQ(map.TintPalette, tints);
}

TEST(AnalysePalette, AUsedBlackColourKeepsItsEntry) {
  MaxMap map = LoadedMap({PatternTile([](int r, int) { return static_cast<uint8_t>(r % 3); })},
                         [](int, int) { return 0; });
  // The entry looks just like a free one, but the tile uses colour 0. Tints must go above slot 2,
  // or black pixels would turn into a tint.
  map.Palette[0] = bgr(0, 0, 0);
  RecordingHost host;
  ASSERT_TRUE(AnalysePalette(map, host));
  EXPECT_EQ(map.TintPalette[0], PaletteEntry{});
  for (const auto* remap : {&map.GreyRemap, &map.RedRemap, &map.BlueRemap})
    for (int c = 0; c < 3; ++c) EXPECT_GT((*remap)[c], 2) << c;
}

// 226 colours or more leave fewer than 10 free slots per tint; 64 pure black colours can never
// be grouped into the 63 slots that are free.
TEST(AnalysePalette, FailsOnceWhenTheColoursCannotFitTheFreeSlots) {
  std::vector<std::pair<std::string, MaxMap>> cases;
  for (const int used : {226, 240, 256})
    cases.emplace_back(std::to_string(used) + " colours", mapUsingColours(used));
  cases.emplace_back("64 black colours", blackMapUsingColours(64));
  for (auto& [used, map] : cases) {
    // The failing path must overwrite these entries with the map's own palette, not merely leave
    // TintPalette as it was.
    map.TintPalette.fill(bgr(9, 9, 9));  // left over from an earlier map
    RecordingHost host;
    EXPECT_FALSE(AnalysePalette(map, host)) << used;
    EXPECT_EQ(map.TintPalette, map.Palette) << used;
    ASSERT_EQ(host.Messages.size(), 1u) << used;
    EXPECT_EQ(host.Messages[0], PaletteTooFullMessage.En);
    // A failure counts as analysed too, so the second call returns true and the user is not told
    // twice. The remaps stay all zero.
    EXPECT_TRUE(map.Analysed);
    EXPECT_TRUE(AnalysePalette(map, host));
    EXPECT_EQ(host.Messages.size(), 1u);
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(map.GreyRemap[i], 0);
      ASSERT_EQ(map.RedRemap[i], 0);
      ASSERT_EQ(map.BlueRemap[i], 0);
    }
  }
}

TEST(AnalysePalette, A225ColourMapStillFitsByWideningTheGroups) {
  MaxMap map = mapUsingColours(225);
  RecordingHost host;
  ASSERT_TRUE(AnalysePalette(map, host));
  EXPECT_TRUE(host.Messages.empty());
  // 225 colours leave 256 - 225 = 31 entries, and at most 30 may be taken: ten groups of three
  // tints.
  EXPECT_LE(FreePaletteSlots(map.Palette) - FreePaletteSlots(map.TintPalette), 30);
}

TEST(AnalysePalette, SixtyThreeBlackColoursStillFitTheirSlots) {
  MaxMap map = blackMapUsingColours(63);
  RecordingHost host;
  ASSERT_TRUE(AnalysePalette(map, host));
  EXPECT_TRUE(host.Messages.empty());
  // No two black colours share a group, so 63 colours take 63 * 3 = 189 of the 193 entries left,
  // even though the tints themselves are black.
  EXPECT_EQ(FreePaletteSlots(map.Palette) - FreePaletteSlots(map.TintPalette), 3 * 63);
}

TEST(AnalysePalette, NotLoadedDoesNothing) {
  MaxMap map;
  RecordingHost host;
  EXPECT_FALSE(AnalysePalette(map, host));
  EXPECT_FALSE(map.Analysed);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(ColourReport, FillsTheStatisticsTable) {
  MaxMap map =
      LoadedMap({solidTile(17, PassWater), solidTile(18, PassCoast),
                 PatternTile([](int r, int) { return static_cast<uint8_t>(r < 16 ? 19 : 45); }, PassLand),
                 solidTile(45, PassBlocked)},
                [](int, int) { return 0; });
  map.Palette[17] = bgr(120, 80, 40);
  map.Palette[18] = bgr(121, 80, 40);
  map.Palette[19] = bgr(120, 81, 40);
  map.Palette[45] = bgr(118, 79, 41);
  ReportTable table;
  table.Rows = {{"old"}};
  ColourReport(map, table);
  ASSERT_EQ(table.Columns.size(), 8u);
  EXPECT_EQ(table.Columns[0].Width, 100);
  EXPECT_EQ(table.Columns[3].Width, 50);
  EXPECT_EQ(table.Columns[7].Width, 300);
  const char* const titles[8] = {"", "Всего", "Вода", "Берег", "Земля", "Горы", "", ""};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(table.Columns[c].Title, titles[c]);
  // Row 0 is the summary, row 1 is blank, and colour i follows in row i + 2, which makes 258 rows.
  // The old row is gone.
  ASSERT_EQ(table.Rows.size(), 258u);
  EXPECT_EQ(table.Rows[0],
            (std::vector<std::string>{"Использовано цветов в палитре ", "4", "1", "1", "2", "1", "4", ""}));
  EXPECT_EQ(table.Rows[1], std::vector<std::string>(8));
  // The seventh cell has the number of similar colours and then blue, green and red; the last
  // lists the similar colours, each followed by a bar.
  EXPECT_EQ(table.Rows[17 + 2], (std::vector<std::string>{"Цвет №17", "4096", "4096", "0", "0", "0",
                                                          "3(120,80,40)", "17=18|19|45|"}));
  // Colour 45 fills 48 rows of the land tile, 48 * 64 = 3072, and the whole blocked tile, 4096.
  EXPECT_EQ(table.Rows[45 + 2][1], std::to_string(4096 + 3072));
  EXPECT_EQ(table.Rows[45 + 2][4], "3072");
  EXPECT_EQ(table.Rows[45 + 2][5], "4096");
  EXPECT_EQ(table.Rows[2], (std::vector<std::string>{"Цвет №0", "0", "0", "0", "0", "0", "0(0,0,0)", "0="}));
  EXPECT_EQ(table.Rows[257][0], "Цвет №255");
  EXPECT_EQ(map.Palette[3], PaletteEntry{});  // the report clears unused entries
  EXPECT_TRUE(map.SimilarColours.empty());
  EXPECT_TRUE(map.ColourCounts.empty());

  MaxMap notLoaded;
  ReportTable untouched;
  untouched.Rows = {{"old"}};
  ColourReport(notLoaded, untouched);
  EXPECT_EQ(untouched.Rows, (std::vector<std::vector<std::string>>{{"old"}}));
}

TEST(ColourReport, KeepsTheColumnsTheListHasAndAddsTheMissingOnes) {
  MaxMap map = LoadedMap({solidTile(17)}, [](int, int) { return 0; });
  ReportTable table;
  // The first column keeps its title but gets width 100; the next two keep their widths and get
  // new titles. Columns added after them are 50 wide, the last one 300.
  table.Columns = {ReportColumn{"SpriteCollections", 200}, ReportColumn{"x", 70}, ReportColumn{"y", 80}};
  ColourReport(map, table);
  ASSERT_EQ(table.Columns.size(), 8u);
  const ReportColumn expected[8] = {{"SpriteCollections", 100},
                                    {"Всего", 70},
                                    {"Вода", 80},
                                    {"Берег", 50},
                                    {"Земля", 50},
                                    {"Горы", 50},
                                    {"", 50},
                                    {"", 300}};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(table.Columns[c].Title, expected[c].Title) << c;
    EXPECT_EQ(table.Columns[c].Width, expected[c].Width) << c;
  }
}

TEST(FreeColours, ReportsBothPalettesOver256Entries) {
  RecordingHost host;
  host.Shown = UiLanguage::Russian;
  MaxMap empty;
  FreeColoursMessage(empty, host);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0],
            "Начальная палитра - 256 цветов свободно\r\nИзмененная палитра - 256 цветов свободно");

  MaxMap map = LoadedMap({PatternTile([](int r, int) { return static_cast<uint8_t>(1 + r % 2); })},
                         [](int, int) { return 0; });
  map.Palette[1] = bgr(10, 200, 10);
  map.Palette[2] = bgr(200, 10, 10);
  // AnalysePalette has not been called here, so the text has to bring the analysis about itself.
  // Two colours leave 254 entries, and two groups of three tints take 6 more, leaving 248.
  EXPECT_EQ(FreeColoursText(map, host, UiLanguage::Russian),
            "Начальная палитра - 254 цветов свободно\r\nИзмененная палитра - 248 цветов свободно");
  EXPECT_EQ(FreeColoursText(map, host, UiLanguage::English), "Original palette - 254 colours free\r\nChanged palette - 248 colours free");
}
