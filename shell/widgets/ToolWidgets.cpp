/*
 * Builds controls and registers their Russian and English texts with shell.captions instead of
 * setting them on the widgets directly. Each control is created under the parent passed in, which
 * owns it from then on. MakeRow is the exception in kind: it registers nothing and gathers
 * finished controls into a laid-out strip.
 */
#include "ToolWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "frame/Captions.h"
#include "frame/Shell.h"

namespace {
QString utf8(const char* text) {
  return QString::fromUtf8(text);
}
}  // namespace

QPushButton* MakeButton(Shell& shell, QWidget* parent, const char* ru, const char* en, const char* ruAgain) {
  auto* button = new QPushButton(parent);
  shell.captions.Add(button, utf8(ru), utf8(en), utf8(ruAgain));
  return button;
}

QCheckBox* MakeCheckBox(Shell& shell, QWidget* parent, const char* ru, const char* en) {
  auto* box = new QCheckBox(parent);
  shell.captions.Add(box, utf8(ru), utf8(en));
  return box;
}

QRadioButton* MakeRadio(Shell& shell, QWidget* parent, const char* ru, const char* en) {
  auto* radio = new QRadioButton(parent);
  shell.captions.Add(radio, utf8(ru), utf8(en));
  return radio;
}

QLabel* MakeLabel(Shell& shell, QWidget* parent, const char* ru, const char* en, const char* ruAgain) {
  auto* label = new QLabel(parent);
  shell.captions.Add(label, utf8(ru), utf8(en), utf8(ruAgain));
  return label;
}

QLineEdit* MakeEdit(Shell& shell, QWidget* parent, const char* text, const char* nameRu, const char* nameEn,
                    QLabel* label) {
  // The start text is set once and not registered, since it is content to edit; only the
  // accessible name comes in two languages.
  auto* edit = new QLineEdit(utf8(text), parent);
  SetName(shell, edit, nameRu, nameEn);
  // As the label's buddy, the edit gets the focus when the label's mnemonic is pressed.
  if (label) label->setBuddy(edit);
  return edit;
}

void SetName(Shell& shell, QWidget* widget, const char* ru, const char* en) {
  shell.captions.AddName(widget, utf8(ru), utf8(en));
}

void SetTip(Shell& shell, QWidget* widget, const char* ru, const char* en) {
  shell.captions.AddTip(widget, utf8(ru), utf8(en));
}

void SetKeysHelp(Shell& shell, QWidget* box, const char* ru, const char* en) {
  // One registered text serves two properties, hence the callback. It holds box as a plain
  // pointer, so it may run only while box exists.
  shell.captions.Add(box, utf8(ru), utf8(en), [box](const QString& text) {
    box->setToolTip(text);
    box->setAccessibleDescription(text);
  });
}

QWidget* MakeRow(QWidget* parent, const QRect& geometry, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  row->setGeometry(geometry);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  for (QWidget* widget : widgets) {
    // The controls may have been made under another parent; from here the row owns them and its
    // layout places them, whatever geometry they had before.
    widget->setParent(row);
    layout->addWidget(widget);
  }
  // The stretch takes the width left over, which would otherwise be spread among the controls.
  layout->addStretch(1);
  return row;
}
