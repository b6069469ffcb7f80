/*
 * Copies values between the page's widgets and the plain records that the generator, the map code
 * and the compiler work with. Each record has a reader, and the two that can be restored also have
 * a writer. Sliders go through a list of member pointers, so one loop serves them all, while radio
 * groups go through arrays whose index is the enum value. The uneven beach box belongs to both the
 * settings and the compile options, so when both are written the later call decides its state.
 */
#include "GeneratorControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <stdexcept>

#include "widgets/PageFields.h"
#include "widgets/SliderRow.h"

namespace {
// Turns a radio group into its enum value by position: with the third button checked the result is
// 2. Empty slots are skipped, and the fallback is returned when no button is checked.
template <size_t N>
int checkedIndex(const std::array<QRadioButton*, N>& radios, int fallback) {
  for (size_t i = 0; i < N; ++i)
    if (radios[i] && radios[i]->isChecked()) return static_cast<int>(i);
  return fallback;
}

// The index is not range-checked, so the enum value in the record must be below N. An empty slot
// leaves the group unchanged.
template <size_t N>
void check(const std::array<QRadioButton*, N>& radios, int index) {
  if (radios[index]) radios[index]->setChecked(true);
}
}  // namespace

GeneratorSettings ReadSettings(const GeneratorControls& c) {
  GeneratorSettings s;
  s.MapWidth = c.mapWidth->value();
  s.MapHeight = c.mapHeight->value();
  s.Mode = static_cast<GeneratorMode>(checkedIndex(c.modes, static_cast<int>(GeneratorMode::Stripes)));
  for (const auto& [member, row] : c.sliders) {
    (s.*member).Position = row->Value();
    (s.*member).Maximum = row->Slider()->maximum();
  }
  s.SavefilePath = c.savefile->text().toStdString();
  s.Mirror = static_cast<MirrorEffect>(checkedIndex(c.mirrors, 0));
  s.ManualPaint = c.manualPaint->isChecked();
  s.PaintBeforeMirror = c.applyToHand->isChecked();
  s.Negative = c.negative->isChecked();
  s.NonFlatBeach = c.unevenBeach->isChecked();
  s.Quality = static_cast<BeachQuality>(checkedIndex(c.quality, static_cast<int>(BeachQuality::Normal)));
  s.ColouredPreview = c.colouredPreview->isChecked();
  return s;
}

void WriteSettings(GeneratorControls& c, const GeneratorSettings& s) {
  // The blockers live until the function returns, so the widgets listed below send no signals
  // while they are half written. Callers must refresh what depends on them, such as the visible
  // mode group.
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  const auto block = [&](QObject* object) { blockers.push_back(std::make_unique<QSignalBlocker>(object)); };
  for (QRadioButton* radio : c.modes) block(radio);
  for (QRadioButton* radio : c.mirrors) block(radio);
  for (QRadioButton* radio : c.quality) block(radio);
  for (QObject* box : {static_cast<QObject*>(c.manualPaint), static_cast<QObject*>(c.applyToHand),
                       static_cast<QObject*>(c.negative), static_cast<QObject*>(c.unevenBeach),
                       static_cast<QObject*>(c.colouredPreview), static_cast<QObject*>(c.savefile),
                       static_cast<QObject*>(c.mapWidth), static_cast<QObject*>(c.mapHeight),
                       static_cast<QObject*>(c.squareMap)})
    block(box);
  for (const auto& entry : c.sliders) block(entry.second);
  c.mapWidth->setValue(s.MapWidth);
  c.mapHeight->setValue(s.MapHeight);
  // The record has no field for a square map; the box is derived from the sides, so 112 by 112
  // ticks it and 112 by 96 does not.
  c.squareMap->setChecked(s.MapWidth == s.MapHeight);
  check(c.modes, static_cast<int>(s.Mode));
  // Only the position is written back. The maximum stays the slider's own, though ReadSettings
  // reports it.
  for (const auto& [member, row] : c.sliders) row->SetValue((s.*member).Position);
  c.savefile->setText(QString::fromStdString(s.SavefilePath));
  check(c.mirrors, static_cast<int>(s.Mirror));
  c.manualPaint->setChecked(s.ManualPaint);
  c.applyToHand->setChecked(s.PaintBeforeMirror);
  c.negative->setChecked(s.Negative);
  c.unevenBeach->setChecked(s.NonFlatBeach);
  check(c.quality, static_cast<int>(s.Quality));
  c.colouredPreview->setChecked(s.ColouredPreview);
}

// Looks the slider up by its member pointer. A member without a table row is a programming error,
// hence the exception.
const SliderInfo& SliderInfoOf(SliderSetting GeneratorSettings::*member) {
  for (const SliderInfo& info : SliderTable())
    if (info.Member == member) return info;
  throw std::logic_error("slider missing from the settings table");
}

CompileOptions ReadCompileOptions(const GeneratorControls& c) {
  CompileOptions o;
  o.Obstacles = c.obstacles->isChecked();
  o.Ring = c.ring->isChecked();
  o.WholeMap = c.wholeMap->isChecked();
  o.ObstacleAmount = c.density->Value();
  o.UnevenBeach = c.unevenBeach->isChecked();
  o.FlatMinimap = c.flatMinimap->isChecked();
  o.AddText = c.addText->isChecked();
  o.Text = c.text->text().toStdString();
  return o;
}

// No signals are blocked here, unlike in WriteSettings, so connected slots run as the boxes
// change.
void WriteCompileOptions(GeneratorControls& c, const CompileOptions& o) {
  c.obstacles->setChecked(o.Obstacles);
  c.ring->setChecked(o.Ring);
  c.wholeMap->setChecked(o.WholeMap);
  c.density->SetValue(o.ObstacleAmount);
  c.unevenBeach->setChecked(o.UnevenBeach);
  c.flatMinimap->setChecked(o.FlatMinimap);
  c.addText->setChecked(o.AddText);
  // A code without text leaves the field as it is.
  if (o.AddText || !o.Text.empty()) c.text->setText(QString::fromStdString(o.Text));
}

CloneLook ReadCloneLook(const GeneratorControls& c) {
  CloneLook look;
  look.HighQualityGraphic = c.highQualityGraphic->isChecked();
  look.WaterAnimation = c.animateWater->isChecked();
  look.HighQualityAnimation = c.highQualityAnimation->isChecked();
  // The list index counts only while the clone water box is ticked; otherwise CloneWaterOwn marks
  // that no list entry was chosen.
  look.WaterChoice =
      c.onlyCloneWater->isChecked() ? static_cast<uint8_t>(c.waterList->currentIndex()) : CloneWaterOwn;
  return look;
}
