/*
 * Shows a group as a caption line above a body and folds it by changing one fixed height.
 * SetGroupHeight is the single place where that height changes: it resizes the frame, hides or
 * shows the body and refreshes the fold button's sign, and Toggle goes through it. The small
 * buttons are optional, so the helpers that update them check for null first.
 */
#include "CollapsibleGroup.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int SmallButtonSide = 17;
}

CollapsibleGroup::CollapsibleGroup(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  title_ = new QLabel(this);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  title_->move(4, 1);
  body_ = new QWidget(this);
  SetGroupHeight(CaptionHeight);
}

void CollapsibleGroup::SetTitle(const QString& title) {
  title_->setText(title);
  title_->adjustSize();
  setAccessibleName(title);
  updateAccessibleNames();
}

void CollapsibleGroup::SetButtonWords(const QString& help, const QString& fold) {
  helpWord_ = help;
  foldWord_ = fold;
  updateAccessibleNames();
}

void CollapsibleGroup::updateAccessibleNames() {
  if (help_) help_->setAccessibleName((helpName_.isEmpty() ? helpWord_ : helpName_) + ": " + title_->text());
  if (fold_) fold_->setAccessibleName(foldWord_ + ": " + title_->text());
}

QString CollapsibleGroup::Title() const { return title_->text(); }

// Only stores the value; the frame and the fold button's sign stay as they are until
// SetGroupHeight runs.
void CollapsibleGroup::SetFullHeight(int height) { fullHeight_ = height; }

void CollapsibleGroup::SetGroupHeight(int height) {
  height_ = height;
  setFixedHeight(height);
  body_->setVisible(height > CaptionHeight);
  updateFoldCaption();
}

// A group standing at a start height between the two first grows to full; only the next click
// collapses it.
void CollapsibleGroup::Toggle() { SetGroupHeight(height_ == fullHeight_ ? CaptionHeight : fullHeight_); }

QPushButton* CollapsibleGroup::smallButton(const QString& caption) {
  auto* button = new QPushButton(caption, this);
  QFont bold = button->font();
  bold.setBold(true);
  button->setFont(bold);
  button->setFixedSize(SmallButtonSide, SmallButtonSide);
  button->setFlat(false);
  button->setStyleSheet("padding: 0px;");
  return button;
}

QPushButton* CollapsibleGroup::AddHelpButton(std::function<void()> onHelp, const QString& caption) {
  help_ = smallButton(caption);
  if (caption != "?") help_->setFixedWidth(help_->fontMetrics().horizontalAdvance(caption) + 10);
  helpName_ = caption == "?" ? QString() : caption;
  updateAccessibleNames();
  connect(help_, &QPushButton::clicked, this, [onHelp = std::move(onHelp)] { onHelp(); });
  placeButtons();
  return help_;
}

QPushButton* CollapsibleGroup::AddFoldButton() {
  fold_ = smallButton("^");
  updateAccessibleNames();
  connect(fold_, &QPushButton::clicked, this, &CollapsibleGroup::Toggle);
  updateFoldCaption();
  placeButtons();
  return fold_;
}

void CollapsibleGroup::updateFoldCaption() {
  // When the full height is no more than the caption line, the group counts as collapsed and shows
  // "V".
  if (fold_) fold_->setText(height_ == fullHeight_ && height_ > CaptionHeight ? "^" : "V");
}

void CollapsibleGroup::placeButtons() {
  // Filled from the right edge: at width 200 a 17-pixel fold button lands at x 182 and an equally
  // wide help button at 165.
  int right = width() - 1;
  for (QPushButton* button : {fold_, help_}) {
    if (!button) continue;
    right -= button->width();
    button->move(right, 0);
    button->raise();
  }
}

void CollapsibleGroup::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Collapsed, the height would come to 16 - 16 - 3 = -3, so it is held at 0.
  body_->setGeometry(2, CaptionHeight + 1, width() - 4, std::max(0, height() - CaptionHeight - 3));
  placeButtons();
}
