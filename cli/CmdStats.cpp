// shoreline-cli stats MAP.wrl [--free] [--lang en|ru] [--json]: the colour statistics of a map, or
// its free palette slots.
#include <ostream>

#include "CommandLine.h"
#include "Commands.h"
#include "Json.h"
#include "MapArgument.h"
#include "TerminalHost.h"
#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MaxMap.h"

namespace {

// The classes of the report's count columns 1..5, in its order.
const char* const countColumns[5] = {"all", "water", "coast", "land", "blocked"};

// One palette index of the report, its combined cells split: "count(b,g,r)" and "j=a|b|".
struct ColourRow {
  // The palette index, taken from the row's place in the report.
  int index = 0;
  // Kept as the report's text, in the order of countColumns: the table prints it unchanged and
  // only the JSON turns it into numbers.
  std::string counts[5];
  // All three stay 0 when the report's cell does not hold exactly three numbers in its brackets.
  int blue = 0, green = 0, red = 0;
  // Empty when the report names no similar colours.
  std::vector<int> similar;
};

// Collects each run of digits and treats all else as a separator, so "12|40|" gives 12 and 40, and
// a text without digits gives an empty list. A minus sign is a separator too. A run too large for
// int makes std::stoi throw.
std::vector<int> numbersIn(const std::string& text) {
  std::vector<int> numbers;
  for (size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    numbers.push_back(std::stoi(text.substr(i, end - i)));
    // Goes on behind the whole run; a step of one would read 12 as 12 and then 2.
    i = end;
  }
  return numbers;
}

// Splits the report's rows into fields for the English table and the JSON. Colours start at row 2,
// so row 2 is palette index 0 and row 257 is index 255. Row 0 holds the numbers of colours in use,
// which statsJson reads itself. A table of two rows or fewer gives an empty list.
std::vector<ColourRow> colourRows(const ReportTable& table) {
  std::vector<ColourRow> rows;
  for (size_t r = 2; r < table.Rows.size(); ++r) {
    const std::vector<std::string>& cells = table.Rows[r];
    ColourRow row;
    row.index = static_cast<int>(r - 2);
    // Cell 0 is passed over; the five counts are in cells 1 to 5.
    for (int c = 0; c < 5; ++c) row.counts[c] = cells[c + 1];
    // Reading starts at the bracket to leave out the count before it: "57(10,20,30)" gives 10, 20,
    // 30. With the 57 there would be four numbers, and the size test below would drop the colour.
    const size_t open = cells[6].find('(');
    const std::vector<int> bgr = numbersIn(open == std::string::npos ? "" : cells[6].substr(open));
    if (bgr.size() == 3) {
      // The report's order is blue, green, red, not the usual red first.
      row.blue = bgr[0];
      row.green = bgr[1];
      row.red = bgr[2];
    }
    // Only what follows "=" is read: "7=3|9|" gives 3 and 9, while the 7 in front is the colour
    // itself and would otherwise be listed as similar to itself.
    const size_t equals = cells[7].find('=');
    if (equals != std::string::npos) row.similar = numbersIn(cells[7].substr(equals + 1));
    rows.push_back(row);
  }
  return rows;
}

// Writes the report's cells unsplit. The titles are a separate line here, with a tab before each
// one but the first.
void printRussian(std::ostream& out, const ReportTable& table) {
  for (size_t i = 0; i < table.Columns.size(); ++i) out << (i ? "\t" : "") << table.Columns[i].Title;
  out << "\n" << table.ToTabSeparated();
}

// The similar colours share the last column, separated by spaces, so that every line keeps the ten
// tab-separated columns of the title line.
void printEnglish(std::ostream& out, const std::vector<ColourRow>& rows) {
  out << "colour\tall\twater\tcoast\tland\tblocked\tblue\tgreen\tred\tsimilar\n";
  for (const ColourRow& row : rows) {
    out << row.index;
    for (const std::string& count : row.counts) out << "\t" << count;
    out << "\t" << row.blue << "\t" << row.green << "\t" << row.red << "\t";
    for (size_t i = 0; i < row.similar.size(); ++i) out << (i ? " " : "") << row.similar[i];
    out << "\n";
  }
}

// Needs a table with at least row 0, which is read without a test; std::stoi throws if one of its
// five cells does not begin with a number.
Json statsJson(const std::string& file, const ReportTable& table, const std::vector<ColourRow>& rows) {
  // Only colours is made an array here, so that it is still a list when there are no rows; inUse
  // takes shape from the keys set below.
  Json inUse, colours = Json::array();
  for (int c = 0; c < 5; ++c) inUse[countColumns[c]] = std::stoi(table.Rows[0][c + 1]);
  for (const ColourRow& row : rows) {
    Json colour = {{"index", row.index}};
    // Read as long long because these are pixel counts: at 64 x 64 = 4096 pixels a tile, 524288
    // tiles of one colour already pass the range of int.
    for (int c = 0; c < 5; ++c) colour[countColumns[c]] = std::stoll(row.counts[c]);
    colour["blue"] = row.blue;
    colour["green"] = row.green;
    colour["red"] = row.red;
    colour["similar"] = row.similar;
    colours.push_back(colour);
  }
  return {{"file", file}, {"coloursInUse", inUse}, {"colours", colours}};
}

}  // namespace

// Prints one of two things, the free palette entries or the colour report, each as English text,
// Russian text or JSON. --json wins over --lang, so "--lang ru --json" gives the same JSON as
// without --lang.
int RunStatsCommand(CliContext& context, const CommandArgs& args) {
  std::string path, lang = "en";
  bool free = false, json = false;
  CommandLine line("stats", "MAP.wrl [--free] [--lang en|ru] [--json]",
                   "Prints the colour statistics of a map as tab-separated text: a line of column titles, then\n"
                   "for every palette index its pixel count over all tiles and over the water, coast, land and\n"
                   "blocked tiles, its palette entry (blue, green, red) and its similar colours.");
  AddMapArgument(line, path);
  line.Flag("--free", "print instead how many palette entries are free before and after the\n"
            "tints of the passability overlay are added",
            [&free] { free = true; });
  line.Value("--lang", "en|ru",
             "en (default): the table above; ru: the report the app shows (Russian\n"
             "titles, the colours in use on the first line, counts and palette entry\n"
             "together, similar colours as \"j=a|b|\")",
             [&lang](const std::string& v) {
               if (v != "en" && v != "ru") throw UsageError("--lang: \"" + v + "\" is not one of en, ru");
               lang = v;
             });
  line.Flag("--json", "print one JSON object (the README lists its keys)", [&json] { json = true; });
  AddQuietOption(line, context);
  line.Examples({"stats build/bin/random_00.wrl", "stats random_00.wrl --free", "stats random_00.wrl --lang ru"});
  if (!line.Parse(args, context.out)) return ExitOk;
  if (path.empty()) throw UsageError("needs a map file (stats MAP.wrl)");

  MaxMap map;
  path = ReadMapOrReject(map, path);
  if (free) {
    if (lang == "ru" && !json) {
      std::string text = FreeColoursText(map, context.host, UiLanguage::Russian);
      // Turns CR LF into plain line feeds. Each replacement makes the text one character shorter,
      // so the loop ends even though the search starts from the front again.
      for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
      context.out << text << "\n";
      return ExitOk;
    }
    // Has to run before the two counts, since the second one reads the palette with the tints
    // added.
    AnalysePalette(map, context.host);
    const int before = FreePaletteSlots(map.Palette), after = FreePaletteSlots(map.TintPalette);
    if (json)
      PrintJson(context.out, {{"file", path}, {"freeBefore", before}, {"freeAfterTints", after}});
    else
      context.out << "free palette entries: " << before << "\n"
                  << "free palette entries after the overlay tints: " << after << "\n";
    return ExitOk;
  }
  ReportTable table;
  ColourReport(map, table);
  if (lang == "ru" && !json) {
    // The Russian form prints the combined cells as they are, so it leaves before colourRows takes
    // them apart.
    printRussian(context.out, table);
    return ExitOk;
  }
  const std::vector<ColourRow> rows = colourRows(table);
  if (json)
    PrintJson(context.out, statsJson(path, table, rows));
  else
    printEnglish(context.out, rows);
  return ExitOk;
}
