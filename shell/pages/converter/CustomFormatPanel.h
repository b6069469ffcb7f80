// The converter's "Ручные настройки" ("Custom format") settings: a scrolling stack of one group
// per component with its name field and its output check boxes.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class FormBuilder;
class GroupStack;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
struct ConverterSettings;
struct Shell;

class CustomFormatPanel : public QWidget {
  Q_OBJECT
 public:
  CustomFormatPanel(Shell& shell, QWidget* parent = nullptr);

  // The check boxes, name fields, columns and scale as the user set them now.
  void ReadInto(ConverterSettings& settings) const;
  // Shows the name fields of settings (after a file was selected).
  void ShowNames(const ConverterSettings& settings);

  // Check boxes whose caption follows another's: the header's "Save as Dat" (Dat), the
  // minimap's "Save as BMP" (Bmp) and "Save as PNG" (Png); Own ones have captions of their own.
  enum class Caption { Own, Dat, Bmp, Png };
  struct Output {
    const char* Name;
    bool ConverterSettings::*Field;
    Caption Shared;
    const char* Ru = nullptr;
    const char* En = nullptr;
  };

 private:
  void buildSimpleGroups();
  void buildSprites();
  void buildSvaCfg();
  void shareCaptions();
  void output(FormBuilder& form, const Output& item);
  QLineEdit* nameRow(FormBuilder& form, const char* name, std::string ConverterSettings::*field);

  struct Box {
    QCheckBox* Widget;
    bool ConverterSettings::*Field;
  };
  struct Name {
    QLineEdit* Widget;
    std::string ConverterSettings::*Field;
  };

  Shell& shell_;
  GroupStack* stack_;
  std::vector<Box> boxes_;
  std::vector<Name> names_;
  // Controls that take the caption of the first of them.
  std::vector<QCheckBox*> datBoxes_;
  std::vector<QCheckBox*> bmpBoxes_;
  std::vector<QCheckBox*> pngBoxes_;
  std::vector<QLabel*> fileNameLabels_;
  QLabel* lastLabel_ = nullptr;  // of the last name row
  QLineEdit* columns_ = nullptr;
  QSlider* scale_ = nullptr;
};
