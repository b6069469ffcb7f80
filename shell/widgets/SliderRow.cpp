/*
 * Puts a caption, a slider and a number label into a row of fixed height and reports the slider's
 * changes. The slider alone holds the position; the label is only a display, rewritten on each
 * change before Moved goes out, so a listener that answers a user's move with SetValueText has the
 * last word.
 */
#include "SliderRow.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <algorithm>

SliderRow::SliderRow(QWidget* parent, int low, int high, int start, int pageStep, bool withCaptionLine)
    : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  caption_ = new QLabel(this);
  caption_->setFixedHeight(14);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setRange(low, high);
  // The range comes first: a new QSlider spans 0 to 99 and would cut a start of 150 down to 99.
  slider_->setValue(start);
  slider_->setPageStep(pageStep);
  slider_->setFixedHeight(SliderHeight);
  caption_->setBuddy(slider_);
  value_ = new QLabel(QString::number(start), this);
  // Room for four digits, so the slider keeps its length when the number goes from 9 to 10.
  value_->setFixedWidth(QFontMetrics(font()).horizontalAdvance("0000") + 4);
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (withCaptionLine) {
    layout->addWidget(caption_, 0, 0, 1, 2);
    layout->addWidget(slider_, 1, 0);
    layout->addWidget(value_, 1, 1);
    setFixedHeight(Height);
  } else {
    layout->addWidget(caption_, 0, 0);
    layout->addWidget(slider_, 0, 1);
    layout->addWidget(value_, 0, 2);
    // Spare width goes to the slider, not to the caption or the number.
    layout->setColumnStretch(1, 1);
    setFixedHeight(SliderHeight);
  }
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    value_->setText(QString::number(value));
    emit Moved(value);
  });
}

void SliderRow::SetCaption(const QString& caption) {
  caption_->setText(caption);
  slider_->setAccessibleName(caption);
}

void SliderRow::SetCaptionCentred(bool centred) {
  caption_->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

int SliderRow::Value() const { return slider_->value(); }

void SliderRow::SetValue(int value) {
  slider_->setValue(value);
  // QSlider signals nothing when the value is unchanged, so the number is written here too;
  // reading it back shows the value after clamping to the range.
  value_->setText(QString::number(slider_->value()));
}

void SliderRow::SetValueText(const QString& text) {
  // The label only ever widens, so switching between texts does not make the slider jump back and
  // forth.
  value_->setFixedWidth(std::max(value_->width(), QFontMetrics(value_->font()).horizontalAdvance(text) + 4));
  value_->setText(text);
}
