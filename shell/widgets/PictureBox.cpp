/*
 * Paints a palette picture either stretched to the box or at a whole-number magnification from an
 * origin, and turns mouse and keyboard input into signals. Setters only store state and request a
 * repaint; paintEvent then draws picture, overlay, key cursor and pointer outline in that order.
 * The key cursor is counted in cells and works only while a non-empty cell size is set. Its
 * position is reported as the centre of the cell, so keyboard actions arrive as a point, much as a
 * click would.
 */
#include "PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Picture8.h"

QRect FittedRect(QSize picture, const QRect& box) {
  if (picture.isEmpty() || box.isEmpty()) return QRect(box.topLeft(), QSize(0, 0));
  // Compare the proportions in 64 bits: no rounding decides which side fills the box.
  const int64_t pw = picture.width(), ph = picture.height(), bw = box.width(), bh = box.height();
  // A 200 x 100 picture in a 100 x 100 box compares 20000 with 10000, so the width fills the box
  // and the height becomes 100 * 100 / 200 = 50.
  QSize size = pw * bh <= ph * bw ? QSize(static_cast<int>(pw * bh / ph), box.height())
                                  : QSize(box.width(), static_cast<int>(ph * bw / pw));
  QRect fitted(QPoint(0, 0), size);
  fitted.moveCenter(box.center());
  return fitted;
}

// The tighter side decides: 100 x 50 in a room of 350 x 120 gives min(3, 2) = 2. A picture larger
// than the room divides to 0 and is raised to 1, so it is never shrunk.
int WholeScaleToFit(QSize picture, QSize room) {
  if (picture.isEmpty()) return 1;
  return std::max(1, std::min(room.width() / picture.width(), room.height() / picture.height()));
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), fill_(palette().color(QPalette::Window)) {
  // Qt no longer clears the background before painting, so paintPicture has to cover every exposed
  // pixel itself, with picture or fill.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keeps the pointer, not a copy, so the picture must live until another one or null is set. The
// colours are converted here once, while pixels are read at each paint; a changed palette needs a
// new call.
void PictureBox::SetPicture(const Picture8* picture) {
  picture_ = picture;
  if (picture_) {
    for (int i = 0; i < 256; ++i) {
      const PaletteEntry& e = picture_->Colours[i];
      colours_[i] = qRgb(e.Red, e.Green, e.Blue);
    }
  }
  update();
}

void PictureBox::SetOrigin(QPoint origin) {
  if (origin == origin_) return;
  origin_ = origin;
  update();
}

void PictureBox::SetMagnification(int k) {
  // At least 1, because PicturePoint and paintPicture divide by it.
  k = std::max(k, 1);
  if (k == magnification_) return;
  magnification_ = k;
  update();
}

// Flooring matters left of and above the origin: at magnification 2 an offset of -1 gives -0.5 and
// so pixel -1, where a plain cast would give 0. The result may lie outside the picture.
QPoint PictureBox::PicturePoint(QPointF at) const {
  const QPointF p = (at - QPointF(origin_)) / magnification_;
  return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

void PictureBox::SetPointerOutline(int radius) {
  radius = std::max(radius, 0);
  if (radius == outlineRadius_) return;
  // Repaints the area of the old ring before the radius changes; the second update below covers
  // the new one.
  if (pointer_) update(outlineRect());
  outlineRadius_ = radius;
  // Without tracking, Qt sends move events only while a button is held, and the ring would not
  // follow a free pointer.
  if (radius > 0) setMouseTracking(true);
  if (pointer_) update(outlineRect());
}

QRect PictureBox::outlineRect() const {
  // The margin of 2 leaves room for the outer ring's half pixel and its pen: radius 5 gives a 15 x
  // 15 area.
  const int r = outlineRadius_ + 2;
  return pointer_ ? QRect(*pointer_ - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)) : QRect();
}

void PictureBox::paintOutline(QPainter& painter) const {
  if (outlineRadius_ <= 0 || !pointer_) return;
  painter.setBrush(Qt::NoBrush);
  // Light over dark and dark over light: a white ring inside a black one.
  painter.setPen(QPen(Qt::black, 1));
  painter.drawEllipse(QPointF(*pointer_), outlineRadius_ + 0.5, outlineRadius_ + 0.5);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawEllipse(QPointF(*pointer_), outlineRadius_ - 0.5, outlineRadius_ - 0.5);
}

void PictureBox::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // Must come before the reset, since outlineRect is empty without a pointer position.
  if (pointer_) update(outlineRect());
  pointer_.reset();
}

void PictureBox::SetStretch(bool stretch) {
  stretch_ = stretch;
  update();
}

void PictureBox::SetKeepAspect(bool keep) {
  keepAspect_ = keep;
  update();
}

void PictureBox::SetFill(const QColor& colour) {
  fill_ = colour;
  update();
}

// The rectangle is in picture pixels and must lie inside the picture; callers check hasPicture and
// clip first.
QImage PictureBox::convert(const QRect& rect) const {
  QImage image(rect.size(), QImage::Format_RGB32);
  for (int y = 0; y < rect.height(); ++y) {
    const uint8_t* source = &picture_->Pixels[static_cast<size_t>(rect.top() + y) * picture_->Width + rect.left()];
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < rect.width(); ++x) target[x] = colours_[source[x]];
  }
  return image;
}

bool PictureBox::hasPicture() const {
  // A picture whose pixel buffer is shorter than its stated size is treated as absent, which keeps
  // convert within the buffer.
  return picture_ && picture_->Width > 0 && picture_->Height > 0 &&
         picture_->Pixels.size() >= static_cast<size_t>(picture_->Width) * picture_->Height;
}

void PictureBox::paintPicture(QPainter& painter, const QRect& exposed) const {
  if (!hasPicture()) {
    painter.fillRect(exposed, fill_);
    return;
  }
  const QSize size(picture_->Width, picture_->Height);
  if (stretch_) {
    const QRect target = keepAspect_ ? FittedRect(size, rect()) : rect();
    for (const QRect& strip : QRegion(exposed).subtracted(QRegion(target))) painter.fillRect(strip, fill_);
    // Stretching converts the whole picture however small the exposed part is; the unstretched
    // paths convert only what is visible.
    painter.drawImage(target, convert(QRect(QPoint(0, 0), size)));
    return;
  }
  const int k = magnification_;
  const QRect placed(origin_, size * k);
  const QRect visible = placed.intersected(exposed);
  // The uncovered strips around the picture.
  const QRegion uncovered = QRegion(exposed).subtracted(QRegion(visible));
  for (const QRect& strip : uncovered) painter.fillRect(strip, fill_);
  if (visible.isEmpty()) return;
  if (k == 1) {
    painter.drawImage(visible.topLeft(), convert(visible.translated(-origin_)));
    return;
  }
  // The picture pixels that cover the exposed part, each drawn as a k x k square.
  const QRect inBox = visible.translated(-origin_);
  // Right and bottom of a QRect are inclusive, so dividing them gives the last pixel touched. With
  // k = 4 and exposed columns 5 to 10, pixels 1 and 2 are drawn over columns 4 to 11, keeping the
  // squares aligned to the origin.
  const QRect source(QPoint(inBox.left() / k, inBox.top() / k), QPoint(inBox.right() / k, inBox.bottom() / k));
  const QRect target(origin_ + source.topLeft() * k, source.size() * k);
  painter.drawImage(target, convert(source));
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  paintPicture(painter, event->rect());
  paintOverlay(painter);
  paintCursor(painter);
  paintOutline(painter);
}

void PictureBox::paintOverlay(QPainter&) {}

// Sends the cursor back to the first cell. An empty cell size turns the cursor off, and keys then
// go to the base class.
void PictureBox::SetKeyCursor(QSizeF cell, bool arrowsPan) {
  cursorCell_ = cell;
  arrowsPan_ = arrowsPan;
  cursor_ = QPoint(0, 0);
  update();
}

QPoint PictureBox::cursorCells() const {
  const QSize extent = stretch_ || !hasPicture() ? size() : QSize(picture_->Width, picture_->Height);
  // A last cell cut short by the edge still counts.
  const auto count = [](int length, double cell) {
    // A length of 100 with cells of 32 gives 3.125, so 4 cells. The small subtraction stops
    // rounding noise from adding a cell to an exact fit, and the minimum of 1 keeps the clamp
    // range in SetCursorCell valid.
    return std::max(1, static_cast<int>(std::ceil(length / cell - 1e-6)));
  };
  return QPoint(count(extent.width(), cursorCell_.width()), count(extent.height(), cursorCell_.height()));
}

QPoint PictureBox::CursorPoint() const {
  if (cursorCell_.isEmpty()) return {};
  // The middle of the cell: column 2 with cells 32 wide gives x = 80.
  return QPoint(static_cast<int>((cursor_.x() + 0.5) * cursorCell_.width()),
                static_cast<int>((cursor_.y() + 0.5) * cursorCell_.height()));
}

void PictureBox::SetCursorCell(QPoint cell) {
  if (cursorCell_.isEmpty()) return;
  const QPoint cells = cursorCells();
  // Steps past an edge stop at the last cell. No signal is sent from here; moveCursor reports the
  // move.
  cursor_ = QPoint(std::clamp(cell.x(), 0, cells.x() - 1), std::clamp(cell.y(), 0, cells.y() - 1));
  update();
}

QRect PictureBox::cursorRect() const {
  const QRectF cell(cursor_.x() * cursorCell_.width(), cursor_.y() * cursorCell_.height(),
                    cursorCell_.width(), cursorCell_.height());
  // A cell of a few pixels gets a frame around it that can be seen.
  const int grow = cursorCell_.width() < 6 ? 2 : 0;
  // A one-pixel pen draws an outline one pixel wider than its rectangle, hence the -1: a cell 32
  // wide gets a rectangle of 31 and an outline of exactly 32.
  return cell.toAlignedRect().adjusted(-grow, -grow, grow - 1, grow - 1);
}

void PictureBox::paintCursor(QPainter& painter) const {
  if (cursorCell_.isEmpty() || !hasFocus()) return;
  const QRect frame = cursorRect();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(frame);
  // Black dashes over the solid white frame stay visible on light and dark pictures alike.
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.drawRect(frame);
}

// With arrowsPan_ set the cursor stays put and only the step direction is sent out.
void PictureBox::moveCursor(QPoint step) {
  if (arrowsPan_) {
    emit PanKeyPressed(step);
    return;
  }
  SetCursorCell(cursor_ + step);
  const QPoint at = CursorPoint();
  // A box inside a scrolling area scrolls to keep the cursor in sight.
  if (auto* area = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
    area->ensureVisible(at.x(), at.y(), static_cast<int>(cursorCell_.width()),
                        static_cast<int>(cursorCell_.height()));
  emit CursorMoved(at);
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
  // The base class ignores keys it does not use, so they travel on to the parent widget.
  if (cursorCell_.isEmpty()) return QWidget::keyPressEvent(event);
  const auto act = [this](KeyAction action) { emit KeyPressedAt(action, CursorPoint()); };
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Left:
      moveCursor(QPoint(-1, 0));
      break;
    case Qt::Key_Right:
      moveCursor(QPoint(1, 0));
      break;
    case Qt::Key_Up:
      moveCursor(QPoint(0, -1));
      break;
    case Qt::Key_Down:
      moveCursor(QPoint(0, 1));
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      act(shift ? KeyAction::Secondary : KeyAction::Primary);
      break;
    case Qt::Key_Space:
      act(KeyAction::Primary);
      break;
    case Qt::Key_Menu:
      act(KeyAction::Secondary);
      break;
    case Qt::Key_Delete:
      act(KeyAction::Remove);
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  event->accept();
}

void PictureBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The cursor is drawn only with focus, so gaining or losing focus needs a repaint.
  update();
  // A click that gives the focus acts at the pointer, not at the cursor.
  if (!cursorCell_.isEmpty() && event->reason() != Qt::MouseFocusReason) emit CursorMoved(CursorPoint());
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

// The cursor moves before the signal goes out, so a handler already finds it in the pressed cell.
// When arrows pan, it is left alone.
void PictureBox::mousePressEvent(QMouseEvent* event) {
  // The keyboard goes on from where the mouse was.
  if (!cursorCell_.isEmpty() && !arrowsPan_) {
    const QPointF at = event->position();
    SetCursorCell(QPoint(static_cast<int>(at.x() / cursorCell_.width()),
                         static_cast<int>(at.y() / cursorCell_.height())));
  }
  emit MousePressed(event);
}
void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  if (outlineRadius_ > 0) {
    // The old ring's area must be marked before pointer_ changes, or traces of it would remain.
    if (pointer_) update(outlineRect());
    pointer_ = event->position().toPoint();
    update(outlineRect());
  }
  emit MouseMoved(event);
}
void PictureBox::mouseReleaseEvent(QMouseEvent* event) { emit MouseReleased(event); }
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) { emit MouseDoubleClicked(event); }
void PictureBox::wheelEvent(QWheelEvent* event) {
  // Counts connected slots, so a box whose wheel signal nobody uses does not swallow the
  // scrolling.
  if (receivers(SIGNAL(WheelTurned(QWheelEvent*))) == 0) {
    event->ignore();  // let a surrounding scroll area scroll
    return;
  }
  emit WheelTurned(event);
}
