// A paint box that shows an 8-bit Picture8. Only the exposed part of the picture is turned
// into screen colours on a repaint, so a 7168 x 7168 map picture pans as fast as a small one.
// The picture is owned by the caller and must outlive its use here (or be replaced first).
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>

struct Picture8;

// The largest rectangle of the picture's proportions inside box, centred in it.
QRect FittedRect(QSize picture, const QRect& box);

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // The picture to show (nullptr: nothing, the box is filled). Call again after the picture's
  // pixels or palette changed.
  void SetPicture(const Picture8* picture);
  const Picture8* Picture() const { return picture_; }
  // Where the picture's upper-left corner is drawn in the box (a pan offset).
  void SetOrigin(QPoint origin);
  QPoint Origin() const { return origin_; }
  // Stretch the whole picture over the box instead of drawing it at its size.
  void SetStretch(bool stretch);
  // While stretched, keep the picture's proportions (a map of 60 x 80 cells is not drawn square):
  // it is fitted into the box, centred, and the rest filled.
  void SetKeepAspect(bool keep);
  void SetFill(const QColor& colour);

 signals:
  void MousePressed(QMouseEvent* event);
  void MouseMoved(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);
  void MouseDoubleClicked(QMouseEvent* event);
  void WheelTurned(QWheelEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The part of the picture inside rect (picture coordinates) in screen colours.
  QImage convert(const QRect& rect) const;

  const Picture8* picture_ = nullptr;
  std::array<QRgb, 256> colours_{};
  QPoint origin_;
  bool stretch_ = false;
  bool keepAspect_ = false;
  QColor fill_;
};
