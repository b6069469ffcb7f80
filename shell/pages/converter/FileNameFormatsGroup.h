// The Options page's group "Конвертер карт. Форматы имен": the five modifiers that selecting a
// map file appends to its name for the converter's name fields.
#pragma once

#include <array>

#include "widgets/CollapsibleGroup.h"

class QLineEdit;
struct ConverterSettings;
struct Shell;

class FileNameFormatsGroup : public CollapsibleGroup {
  Q_OBJECT
 public:
  FileNameFormatsGroup(Shell& shell, QWidget* parent = nullptr);
  // The modifiers as typed now.
  void ReadInto(ConverterSettings& settings) const;

 private:
  std::array<QLineEdit*, 5> edits_{};
};
