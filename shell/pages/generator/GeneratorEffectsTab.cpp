// The generator's "Эффекты" / "Effects" sub-page: hand painting, mirrors, inversion and text.
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "GeneratorTabs.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/GroupStack.h"
#include "widgets/SliderRow.h"

namespace {
// The pen's label shares a row with the Reset button, so its slider is put together by hand
// instead of with form.Slider. The buddy, the accessible name and the entry in c.sliders therefore
// have to be set here as well. What Reset does is wired in GeneratorPage::connectControls.
void buildPaintGroup(GeneratorWiring& w, GroupStack& stack) {
  GeneratorControls& c = w.c;
  c.paintGroup = AddGroup(w.shell, stack, "Ручная правка", "Manual paint", 72, "HHandM", true);
  FormBuilder form(w.shell, c.paintGroup->Body());
  c.manualPaint = form.Check("Разрешить ручную правку", "Enable manual paint");
  w.RebuildOnClick(c.manualPaint);
  form.BeginRow(EditRowHeight);
  QLabel* penLabel = form.Label("Размер кисти", "Pen width");
  c.resetStrokes = form.Button("Сбросить", "Reset");
  c.resetStrokes->setFixedWidth(80);
  w.shell.captions.AddTip(c.resetStrokes, "Убрать всё нарисованное рукой", "Remove all hand painting");
  form.EndRow();
  const SliderInfo& pen = SliderInfoOf(&GeneratorSettings::PenWidth);
  auto* penWidth = new SliderRow(nullptr, pen.Low, pen.High, pen.Start, 10, false);
  form.Add(penWidth, SliderRow::SliderHeight);
  penLabel->setBuddy(penWidth->Slider());
  w.shell.captions.Add(penWidth, "Размер кисти", "Pen width",
                       [penWidth](const QString& t) { penWidth->Slider()->setAccessibleName(t); });
  // Moving this slider starts no rebuild: the page links it to the pen outline, and each stroke is
  // stored with the width it was painted at. The entry in c.sliders still matters, because the
  // page writes rescaled positions back through that list after a change of map size.
  c.sliders.emplace_back(&GeneratorSettings::PenWidth, penWidth);
  c.penWidth = penWidth;
}

void buildMirrorGroup(GeneratorWiring& w, GroupStack& stack) {
  GeneratorControls& c = w.c;
  c.mirrorGroup = AddGroup(w.shell, stack, "Симметричное отражение", "Mirror Effects", 180, "HMirror", true,
                           "Эффекты \"Калейдоскоп\"");
  FormBuilder form(w.shell, c.mirrorGroup->Body());
  // The radios sit in several form rows, and Qt's automatic exclusion works only among buttons
  // with the same parent. The button group makes them one exclusive set whatever their parents
  // are.
  auto* radios = new QButtonGroup(c.mirrorGroup);
  const auto add = [&](MirrorEffect effect, const char* ru, const char* en, const char* tipRu, const char* tipEn) {
    QRadioButton* radio = form.Radio(QString::fromUtf8(ru), QString::fromUtf8(en));
    w.shell.captions.AddTip(radio, QString::fromUtf8(tipRu), QString::fromUtf8(tipEn));
    radios->addButton(radio);
    // Slots are indexed by the enum value, not by the order of the calls below, so the rows can be
    // rearranged freely. A MirrorEffect without an add call would leave a null slot.
    c.mirrors[static_cast<int>(effect)] = radio;
    w.RebuildOnClick(radio);
  };
  const auto heading = [&](const char* ru, const char* en) {
    QLabel* label = form.Label(QString::fromUtf8(ru), QString::fromUtf8(en));
    label->setStyleSheet("color: navy;");
  };
  add(MirrorEffect::Off, "Выкл.", "Off", "Без отражения", "No mirror");
  heading("Прямая симметрия", "Forward mirror");
  form.BeginRow(CheckRowHeight);
  add(MirrorEffect::LeftRight, "Слева направо", "Left Right", "Левая половина отражается на правую",
      "The left half mirrored onto the right half");
  add(MirrorEffect::TopBottom, "Сверху вниз", "Top Bottom", "Верхняя половина отражается на нижнюю",
      "The top half mirrored onto the bottom half");
  form.EndRow();
  heading("Диагональная симметрия", "Diagonal mirror");
  form.BeginRow(CheckRowHeight);
  add(MirrorEffect::LUpRDown, "Сикось", "LUp - RDown",
      "Отражение через диагональ из левого верхнего угла в правый нижний (только квадратные карты)",
      "Mirror across the diagonal from the upper left to the lower right corner (square maps only)");
  add(MirrorEffect::LDownRUp, "Накось", "LDown - RUp",
      "Отражение через диагональ из левого нижнего угла в правый верхний (только квадратные карты)",
      "Mirror across the diagonal from the lower left to the upper right corner (square maps only)");
  form.EndRow();
  heading("Перекрестная симметрия", "Cross mirror");
  add(MirrorEffect::LeftUpToAll, "Сикось Накось", "LeftUp to All",
      "Левая верхняя четверть во все углы, восемь одинаковых частей (только квадратные карты)",
      "The upper left quarter into every corner, eight equal parts (square maps only)");
  add(MirrorEffect::RightUpToAll, "Накось Выкусь", "RightUp to All",
      "Правая верхняя четверть во все углы, восемь одинаковых частей (только квадратные карты)",
      "The upper right quarter into every corner, eight equal parts (square maps only)");
  // setChecked emits toggled but not clicked, so nothing tied to clicks runs while the page is
  // being built. The page returns to this same radio when the generator reports that it switched
  // the mirror off.
  c.mirrors[static_cast<int>(MirrorEffect::Off)]->setChecked(true);
  form.AddSpace(4);
  c.applyToHand = form.Check("Применить к ручной правке", "Apply to hand drawing");
  w.shell.captions.AddTip(c.applyToHand, "Отражать и нарисованное рукой", "Mirror the hand painting too");
}

void buildOtherGroups(GeneratorWiring& w, GroupStack& stack) {
  GeneratorControls& c = w.c;
  c.effectsGroup = AddGroup(w.shell, stack, "Прочие эффекты", "Effects", 38, "InvMap", true);
  FormBuilder effects(w.shell, c.effectsGroup->Body());
  c.negative = effects.Check("Инвертировать карту", "Negative map");
  w.RebuildOnClick(c.negative);

  c.textGroup = AddGroup(w.shell, stack, "Текст на карте", "Text on map", 73, "Zenit", true);
  FormBuilder text(w.shell, c.textGroup->Body());
  c.addText = text.Check("Добавить подпись", "Add text");
  // This start text is a sample: GeneratorPage::eventFilter clears it on the field's first focus,
  // unless a map code with the text option on was applied before.
  c.text = text.Edit("Зенит - чемпион!");
  c.text->setObjectName("mapText");
  w.shell.captions.Add(c.text, "Текст на карте", "Text on map",
                       [edit = c.text](const QString& t) { edit->setAccessibleName(t); });
}
}  // namespace

// The stack has no parent here; the page hands it to QTabWidget::addTab, which takes ownership.
// The builders leave the controls the page needs in w.c, so the page may use them once this has
// returned.
GroupStack* BuildEffectsTab(GeneratorWiring& w) {
  auto* stack = new GroupStack;
  buildPaintGroup(w, *stack);
  buildMirrorGroup(w, *stack);
  buildOtherGroups(w, *stack);
  return stack;
}
