// The group "Статистика. Количество цветов в спрайтах": a map tile in the main sprite
// generator, its colours, the colour commands, the adding commands and the single-sprite files.
#pragma once

#include <QObject>
#include <optional>

#include "platform/Picture8.h"
#include "widgets/PictureBox.h"

class CollapsibleGroup;
class GroupStack;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class ReportList;
struct ReportTable;
struct Shell;

class SpriteStatsGroup : public QObject {
  Q_OBJECT
 public:
  // Adds the group at the bottom of stack.
  SpriteStatsGroup(Shell& shell, GroupStack& stack, QObject* parent);

  CollapsibleGroup* Group() const { return group_; }

  int SpriteNumber() const;
  void SetSpriteNumber(int n);
  // The list the adding commands use: Water 1, Beach 2, Land and Mount 0, none selected 0.
  uint8_t TargetList() const;
  // Selects the target radio button of a passability (0 Land, 1 Water, 2 Beach, 3 Mount).
  void SelectTarget(uint8_t passability);
  // "В карте N спрайтов" in the readout while a map is loaded.
  void ShowTileCount();

  // Calc: the map tile of the sprite number into the generator, its views and its target.
  void Calc();
  // The views of the generator's current sprite: the enlarged sprite and the colour list, and the
  // mixed picture when mixedToo. They show the generator as it is (no synthesis).
  void ShowSpriteViews(const ReportTable& colours, bool mixedToo = true);
  // Mix synthesised and the colours recounted (after a change of Source), then shown.
  void RefreshSpriteViews(bool mixedToo = true);
  void DropPictures();

 signals:
  // A command added to the current tileset.
  void TilesetChanged();
  // An adding command made a tileset.
  void TilesetListChanged();
  // "Save Tileset" was clicked.
  void SaveTilesetsRequested();

 protected:
  // A key released in the sprite-number edit runs Calc.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void remakeTexts();
  void registerCommands();
  void onSpriteMouse(QMouseEvent* event);
  // The enlarged sprite's two actions: Primary removes the colour, Secondary adds it as a pack.
  void spriteAction(PictureBox::KeyAction action);
  // The readout and the colour edit for the pixel under at.
  void showPixelAt(QPoint at);
  void technoDemo();
  void singleSprite(bool pcx);
  // The adding commands' shared precondition; false ends the command.
  bool prepareTileset();

  Shell& shell_;
  CollapsibleGroup* group_;
  QLineEdit* spriteNumber_ = nullptr;
  QLabel* readout_ = nullptr;
  PictureBox* enlarged_ = nullptr;
  QLineEdit* colour_ = nullptr;
  ReportList* colours_ = nullptr;
  PictureBox* mixed_ = nullptr;
  QPushButton* technoDemo_ = nullptr;
  QButtonGroup* targets_ = nullptr;
  QRadioButton* water_ = nullptr;
  QRadioButton* beach_ = nullptr;
  QRadioButton* land_ = nullptr;
  QRadioButton* mount_ = nullptr;
  QCheckBox* noAnimate_ = nullptr;
  QLineEdit* paletteFrom_ = nullptr;
  QLineEdit* paletteTo_ = nullptr;
  bool joinRemoval_ = false;  // the next colour removal belongs to the adding step before it
  std::optional<Picture8> spritePreview_;
  std::optional<Picture8> mixedPicture_;
};
