// A report-style list view that shows a ReportTable (columns with titles and widths, rows of
// texts).
#pragma once

#include <QTreeWidget>

struct ReportTable;

class ReportList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ReportList(QWidget* parent = nullptr);
  // Replaces columns and rows; the header is shown when showHeader is set.
  void Show(const ReportTable& table, bool showHeader = true);
  // The index of the selected row, or -1.
  int SelectedRow() const;
  void SelectRow(int row);
  // Column titles shown in place of the tables' own (in the language shown); empty: the tables'.
  void SetColumnTitles(const QStringList& titles);

 private:
  void applyTitles(const QStringList& tableTitles);
  QStringList ownTitles_;
};
