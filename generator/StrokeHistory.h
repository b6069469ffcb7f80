// Undo and redo of hand strokes: one press-move-release of the pointer is one stroke, made of
// the points it added to the context's stroke lists; the page's "Reset" is one step too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Point.h"

class MapGenerator;

class StrokeHistory {
 public:
  // A button went down: the points added from now on belong to one stroke.
  void Begin(const MapGenerator& generator);
  // The button went up: the stroke is done (nothing is kept when it added no point). A new
  // stroke drops what could be redone.
  void End(const MapGenerator& generator);
  // Takes the last stroke out of the context; false when there is none.
  bool Undo(MapGenerator& generator);
  // Puts the last undone stroke back; false when there is none.
  bool Redo(MapGenerator& generator);
  // "Reset": takes every stroke out of the context as one step that Undo puts back.
  void Reset(MapGenerator& generator);
  // Forgets the history (the context's strokes stay as they are).
  void Clear();

  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }

 private:
  struct Stroke {
    bool Reset = false;  // a "Reset": Points were every point of the context
    size_t First = 0;    // index of its first point while it is in the context
    std::vector<Point> Points;
    std::vector<uint8_t> Modes;
    std::vector<uint8_t> Widths;
  };
  std::vector<Stroke> done_;
  std::vector<Stroke> undone_;
  size_t begin_ = 0;
  bool open_ = false;
};

// A pointer that moved from `from` to `to` while painting: discs at most half the pen width
// apart along the way, `to` included and `from` left out (it was painted already), so that a
// quick drag paints a line and not dots.
void AddStrokeSegment(MapGenerator& generator, Point from, Point to, uint8_t mode, uint8_t penWidth);
