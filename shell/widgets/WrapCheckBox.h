// A check box whose caption wraps onto further lines when the box is narrower than the text,
// for long captions in narrow panels; otherwise an ordinary QCheckBox (text(), clicks, keys).
#pragma once

#include <QCheckBox>

class WrapCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit WrapCheckBox(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  int indicatorSpace() const;
  QRect textRect(int width) const;
};
