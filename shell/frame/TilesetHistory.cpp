/*
 * Turns edits into undo steps by comparing a tileset's state before and after them. Record pushes
 * the difference onto the stack of the tileset that is current after the edit. Undo and Redo act
 * on the current tileset's stack, whose steps call back into the history to find the tileset and
 * sprite and to announce the change. Tilesets are known by address, which is looked up in the
 * library before a step touches one.
 */
#include "TilesetHistory.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <optional>
#include <vector>

#include "common/Workspace.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetEdit.h"
#include "tilesets/TilesetLibrary.h"

namespace {
constexpr int StepsKept = 100;

class EditStep : public QUndoCommand {
 public:
  EditStep(TilesetHistory& history, const Tileset* tileset, TilesetEdit edit, const Wording& label,
           UiLanguage language, bool join)
      : history_(history), tileset_(tileset), label_(label), join_(join) {
    edits_.push_back(std::move(edit));
    Relabel(language);
  }

  void Relabel(UiLanguage language) { setText(QString::fromUtf8(label_.In(language))); }

  void undo() override { apply(false); }
  void redo() override {
    // Pushing the step runs redo: the edit has been made already.
    if (first_) {
      first_ = false;
      return;
    }
    apply(true);
  }
  // Every step may take in the next one; only a step that asks to be joined is taken in.
  int id() const override { return 1; }
  // Qt offers a newly pushed step to the one below it and deletes it after true, hence the copy of
  // its edits. This step keeps its own label: [A] taking in [B] becomes [A, B], undone and redone
  // as one.
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const EditStep*>(other);
    if (!next->join_ || next->tileset_ != tileset_) return false;
    edits_.insert(edits_.end(), next->edits_.begin(), next->edits_.end());
    return true;
  }

 private:
  void apply(bool forward) {
    Tileset* tileset = history_.Alive(tileset_);
    if (!tileset) return;
    TileRecord* sprite = history_.Sprite();
    bool applied = false, spriteToo = false;
    const auto one = [&](const TilesetEdit& edit) {
      if (!(forward ? edit.Redo(*tileset, sprite) : edit.Undo(*tileset, sprite))) return;
      applied = true;
      spriteToo = spriteToo || edit.ChangesSprite();
    };
    // Later edits build on earlier ones, so [A, B] is undone as B, A and redone as A, B.
    if (forward)
      std::for_each(edits_.begin(), edits_.end(), one);
    else
      std::for_each(edits_.rbegin(), edits_.rend(), one);
    // One signal for the whole step, and none when no edit took effect.
    if (applied) history_.NotifyApplied(spriteToo);
  }

  TilesetHistory& history_;
  const Tileset* tileset_;
  std::vector<TilesetEdit> edits_;  // in the order they were made
  Wording label_;
  bool join_;
  bool first_ = true;
};
}  // namespace

TilesetHistory::TilesetHistory(Workspace& workspace) : ws_(workspace) {}
TilesetHistory::~TilesetHistory() = default;

Tileset* TilesetHistory::current() const { return ws_.Tilesets ? ws_.Tilesets->Current : nullptr; }

Tileset* TilesetHistory::Alive(const Tileset* tileset) const {
  if (!ws_.Tilesets || !tileset) return nullptr;
  for (const auto& item : ws_.Tilesets->Items)
    if (item.get() == tileset) return item.get();
  return nullptr;
}

TileRecord* TilesetHistory::Sprite() const {
  return ws_.MainSpriteGenerator ? &ws_.MainSpriteGenerator->Source : nullptr;
}

void TilesetHistory::Record(const Wording& label, const std::function<void()>& edit, bool withSprite,
                            bool joinPrevious) {
  const Tileset* before = current();
  TileRecord* sprite = withSprite ? Sprite() : nullptr;
  std::optional<TilesetSnapshot> snapshot;
  if (before) snapshot = CaptureTileset(*before, sprite);
  // Copied by value before the edit runs, because sprite points at the live data that the edit may
  // change.
  const std::optional<TileRecord> spriteBefore = sprite ? std::optional<TileRecord>(*sprite) : std::nullopt;
  edit();
  Tileset* after = current();
  if (!after) return;
  if (after != before) {
    // The edit made the tileset it went into: from the state of a new one.
    snapshot = NewTilesetState(*after);
    // NewTilesetState is given only the tileset, so the sprite's state from before the edit is put
    // in here.
    snapshot->Sprite = spriteBefore;
  }
  TilesetEdit change = TilesetEdit::Between(*snapshot, *after, withSprite ? Sprite() : nullptr);
  // A push discards the steps that could still be redone, so an edit without effect leaves the
  // stack alone.
  if (change.Empty()) return;
  stackFor(after)->push(
      new EditStep(*this, after, std::move(change), label, ws_.host.Language(), joinPrevious));
}

void TilesetHistory::Relabel() {
  for (const auto& [tileset, stack] : stacks_)
    for (int i = 0; i < stack->count(); ++i)
      // The stack lends its steps as const only; every one of them is an EditStep made here.
      static_cast<EditStep*>(const_cast<QUndoCommand*>(stack->command(i)))->Relabel(ws_.host.Language());
}

bool TilesetHistory::Undo() {
  QUndoStack* stack = StackOf(current());
  if (!stack || !stack->canUndo()) return false;
  stack->undo();
  return true;
}

bool TilesetHistory::Redo() {
  QUndoStack* stack = StackOf(current());
  if (!stack || !stack->canRedo()) return false;
  stack->redo();
  return true;
}

QUndoStack* TilesetHistory::StackOf(const Tileset* tileset) const {
  const auto found = stacks_.find(tileset);
  // A stack whose tileset has left the library is withheld even before dropGone removes it.
  return found == stacks_.end() || !Alive(tileset) ? nullptr : found->second.get();
}

void TilesetHistory::Forget(const Tileset* tileset) { stacks_.erase(tileset); }

void TilesetHistory::dropGone() {
  // erase returns the next iterator, so the walk goes on past a removed stack.
  for (auto it = stacks_.begin(); it != stacks_.end();) it = Alive(it->first) ? std::next(it) : stacks_.erase(it);
}

QUndoStack* TilesetHistory::stackFor(const Tileset* tileset) {
  dropGone();
  std::unique_ptr<QUndoStack>& stack = stacks_[tileset];
  if (!stack) {
    stack = std::make_unique<QUndoStack>();
    // Qt accepts a limit only while the stack is empty, so it is set at creation. The 101st
    // separate step pushes out the oldest; joined edits count as one.
    stack->setUndoLimit(StepsKept);
  }
  return stack.get();
}
