// The group "Загрузка картинок": an external 256-colour BMP fitted into the loaded map's
// palette, dragged with the right button to line it up with the 64-pixel grid, and picked with
// the left button into a tileset list, the sprite generator or the obstacle editor.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <optional>

#include "platform/Picture8.h"
#include "widgets/PictureBox.h"

class CollapsibleGroup;
class QLineEdit;
class QMouseEvent;
class QRadioButton;
class TilesetsPage;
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
  explicit ExtPictureGroup(TilesetsPage& page);

  CollapsibleGroup* Group() const { return group_; }
  PickTarget Target() const;
  QPoint Offset() const { return offset_; }
  void DropPicture();

 private:
  void loadExtPic();
  void onMoved(QMouseEvent* event);
  void onPressed(QMouseEvent* event);
  // The drag of the right button, or an arrow key: the picture moves by by.
  void pan(QPoint by);
  // The left button's pick: the 64 x 64 window under at into the chosen target.
  void pickAt(QPoint at);

  TilesetsPage& page_;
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
