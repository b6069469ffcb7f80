// A captioned slider: the caption above (the slider's buddy and accessible name), the slider
// with its range, start and page step, and its position beside it.
#pragma once

#include <QWidget>

class QLabel;
class QSlider;

class SliderRow : public QWidget {
  Q_OBJECT
 public:
  // Rows are this high with a caption line, SliderHeight without.
  static constexpr int Height = 32;
  static constexpr int SliderHeight = 18;

  SliderRow(QWidget* parent, int low, int high, int start, int pageStep, bool withCaptionLine = true);

  void SetCaption(const QString& caption);
  void SetCaptionCentred(bool centred);
  QLabel* Caption() const { return caption_; }
  QSlider* Slider() const { return slider_; }
  int Value() const;
  void SetValue(int value);
  // Shows text in place of the position (until the next move), e.g. what the position means.
  void SetValueText(const QString& text);

 signals:
  // The position changed, by the user or by SetValue.
  void Moved(int value);

 private:
  QLabel* caption_;
  QSlider* slider_;
  QLabel* value_;
};
