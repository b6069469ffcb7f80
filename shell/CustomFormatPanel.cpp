/*
 * Builds a panel of collapsible groups whose widgets edit the fields of a ConverterSettings. The
 * constructor adds six groups to one stack; box and nameRow create a control and record it
 * together with a pointer to the settings member it edits. ReadInto walks those records to copy
 * the widgets into a settings object, and ShowNames walks the name records the other way. Controls
 * with a common caption are also gathered in lists, which shareCaptions registers once the groups
 * are built.
 */
#include "CustomFormatPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "Captions.h"
#include "CollapsibleGroup.h"
#include "GroupStack.h"
#include "Shell.h"
#include "common/TolmTypes.h"
#include "mapfiles/MapConverter.h"

namespace {
// Until a map file is selected every name field shows what its settings start with.
const ConverterSettings Defaults;
// Rows as low as the groups' heights need: one edit row and the check boxes fit exactly.
constexpr int EditHeight = 18;

// Adding the line to layout gives it an owner, so callers only fill the returned row and never
// delete it.
QHBoxLayout* row(QVBoxLayout* layout) {
  auto* line = new QHBoxLayout;
  line->setSpacing(4);
  layout->addLayout(line);
  return line;
}
}  // namespace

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

  // The order of these calls is the order in which the groups join the stack.
  buildHeader();
  buildMinimap();
  buildMapData();
  buildPassTable();
  buildSprites();
  buildSvaCfg();
  // Must come after the build calls: it takes the first control of each list, and those lists are
  // filled only while the groups are built.
  shareCaptions();
}

// Creates a group of the given height and adds it to the stack. The layout of its body comes back
// through the layout argument, so callers pass g->Body() as the parent of a control and this
// layout as its place.
CollapsibleGroup* CustomFormatPanel::group(const QString& name, int height, QVBoxLayout*& layout) {
  auto* g = new CollapsibleGroup;
  g->setObjectName(name);
  g->SetFullHeight(height);
  g->SetGroupHeight(height);
  layout = new QVBoxLayout(g->Body());
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(0);
  stack_->Add(g);
  return g;
}

// The member pointer ties the check box to one bool setting: the field supplies the initial state
// here and receives the state in ReadInto. A new option therefore needs no code of its own there.
// The box has no text yet; the caller registers a caption for it or puts it in one of the shared
// lists.
QCheckBox* CustomFormatPanel::box(QWidget* parent, QVBoxLayout* layout, const QString& name,
                                  bool ConverterSettings::*field) {
  auto* check = new QCheckBox(parent);
  check->setObjectName(name);
  check->setChecked(Defaults.*field);
  layout->addWidget(check);
  boxes_.push_back({check, field});
  return check;
}

// Adds a label and an edit field on one line and records the field with its string setting, for
// both ReadInto and ShowNames. The label comes back without text through the label argument, and
// the caller has to see that it gets one.
QLineEdit* CustomFormatPanel::nameRow(QWidget* parent, QVBoxLayout* layout, const QString& name,
                                      std::string ConverterSettings::*field, QLabel** label) {
  QHBoxLayout* line = row(layout);
  *label = new QLabel(parent);
  auto* edit = new QLineEdit(QString::fromStdString(Defaults.*field), parent);
  edit->setObjectName(name);
  // The name passed in has to end in "Name", because its last four characters are cut off.
  edit->setAccessibleName(name.chopped(4) + " file name");  // "headerName": "header file name"
  edit->setFixedHeight(EditHeight);
  (*label)->setBuddy(edit);
  line->addWidget(*label);
  line->addWidget(edit, 1);
  names_.push_back({edit, field});
  return edit;
}

void CustomFormatPanel::buildHeader() {
  QVBoxLayout* layout;
  CollapsibleGroup* g = group("headerGroup", 52, layout);
  shell_.captions.Add(g, "Заголовок", "Process Map Header");
  QLabel* label;
  nameRow(g->Body(), layout, "headerName", &ConverterSettings::HeaderName, &label);
  fileNameLabels_.push_back(label);
  // The box and the label above get no caption here; shareCaptions gives them the text common to
  // their lists.
  datBoxes_.push_back(box(g->Body(), layout, "headerDat", &ConverterSettings::HeaderDat));
}

void CustomFormatPanel::buildMinimap() {
  QVBoxLayout* layout;
  CollapsibleGroup* g = group("minimapGroup", 84, layout);
  shell_.captions.Add(g, "Миникарта", "Process Minimap");
  QLabel* label;
  nameRow(g->Body(), layout, "minimapName", &ConverterSettings::MinimapName, &label);
  fileNameLabels_.push_back(label);
  datBoxes_.push_back(box(g->Body(), layout, "minimapDat", &ConverterSettings::MinimapDat));
  // This group is built before the sprites, so its BMP and PNG boxes come first in their lists,
  // and shareCaptions registers the captions on them.
  bmpBoxes_.push_back(box(g->Body(), layout, "minimapBmp", &ConverterSettings::MinimapBmp));
  pngBoxes_.push_back(box(g->Body(), layout, "minimapPng", &ConverterSettings::MinimapPng));
}

void CustomFormatPanel::buildMapData() {
  QVBoxLayout* layout;
  CollapsibleGroup* g = group("mapDataGroup", 69, layout);
  shell_.captions.Add(g, "Индексы клеток (сама карта)", "Process Map Data");
  QLabel* label;
  nameRow(g->Body(), layout, "mapDataName", &ConverterSettings::MapDataName, &label);
  fileNameLabels_.push_back(label);
  datBoxes_.push_back(box(g->Body(), layout, "mapDataDat", &ConverterSettings::MapDataDat));
  // No other group has a TXT box, so its caption is registered directly instead of through a
  // shared list.
  QCheckBox* txt = box(g->Body(), layout, "mapDataTxt", &ConverterSettings::MapDataTxt);
  shell_.captions.Add(txt, "Сохранять как TXT", "Save as TXT");
}

void CustomFormatPanel::buildPassTable() {
  QVBoxLayout* layout;
  CollapsibleGroup* g = group("passTableGroup", 51, layout);
  shell_.captions.Add(g, "Таблица проходимости", "Process Passtable");
  QLabel* label;
  nameRow(g->Body(), layout, "passTableName", &ConverterSettings::PassTableName, &label);
  fileNameLabels_.push_back(label);
  // Joins the shared Dat list, like the box of the header group.
  datBoxes_.push_back(box(g->Body(), layout, "passTableDat", &ConverterSettings::PassTableDat));
}

// Besides recorded boxes and a name row, this group holds two controls that fit neither record
// type: columns_ and scale_. They are kept as members, ReadInto reads each by itself, and
// ShowNames leaves them alone.
void CustomFormatPanel::buildSprites() {
  QVBoxLayout* layout;
  CollapsibleGroup* g = group("spritesGroup", 167, layout);
  shell_.captions.Add(g, "Спрайты", "Process Sprites");
  QWidget* body = g->Body();
  datBoxes_.push_back(box(body, layout, "spritesDat", &ConverterSettings::SpritesDat));
  bmpBoxes_.push_back(box(body, layout, "spritesBmp", &ConverterSettings::SpritesBmp));
  pngBoxes_.push_back(box(body, layout, "spritesPng", &ConverterSettings::SpritesPng));
  shell_.captions.Add(box(body, layout, "spritesGrid", &ConverterSettings::SpritesGrid), "Разделить спрайты сеткой",
                      "Split sprites by grid");

  QHBoxLayout* widthRow = row(layout);
  auto* width = new QLabel(body);
  shell_.captions.Add(width, "Ширина картинки", "Width");
  // The field takes free text; it becomes a number only in ReadInto.
  columns_ = new QLineEdit(QString::number(Defaults.Columns), body);
  columns_->setObjectName("spriteColumns");
  columns_->setAccessibleName("Sheet width in sprites");
  columns_->setFixedSize(36, EditHeight);
  width->setBuddy(columns_);
  auto* sprites = new QLabel(body);
  shell_.captions.Add(sprites, "Спрайтов", "Sprites");
  widthRow->addWidget(width);
  widthRow->addWidget(columns_);
  widthRow->addWidget(sprites);
  widthRow->addStretch(1);

  shell_.captions.Add(box(body, layout, "spritesSingleBmp", &ConverterSettings::SpritesSingleBmp),
                      "Сохранять как единый битмап", "Save as Single Bitmap");
  shell_.captions.Add(box(body, layout, "spritesSinglePng", &ConverterSettings::SpritesSinglePng),
                      "Сохранять как единый PNG", "Save as Single PNG");
  QLabel* label;
  nameRow(body, layout, "spritesName", &ConverterSettings::SpritesName, &label);
  fileNameLabels_.push_back(label);

  QHBoxLayout* scaleRow = row(layout);
  auto* min = new QLabel("Size Min", body);
  scale_ = new QSlider(Qt::Horizontal, body);
  scale_->setObjectName("singleBitmapScale");
  scale_->setAccessibleName("Single bitmap size");
  scale_->setRange(1, 64);
  // QSlider keeps its value within the range, so ReadInto gets a position from 1 to 64 whatever
  // the default is.
  scale_->setValue(Defaults.ScalePosition);
  scale_->setFixedHeight(EditHeight);
  min->setBuddy(scale_);
  scaleRow->addWidget(min);
  scaleRow->addWidget(scale_, 1);
  scaleRow->addWidget(new QLabel("Max", body));
}

void CustomFormatPanel::buildSvaCfg() {
  QVBoxLayout* layout;
  CollapsibleGroup* g = group("svaCfgGroup", 53, layout);
  shell_.captions.Add(g, "cfg - файл", "SVA cfg file", "SVA cfg - файл");
  QLabel* label;
  nameRow(g->Body(), layout, "svaName", &ConverterSettings::SvaName, &label);
  // The label stays out of fileNameLabels_, so the shared caption does not replace this text.
  label->setText("Имя файла");  // Russian in both languages
  shell_.captions.Add(box(g->Body(), layout, "svaCfg", &ConverterSettings::SvaCfg), "Создавать", "Generate");
}

void CustomFormatPanel::shareCaptions() {
  const auto shared = [this](auto& controls, const char* ru, const char* en) {
    // One registration serves a whole list: the first control stands for it, and the callback sets
    // the text on each member. The callback holds a reference to the panel's own list, not a copy,
    // so it must not run after the panel is gone. The generic parameter lets the same code take
    // lists of check boxes and of labels.
    shell_.captions.Add(controls.front(), ru, en, [&controls](const QString& text) {
      for (auto* control : controls) control->setText(text);
    });
  };
  shared(datBoxes_, "Сохранять как Dat", "Save as Dat");
  shared(fileNameLabels_, "Имя файла", "Filename");
  shared(bmpBoxes_, "Сохранять как BMP", "Save as BMP");
  shared(pngBoxes_, "Сохранять как PNG", "Save as PNG");
}

// Overwrites only the fields that have a control here; other fields of settings keep their values,
// so the caller can pass an object that is already partly filled. Names are taken as typed, even
// when empty.
void CustomFormatPanel::ReadInto(ConverterSettings& settings) const {
  for (const Box& b : boxes_) settings.*b.Field = b.Widget->isChecked();
  for (const Name& n : names_) settings.*n.Field = n.Widget->text().toStdString();
  settings.Columns = NumberOfText(CleanNumberText(columns_->text().toStdString(), "10"));
  settings.ScalePosition = scale_->value();
}

// Replaces whatever was typed in the name fields. Check boxes, sheet width and scale keep the
// user's choices, so showing the names of another settings object does not reset them.
void CustomFormatPanel::ShowNames(const ConverterSettings& settings) {
  for (const Name& n : names_) n.Widget->setText(QString::fromStdString(settings.*n.Field));
}
