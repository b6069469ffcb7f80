/*
 * Shows the filename modifiers as labelled edits and copies their text into ConverterSettings on
 * request. One table supplies the captions, object names and target members, and the index of a
 * row is also the index of its edit in edits_.
 */
#include "FileNameFormatsGroup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "frame/Captions.h"
#include "frame/Shell.h"
#include "mapfiles/MapConverter.h"

namespace {
struct Modifier {
  const char* Ru;
  const char* En;
  const char* Name;  // object and accessible name of the edit
  std::string ConverterSettings::*Field;
};
// Must have as many rows as edits_ has elements, since both are indexed by the same i. The order
// also decides the place in the grid.
const std::array<Modifier, 5> Modifiers = {{
    {"Миникарта. <Имя карты>", "Minimap. <Map name>", "minimapModifier", &ConverterSettings::MinimapModifier},
    {"Заголовок. <Имя карты>", "Header. <Map name>", "headerModifier", &ConverterSettings::HeaderModifier},
    {"Индексы. <Имя карты>", "Map data. <Map name>", "mapDataModifier", &ConverterSettings::MapDataModifier},
    {"Проходимости. <Имя карты>", "Passtable. <Map name>", "passTableModifier", &ConverterSettings::PassTableModifier},
    {"Спрайты карты. <Имя карты>", "Map tiles. <Map name>", "spritesModifier", &ConverterSettings::SpritesModifier},
}};
constexpr int FormatsGroupHeight = 95;
constexpr int RowsPerColumn = 3;
}  // namespace

FileNameFormatsGroup::FileNameFormatsGroup(Shell& shell, QWidget* parent) : CollapsibleGroup(parent) {
  setObjectName("fileNameFormatsGroup");
  SetFullHeight(FormatsGroupHeight);
  SetGroupHeight(FormatsGroupHeight);
  // Keeps a reference to shell, which must outlive the button.
  AddHelpButton([&shell] { shell.RunCommand("HRenaming"); });
  shell.captions.Add(this, "Конвертер карт. Форматы имен", "Map converter. Filename modifiers");

  auto* grid = new QGridLayout(Body());
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  const ConverterSettings defaults;
  for (size_t i = 0; i < Modifiers.size(); ++i) {
    const Modifier& m = Modifiers[i];
    auto* label = new QLabel(Body());
    shell.captions.Add(label, m.Ru, m.En);
    auto* edit = new QLineEdit(QString::fromStdString(defaults.*m.Field), Body());
    edit->setObjectName(m.Name);
    shell.captions.AddName(edit, m.Ru, m.En);
    label->setBuddy(edit);
    // Fills downwards, three rows to a pair of grid columns: index 2 goes to row 2, column 0, and
    // index 4 to row 1, column 2, with its edit in column 3. The division must come before the
    // multiplication, or index 2 would land in column 1.
    const int row = static_cast<int>(i) % RowsPerColumn, column = static_cast<int>(i) / RowsPerColumn * 2;
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    edits_[i] = edit;
  }
  // Columns 1 and 3 hold the edits, which share the spare width equally.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
}

// The text is copied without trimming, and members other than the modifiers stay untouched.
void FileNameFormatsGroup::ReadInto(ConverterSettings& settings) const {
  for (size_t i = 0; i < Modifiers.size(); ++i) settings.*Modifiers[i].Field = edits_[i]->text().toStdString();
}
