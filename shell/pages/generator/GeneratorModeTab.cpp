// The generator's "Генератор" / "Generator" sub-page: obstacles, the generator options with the
// mode radios, and one group of sliders per mode.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "GeneratorTabs.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/GroupStack.h"
#include "widgets/SliderRow.h"

namespace {
// RuAgain is an optional extra Russian caption handed on to the form; nullptr means none and
// becomes a null QString through text().
struct ModeRadio {
  GeneratorMode Mode;
  const char* Ru;
  const char* En;
  const char* RuAgain;
};
// Top to bottom as the page shows them.
const ModeRadio ModeRadios[] = {
    {GeneratorMode::Empty, "Пустая карта", "Empty map", nullptr},
    {GeneratorMode::Cross, "\"Железный крест\"", "\"Iron Cross\"", nullptr},
    {GeneratorMode::Islands, "Острова", "Islands mode", nullptr},
    {GeneratorMode::Lakes, "Острова и озера", "Islands & Lakes", nullptr},
    {GeneratorMode::Stripes, "Ленточная модель", "Stripes mode", "Ленты"},
    {GeneratorMode::Chess, "Шахматная доска", "Chess table", nullptr},
    {GeneratorMode::Billiards, "Бильярд", "Billiards", nullptr},
    {GeneratorMode::Spiral, "Спираль", "Spiral", nullptr},
    {GeneratorMode::Swamp, "Болото", "Swamp", nullptr},
    {GeneratorMode::Savefile, "Карта из MAX Savefile", "Map from MAX Savefile", nullptr},
};

// Member points at a field of the settings record, so one table row supplies both the slider's
// range, looked up with SliderInfoOf, and the pair in c.sliders that leads back to the field. The
// page step is the one number kept here.
struct ModeSlider {
  SliderSetting GeneratorSettings::*Member;
  const char* Ru;
  const char* En;
  const char* RuAgain;
  int PageStep;
};

// Ties a mode to its group of sliders. Height is the open height, used when the group is made and
// again by showModeGroup. Sliders may be empty, as for the saved game, whose body is built by
// buildSavefileBody.
struct ModeGroup {
  GeneratorMode Mode;
  const char* Ru;
  const char* En;
  const char* RuAgain;
  int Height;
  std::vector<ModeSlider> Sliders;
};

// In the order the groups are stacked.
const std::vector<ModeGroup>& modeGroups() {
  // Built on the first call and shared afterwards. GeneratorMode::Empty has no entry, so its slot
  // in c.modeGroups stays null and its stored height 0; loops over the modes have to skip it.
  static const std::vector<ModeGroup> groups = {
      {GeneratorMode::Stripes, "Ленты", "Stripes", nullptr, 118,
       {{&GeneratorSettings::StripesCount, "Кол-во лент", "Land stripes", nullptr, 10},
        {&GeneratorSettings::StripeLength, "Длина ленты", "Length", nullptr, 20},
        {&GeneratorSettings::StripeWidth, "Толщина ленты", "Width", nullptr, 5}}},
      {GeneratorMode::Islands, "Острова", "Islands", nullptr, 94,
       {{&GeneratorSettings::IslandSize, "Макс. размер островов", "Maximum size", "Максимальный размер", 10},
        {&GeneratorSettings::IslandsCount, "Кол-во островов", "Islands count", nullptr, 10}}},
      {GeneratorMode::Billiards, "Бильярд", "Billiards", nullptr, 94,
       {{&GeneratorSettings::BallsSize, "Размер шаров", "Balls size", nullptr, 10},
        {&GeneratorSettings::BallsCount, "Кол-во шаров", "Balls count", nullptr, 10}}},
      {GeneratorMode::Lakes, "Острова и озера", "Islands & Lakes", nullptr, 157,
       {{&GeneratorSettings::LakeIslandSize, "Размер островов", "Islands size", nullptr, 10},
        {&GeneratorSettings::LakeIslandsCount, "Кол-во островов", "Islands count", nullptr, 10},
        {&GeneratorSettings::LakeSize, "Размер озер", "Lakes size", nullptr, 10},
        {&GeneratorSettings::LakesCount, "Кол-во озер", "Lakes count", nullptr, 10}}},
      {GeneratorMode::Chess, "Шахматная доска", "Chess table", nullptr, 58,
       {{&GeneratorSettings::ChessCell, "Размер клетки", "Cell size", nullptr, 10}}},
      {GeneratorMode::Savefile, "Карта из MAX Save file", "Map from MAX Savefile", "Карта из MAX Savefile", 63, {}},
      {GeneratorMode::Swamp, "Болото", "Swamp", nullptr, 111,
       {{&GeneratorSettings::SwampWater, "Количество воды", "Water", nullptr, 2},
        {&GeneratorSettings::SwampStartSize, "Размер стартовых площадок", "Size of starting places", nullptr, 5}}},
      {GeneratorMode::Spiral, "Спираль", "Spiral", nullptr, 148,
       {{&GeneratorSettings::SpiralCorner, "Размер стартовых площадок", "Size of corner squares", nullptr, 10},
        {&GeneratorSettings::SpiralStep, "Шаг спирали", "Spiral step", nullptr, 10},
        {&GeneratorSettings::SpiralWidth, "Толщина спирали", "Spiral width", nullptr, 2},
        {&GeneratorSettings::SpiralRotate, "Поворот спирали", "Spiral rotate", nullptr, 30}}},
      {GeneratorMode::Cross, "Железный крест", "Iron Cross", nullptr, 121,
       {{&GeneratorSettings::CrossSize, "Размер креста", "Cross Size", nullptr, 10},
        {&GeneratorSettings::CrossWidth, "Толщина креста", "Cross Width", nullptr, 5},
        {&GeneratorSettings::CornerIslandSize, "Размер угловых островков", "Size of corner islands", nullptr, 10}}},
  };
  return groups;
}

// Table strings are UTF-8; a null pointer gives a null QString, which isEmpty() also reports as
// empty.
QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

void buildObstacleGroup(GeneratorWiring& w, GroupStack& stack) {
  GeneratorControls& c = w.c;
  c.obstacleGroup = AddGroup(w.shell, stack, "Накладывание препятствий", "Obstacle options", 103, nullptr, true);
  FormBuilder form(w.shell, c.obstacleGroup->Body());
  // These boxes and the density start no rebuild, as the preview does not show them; the page
  // refreshes the map code when they change.
  c.obstacles = form.Check("Разрешить препятствия", "Enable obstacles");
  c.ring = form.Check("Кольцо по краям карты", "Ring along the map edges");
  c.ring->setChecked(true);
  c.wholeMap = form.Check("Разбросать по всей карте", "On entire land");
  // The numbers are low 1, high 200, start 50 and page step 30. This slider is not in c.sliders,
  // so the rescaling after a change of map size leaves its value alone.
  c.density = form.Slider("Плотность разброса по площади", "Amount of obstacles on land", 1, 200, 50, 30);
}

void buildOptionsGroup(GeneratorWiring& w, GroupStack& stack) {
  GeneratorControls& c = w.c;
  auto* group = AddGroup(w.shell, stack, "Настройки генератора", "Generator Options", 190, nullptr, false);
  auto* outer = new QVBoxLayout(group->Body());
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(group->Body());
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list has no parent until setWidget gives it to the scroll area. The rows are added first,
  // because Qt wants a scrolled widget's layout in place before that call.
  auto* list = new QWidget;
  FormBuilder form(w.shell, list);
  c.unevenBeach = form.Check("Неровный берег", "Non flat beach");
  w.RebuildOnClick(c.unevenBeach);
  auto* radios = new QButtonGroup(group);
  // A little tighter than other rows, so that the whole list fits the group without scrolling.
  c.unevenBeach->setFixedHeight(CheckRowHeight - 1);
  for (const ModeRadio& r : ModeRadios) {
    QRadioButton* radio = form.Radio(text(r.Ru), text(r.En), text(r.RuAgain));
    radio->setFixedHeight(CheckRowHeight - 1);
    radios->addButton(radio);
    // Stored by enum value, not by position: Stripes is the fifth row on the page, yet its radio
    // is found at its own enum index. The page connects to each of these, so every GeneratorMode
    // needs a row in ModeRadios.
    c.modes[static_cast<int>(r.Mode)] = radio;
  }
  // Set before the page connects its handlers, and setChecked emits no clicked anyway; the page's
  // constructor calls showModeGroup itself to bring up the Stripes group.
  c.modes[static_cast<int>(GeneratorMode::Stripes)]->setChecked(true);
  scroll->setWidget(list);
  outer->addWidget(scroll);
}

// Typing a path only refreshes the map code; the page rebuilds the preview on Enter or after the
// file dialog.
void buildSavefileBody(GeneratorWiring& w, FormBuilder& form) {
  GeneratorControls& c = w.c;
  QLabel* label = form.Label("Файл отгрузки", "Save filename");
  form.BeginRow(EditRowHeight);
  c.savefile = form.Edit();
  c.savefile->setObjectName("savefile");
  c.browseSavefile = form.Button("Обзор...", "Browse...");
  c.browseSavefile->setFixedWidth(70);
  form.EndRow();
  label->setBuddy(c.savefile);
  w.shell.captions.Add(c.savefile, "Файл отгрузки", "Save filename",
                       [edit = c.savefile](const QString& t) { edit->setAccessibleName(t); });
  QObject::connect(c.browseSavefile, &QPushButton::clicked, [&w] { w.shell.RunCommand("SelectSaveFileForMap"); });
}

void buildModeGroups(GeneratorWiring& w, GroupStack& stack) {
  GeneratorControls& c = w.c;
  for (const ModeGroup& g : modeGroups()) {
    const char* help = nullptr;
    // The groups of all modes in the table are created up front and kept; showModeGroup then shows
    // the one for the checked radio. The open height is stored beside it, because the group may
    // have another height by then.
    auto* group = AddGroup(w.shell, stack, text(g.Ru), text(g.En), g.Height, help, false, text(g.RuAgain));
    c.modeGroups[static_cast<int>(g.Mode)] = group;
    c.modeGroupHeights[static_cast<int>(g.Mode)] = g.Height;
    FormBuilder form(w.shell, group->Body());
    for (const ModeSlider& s : g.Sliders) {
      const SliderInfo& info = SliderInfoOf(s.Member);
      SliderRow* row = form.Slider(text(s.Ru), text(s.En), info.Low, info.High, info.Start, s.PageStep, text(s.RuAgain));
      row->SetCaptionCentred(g.Mode == GeneratorMode::Stripes);
      // A moved slider is passed on as SettingsChanged, which starts the page's preview timer, so
      // a drag is gathered into a rebuild about every 100 ms rather than one per step.
      QObject::connect(row, &SliderRow::Moved, &w, &GeneratorWiring::SettingsChanged);
      c.sliders.emplace_back(s.Member, row);
    }
    if (g.Mode == GeneratorMode::Savefile) buildSavefileBody(w, form);
    if (g.Mode == GeneratorMode::Swamp) {
      QPushButton* info = form.Button("Инфо", "Info");
      w.shell.captions.AddTip(info, "Болото: о предпросмотре, размере файла и времени", "Swamp: the preview, the file size and the time");
      QObject::connect(info, &QPushButton::clicked, [&w] { w.shell.RunCommand("HSwamp"); });
    }
  }
}
}  // namespace

GroupStack* BuildModeTab(GeneratorWiring& w) {
  auto* stack = new GroupStack;
  buildObstacleGroup(w, *stack);
  buildOptionsGroup(w, *stack);
  buildModeGroups(w, *stack);
  return stack;
}
