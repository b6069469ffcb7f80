// One undoable edit of a tileset, found by comparing the tileset before and after it: what it
// replaced in each sprite list and in the obstacles (one run of items each), the obstacle
// editor's workspace and the palette when they changed, and the sprite of the sprite generator
// when the edit was a colour removal. Undo and Redo apply it backwards and forwards.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "common/Palette.h"
#include "common/TileRecord.h"
#include "tilesets/Tileset.h"

// The parts of a tileset (and of the generator's sprite) an edit can change.
struct TilesetSnapshot {
  std::vector<TileSample> Land, Water, Beach;
  std::vector<Obstacle> Obstacles;
  Obstacle Editor;
  ColourPalette Palette{};
  std::optional<TileRecord> Sprite;  // the sprite generator's Source, when it was taken
};

// The tileset as it is; with sprite, the sprite generator's Source too.
TilesetSnapshot CaptureTileset(const Tileset& tileset, const TileRecord* sprite = nullptr);
// The state of a tileset made just now (no sprites, obstacles or editor) with its palette: the
// "before" of an edit that created the tileset it went into.
TilesetSnapshot NewTilesetState(const Tileset& tileset, const TileRecord* sprite = nullptr);

// Items [At, At + Removed.size()) were replaced by Inserted.
template <class T>
struct ListSplice {
  size_t At = 0;
  std::vector<T> Removed;
  std::vector<T> Inserted;
};

class TilesetEdit {
 public:
  // What turned before into the tileset now (and before's sprite into *sprite, when both given).
  static TilesetEdit Between(const TilesetSnapshot& before, const Tileset& after, const TileRecord* sprite = nullptr);
  bool Empty() const;
  // Apply the edit backwards or forwards. A tileset that does not hold what the edit expects
  // (changed behind the history's back) is left as it is: false.
  bool Undo(Tileset& tileset, TileRecord* sprite) const { return apply(tileset, sprite, false); }
  bool Redo(Tileset& tileset, TileRecord* sprite) const { return apply(tileset, sprite, true); }
  bool ChangesSprite() const { return Sprite.has_value(); }

 private:
  bool apply(Tileset& tileset, TileRecord* sprite, bool forward) const;

  std::optional<ListSplice<TileSample>> Land, Water, Beach;
  std::optional<ListSplice<Obstacle>> Obstacles;
  std::optional<std::pair<Obstacle, Obstacle>> Editor;
  std::optional<std::pair<ColourPalette, ColourPalette>> Palette;
  std::optional<std::pair<TileRecord, TileRecord>> Sprite;
};
