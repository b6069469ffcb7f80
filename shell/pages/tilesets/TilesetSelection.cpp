/*
 * Passes the selected row and its first-column text to the library's SelectCurrent, together with
 * the main generator's palette.
 */
#include "TilesetSelection.h"

#include "common/Workspace.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/ReportList.h"

bool SelectTilesetOfRow(Workspace& ws, const ReportList& list) {
  if (!ws.Tilesets) return false;
  const int row = list.SelectedRow();
  // With no row selected the negative row is still passed on, with an empty caption.
  const QTreeWidgetItem* item = row >= 0 ? list.topLevelItem(row) : nullptr;
  ws.Tilesets->SelectCurrent(row, item ? item->text(0).toStdString() : std::string(),
                                &MainGenerator(ws).Palette);
  return true;
}
