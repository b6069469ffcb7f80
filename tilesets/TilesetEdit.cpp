/*
 * Works out what changed between a snapshot of a tileset and its later state, and replays that
 * change in either direction. Each list is reduced to one replaced run, while the editor block,
 * the palette and the generator's sprite are kept as before and after pairs if they differ.
 * Applying an edit first checks that the lists hold the runs it is about to take out, and only
 * then writes. Runs are found by position, so edits of one list have to be undone newest first.
 */
#include "TilesetEdit.h"

#include <algorithm>

TilesetSnapshot CaptureTileset(const Tileset& t, const TileRecord* sprite) {
  // The values follow the declaration order of TilesetSnapshot's fields, so a field added there
  // needs its value at the same place here.
  TilesetSnapshot s{t.Land, t.Water, t.Beach, t.Obstacles, t.Editor, t.Palette, std::nullopt};
  if (sprite) s.Sprite = *sprite;
  return s;
}

TilesetSnapshot NewTilesetState(const Tileset& t, const TileRecord* sprite) {
  TilesetSnapshot s;
  s.Palette = t.Palette;
  if (sprite) s.Sprite = *sprite;
  return s;
}

namespace {
// The one run of items between the common start and the common end of the two lists.
template <class T>
std::optional<ListSplice<T>> spliceOf(const std::vector<T>& before, const std::vector<T>& after) {
  // Example: {A, B, C} turned into {A, X, Y, C} gives head 1 and tail 1, so At is 1, Removed is
  // {B} and Inserted is {X, Y}.
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  if (head == before.size() && head == after.size()) return std::nullopt;
  size_t tail = 0;
  // The tail may not reach into the head. For {A} turned into {A, A} the head is 1 and the tail
  // must stay 0; a tail of 1 would make the removed range end before it starts.
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  ListSplice<T> splice;
  splice.At = head;
  splice.Removed.assign(before.begin() + head, before.end() - tail);
  splice.Inserted.assign(after.begin() + head, after.end() - tail);
  return splice;
}

template <class T>
std::optional<std::pair<T, T>> changeOf(const T& before, const T& after) {
  if (before == after) return std::nullopt;
  return std::pair<T, T>(before, after);
}

// Whether list holds what the splice puts there (from) at its place.
template <class T>
bool holds(const std::vector<T>& list, const ListSplice<T>& splice, bool forward) {
  const std::vector<T>& from = forward ? splice.Removed : splice.Inserted;
  // The size test comes first because std::equal would otherwise read past the end. A pure
  // insertion going forward has an empty run, so only its position is tested.
  return splice.At + from.size() <= list.size() &&
         std::equal(from.begin(), from.end(), list.begin() + static_cast<std::ptrdiff_t>(splice.At));
}

template <class T>
void replace(std::vector<T>& list, const ListSplice<T>& splice, bool forward) {
  const std::vector<T>& from = forward ? splice.Removed : splice.Inserted;
  const std::vector<T>& to = forward ? splice.Inserted : splice.Removed;
  const auto at = list.begin() + static_cast<std::ptrdiff_t>(splice.At);
  // Erasing invalidates the iterator at the cut, so the insertion uses the one that erase returns.
  list.insert(list.erase(at, at + static_cast<std::ptrdiff_t>(from.size())), to.begin(), to.end());
}
}  // namespace

TilesetEdit TilesetEdit::Between(const TilesetSnapshot& before, const Tileset& after, const TileRecord* sprite) {
  TilesetEdit edit;
  edit.Land = spliceOf(before.Land, after.Land);
  edit.Water = spliceOf(before.Water, after.Water);
  edit.Beach = spliceOf(before.Beach, after.Beach);
  edit.Obstacles = spliceOf(before.Obstacles, after.Obstacles);
  edit.Editor = changeOf(before.Editor, after.Editor);
  edit.Palette = changeOf(before.Palette, after.Palette);
  // The sprite is compared only if it was captured before and is given now; otherwise the edit
  // records no sprite change.
  if (before.Sprite && sprite) edit.Sprite = changeOf(*before.Sprite, *sprite);
  return edit;
}

bool TilesetEdit::Empty() const {
  return !Land && !Water && !Beach && !Obstacles && !Editor && !Palette && !Sprite;
}

bool TilesetEdit::apply(Tileset& t, TileRecord* sprite, bool forward) const {
  // Check everything first, so that an edit is applied whole or not at all.
  const auto fits = [forward](const auto& list, const auto& splice) { return !splice || holds(list, *splice, forward); };
  if (!fits(t.Land, Land) || !fits(t.Water, Water) || !fits(t.Beach, Beach) || !fits(t.Obstacles, Obstacles))
    return false;
  // A recorded sprite change needs somewhere to go, so a missing sprite refuses the edit before a
  // list is altered.
  if (Sprite && !sprite) return false;
  const auto splice = [forward](auto& list, const auto& change) {
    if (change) replace(list, *change, forward);
  };
  splice(t.Land, Land);
  splice(t.Water, Water);
  splice(t.Beach, Beach);
  splice(t.Obstacles, Obstacles);
  if (Editor) t.Editor = forward ? Editor->second : Editor->first;
  if (Palette) t.Palette = forward ? Palette->second : Palette->first;
  if (Sprite) *sprite = forward ? Sprite->second : Sprite->first;
  // The cached picture shows the state before this edit; dropping it makes RenderPicture draw
  // again.
  t.Picture.reset();
  return true;
}
