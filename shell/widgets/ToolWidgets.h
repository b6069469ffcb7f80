// Small builders for the controls of the tool groups: each registers its captions and gives
// the control a name for keyboard and screen-reader users.
#pragma once

#include <QRect>
#include <QString>
#include <initializer_list>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
struct Shell;

// An empty en keeps the Russian caption in both languages; ruAgain is the Russian caption
// after switching back, where it differs.
QPushButton* MakeButton(Shell& shell, QWidget* parent, const char* ru, const char* en = "",
                        const char* ruAgain = "");
QCheckBox* MakeCheckBox(Shell& shell, QWidget* parent, const char* ru, const char* en = "");
QRadioButton* MakeRadio(Shell& shell, QWidget* parent, const char* ru, const char* en = "");
QLabel* MakeLabel(Shell& shell, QWidget* parent, const char* ru, const char* en = "",
                  const char* ruAgain = "");
// An edit with its start text and accessible name in both languages; a label given is its buddy.
QLineEdit* MakeEdit(Shell& shell, QWidget* parent, const char* text, const char* nameRu, const char* nameEn,
                    QLabel* label = nullptr);
// A control's accessible name and its tooltip, in both languages.
void SetName(Shell& shell, QWidget* widget, const char* ru, const char* en);
void SetTip(Shell& shell, QWidget* widget, const char* ru, const char* en);
// The keys of a picture box, in both languages: its tooltip and accessible description.
void SetKeysHelp(Shell& shell, QWidget* box, const char* ru, const char* en);
// A row at geometry holding the widgets side by side at their natural widths, left-aligned.
QWidget* MakeRow(QWidget* parent, const QRect& geometry, std::initializer_list<QWidget*> widgets);
