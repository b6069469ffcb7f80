// A table of rows and columns that a library operation fills and a front end shows
// (a report-style list view in the desktop app, tab-separated text in the CLI).
#pragma once

#include <string>
#include <vector>

struct ReportColumn {
  std::string Title;
  int Width = 0;  // pixels in the desktop app
};

struct ReportTable {
  std::vector<ReportColumn> Columns;
  std::vector<std::vector<std::string>> Rows;

  std::string ToTabSeparated() const {
    std::string out;
    for (const auto& row : Rows) {
      for (size_t i = 0; i < row.size(); ++i) out += (i ? "\t" : "") + row[i];
      out += '\n';
    }
    return out;
  }
};
