/*
 * Records pointer strokes by copying the tail that a stroke added to the generator's three
 * parallel lists (points, modes, widths). Finished strokes sit on a done stack; undoing moves one
 * to the undone stack and redoing moves it back, while a newly recorded stroke or reset empties
 * the undone stack. Begin must come before End, since End copies from the index Begin noted.
 */
#include "StrokeHistory.h"

#include <algorithm>
#include <cmath>

#include "MapGenerator.h"

void StrokeHistory::Begin(const MapGenerator& g) {
  begin_ = g.StrokePoints.size();
  open_ = true;
}

void StrokeHistory::End(const MapGenerator& g) {
  if (!open_) return;
  open_ = false;
  const size_t end = g.StrokePoints.size();
  // Also covers lists that shrank since Begin, where the copies below would start past the end.
  if (end <= begin_) return;
  Stroke stroke;
  stroke.First = begin_;
  stroke.Points.assign(g.StrokePoints.begin() + begin_, g.StrokePoints.end());
  stroke.Modes.assign(g.StrokeModes.begin() + begin_, g.StrokeModes.end());
  stroke.Widths.assign(g.StrokeWidths.begin() + begin_, g.StrokeWidths.end());
  done_.push_back(std::move(stroke));
  undone_.clear();
}

namespace {
void append(MapGenerator& g, const std::vector<Point>& points, const std::vector<uint8_t>& modes,
            const std::vector<uint8_t>& widths) {
  g.StrokePoints.insert(g.StrokePoints.end(), points.begin(), points.end());
  g.StrokeModes.insert(g.StrokeModes.end(), modes.begin(), modes.end());
  g.StrokeWidths.insert(g.StrokeWidths.end(), widths.begin(), widths.end());
}
}  // namespace

void StrokeHistory::Reset(MapGenerator& g) {
  // Drops a stroke in progress: its start index means nothing once the lists are cleared, so a
  // later End does nothing.
  open_ = false;
  if (g.StrokePoints.empty()) return;
  Stroke reset;
  reset.Reset = true;
  reset.Points = g.StrokePoints;
  reset.Modes = g.StrokeModes;
  reset.Widths = g.StrokeWidths;
  g.ClearStrokes();
  done_.push_back(std::move(reset));
  undone_.clear();
}

bool StrokeHistory::Undo(MapGenerator& g) {
  if (done_.empty()) return false;
  Stroke& last = done_.back();
  // Strokes added past the history (none should be) leave it alone rather than cut them.
  if (last.Reset ? !g.StrokePoints.empty() : g.StrokePoints.size() < last.First + last.Points.size()) return false;
  Stroke stroke = std::move(last);
  done_.pop_back();
  if (stroke.Reset) {
    append(g, stroke.Points, stroke.Modes, stroke.Widths);
  } else {
    // Cutting all three lists to the same length keeps entry i of each describing one point.
    g.StrokePoints.resize(stroke.First);
    g.StrokeModes.resize(stroke.First);
    g.StrokeWidths.resize(stroke.First);
  }
  undone_.push_back(std::move(stroke));
  return true;
}

bool StrokeHistory::Redo(MapGenerator& g) {
  if (undone_.empty()) return false;
  Stroke stroke = std::move(undone_.back());
  undone_.pop_back();
  if (stroke.Reset) {
    g.ClearStrokes();
  } else {
    // The start is taken afresh because the stroke goes to the current end of the lists, and the
    // next Undo cuts there.
    stroke.First = g.StrokePoints.size();
    append(g, stroke.Points, stroke.Modes, stroke.Widths);
  }
  done_.push_back(std::move(stroke));
  return true;
}

void StrokeHistory::Clear() {
  done_.clear();
  undone_.clear();
  open_ = false;
}

void AddStrokeSegment(MapGenerator& generator, Point from, Point to, uint8_t mode, uint8_t penWidth) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
  const double spacing = std::max(1.0, penWidth / 2.0);
  // Length 9 with pen width 4 gives spacing 2 and ceil(4.5) = 5 steps, so a horizontal drag from x
  // = 0 paints 2, 4, 5, 7, 9. At least one step means a zero-length move still paints its end
  // point.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
  for (int i = 1; i <= steps; ++i)
    generator.AddStroke(from.x + static_cast<int32_t>(std::lround(double(dx) * i / steps)),
                        from.y + static_cast<int32_t>(std::lround(double(dy) * i / steps)), mode, penWidth);
}
