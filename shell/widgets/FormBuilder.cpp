/*
 * Fills a group's body with fixed-height rows from the top and hands the captioned widgets to the
 * shell's caption registry. The widget makers all pass through place, which puts a widget into the
 * open side-by-side row if there is one and into the column otherwise. AddGroup makes the
 * surrounding group, whose body a builder can then fill.
 */
#include "FormBuilder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "CollapsibleGroup.h"
#include "GroupStack.h"
#include "SliderRow.h"
#include "frame/Captions.h"
#include "frame/Shell.h"

FormBuilder::FormBuilder(Shell& shell, QWidget* body) : shell_(shell), body_(body) {
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(4, 1, 4, 1);
  column_->setSpacing(0);
  // This stretch stays the last item and takes up the spare height, which keeps the rows packed at
  // the top.
  column_->addStretch(1);
}

// In the column the widget goes just before the trailing stretch: with two rows present count() is
// 3, so it is inserted at index 2.
template <class T>
T* FormBuilder::place(T* widget, int height) {
  widget->setFixedHeight(height);
  if (row_) {
    row_->addWidget(widget);
  } else {
    column_->insertWidget(column_->count() - 1, widget);
  }
  return widget;
}

QCheckBox* FormBuilder::Check(const QString& ru, const QString& en, const QString& ruAgain) {
  auto* box = place(new QCheckBox(body_), CheckRowHeight);
  shell_.captions.Add(box, ru, en, ruAgain);
  return box;
}

QRadioButton* FormBuilder::Radio(const QString& ru, const QString& en, const QString& ruAgain) {
  auto* radio = place(new QRadioButton(body_), CheckRowHeight);
  shell_.captions.Add(radio, ru, en, ruAgain);
  return radio;
}

QLabel* FormBuilder::Label(const QString& ru, const QString& en, const QString& ruAgain) {
  auto* label = place(new QLabel(body_), LabelRowHeight);
  shell_.captions.Add(label, ru, en, ruAgain);
  return label;
}

QPushButton* FormBuilder::Button(const QString& ru, const QString& en) {
  auto* button = place(new QPushButton(body_), EditRowHeight);
  shell_.captions.Add(button, ru, en);
  return button;
}

QLineEdit* FormBuilder::Edit(const QString& text) { return place(new QLineEdit(text, body_), EditRowHeight); }

SliderRow* FormBuilder::Slider(const QString& ru, const QString& en, int low, int high, int start, int pageStep,
                               const QString& ruAgain) {
  auto* slider = place(new SliderRow(body_, low, high, start, pageStep), SliderRow::Height);
  shell_.captions.Add(slider, ru, en, [slider](const QString& text) { slider->SetCaption(text); }, ruAgain);
  return slider;
}

// Rows do not nest: a second call without EndRow starts another row below, since the holder goes
// into the column each time.
QHBoxLayout* FormBuilder::BeginRow(int height) {
  auto* holder = new QWidget(body_);
  holder->setFixedHeight(height);
  column_->insertWidget(column_->count() - 1, holder);
  row_ = new QHBoxLayout(holder);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(4);
  return row_;
}

void FormBuilder::EndRow() { row_ = nullptr; }

void FormBuilder::Add(QWidget* widget, int height) {
  // The body becomes the parent, and so the owner, of a widget made elsewhere.
  widget->setParent(body_);
  place(widget, height);
}

void FormBuilder::AddSpace(int height) {
  if (row_) {
    // In an open row the space runs sideways, so height is then a width in pixels.
    row_->addSpacing(height);
  } else {
    column_->insertSpacing(column_->count() - 1, height);
  }
}

// The help callback copies the key but keeps a reference to shell, which must therefore outlive
// the group. A null helpKey leaves the help button out.
CollapsibleGroup* AddGroup(Shell& shell, GroupStack& stack, const QString& ru, const QString& en, int fullHeight,
                           const char* helpKey, bool foldable, const QString& ruAgain) {
  auto* group = new CollapsibleGroup;
  group->SetFullHeight(fullHeight);
  group->SetGroupHeight(fullHeight);
  shell.captions.Add(group, ru, en, ruAgain);
  // "?" first: Tab then meets the small buttons as they stand, left to right.
  if (helpKey) group->AddHelpButton([&shell, key = std::string(helpKey)] { shell.RunCommand(key); });
  if (foldable) group->AddFoldButton();
  stack.Add(group);
  return group;
}
