/*
 * Builds the groups of output check boxes and name fields and carries their state to and from
 * ConverterSettings. A check box or name field is stored together with a pointer to the settings
 * member it stands for, so ReadInto and ShowNames are plain loops over boxes_ and names_. The
 * sprite columns and the scale slider are read separately. Captions that repeat across groups are
 * registered once, after all the groups exist.
 */
#include "CustomFormatPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "frame/Captions.h"
#include "frame/Shell.h"
#include "mapfiles/MapConverter.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/GroupStack.h"
#include "widgets/PageFields.h"

namespace {
// Until a map file is selected every name field shows what its settings start with.
const ConverterSettings Defaults;
// Rows low enough for the groups' heights: one name row and the check boxes fit exactly.
constexpr int NameRowHeight = 17;

using Caption = CustomFormatPanel::Caption;
using C = ConverterSettings;

// The groups made of a name field and check boxes only.
struct SimpleGroup {
  const char* Object;
  const char* Ru;
  const char* En;
  int Height;
  const char* NameEdit;
  // A pointer to a member, not to a value: it is applied to Defaults when the field is built and
  // to the caller's settings when the field is read or shown.
  std::string C::*NameField;
  // The check boxes appear in this order, below the name field.
  std::vector<CustomFormatPanel::Output> Outputs;
};
// The order of the table is the order in which the groups are added to the stack. Entries with a
// shared caption leave Ru and En null, since output reads those for Own alone. A new group of this
// shape needs a row here and, for the accessible name of its edit, one in nameRow.
const std::vector<SimpleGroup>& simpleGroups() {
  static const std::vector<SimpleGroup> groups = {
      {"headerGroup", "Заголовок", "Process Map Header", 52, "headerName", &C::HeaderName,
       {{"headerDat", &C::HeaderDat, Caption::Dat}}},
      {"minimapGroup", "Миникарта", "Process Minimap", 84, "minimapName", &C::MinimapName,
       {{"minimapDat", &C::MinimapDat, Caption::Dat},
        {"minimapBmp", &C::MinimapBmp, Caption::Bmp},
        {"minimapPng", &C::MinimapPng, Caption::Png}}},
      {"mapDataGroup", "Индексы клеток (сама карта)", "Process Map Data", 69, "mapDataName", &C::MapDataName,
       {{"mapDataDat", &C::MapDataDat, Caption::Dat},
        {"mapDataTxt", &C::MapDataTxt, Caption::Own, "Сохранять как TXT", "Save as TXT"}}},
      {"passTableGroup", "Таблица проходимости", "Process Passtable", 51, "passTableName", &C::PassTableName,
       {{"passTableDat", &C::PassTableDat, Caption::Dat}}},
  };
  return groups;
}

// Returns the group it was given, so that the name can be set within the expression that creates
// the group.
CollapsibleGroup* named(CollapsibleGroup* group, const char* object) {
  group->setObjectName(object);
  return group;
}
}  // namespace

// stack_ must exist before the build methods, which add their groups to it. shareCaptions comes
// last because it takes the first element of each shared list, and front() on an empty vector is
// undefined.
CustomFormatPanel::CustomFormatPanel(Shell& shell, QWidget* parent) : QWidget(parent), shell_(shell) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QGroupBox(this);
  frame->setObjectName("customFormatGroup");
  shell.captions.Add(frame, "Ручные настройки", "Custom format");
  outer->addWidget(frame);
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(2, 2, 2, 2);
  stack_ = new GroupStack(frame);
  stack_->setObjectName("customFormatStack");
  inner->addWidget(stack_);

  buildSimpleGroups();
  buildSprites();
  buildSvaCfg();
  shareCaptions();
}

// Adds one check box, starts it from Defaults and records it for ReadInto. An Own box gets its
// caption at once; the others are added blank and put into the list of their kind, for
// shareCaptions to fill in.
void CustomFormatPanel::output(FormBuilder& form, const Output& item) {
  QCheckBox* box;
  if (item.Shared == Caption::Own) {
    box = form.Check(item.Ru, item.En);
  } else {
    box = new QCheckBox;
    form.Add(box, CheckRowHeight);
    (item.Shared == Caption::Dat ? datBoxes_ : item.Shared == Caption::Bmp ? bmpBoxes_ : pngBoxes_).push_back(box);
  }
  box->setObjectName(item.Name);
  box->setChecked(Defaults.*item.Field);
  boxes_.push_back({box, item.Field});
}

// Adds a label and an edit in one row and records the edit for ReadInto and ShowNames. The label
// has no text yet and is left in lastLabel_, so the caller has to caption it or put it into
// fileNameLabels_ before the next nameRow replaces it.
QLineEdit* CustomFormatPanel::nameRow(FormBuilder& form, const char* name, std::string ConverterSettings::*field) {
  form.BeginRow(NameRowHeight);
  lastLabel_ = new QLabel;
  form.Add(lastLabel_, NameRowHeight);
  auto* edit = new QLineEdit(QString::fromStdString(Defaults.*field));
  form.Add(edit, NameRowHeight);
  form.EndRow();
  edit->setObjectName(name);
  static const struct {
    const char* edit;
    const char* ru;
    const char* en;
  } fileNames[] = {{"headerName", "Имя файла заголовка", "Header file name"},
                   {"minimapName", "Имя файла миникарты", "Minimap file name"},
                   {"mapDataName", "Имя файла индексов клеток", "Map data file name"},
                   {"passTableName", "Имя файла таблицы проходимости", "Passtable file name"},
                   {"spritesName", "Имя файла спрайтов", "Sprites file name"},
                   {"svaName", "Имя файла cfg", "SVA cfg file name"}};
  // Compares the texts, not the pointers. An edit whose name is missing from the table gets no
  // accessible name.
  for (const auto& f : fileNames)
    if (QString(name) == f.edit) shell_.captions.AddName(edit, QString::fromUtf8(f.ru), f.en);
  // Empty until a map is chosen; the map's name fills it.
  shell_.captions.AddHint(edit, "имя файла", "file name");
  lastLabel_->setBuddy(edit);
  names_.push_back({edit, field});
  return edit;
}

void CustomFormatPanel::buildSimpleGroups() {
  for (const SimpleGroup& g : simpleGroups()) {
    CollapsibleGroup* group = named(AddGroup(shell_, *stack_, g.Ru, g.En, g.Height, nullptr, false), g.Object);
    FormBuilder form(shell_, group->Body());
    nameRow(form, g.NameEdit, g.NameField);
    fileNameLabels_.push_back(lastLabel_);
    for (const Output& item : g.Outputs) output(form, item);
  }
}

// Built by hand, because the columns row and the slider do not fit the shape of SimpleGroup. The
// check boxes still go through output and the name through nameRow, so ReadInto finds them like
// the others.
void CustomFormatPanel::buildSprites() {
  CollapsibleGroup* group = named(AddGroup(shell_, *stack_, "Спрайты", "Process Sprites", 167, nullptr, false), "spritesGroup");
  FormBuilder form(shell_, group->Body());
  output(form, {"spritesDat", &C::SpritesDat, Caption::Dat});
  output(form, {"spritesBmp", &C::SpritesBmp, Caption::Bmp});
  output(form, {"spritesPng", &C::SpritesPng, Caption::Png});
  output(form, {"spritesGrid", &C::SpritesGrid, Caption::Own, "Разделить спрайты сеткой", "Split sprites by grid"});

  form.BeginRow(NameRowHeight);
  QLabel* width = form.Label("Ширина картинки", "Width");
  columns_ = form.Edit(QString::number(Defaults.Columns));
  columns_->setFixedSize(36, NameRowHeight);
  columns_->setObjectName("spriteColumns");
  shell_.captions.AddName(columns_, "Ширина картинки в спрайтах", "Sheet width in sprites");
  width->setBuddy(columns_);
  form.Label("Спрайтов", "Sprites");
  form.EndRow();

  output(form, {"spritesSingleBmp", &C::SpritesSingleBmp, Caption::Own, "Сохранять как единый битмап",
                "Save as Single Bitmap"});
  output(form, {"spritesSinglePng", &C::SpritesSinglePng, Caption::Own, "Сохранять как единый PNG",
                "Save as Single PNG"});
  nameRow(form, "spritesName", &C::SpritesName);
  fileNameLabels_.push_back(lastLabel_);

  form.BeginRow(CheckRowHeight);
  QLabel* min = form.Label("Размер: мин.", "Size: min");
  scale_ = new QSlider(Qt::Horizontal);
  form.Add(scale_, CheckRowHeight);
  scale_->setObjectName("singleBitmapScale");
  shell_.captions.AddName(scale_, "Размер единой картинки", "Single bitmap size");
  shell_.captions.AddTip(scale_, "Размер единой картинки всех спрайтов", "Size of the single picture of every sprite");
  scale_->setRange(1, 64);
  // QSlider keeps its value within the range, so ReadInto gets a number from 1 to 64.
  scale_->setValue(Defaults.ScalePosition);
  min->setBuddy(scale_);
  form.Label("макс.", "max");
  form.EndRow();
}

void CustomFormatPanel::buildSvaCfg() {
  CollapsibleGroup* group =
      named(AddGroup(shell_, *stack_, "cfg - файл", "SVA cfg file", 53, nullptr, false, "SVA cfg - файл"), "svaCfgGroup");
  FormBuilder form(shell_, group->Body());
  nameRow(form, "svaName", &C::SvaName);
  // This label stays out of fileNameLabels_, so its caption is registered here although the text
  // is the same.
  shell_.captions.Add(lastLabel_, "Имя файла", "Filename");
  output(form, {"svaCfg", &C::SvaCfg, Caption::Own, "Создавать", "Generate"});
}

// Registers each repeated caption once, on the first control of its list, and lets the callback
// pass the text on to the whole list. With the groups built above that is five Dat boxes, five
// file name labels, two BMP boxes and two PNG boxes.
void CustomFormatPanel::shareCaptions() {
  const auto shared = [this](auto& controls, const char* ru, const char* en) {
    // The callback refers to the member vector and does not copy it, so the panel must live as
    // long as the caption can still be set.
    shell_.captions.Add(controls.front(), ru, en, [&controls](const QString& text) {
      for (auto* control : controls) control->setText(text);
    });
  };
  shared(datBoxes_, "Сохранять как Dat", "Save as Dat");
  shared(fileNameLabels_, "Имя файла", "Filename");
  shared(bmpBoxes_, "Сохранять как BMP", "Save as BMP");
  shared(pngBoxes_, "Сохранять как PNG", "Save as PNG");
}

// Writes the members that have a control in this panel; the directions, the sub-folder and the
// modifiers keep their values. Names are taken as typed, so an empty field gives an empty string.
void CustomFormatPanel::ReadInto(ConverterSettings& settings) const {
  for (const Box& b : boxes_) settings.*b.Field = b.Widget->isChecked();
  for (const Name& n : names_) settings.*n.Field = n.Widget->text().toStdString();
  settings.Columns = FieldNumber(columns_, "10");
  settings.ScalePosition = scale_->value();
}

// Replaces whatever is typed in the name fields and leaves the check boxes, columns and scale
// alone. Text that the caller wants to keep must go through ReadInto first.
void CustomFormatPanel::ShowNames(const ConverterSettings& settings) {
  for (const Name& n : names_) n.Widget->setText(QString::fromStdString(settings.*n.Field));
}
