// The map viewer apart from its widgets: the picture shown, the passability overlay, the pan
// offset, the pointer and the corner-pick mode, kept in step with the map they were made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "MapPictures.h"
#include "common/Point.h"

class Host;
class MaxMap;
class Tileset;
struct Workspace;

// The scale slider: the divisor of the render, 64 div scale pixels per cell.
constexpr int ViewerMinScale = 2;
constexpr int ViewerMaxScale = 64;
constexpr int ViewerStartScale = 4;
// How far inside the box a dragged picture's edge may come.
constexpr int ViewerPanMargin = 50;

// The pan offset along one axis after a drag: at least box - picture - 50, then at most 50, so a
// picture smaller than the box sits at most 50 px from the upper-left corner.
int ClampPan(int offset, int boxSize, int pictureSize);
// The slider position that notches of the wheel move to: each notch forward goes to the next
// smaller scale (larger cells), each one back to the next larger, skipping positions that give
// the same cell size; kept within the slider's range. Scale 1 is the full-size picture
// ("MaxScaleToView"), where forward stays and back goes to the slider's first position.
int WheelScale(int scale, int notches);
// The slider position of the largest cells (at most full size) that show a map of cellsWide x
// cellsHigh whole in a box of the given size; the largest position when none does.
int FitScale(int cellsWide, int cellsHigh, int boxWidth, int boxHeight);
// A picture of cellSize pixels a cell as a percentage of full size (64 px a cell), rounded.
int ScalePercent(int cellSize);
// The cell readout of the pick mode: "10x20".
std::string CellReadoutText(Point cell);

class MapViewer {
 public:
  std::optional<Picture8> ViewerPicture;
  std::optional<PassabilityGrid> PassGrid;  // exists exactly while the overlay is on
  bool PickCornerMode = false;
  Point Pan = MakePoint(0, 0);          // where the picture's upper-left corner is drawn
  Point LastPointer = MakePoint(0, 0);  // in box coordinates

  // A map that was read or compiled since the last call drops the picture, the overlay grid
  // and the pick mode, so nothing of the old map is drawn over the new one, and shows the new
  // one from its upper-left corner again. True when the map changed.
  bool Follow(const MaxMap& map);
  void DropPicture() { ViewerPicture.reset(); }
  bool OverlayOn() const { return PassGrid.has_value(); }

  // "GenPassGrid": the overlay built from map's passability when on, freed when off; the
  // picture is dropped either way.
  void SetPassability(const MaxMap& map, bool on);

  enum class Rendered { Nothing, Kept, Built, OverlayRefused };
  // What the viewer timer and the page show do: when there is no picture and a map is loaded,
  // the picture at scale, tinted when the overlay is on. An overlay whose tints do not fit the
  // palette is refused (one message, the grid freed) and the picture drawn without tint.
  Rendered Render(MaxMap& map, int scale, Host& host);
  // The page becomes visible: pick mode ends and a missing picture is rendered.
  Rendered Shown(MaxMap& map, int scale, Host& host);
  // "MaxScaleToView": the picture at full size (64 px a cell) without overlay, kept until
  // something drops it. False with nothing changed when no map is loaded.
  bool RenderFullSize(MaxMap& map, Host& host);

  // Pointer movement over a box of the given size: while a picture is shown and dragging (exactly
  // one of the left and right buttons held) the picture follows the pointer within the clamps.
  // True when the pan offset changed.
  bool PointerMoved(Point pointer, bool dragging, int boxWidth, int boxHeight);
  // A picture of another size (a new scale, the full-size picture, a larger box) may leave the
  // pan offset where no drag could have put it, the picture out of sight: such an offset is
  // brought back within the drag clamps. Offsets a drag or the start could give stay.
  void KeepInView(int boxWidth, int boxHeight);
  // Pixels a cell of the picture shown; 0 without one.
  int ShownCellSize() const { return ViewerPicture && cellsWide_ > 0 ? ViewerPicture->Width / cellsWide_ : 0; }
  // "Fit to window": the slider position that shows map whole in the box (see FitScale), with
  // the picture dropped and its corner at the box's corner.
  int FitToBox(const MaxMap& map, int boxWidth, int boxHeight);
  // The map cell under a box point, truncated toward zero; none without a picture.
  std::optional<Point> CellUnder(Point pointer) const;
  // Moves the pan offset so that the map point under the pointer stays there once the picture is
  // rendered at newScale (the picture itself follows through Render).
  void ZoomAround(Point pointer, int newScale, int boxWidth, int boxHeight);
  // A click in pick mode: the width x height block of map cells from the cell under the pointer
  // into the current tileset's obstacle editor (an empty tileset is added when none is current).
  // The tileset whose editor changed, or nullptr when nothing was picked.
  Tileset* PickBlock(Workspace& workspace, Point pointer, int width, int height);

 private:
  void showPicture(std::optional<Picture8> picture, int cell);

  uint32_t revision_ = 0;
  int cell_ = 0;       // pixels per cell of the picture the pan offset refers to
  int cellsWide_ = 0;  // cells of the last picture
  int cellsHigh_ = 0;
};
