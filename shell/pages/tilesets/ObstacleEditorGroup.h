// The group "Редактор препятствий": the obstacle editor of the current tileset, its size
// edits, buttons, the one-shot passability boxes and the editor view.
#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

#include "platform/Picture8.h"

class CollapsibleGroup;
class PictureBox;
class QCheckBox;
class QLineEdit;
class QMouseEvent;
class QScrollArea;
class Tileset;
class TilesetsPage;
struct Shell;

class ObstacleEditorGroup : public QObject {
  Q_OBJECT
 public:
  explicit ObstacleEditorGroup(TilesetsPage& page);

  CollapsibleGroup* Group() const { return group_; }
  // The size edits show the workspace's Width and Height.
  void ShowSize();
  // Renders the workspace again and shows it (filled without a current tileset).
  void Repaint();
  void DropPicture();

 private:
  // The current tileset, or nullptr: the editor's actions do nothing without one.
  Tileset* tileset() const;
  void sizeEdited(QLineEdit* edit, bool width);
  void onViewPressed(QMouseEvent* event);
  void removeAtPointer();

  TilesetsPage& page_;
  Shell& shell_;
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
