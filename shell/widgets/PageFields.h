// Reading the number fields of a page: every typed number is cleaned the one way the program
// cleans numbers, then its leading sign and digits are taken.
#pragma once

#include <QLineEdit>
#include <string>

#include "common/NumberText.h"

inline std::string FieldText(const QLineEdit* edit) {
  return edit->text().toStdString();
}

inline int FieldNumber(const QLineEdit* edit, const char* fallback = "0") {
  return NumberOfText(CleanNumberText(FieldText(edit), fallback));
}
