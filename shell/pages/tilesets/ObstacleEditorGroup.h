// The group "Редактор препятствий": the obstacle editor of the current tileset, its size
// edits, buttons, the one-shot passability boxes and the editor view.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

#include "platform/Host.h"
#include "platform/Picture8.h"

class CollapsibleGroup;
class GroupStack;
class PictureBox;
class QCheckBox;
class QLineEdit;
class QMouseEvent;
class QScrollArea;
class Tileset;
struct Shell;

class ObstacleEditorGroup : public QObject {
  Q_OBJECT
 public:
  // Adds the group at the bottom of stack; a click places the sprite whose number spriteNumber
  // gives at that moment.
  ObstacleEditorGroup(Shell& shell, GroupStack& stack, std::function<int()> spriteNumber, QObject* parent);

  CollapsibleGroup* Group() const { return group_; }
  // The size edits show the workspace's Width and Height.
  void ShowSize();
  // Renders the workspace again and shows it (filled without a current tileset).
  void Repaint();
  // The workspace changed from outside the group: Repaint, after ShowSize when sizeToo.
  void ShowEditor(bool sizeToo);
  void DropPicture();

 signals:
  // "В базу" stored the editor as an obstacle of the current tileset.
  void TilesetChanged();
  // "Save Tileset" was clicked.
  void SaveTilesetsRequested();

 private:
  // The current tileset, or nullptr: the editor's actions do nothing without one.
  Tileset* tileset() const;
  void sizeEdited(QLineEdit* edit, bool width);
  void onViewPressed(QMouseEvent* event);
  void removeAtPointer();
  // A change of the editor or the tileset as one undoable step.
  void edit(const Wording& label, const std::function<void()>& change);

  Shell& shell_;
  std::function<int()> spriteNumber_;
  CollapsibleGroup* group_;
  QLineEdit* width_;
  QLineEdit* height_;
  QCheckBox* showPassability_;
  QCheckBox* nonPassable_;
  QCheckBox* passableAsLand_;
  QScrollArea* area_;
  PictureBox* view_;
  std::optional<Picture8> picture_;
  QPoint pointer_;
};
