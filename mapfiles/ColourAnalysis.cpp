/*
 * Finds which palette entries a map's tiles use, merges similar ones into groups and puts grey,
 * red and blue tints of each group into unused entries, with one remap table per tint. The steps
 * pass their results through scratch fields of the map: ColourHistogram fills ColourCounts,
 * fillSimilarRows fills SimilarColours, and AnalysePalette reads both and clears them at the end.
 * ColourCounts holds pixel counts after a histogram but row lengths after BuildSimilarColours, so
 * its meaning depends on the last call.
 */
#include "ColourAnalysis.h"

#include <algorithm>

#include "MaxMap.h"
#include "platform/Host.h"

const Wording PaletteTooFullMessage = {
    "Что это за карта? кто вас блин учил карты МАХ делать? она мне не нравится. Результат будет, но "
    "некрасивый",
    "What kind of map is this? Who taught you to make M.A.X. maps? I do not like it. There will be a "
    "result, but not a pretty one."};

namespace {

constexpr int SimilarSide = 256;
// A row leaves out its own colour, so it holds at most 255 entries at positions 0 to 254 and the
// last position stays free for the mark.
constexpr int LeaderSlot = 255;  // position of the group leader mark in a row during the analysis

bool isBlack(const PaletteEntry& e) {
  return e.Red == 0 && e.Green == 0 && e.Blue == 0;
}
bool isFreeSlot(const PaletteEntry& e) {
  return isBlack(e) && e.Zero == 0;
}

int usedColours(const std::vector<int32_t>& counts) {
  return static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int32_t c) { return c != 0; }));
}

uint8_t pull(int x, int y) {
  return static_cast<uint8_t>((x + 3 * y) / 4);
}

// Draws the two lower channels three quarters of the way to the highest, then darkens all three.
// Red 40, green 80, blue 200 become 160, 170, 200; no later case fits, and the division leaves
// 123, 130, 153.
PaletteEntry greyVariant(PaletteEntry e) {
  int r = e.Red, g = e.Green, b = e.Blue;
  // Each case sees the values as the cases before it left them.
  if (r <= g && g <= b) r = pull(r, b), g = pull(g, b);
  if (r <= b && b <= g) r = pull(r, g), b = pull(b, g);
  if (b <= g && g <= r) b = pull(b, r), g = pull(g, r);
  if (b <= r && r <= g) b = pull(b, g), r = pull(r, g);
  if (g <= r && r <= b) g = pull(g, b), r = pull(r, b);
  if (g <= b && b <= r) g = pull(g, r), b = pull(b, r);
  // x / 1.3 truncated, in exact integers.
  return PaletteEntry{static_cast<uint8_t>(b * 10 / 13), static_cast<uint8_t>(g * 10 / 13),
                      static_cast<uint8_t>(r * 10 / 13), 0};
}

}  // namespace

void ColourHistogram(MaxMap& map, uint8_t filter, uint16_t first, uint16_t last) {
  if (!map.Loaded) return;
  const int lo = first == HistogramEnds ? 0 : first;
  // Without tiles TileHigh() is -1, so the loop does not run and the counts stay 0.
  const int hi = std::min(last == HistogramEnds ? map.TileHigh() : static_cast<int>(last), map.TileHigh());
  map.ColourCounts.assign(256, 0);
  for (int t = lo; t <= hi; ++t) {
    const uint8_t pass =
        static_cast<size_t>(t) < map.PassTable.size() ? map.PassTable[t] : uint8_t{PassBlocked};
    if (filter != HistogramAllTiles && pass != filter) continue;
    for (const uint8_t p : map.Tiles[static_cast<size_t>(t)].Pixels) ++map.ColourCounts[p];
  }
}

void ZeroAbsentColours(MaxMap& map) {
  if (!map.Loaded) return;
  ColourHistogram(map, HistogramAllTiles, HistogramEnds, HistogramEnds);
  for (int i = 0; i < 256; ++i)
    if (map.ColourCounts[i] == 0) map.Palette[i] = PaletteEntry{};
}

// The distance is the share by which the smaller value falls short of the larger: 180 and 200 give
// 0.1. Against a 0 the other value is measured on the scale of 255: 25 gives about 0.098, 26 about
// 0.102.
bool ChannelSimilar(uint8_t a, uint8_t b, float t) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  double d = 0;
  if (lo != 0)
    d = 1.0 - static_cast<double>(lo) / hi;
  else if (hi != 0)
    d = hi / 255.0;
  return d <= static_cast<double>(t);
}

namespace {

// The rows of SimilarColours for the palette as it is; counts (when given) gets each row's length.
void fillSimilarRows(MaxMap& map, float t, std::vector<int32_t>* counts) {
  // Refilling with 0 also wipes the leader marks of the previous round.
  map.SimilarColours.assign(SimilarSide * SimilarSide, 0);
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& a = map.Palette[i];
    if (isBlack(a)) continue;
    uint8_t* row = &map.SimilarColours[static_cast<size_t>(i) * SimilarSide];
    int n = 0;
    for (int j = 0; j < 256; ++j) {
      if (j == i) continue;
      const PaletteEntry& b = map.Palette[j];
      if (ChannelSimilar(a.Red, b.Red, t) && ChannelSimilar(a.Green, b.Green, t) &&
          ChannelSimilar(a.Blue, b.Blue, t))
        row[n++] = static_cast<uint8_t>(j);
    }
    if (counts) (*counts)[i] = n;
  }
}

}  // namespace

void BuildSimilarColours(MaxMap& map, float t) {
  if (!map.Loaded) return;
  ZeroAbsentColours(map);
  map.ColourCounts.assign(256, 0);
  fillSimilarRows(map, t, &map.ColourCounts);
}

void PaletteVariant(const MaxMap& map, int kind, ColourPalette& output) {
  if (!map.Loaded) return;
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry e = map.Palette[i];
    PaletteEntry v{e.Blue, e.Green, e.Red, 0};
    if (kind == VariantGrey) {
      v = greyVariant(e);
    } else if (kind == VariantRed) {
      v = PaletteEntry{static_cast<uint8_t>(e.Blue / 2), static_cast<uint8_t>(e.Green / 2), e.Red, 0};
    } else if (kind == VariantBlue) {
      // The halves are at most 127, so their sum fits the byte. Red 100, green 120, blue 40 become
      // 50, 60, 110.
      const int g = e.Green / 2, r = e.Red / 2;
      const int b = g + r > e.Blue ? g + r : e.Blue;
      v = PaletteEntry{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
    }
    output[i] = v;
  }
}

bool AnalysePalette(MaxMap& map, Host& host) {
  if (!map.Loaded) return false;
  if (map.Analysed) return true;
  // Set before the work, so a failed analysis is not repeated either: later calls return true at
  // once, and only TintFailed tells the two outcomes apart.
  map.Analysed = true;
  map.TintFailed = false;
  auto leaderOf = [&map](int i) -> uint8_t& {
    return map.SimilarColours[static_cast<size_t>(i) * SimilarSide + LeaderSlot];
  };
  // The tiles and so the histogram stay the same while the groups widen: ColourCounts keeps it.
  ZeroAbsentColours(map);
  // The remaps are sized and zeroed before the first possible failure, so a refused map still has
  // 256 valid entries in each.
  map.RedRemap.assign(256, 0);
  map.GreyRemap.assign(256, 0);
  map.BlueRemap.assign(256, 0);
  const int used = usedColours(map.ColourCounts);
  // Each group needs one slot per tint, hence the division by 3. With 200 colours used, 55 / 3
  // allows 18 groups; with 226 used, 29 / 3 is 9 and the map is refused.
  const int free = used >= 256 ? 0 : (255 - used) / 3;
  auto fail = [&map, &host] {
    // Untinted cells are still drawn with TintPalette: never leave another map's colours there.
    map.TintPalette = map.Palette;
    map.SimilarColours.clear();
    map.ColourCounts.clear();
    map.TintFailed = true;
    host.Say(PaletteTooFullMessage);
    return false;
  };
  if (free < 10) return fail();
  float t = 0.1f;
  for (;;) {
    fillSimilarRows(map, t, nullptr);
    for (int i = 0; i < 256; ++i) {
      // Groups form greedily in index order: a colour not yet taken becomes a leader and claims
      // the untaken colours of its row. Members are similar to their leader, not necessarily to
      // each other.
      if (map.ColourCounts[i] == 0 || leaderOf(i) != 0) continue;
      leaderOf(i) = static_cast<uint8_t>(i);
      const uint8_t* row = &map.SimilarColours[static_cast<size_t>(i) * SimilarSide];
      for (int s = 0; s < LeaderSlot; ++s) {
        // A 0 also means "no entry", so colour 0 is never claimed and leads only itself.
        const uint8_t c = row[s];
        if (c != 0 && leaderOf(c) == 0) leaderOf(c) = static_cast<uint8_t>(i);
      }
    }
    int leaders = 0;
    // The mark of an unused colour 0 is 0 too and would read as a leader, so the histogram is
    // asked first.
    for (int i = 0; i < 256; ++i)
      if (map.ColourCounts[i] != 0 && leaderOf(i) == i) ++leaders;
    if (leaders <= free) break;
    // Past 1 every channel is similar to every other, so no more groups can merge; pure black
    // colours never join one, and too many of them would keep the loop going for ever.
    if (t > 1.0f) return fail();
    t += 0.05f;
  }

  // All three tints share this palette, so a slot taken by grey is no longer free for red or blue.
  map.TintPalette = map.Palette;
  const std::pair<int, std::vector<uint8_t>*> tints[3] = {
      {VariantGrey, &map.GreyRemap}, {VariantRed, &map.RedRemap}, {VariantBlue, &map.BlueRemap}};
  for (const auto& [kind, remap] : tints) {
    ColourPalette variant;
    PaletteVariant(map, kind, variant);
    for (int j = 0; j < 256; ++j) {
      if (map.ColourCounts[j] == 0) continue;
      // A used member has a higher index than its leader, so the leader's remap entry is already
      // filled when the member copies it.
      const int leader = leaderOf(j);
      if (leader != j) {
        (*remap)[j] = (*remap)[leader];
        continue;
      }
      // A pure black colour the tiles use still reads as a free slot: it is not one.
      int slot = 0;
      // The limit on leaders guarantees a hit: the three tints fill at most 255 - used slots, and
      // 256 - used were empty.
      for (int s = 0; s < 256; ++s)
        if (isFreeSlot(map.TintPalette[s]) && map.ColourCounts[s] == 0) {
          slot = s;
          break;
        }
      PaletteEntry tinted = variant[j];
      // A tint that comes out pure black would leave its slot reading as free.
      if (isBlack(tinted)) tinted.Red = 1;
      (*remap)[j] = static_cast<uint8_t>(slot);
      map.TintPalette[slot] = tinted;
    }
  }
  map.SimilarColours.clear();
  map.ColourCounts.clear();
  return true;
}

bool OverlayTintsReady(MaxMap& map, Host& host) {
  if (map.Loaded && map.Analysed && map.TintFailed) {
    // The analysis is not repeated, but the user asked again and gets the answer again.
    host.Say(PaletteTooFullMessage);
    return false;
  }
  return AnalysePalette(map, host);
}

void ColourReport(MaxMap& map, ReportTable& table, UiLanguage language) {
  if (!map.Loaded) return;
  ColourHistogram(map, HistogramAllTiles, HistogramEnds, HistogramEnds);
  // Row 0 holds the totals, row 1 stays blank, and rows 2 to 257 stand for colours 0 to 255.
  const int rowCount = 258;
  table.Rows.assign(rowCount, std::vector<std::string>(8));
  // Columns the list already has (another report's) stay; only the missing ones are added.
  while (table.Columns.size() < 8) table.Columns.push_back(ReportColumn{"", 50});
  table.Columns[0].Width = 100;
  table.Columns[7].Width = 300;
  static const Wording captions[5] = {
      {"Всего", "Total"}, {"Вода", "Water"}, {"Берег", "Coast"}, {"Земля", "Land"}, {"Горы", "Blocked"}};
  for (int c = 0; c < 5; ++c) table.Columns[c + 1].Title = captions[c].In(language);

  table.Rows[0][0] = Wording{"Использовано цветов в палитре ", "Palette colours in use "}.In(language);
  // Reads whatever ColourCounts holds now, so it has to run straight after the histogram meant for
  // that column.
  auto fillCounts = [&](int column) {
    table.Rows[0][column] = std::to_string(usedColours(map.ColourCounts));
    for (int j = 0; j < 256; ++j) table.Rows[j + 2][column] = std::to_string(map.ColourCounts[j]);
  };
  fillCounts(1);
  const std::string colour = Wording{"Цвет №", "Colour #"}.In(language);
  for (int j = 0; j < 256; ++j) table.Rows[j + 2][0] = colour + std::to_string(j);
  static const uint8_t filters[4] = {PassWater, PassCoast, PassLand, PassBlocked};
  for (int f = 0; f < 4; ++f) {
    ColourHistogram(map, filters[f], HistogramEnds, HistogramEnds);
    fillCounts(f + 2);
  }

  // Has to follow the histogram columns, since it overwrites ColourCounts with row lengths.
  BuildSimilarColours(map, 0.1f);
  int withSimilar = 0;
  for (int j = 0; j < 256; ++j) {
    const PaletteEntry& e = map.Palette[j];
    if (map.ColourCounts[j] > 0) ++withSimilar;
    table.Rows[j + 2][6] = std::to_string(map.ColourCounts[j]) + "(" + std::to_string(e.Blue) + "," +
                           std::to_string(e.Green) + "," + std::to_string(e.Red) + ")";
    // Colour 5 with similar colours 7 and 9 gives "5=7|9|"; the 0 filler of the row is left out.
    std::string list = std::to_string(j) + "=";
    const uint8_t* row = &map.SimilarColours[static_cast<size_t>(j) * SimilarSide];
    for (int s = 0; s < SimilarSide; ++s)
      if (row[s] != 0) list += std::to_string(row[s]) + "|";
    table.Rows[j + 2][7] = list;
  }
  table.Rows[0][6] = std::to_string(withSimilar);
  map.SimilarColours.clear();
  map.ColourCounts.clear();
}

int FreePaletteSlots(const ColourPalette& palette) {
  return static_cast<int>(std::count_if(palette.begin(), palette.end(), isFreeSlot));
}

std::string FreeColoursText(MaxMap& map, Host& host, UiLanguage language) {
  // The analysis empties the unused entries of Palette, so the first number includes them. If it
  // finds no room, TintPalette equals Palette and both numbers agree.
  AnalysePalette(map, host);
  const std::string before = std::to_string(FreePaletteSlots(map.Palette));
  const std::string after = std::to_string(FreePaletteSlots(map.TintPalette));
  if (language == UiLanguage::Russian)
    return "Начальная палитра - " + before + " цветов свободно\r\nИзмененная палитра - " + after + " цветов свободно";
  return "Original palette - " + before + " colours free\r\nChanged palette - " + after + " colours free";
}

void FreeColoursMessage(MaxMap& map, Host& host) {
  host.ShowMessage(FreeColoursText(map, host, host.Language()));
}
