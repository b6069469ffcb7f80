// The generator's "Карта" / "Map" sub-page: map name and type, clone options, tilesets, quality.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "GeneratorTabs.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/GroupStack.h"
#include "widgets/ReportList.h"

namespace {
// Both sides come from here with the same range and the same start value,
// GeneratorSettings{}.MapWidth, so the page opens square and a value copied from one edit to the
// other is never clamped.
QSpinBox* sideEdit(QWidget* parent, const char* name) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  edit->setRange(CompiledMapSideLow, MapSideHigh);
  edit->setValue(GeneratorSettings{}.MapWidth);
  edit->setFixedWidth(48);
  edit->setKeyboardTracking(false);  // typing "64" is one change, not "6" then "64"
  return edit;
}

// The edit and the text field inside it (which takes the focus) carry the name.
void nameSide(Shell& shell, QSpinBox* edit, const char* ru, const char* en) {
  shell.captions.Add(edit, ru, en, [edit](const QString& t) {
    edit->setAccessibleName(t);
    for (QLineEdit* inner : edit->findChildren<QLineEdit*>()) inner->setAccessibleName(t);
  });
}

// "Map size [w] X [h]", the square lock and the note on square maps under it.
void buildSizeRow(GeneratorWiring& w, FormBuilder& form) {
  Shell& shell = w.shell;
  GeneratorControls& c = w.c;
  form.BeginRow(EditRowHeight);
  QLabel* sizeLabel = form.Label("Размер карты", "Map size");
  c.mapWidth = sideEdit(form.Body(), "mapWidth");
  form.Add(c.mapWidth, EditRowHeight);
  form.Label("X");
  c.mapHeight = sideEdit(form.Body(), "mapHeight");
  form.Add(c.mapHeight, EditRowHeight);
  form.EndRow();
  c.squareMap = form.Check("Квадратная карта", "Square map");
  c.squareMap->setObjectName("squareMap");
  // Ticked before the handlers below are connected, so setting up the row reports no size change.
  c.squareMap->setChecked(true);
  sizeLabel->setBuddy(c.mapWidth);
  nameSide(shell, c.mapWidth, "Ширина карты", "Map width");
  nameSide(shell, c.mapHeight, "Высота карты", "Map height");
  shell.captions.Add(c.squareMap, "Сторона карты от 16 до 112 клеток; с галочкой высота равна ширине",
                     "A side of 16 to 112 cells; while ticked the height follows the width",
                     [box = c.squareMap](const QString& t) { box->setToolTip(t); });
  QLabel* note = form.Label("Orvo's MAX Clone и некоторые движки берут только квадратные карты.",
                            "Orvo's MAX Clone and some engines need square maps.");
  note->setObjectName("squareNote");
  note->setWordWrap(true);
  note->setFixedHeight(2 * LabelRowHeight);
  QFont small = note->font();
  small.setPixelSize(10);
  note->setFont(small);

  // With the lock on, a change of one side is a change of both.
  const auto follow = [&w](QSpinBox* from, QSpinBox* to) {
    // The other edit is set with its signals blocked, so one change gives one MapSizeEdited with
    // both sides final. With the lock on, a width going from 64 to 96 first copies 96 into the
    // height and then emits (96, 96); with the lock off it emits (96, 64). Emitting before the
    // copy would hand the page a size that does not last.
    QObject::connect(from, &QSpinBox::valueChanged, &w, [&w, from, to] {
      if (w.c.squareMap->isChecked() && to->value() != from->value()) {
        const QSignalBlocker quiet(to);
        to->setValue(from->value());
      }
      emit w.MapSizeEdited(w.c.mapWidth->value(), w.c.mapHeight->value());
    });
  };
  follow(c.mapWidth, c.mapHeight);
  follow(c.mapHeight, c.mapWidth);
  QObject::connect(c.squareMap, &QCheckBox::toggled, &w, [&w](bool square) {
    // Ticking the lock copies the width into the height without blocking signals, so the height's
    // own handler reports the new size: 96 x 64 becomes 96 x 96 with one MapSizeEdited, as the
    // sides are already equal when that handler compares them. Equal sides emit nothing, and
    // unticking changes no size.
    if (square && w.c.mapHeight->value() != w.c.mapWidth->value()) w.c.mapHeight->setValue(w.c.mapWidth->value());
  });
}

void buildNameGroup(GeneratorWiring& w, GroupStack& stack) {
  Shell& shell = w.shell;
  GeneratorControls& c = w.c;
  c.nameGroup = AddGroup(shell, stack, "Имя и тип карты", "Map name & format", NameGroupHeight, "HSelectMT", true);
  FormBuilder form(shell, c.nameGroup->Body());
  form.BeginRow(CheckRowHeight);
  c.maxType = form.Radio("Карта M.A.X. 1", "M.A.X. Map");
  c.maxType->setChecked(true);
  auto* info = new QPushButton;
  shell.captions.Add(info, "Инфо", "Info");
  shell.captions.AddName(info, "Инфо: формат карт Orvo's MAX Clone", "Info: Orvo's MAX Clone map format");
  shell.captions.AddTip(info, "О формате карт Orvo's MAX Clone", "About the Orvo's MAX Clone map format");
  form.Add(info, CheckRowHeight);
  info->setFixedWidth(40);
  QObject::connect(info, &QPushButton::clicked, [&shell] { shell.RunCommand("HOrvomap"); });
  form.EndRow();
  c.cloneType = form.Radio("Карта Orvo's MAX Clone", "Orvo's MAX Clone map");
  // An explicit group ties the two types together, as the first radio is placed in a row with the
  // Info button and need not share a parent with the second.
  auto* types = new QButtonGroup(c.nameGroup);
  types->addButton(c.maxType);
  types->addButton(c.cloneType);
  // Uses clicked, not toggled: only the user's own click looks for a free clone name here. A type
  // set from a map code does not pass this way, so applyMapCode fills in the name itself. The way
  // back to the M.A.X. type is handled by a toggled connection in the page.
  QObject::connect(c.cloneType, &QRadioButton::clicked, [&shell] { shell.RunCommand("FindOrvoName"); });
  form.AddSpace(3);

  buildSizeRow(w, form);
  form.AddSpace(3);

  QLabel* nameLabel = form.Label("Имя файла карты", "Map filename");
  c.fileName = form.Edit();
  c.fileName->setObjectName("mapFileName");
  nameLabel->setBuddy(c.fileName);
  shell.captions.Add(c.fileName, "Имя файла карты", "Map filename",
                     [edit = c.fileName](const QString& text) { edit->setAccessibleName(text); });
  form.AddSpace(3);

  // Where compiled maps go: a setting kept between runs, changed through a folder dialog.
  QLabel* folderLabel = form.Label("Папка карт", "Maps folder");
  form.BeginRow(EditRowHeight);
  c.mapsFolder = form.Edit();
  c.mapsFolder->setObjectName("mapsFolder");
  c.mapsFolder->setReadOnly(true);
  c.mapsFolderBrowse = form.Button("Обзор...", "Browse...");
  c.mapsFolderBrowse->setObjectName("mapsFolderBrowse");
  c.mapsFolderBrowse->setFixedWidth(70);
  form.EndRow();
  folderLabel->setBuddy(c.mapsFolder);
  // The applier reads the Browse button's caption as well, so the button has to exist by then; its
  // accessible name becomes, for example, "Maps folder: Browse...", which tells it apart from the
  // Browse button of the saved game. c refers to the controls behind w.c, not to a local copy, so
  // it may be used after this function returns.
  shell.captions.Add(c.mapsFolder, "Папка карт", "Maps folder", [&c](const QString& text) {
    c.mapsFolder->setAccessibleName(text);
    c.mapsFolderBrowse->setAccessibleName(text + ": " + c.mapsFolderBrowse->text());
  });
  QObject::connect(c.mapsFolderBrowse, &QPushButton::clicked, [&shell] { shell.RunCommand("SelectMapsFolder"); });
}

void buildCloneGroup(GeneratorWiring& w, GroupStack& stack) {
  Shell& shell = w.shell;
  GeneratorControls& c = w.c;
  c.cloneGroup = AddGroup(shell, stack, "Настройки карты Orvo", "Orvo map options", 109, "Orvoopts", true);
  FormBuilder form(shell, c.cloneGroup->Body());
  c.highQualityGraphic = form.Check("Высококачественная графика", "High quality map graphic");
  c.highQualityGraphic->setChecked(true);
  c.animateWater = form.Check("Анимировать воду", "Use water animation");
  c.animateWater->setChecked(true);
  c.highQualityAnimation = form.Check("Качественная анимация", "High quality animation");
  c.onlyCloneWater = form.Check("Только вода Orvo", "Use only Orvo water");
  shell.captions.AddTip(c.highQualityGraphic, "Анимируется каждая клетка воды: файлы больше, берега красивее",
                        "Every water cell is animated: larger files, nicer coasts");
  shell.captions.AddTip(c.highQualityAnimation, "14 кадров анимации вместо 7", "14 animation frames instead of 7");
  shell.captions.AddTip(c.onlyCloneWater, "Только три собственные текстуры воды игры (для версии 1.33)",
                        "Only the game's own three water textures (for version 1.33)");
  // Tied to clicked, so calling setChecked on this box does not adjust the other options; code
  // that sets it has to run CheckForOrvo too, as OnStartup does.
  QObject::connect(c.onlyCloneWater, &QCheckBox::clicked, [&shell] { shell.RunCommand("CheckForOrvo"); });
  c.waterList = new QComboBox;
  // The three empty entries are placeholders for the captions, because setItemText only changes
  // items that exist. Both languages need three lines in the same order, since the entry's index,
  // 0 to 2, is what compileMap passes on as the water choice. Replacing the texts in place also
  // keeps the selection when the language changes.
  c.waterList->addItems({QString(), QString(), QString()});
  shell.captions.Add(c.waterList, "Синяя вода\nГолубая вода\nБурая вода", "Blue water\nLight blue water\nBrown water",
                     [list = c.waterList](const QString& items) {
                       const QStringList texts = items.split('\n');
                       for (int i = 0; i < texts.size(); ++i) list->setItemText(i, texts[i]);
                     });
  c.waterList->setCurrentIndex(0);
  // Disabled until checkForOrvo enables it, which it does while the box for Orvo water only is
  // ticked.
  c.waterList->setEnabled(false);
  shell.captions.AddName(c.waterList, "Вода Orvo", "Orvo water");
  form.Add(c.waterList, EditRowHeight);
}

void buildTilesetGroup(GeneratorWiring& w, GroupStack& stack) {
  GeneratorControls& c = w.c;
  c.tilesetGroup = AddGroup(w.shell, stack, "Базы спрайтов", "Tilesets", 184, "TSts", true);
  // The list takes the whole body, with no form rows. It stays empty here: OnPageShown fills it
  // from the tileset library, and the page handles the clicks.
  auto* layout = new QVBoxLayout(c.tilesetGroup->Body());
  layout->setContentsMargins(2, 1, 2, 2);
  c.tilesetList = new ReportList(c.tilesetGroup->Body());
  c.tilesetList->setObjectName("tilesetList");
  c.tilesetList->setHeaderHidden(true);
  w.shell.captions.AddName(c.tilesetList, "Базы спрайтов", "Tilesets");
  layout->addWidget(c.tilesetList);
}

void buildQualityGroup(GeneratorWiring& w, GroupStack& stack) {
  Shell& shell = w.shell;
  GeneratorControls& c = w.c;
  c.qualityGroup = AddGroup(shell, stack, "Настройки качества", "Beachline quality", 97, "BQ", true);
  FormBuilder form(shell, c.qualityGroup->Body());
  c.flatMinimap = form.Check("Сглаженная миникарта", "Flat minimap");
  shell.captions.AddTip(c.flatMinimap, "Миникарта только из воды и земли, без пёстрых точек",
                        "A minimap of plain water and land, without the noisy dots");
  auto* group = new QButtonGroup(c.qualityGroup);
  // The table gives the order on the page, while c.quality is indexed by the enum value, so rows
  // may be moved without touching other code. Each BeachQuality needs a row, or its slot stays
  // null.
  const struct {
    BeachQuality quality;
    const char* ru;
    const char* en;
  } radios[] = {{BeachQuality::High, "Высокое качество", "High quality"},
                {BeachQuality::Normal, "Нормальное качество", "Normal quality"},
                {BeachQuality::Low, "Низкое качество", "Low quality"},
                {BeachQuality::VeryLow, "Очень низкое качество", "Very low quality"}};
  for (const auto& r : radios) {
    QRadioButton* radio = form.Radio(r.ru, r.en);
    group->addButton(radio);
    c.quality[static_cast<int>(r.quality)] = radio;
    w.RebuildOnClick(radio);
  }
  c.quality[static_cast<int>(BeachQuality::Normal)]->setChecked(true);
}
}  // namespace

// Adds the groups in the order of these calls. The returned stack has no parent until the page
// adds it as a tab.
GroupStack* BuildMapTab(GeneratorWiring& w) {
  auto* stack = new GroupStack;
  buildNameGroup(w, *stack);
  buildCloneGroup(w, *stack);
  buildTilesetGroup(w, *stack);
  buildQualityGroup(w, *stack);
  return stack;
}
