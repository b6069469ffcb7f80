// The converter's "Ручные настройки" ("Custom format") settings: a scrolling stack of one group
// per component with its name field and its output check boxes.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;
class CollapsibleGroup;
class GroupStack;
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

 private:
  struct Box {
    QCheckBox* Widget;
    bool ConverterSettings::*Field;
  };
  struct Name {
    QLineEdit* Widget;
    std::string ConverterSettings::*Field;
  };

  CollapsibleGroup* group(const QString& name, int height, QVBoxLayout*& layout);
  QCheckBox* box(QWidget* parent, QVBoxLayout* layout, const QString& name, bool ConverterSettings::*field);
  QLineEdit* nameRow(QWidget* parent, QVBoxLayout* layout, const QString& name, std::string ConverterSettings::*field,
                     QLabel** label);
  void buildHeader();
  void buildMinimap();
  void buildMapData();
  void buildPassTable();
  void buildSprites();
  void buildSvaCfg();
  void shareCaptions();

  Shell& shell_;
  GroupStack* stack_;
  std::vector<Box> boxes_;
  std::vector<Name> names_;
  // Controls that take the caption of another (the header's "Save as Dat" and "Filename", the
  // minimap's "Save as BMP" and "Save as PNG").
  std::vector<QCheckBox*> datBoxes_;
  std::vector<QLabel*> fileNameLabels_;
  std::vector<QCheckBox*> bmpBoxes_;
  std::vector<QCheckBox*> pngBoxes_;
  QLineEdit* columns_ = nullptr;
  QSlider* scale_ = nullptr;
};
