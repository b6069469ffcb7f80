// A paint box that shows an 8-bit Picture8. Only the exposed part of the picture is turned
// into screen colours on a repaint, so a 7168 x 7168 map picture pans as fast as a small one.
// The picture is owned by the caller and must outlive its use here (or be replaced first).
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSizeF>
#include <QWidget>
#include <array>
#include <optional>

class QPainter;
struct Picture8;

// The largest rectangle of the picture's proportions inside box, centred in it.
QRect FittedRect(QSize picture, const QRect& box);
// The largest whole number k (at least 1) with k times picture inside room.
int WholeScaleToFit(QSize picture, QSize room);

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  // What a key asks of the box at its cursor, standing for a mouse action: Enter or Space the
  // left button, Shift+Enter or the menu key the right one, Delete the removing one.
  enum class KeyAction { Primary, Secondary, Remove };

  explicit PictureBox(QWidget* parent = nullptr);

  // The picture to show (nullptr: nothing, the box is filled). Call again after the picture's
  // pixels or palette changed.
  void SetPicture(const Picture8* picture);
  const Picture8* Picture() const { return picture_; }
  // Where the picture's upper-left corner is drawn in the box (a pan offset).
  void SetOrigin(QPoint origin);
  QPoint Origin() const { return origin_; }
  // Draws each picture pixel as a k x k square (sharp, no smoothing); 1 is the picture's size.
  void SetMagnification(int k);
  int Magnification() const { return magnification_; }
  // The picture pixel under a point of the box (pan offset and magnification undone).
  QPoint PicturePoint(QPointF at) const;
  // A circle of the radius (box pixels) follows the pointer over the box; 0 shows none.
  void SetPointerOutline(int radius);
  int PointerOutline() const { return outlineRadius_; }
  // Stretch the whole picture over the box instead of drawing it at its size.
  void SetStretch(bool stretch);
  // While stretched, keep the picture's proportions (a map of 60 x 80 cells is not drawn square):
  // it is fitted into the box, centred, and the rest filled.
  void SetKeepAspect(bool keep);
  void SetFill(const QColor& colour);

  // The keyboard cursor: a cell of the given size over the picture (the box when stretched),
  // moved by the arrow keys and outlined while the box has the focus. With panning the arrows
  // ask to pan instead and the cursor keeps the upper-left cell.
  void SetKeyCursor(QSizeF cell, bool arrowsPan = false);
  // The centre of the cursor's cell, in box coordinates: where a key acts.
  QPoint CursorPoint() const;
  QPoint CursorCell() const { return cursor_; }
  void SetCursorCell(QPoint cell);

 signals:
  void MousePressed(QMouseEvent* event);
  void MouseMoved(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);
  void MouseDoubleClicked(QMouseEvent* event);
  void WheelTurned(QWheelEvent* event);
  // The keyboard cursor moved (or the box got the focus) to at.
  void CursorMoved(QPoint at);
  void KeyPressedAt(PictureBox::KeyAction action, QPoint at);
  // An arrow key of a panning box: direction is one of (±1, 0), (0, ±1).
  void PanKeyPressed(QPoint direction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Drawn over the picture and under the cursor.
  virtual void paintOverlay(QPainter& painter);

 private:
  // Columns and rows of cursor cells that fit the picture (or the box).
  QPoint cursorCells() const;
  QRect cursorRect() const;
  void paintCursor(QPainter& painter) const;
  void paintOutline(QPainter& painter) const;
  QRect outlineRect() const;
  void moveCursor(QPoint step);

  bool hasPicture() const;
  void paintPicture(QPainter& painter, const QRect& exposed) const;
  // The part of the picture inside rect (picture coordinates) in screen colours.
  QImage convert(const QRect& rect) const;

  const Picture8* picture_ = nullptr;
  std::array<QRgb, 256> colours_{};
  QPoint origin_;
  int magnification_ = 1;
  int outlineRadius_ = 0;
  std::optional<QPoint> pointer_;  // over the box, for the outline
  bool stretch_ = false;
  bool keepAspect_ = false;
  QColor fill_;
  QSizeF cursorCell_;  // empty: no keyboard cursor
  bool arrowsPan_ = false;
  QPoint cursor_;
};
