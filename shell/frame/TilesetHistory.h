// Undo and redo of tileset edits: a QUndoStack per tileset. An edit stays a library operation;
// the history compares the tileset before and after it and keeps the difference (a
// TilesetEdit) as one step of that tileset's stack.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "platform/Host.h"

class QUndoStack;
class Tileset;
struct TileRecord;
struct Workspace;

class TilesetHistory : public QObject {
  Q_OBJECT
 public:
  explicit TilesetHistory(Workspace& workspace);
  ~TilesetHistory() override;

  // Runs edit, an operation on the current tileset (one it creates when there is none counts),
  // and keeps what it changed as one step named label (in the window's language, see
  // Relabel). With withSprite the main sprite generator's sprite belongs to the step (the
  // colour removals); with joinPrevious it becomes part of the step before it (a command that
  // goes on as another).
  void Record(const Wording& label, const std::function<void()>& edit, bool withSprite = false,
              bool joinPrevious = false);
  // The language switch: every step kept takes its label in the language shown now.
  void Relabel();
  // Ctrl+Z and Ctrl+Shift+Z: the current tileset's last step back or forward; false when there
  // was none.
  bool Undo();
  bool Redo();
  // The stack of a tileset; nullptr before its first step.
  QUndoStack* StackOf(const Tileset* tileset) const;
  // A tileset that leaves the library takes its steps with it.
  void Forget(const Tileset* tileset);

  // For the steps: the tileset when it is still in the library, and the generator's sprite.
  Tileset* Alive(const Tileset* tileset) const;
  TileRecord* Sprite() const;
  void NotifyApplied(bool spriteToo) { emit Applied(spriteToo); }

 signals:
  // An undo or redo changed the current tileset (and the generator's sprite when spriteToo).
  void Applied(bool spriteToo);

 private:
  Tileset* current() const;
  QUndoStack* stackFor(const Tileset* tileset);
  void dropGone();

  Workspace& ws_;
  std::map<const Tileset*, std::unique_ptr<QUndoStack>> stacks_;
};
