// The group "Загрузка картинок": an external 256-colour BMP fitted into the loaded map's
// palette, dragged with the right button to line it up with the 64-pixel grid, and picked with
// the left button into a tileset list, the sprite generator or the obstacle editor.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <optional>

#include "common/ReportTable.h"
#include "platform/Picture8.h"
#include "widgets/PictureBox.h"

class CollapsibleGroup;
class GroupStack;
class QLineEdit;
class QMouseEvent;
class QRadioButton;
enum class PickTarget;
struct Shell;

// The external picture at its offset, with the green 64-pixel grid over the whole box.
class ExtPictureBox : public PictureBox {
  Q_OBJECT
 public:
  using PictureBox::PictureBox;

 protected:
  void paintOverlay(QPainter& painter) override;
};

class ExtPictureGroup : public QObject {
  Q_OBJECT
 public:
  // Adds the group at the bottom of stack.
  ExtPictureGroup(Shell& shell, GroupStack& stack, QObject* parent);

  CollapsibleGroup* Group() const { return group_; }
  PickTarget Target() const;
  QPoint Offset() const { return offset_; }
  void DropPicture();

 signals:
  // A pick went into the current tileset (and the obstacle editor, the sprite generator).
  void TilesetChanged();
  // A pick that stopped may still have made a tileset.
  void TilesetListChanged();
  // A pick put a sprite of this passability into the main sprite generator, with its colours.
  void SpritePicked(const ReportTable& colours, uint8_t passability);
  // The obstacle editor shows the current tileset's workspace anew, its size too when sizeToo.
  void EditorChanged(bool sizeToo);

 private:
  void loadExtPic();
  void onMoved(QMouseEvent* event);
  void onPressed(QMouseEvent* event);
  // The drag of the right button, or an arrow key: the picture moves by by.
  void pan(QPoint by);
  // The left button's pick: the 64 x 64 window under at into the chosen target.
  void pickAt(QPoint at);

  Shell& shell_;
  CollapsibleGroup* group_;
  QRadioButton* water_;
  QRadioButton* land_;
  QRadioButton* obstacle_;
  QRadioButton* beach_;
  QLineEdit* obstacleWidth_;
  QLineEdit* obstacleHeight_;
  ExtPictureBox* view_;
  QTimer pictureTimer_;  // collapses the repaints of a drag
  std::optional<Picture8> picture_;
  QPoint offset_;
  QPoint pointer_;
};
