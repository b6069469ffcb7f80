// The generator page's controls, built by the sub-page builders (GeneratorTabs.h), and the
// conversion between them and the generator's settings records.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "generator/CompileOptions.h"
#include "generator/GeneratorSettings.h"

class CollapsibleGroup;
class PictureBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QWidget;
class ReportList;
class SliderRow;

struct GeneratorControls {
  // "Карта" / "Map"
  CollapsibleGroup* nameGroup = nullptr;
  QRadioButton* maxType = nullptr;
  QRadioButton* cloneType = nullptr;
  QSpinBox* mapWidth = nullptr;
  QSpinBox* mapHeight = nullptr;
  QCheckBox* squareMap = nullptr;  // keeps the two sides equal
  QLineEdit* fileName = nullptr;
  QLineEdit* mapsFolder = nullptr;  // read-only: the maps folder setting
  QPushButton* mapsFolderBrowse = nullptr;
  CollapsibleGroup* cloneGroup = nullptr;
  QCheckBox* highQualityGraphic = nullptr;
  QCheckBox* animateWater = nullptr;
  QCheckBox* highQualityAnimation = nullptr;
  QCheckBox* onlyCloneWater = nullptr;
  QComboBox* waterList = nullptr;
  CollapsibleGroup* tilesetGroup = nullptr;
  ReportList* tilesetList = nullptr;
  CollapsibleGroup* qualityGroup = nullptr;
  QCheckBox* flatMinimap = nullptr;
  std::array<QRadioButton*, BeachQualityCount> quality{};  // indexed by BeachQuality

  // "Генератор" / "Generator"
  CollapsibleGroup* obstacleGroup = nullptr;
  QCheckBox* obstacles = nullptr;
  QCheckBox* ring = nullptr;
  QCheckBox* wholeMap = nullptr;
  SliderRow* density = nullptr;
  QCheckBox* unevenBeach = nullptr;
  std::array<QRadioButton*, GeneratorModeCount> modes{};         // indexed by GeneratorMode
  std::array<CollapsibleGroup*, GeneratorModeCount> modeGroups{};  // none for the empty map
  std::array<int, GeneratorModeCount> modeGroupHeights{};
  QLineEdit* savefile = nullptr;
  QPushButton* browseSavefile = nullptr;

  // "Эффекты" / "Effects"
  CollapsibleGroup* paintGroup = nullptr;
  QCheckBox* manualPaint = nullptr;
  QPushButton* resetStrokes = nullptr;
  SliderRow* penWidth = nullptr;
  CollapsibleGroup* mirrorGroup = nullptr;
  std::array<QRadioButton*, MirrorEffectCount> mirrors{};  // indexed by MirrorEffect
  QCheckBox* applyToHand = nullptr;
  CollapsibleGroup* effectsGroup = nullptr;
  QCheckBox* negative = nullptr;
  CollapsibleGroup* textGroup = nullptr;
  QCheckBox* addText = nullptr;
  QLineEdit* text = nullptr;

  // Every slider of the settings record (mode sliders and the pen width).
  std::vector<std::pair<SliderSetting GeneratorSettings::*, SliderRow*>> sliders;

  // Preview area
  QPushButton* genPreview = nullptr;
  QPushButton* compile = nullptr;
  QPushButton* stop = nullptr;
  QCheckBox* createPreview = nullptr;
  SliderRow* zoom = nullptr;
  QCheckBox* colouredPreview = nullptr;
  QScrollArea* previewArea = nullptr;
  PictureBox* preview = nullptr;
  QLineEdit* seed = nullptr;
  QLineEdit* code = nullptr;
  QPushButton* copyCode = nullptr;
  QPushButton* pasteCode = nullptr;
  QLabel* status = nullptr;

  QTabWidget* subPages = nullptr;
};

// The settings record from the controls, and the controls from a record (signals blocked, so
// that nothing rebuilds on the way).
GeneratorSettings ReadSettings(const GeneratorControls& c);
void WriteSettings(GeneratorControls& c, const GeneratorSettings& settings);
CompileOptions ReadCompileOptions(const GeneratorControls& c);
void WriteCompileOptions(GeneratorControls& c, const CompileOptions& options);
// The look of an Orvo's MAX Clone map the four clone options and the water list give.
CloneLook ReadCloneLook(const GeneratorControls& c);
// The range and start of a slider of the settings record.
const SliderInfo& SliderInfoOf(SliderSetting GeneratorSettings::*member);
