/*
 * Measures and paints a check box whose caption wraps in the width left beside the indicator. A
 * layout asks heightForWidth about a width, and paintEvent later draws into the size granted. Both
 * sides use indicatorSpace and TextFlags; if they differed, the caption could break into more
 * lines than the height allows for.
 */
#include "WrapCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int TextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;
}

WrapCheckBox::WrapCheckBox(QWidget* parent) : QCheckBox(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int WrapCheckBox::indicatorSpace() const {
  return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect WrapCheckBox::textRect(int width) const {
  // The height of 10000 leaves room for as many lines as the wrapping needs, and the width stays
  // at least 1 even when the box is narrower than its indicator.
  return fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - indicatorSpace()), 10000), TextFlags, text());
}

QSize WrapCheckBox::sizeHint() const {
  const QSize oneLine = QCheckBox::sizeHint();
  // The preferred width stays that of one line, while the height follows the present width: a 300
  // pixel caption in a box 120 wide asks for 300 by the height needed at 120.
  return QSize(oneLine.width(), heightForWidth(width() > 0 ? width() : oneLine.width()));
}

QSize WrapCheckBox::minimumSizeHint() const {
  // Eight average characters suffice as a minimum, so a layout can narrow the box far below its
  // one-line width.
  return QSize(indicatorSpace() + fontMetrics().averageCharWidth() * 8, QCheckBox::minimumSizeHint().height());
}

int WrapCheckBox::heightForWidth(int width) const {
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  // With an indicator of 16, a text 15 high gives 18 and one 45 high gives 47.
  return std::max(indicator, textRect(width).height()) + 2;
}

void WrapCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QStyleOptionButton indicator = option;
  indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  // Centred by hand over the full height, so the indicator sits beside the middle of a wrapped
  // caption.
  indicator.rect.moveTop((height() - indicator.rect.height()) / 2);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
  const QRect area = rect().adjusted(indicatorSpace(), 0, 0, 0);
  // The text is drawn directly, not by the style, so the disabled colour has to be picked here.
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(area, TextFlags, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = area.intersected(textRect(width()).translated(indicatorSpace(), (height() - textRect(width()).height()) / 2)).adjusted(-1, 0, 1, 0);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
