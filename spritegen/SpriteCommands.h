// The sprite tool commands of the tool pages on the workspace: colour removal and replacement,
// regeneration, the external picture, the mock-up and the demonstration map.
#pragma once

#include <string>

#include "common/Point.h"
#include "common/ReportTable.h"
#include "platform/Picture8.h"

class SpriteGenerator;
struct Workspace;

// The sprite tool commands on the workspace. Those that change the main sprite generator's
// Source refresh its views and return the new colour list.
SpriteGenerator& MainGenerator(Workspace& workspace);  // created when missing
// Mix re-synthesised and the colour list recounted, as after every change of Source.
ReportTable RefreshSpriteViews(Workspace& workspace);
// Every pixel of a colour of Source (by the colour list's row) becomes 0: the keys
// "DeleteColorFromPaintBox2" and "DeleteColorFromGenerator".
ReportTable RemoveColourFromSprite(Workspace& workspace, int colour);
ReportTable RemoveListedColourFromSprite(Workspace& workspace, int selectedRow);
// The colours of the current tileset's Land (Water) pictures removed from Source: the keys
// "DeleteLandFromGenerator" and "DeleteWaterFromGenerator". Nothing (nullopt) without a
// current tileset.
std::optional<ReportTable> RemoveLandColoursFromSprite(Workspace& workspace);
std::optional<ReportTable> RemoveWaterColoursFromSprite(Workspace& workspace);
// Mix synthesised anew; its picture (the key "RegenerateGenSprite").
Picture8 ResynthesiseMix(Workspace& workspace);
// The "Change color" button: colour from becomes colour to in Source.
ReportTable ChangeColour(Workspace& workspace, int from, int to);
// Loads the BMP at path as the external picture and fits it into the loaded map's palette.
// True when ExtPicGenerator holds the fitted picture; on a failed fit it is destroyed (the key
// "LoadExtPic").
bool LoadExternalPicture(Workspace& workspace, const std::string& path);
// A left press on the external picture view at viewPoint, the picture being drawn at offset:
// the window of the 64-pixel grid square under the pointer is cut into ExtPicGenerator. False
// with "Out of range" when it does not fit, and false without a loaded picture; "ProcessSprite2" must
// not run then, since Source still holds the window cut before.
bool CutExternalPictureAt(Workspace& workspace, Point viewPoint, Point offset);
// The picture origin of the window under a view point of the external picture.
Point ExternalPictureWindowAt(Point viewPoint, Point offset);
// A click at (px, py) on the mock-up view of width x height pixels: the maket cell under it is
// toggled and the sprite generated anew with the tileset to paint with.
void MaketClick(Workspace& workspace, int px, int py, int width, int height);
// The maket cell of a view point.
Point MaketCellAt(int px, int py, int width, int height);
// The "TechnoDemo" button: BuildDemoMap (n) with the loaded map's palette into the maps folder.
bool TechnoDemo(Workspace& workspace, int n, bool showProgress, Message* error = nullptr);
// The file name BuildDemoMap writes (without folder).
