// A click on a list of tilesets (the Tilesets page's list, the tileset manager's) makes the
// tileset of the selected row current.
#pragma once

class ReportList;
struct Workspace;

// SelectCurrent with the list's selected row and its caption; the main sprite generator takes
// the palette of a tileset found by its caption. False without a tileset library.
bool SelectTilesetOfRow(Workspace& ws, const ReportList& list);
