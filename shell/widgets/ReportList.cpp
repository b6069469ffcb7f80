/*
 * Fills a flat, single-selection tree view from a table, with columns and rows built anew on each
 * Show. Titles given to SetColumnTitles are kept in ownTitles_ and laid over the table's own by
 * position. Both calls go through applyTitles, so the titles may be set before or after the first
 * Show.
 */
#include "ReportList.h"

#include <QHeaderView>

#include "common/ReportTable.h"

ReportList::ReportList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAllColumnsShowFocus(true);
}

void ReportList::Show(const ReportTable& table, bool showHeader) {
  clear();
  const int columns = std::max<int>(1, static_cast<int>(table.Columns.size()));
  setColumnCount(columns);
  QStringList titles;
  for (const ReportColumn& column : table.Columns) titles << QString::fromStdString(column.Title);
  applyTitles(titles);
  setHeaderHidden(!showHeader);
  // A width of 0 or less leaves the column as wide as it is.
  for (int i = 0; i < static_cast<int>(table.Columns.size()); ++i)
    if (table.Columns[i].Width > 0) setColumnWidth(i, table.Columns[i].Width);
  // The items are made without a parent and handed over in one call, which gives the view
  // ownership and spares it an update per row.
  QList<QTreeWidgetItem*> items;
  for (const auto& row : table.Rows) {
    QStringList texts;
    for (const std::string& text : row) texts << QString::fromStdString(text);
    items << new QTreeWidgetItem(texts);
  }
  addTopLevelItems(items);
}

void ReportList::SetColumnTitles(const QStringList& titles) {
  ownTitles_ = titles;
  QStringList shown;
  for (int i = 0; i < columnCount(); ++i) shown << headerItem()->text(i);
  applyTitles(shown);
}

void ReportList::applyTitles(const QStringList& tableTitles) {
  QStringList titles = tableTitles;
  // The shorter list sets the limit: table titles A, B, C with own titles X, Y give X, Y, C.
  for (int i = 0; i < titles.size() && i < ownTitles_.size(); ++i) titles[i] = ownTitles_[i];
  setHeaderLabels(titles);
}

int ReportList::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void ReportList::SelectRow(int row) {
  // A row outside the list yields a null item, and the selection stays as it was.
  if (QTreeWidgetItem* item = topLevelItem(row)) setCurrentItem(item);
}
