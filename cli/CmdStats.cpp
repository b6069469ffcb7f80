// shoreline-cli stats MAP.wrl [--free]: the colour statistics of a map, or its free palette slots.
#include <ostream>

#include "Commands.h"
#include "MapArgument.h"
#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MaxMap.h"

static const char* const statsHelp =
    "Usage: shoreline-cli stats MAP.wrl [--free]\n"
    "Prints the colour statistics table of a map as tab-separated text: a line of column titles,\n"
    "then the number of colours in use and, for every palette index, its pixel count over all\n"
    "tiles and over the water, coast, land and blocked tiles, its similar colours and palette\n"
    "entry (blue, green, red).\n"
    "  --free   print instead how many palette entries are free before and after the tints of\n"
    "           the passability overlay are added\n";

int RunStatsCommand(CliContext& context, const CommandArgs& args) {
  ArgCursor cursor(args);
  std::string path;
  bool free = false;
  while (!cursor.Done()) {
    const std::string arg = cursor.Next();
    if (IsHelp(arg)) {
      context.out << statsHelp;
      return ExitOk;
    }
    if (arg == "--free") {
      free = true;
    } else {
      TakeMapArgument(arg, path);
    }
  }
  if (path.empty()) throw UsageError("needs a map file (stats MAP.wrl)");

  MaxMap map;
  ReadMapOrReject(map, path);
  if (free) {
    std::string text = FreeColoursText(map, context.host);
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    context.out << text << "\n";
    return ExitOk;
  }
  ReportTable table;
  ColourReport(map, table);
  for (size_t i = 0; i < table.Columns.size(); ++i) context.out << (i ? "\t" : "") << table.Columns[i].Title;
  context.out << "\n" << table.ToTabSeparated();
  return ExitOk;
}
