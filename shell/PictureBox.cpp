/*
 * Paints an 8-bit picture at a pan offset or stretched over the widget. SetPicture copies the
 * palette into a table of screen colours, while paintEvent reads the pixels through convert at
 * each repaint. The setters only store state and ask for that repaint. Mouse input is passed on as
 * signals.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdint>

#include "platform/Picture8.h"

// The side that reaches the box's edge first is filled and the other scaled to match. A 60 x 80
// picture in a 200 x 200 box compares 12000 with 16000, so it gets the full height and a width of
// 12000 / 80 = 150.
QRect FittedRect(QSize picture, const QRect& box) {
  if (picture.isEmpty() || box.isEmpty()) return QRect(box.topLeft(), QSize(0, 0));
  // Compare the proportions in 64 bits: no rounding decides which side fills the box.
  const int64_t pw = picture.width(), ph = picture.height(), bw = box.width(), bh = box.height();
  QSize size = pw * bh <= ph * bw ? QSize(static_cast<int>(pw * bh / ph), box.height())
                                  : QSize(box.width(), static_cast<int>(ph * bw / pw));
  QRect fitted(QPoint(0, 0), size);
  fitted.moveCenter(box.center());
  return fitted;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), fill_(palette().color(QPalette::Window)) {
  // Qt does not clear the background of such a widget, so paintEvent has to cover every exposed
  // pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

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

QImage PictureBox::convert(const QRect& rect) const {
  QImage image(rect.size(), QImage::Format_RGB32);
  for (int y = 0; y < rect.height(); ++y) {
    // The cast makes the offset a size_t product, which a large picture cannot overflow as it
    // could an int. The rect must lie inside the picture.
    const uint8_t* source = &picture_->Pixels[static_cast<size_t>(rect.top() + y) * picture_->Width + rect.left()];
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < rect.width(); ++x) target[x] = colours_[source[x]];
  }
  return image;
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // A pixel buffer shorter than Width x Height counts as empty, because convert would read past
  // its end.
  const bool empty = !picture_ || picture_->Width <= 0 || picture_->Height <= 0 ||
                     picture_->Pixels.size() < static_cast<size_t>(picture_->Width) * picture_->Height;
  if (empty) {
    painter.fillRect(event->rect(), fill_);
    return;
  }
  const QSize size(picture_->Width, picture_->Height);
  if (stretch_) {
    const QRect target = keepAspect_ ? FittedRect(size, rect()) : rect();
    for (const QRect& strip : QRegion(event->rect()).subtracted(QRegion(target))) painter.fillRect(strip, fill_);
    painter.drawImage(target, convert(QRect(QPoint(0, 0), size)));
    return;
  }
  const QRect placed(origin_, size);
  const QRect visible = placed.intersected(event->rect());
  // The uncovered strips around the picture.
  const QRegion uncovered = QRegion(event->rect()).subtracted(QRegion(visible));
  for (const QRect& strip : uncovered) painter.fillRect(strip, fill_);
  if (visible.isEmpty()) return;
  // Goes from box to picture coordinates: with the origin at (-100, -50), box point (0, 0) shows
  // picture point (100, 50).
  painter.drawImage(visible.topLeft(), convert(visible.translated(-origin_)));
}

void PictureBox::mousePressEvent(QMouseEvent* event) { emit MousePressed(event); }
void PictureBox::mouseMoveEvent(QMouseEvent* event) { emit MouseMoved(event); }
void PictureBox::mouseReleaseEvent(QMouseEvent* event) { emit MouseReleased(event); }
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) { emit MouseDoubleClicked(event); }
void PictureBox::wheelEvent(QWheelEvent* event) {
  if (receivers(SIGNAL(WheelTurned(QWheelEvent*))) == 0) {
    event->ignore();  // let a surrounding scroll area scroll
    return;
  }
  emit WheelTurned(event);
}
