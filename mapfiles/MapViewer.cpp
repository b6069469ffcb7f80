/*
 * Holds one rendered picture of the current map with its pan offset, and turns pointer and wheel
 * input into offsets, scales and map cells. Entry points that take the map go through Follow
 * first, which discards whatever was made from an older revision. Render keeps an existing picture
 * whatever scale is asked for, so a new scale needs the picture dropped beforehand. The cell size
 * and cell counts outlive that drop, and ZoomAround works from them.
 */
#include "MapViewer.h"

#include <algorithm>
#include <cmath>

#include "ColourAnalysis.h"
#include "MaxMap.h"
#include "common/Workspace.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"

// The upper limit is applied last and wins when the limits cross: box 800 and picture 200 give a
// lower limit of 550, so every offset ends at 50.
int ClampPan(int offset, int boxSize, int pictureSize) {
  offset = std::max(offset, boxSize - pictureSize - ViewerPanMargin);
  return std::min(offset, ViewerPanMargin);
}

int WheelScale(int scale, int notches) {
  scale = std::clamp(scale, 1, ViewerMaxScale);
  const int direction = notches > 0 ? -1 : 1;
  for (int n = std::abs(notches); n > 0; --n) {
    const int cell = RenderCellSize(scale);
    int next = scale;
    while (next + direction >= ViewerMinScale && next + direction <= ViewerMaxScale) {
      next += direction;
      // Scale 22 draws 2 pixels a cell, as do the scales up to 32, so one notch back runs on to
      // 33, where 64 div 33 is 1.
      if (RenderCellSize(next) != cell) break;
    }
    if (RenderCellSize(next) == cell) break;  // already at the end with this cell size
    scale = next;
  }
  return scale;
}

int FitScale(int cellsWide, int cellsHigh, int boxWidth, int boxHeight) {
  for (int scale = ViewerMinScale; scale < ViewerMaxScale; ++scale) {
    // Cells only shrink as the scale grows, so the first fit is the largest: 112 x 112 cells in
    // 800 x 600 give scale 11, 5 pixels a cell.
    const int64_t cell = RenderCellSize(scale);
    if (cell * cellsWide <= boxWidth && cell * cellsHigh <= boxHeight) return scale;
  }
  return ViewerMaxScale;
}

int ScalePercent(int cellSize) {
  return (cellSize * 100 + TileSide / 2) / TileSide;
}

std::string CellReadoutText(Point cell) {
  return std::to_string(cell.x) + "x" + std::to_string(cell.y);
}

bool MapViewer::Follow(const MaxMap& map) {
  if (map.Revision == revision_) return false;
  revision_ = map.Revision;
  ViewerPicture.reset();
  PassGrid.reset();
  PickCornerMode = false;
  Pan = MakePoint(0, 0);
  return true;
}

void MapViewer::SetPassability(const MaxMap& map, bool on) {
  // Comes first because a later Follow that saw the new revision would throw away the grid built
  // here.
  Follow(map);
  if (on && map.Loaded)
    PassGrid = BuildPassGrid(map);
  else
    PassGrid.reset();
  ViewerPicture.reset();
}

void MapViewer::showPicture(std::optional<Picture8> picture, int cell) {
  ViewerPicture = std::move(picture);
  if (!ViewerPicture) return;
  cell_ = cell;
  cellsWide_ = ViewerPicture->Width / cell;
  cellsHigh_ = ViewerPicture->Height / cell;
}

MapViewer::Rendered MapViewer::Render(MaxMap& map, int scale, Host& host) {
  Follow(map);
  if (ViewerPicture) return Rendered::Kept;
  if (!map.Loaded) return Rendered::Nothing;
  const int cell = RenderCellSize(scale);
  bool refused = false;
  if (PassGrid) {
    // Cells tinted with remaps of 0 would be drawn all in colour 0: draw untinted instead.
    if (OverlayTintsReady(map, host)) {
      showPicture(MapPicture(map, scale, &*PassGrid, host), cell);
      if (ViewerPicture) return Rendered::Built;
    } else {
      PassGrid.reset();
      refused = true;
    }
  }
  showPicture(MapPicture(map, scale, nullptr, host), cell);
  if (refused) return Rendered::OverlayRefused;
  return ViewerPicture ? Rendered::Built : Rendered::Nothing;
}

MapViewer::Rendered MapViewer::Shown(MaxMap& map, int scale, Host& host) {
  PickCornerMode = false;
  return Render(map, scale, host);
}

bool MapViewer::RenderFullSize(MaxMap& map, Host& host) {
  Follow(map);
  if (!map.Loaded) return false;
  ViewerPicture.reset();
  showPicture(MapPicture(map, 1, nullptr, host), TileSide);
  return true;
}

bool MapViewer::PointerMoved(Point pointer, bool dragging, int boxWidth, int boxHeight) {
  const Point before = Pan;
  if (ViewerPicture && dragging) {
    Pan.x = ClampPan(Pan.x + pointer.x - LastPointer.x, boxWidth, ViewerPicture->Width);
    Pan.y = ClampPan(Pan.y + pointer.y - LastPointer.y, boxHeight, ViewerPicture->Height);
  }
  LastPointer = pointer;
  return !PointsEqual(before, Pan);
}

void MapViewer::KeepInView(int boxWidth, int boxHeight) {
  if (!ViewerPicture) return;
  const auto keep = [](int offset, int box, int picture) {
    // Where the picture is smaller than the box, this lets the starting offset 0 stay, which
    // ClampPan could push as far as 50.
    const int lowest = std::min(box - picture - ViewerPanMargin, 0);
    return offset >= lowest && offset <= ViewerPanMargin ? offset : ClampPan(offset, box, picture);
  };
  Pan = MakePoint(keep(Pan.x, boxWidth, ViewerPicture->Width), keep(Pan.y, boxHeight, ViewerPicture->Height));
}

int MapViewer::FitToBox(const MaxMap& map, int boxWidth, int boxHeight) {
  Follow(map);
  ViewerPicture.reset();
  Pan = MakePoint(0, 0);
  return FitScale(map.Width, map.Height, boxWidth, boxHeight);
}

std::optional<Point> MapViewer::CellUnder(Point pointer) const {
  if (!ViewerPicture || ViewerPicture->Width == 0 || ViewerPicture->Height == 0) return std::nullopt;
  const double x = double(pointer.x - Pan.x) * cellsWide_ / ViewerPicture->Width;
  const double y = double(pointer.y - Pan.y) * cellsHigh_ / ViewerPicture->Height;
  // Truncation gives cell 0 for a pointer less than one cell left of or above the picture, and the
  // result is not limited to the map's sides.
  return MakePoint(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
}

void MapViewer::ZoomAround(Point pointer, int newScale, int boxWidth, int boxHeight) {
  const int cell = RenderCellSize(newScale);
  if (cell_ > 0 && cell != cell_ && cellsWide_ > 0 && cellsHigh_ > 0) {
    const auto keep = [&](int pointerAt, int pan, int box, int cells) {
      // With pan 0, the pointer at 100 and cells going from 16 to 32 pixels, the point lies 6.25
      // cells in, so the new offset is 100 - 200 = -100 before clamping.
      const double at = double(pointerAt - pan) / cell_;  // in cells, with the fraction
      return ClampPan(static_cast<int>(std::lround(pointerAt - at * cell)), box, cells * cell);
    };
    Pan = MakePoint(keep(pointer.x, Pan.x, boxWidth, cellsWide_), keep(pointer.y, Pan.y, boxHeight, cellsHigh_));
  }
  // Set before the new picture exists, so a second zoom ahead of the render starts from the size
  // this offset was worked out for.
  cell_ = cell;
}

Tileset* MapViewer::PickBlock(Workspace& workspace, Point pointer, int width, int height) {
  MaxMap& map = *workspace.CurrentMap;
  // A map replaced since the mode was switched on ends the mode here, so the click picks nothing.
  Follow(map);
  if (!PickCornerMode || !map.Loaded) return nullptr;
  const std::optional<Point> cell = CellUnder(pointer);
  if (!cell) return nullptr;
  Tileset* tileset = PrepareCurrentTileset(workspace);
  if (!tileset) return nullptr;
  tileset->CopyMapBlock(map, cell->x, cell->y, width, height);
  return tileset;
}
