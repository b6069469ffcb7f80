// The right-hand panel of the Tilesets page: the loaded map's sprite sheet (a click chooses the
// sprite number), the tileset list with in-place rename and its popup menu, and the picture of
// the current tileset (right button picks, double click deletes).
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/Picture8.h"

class CollapsibleGroup;
class PictureBox;
class QMouseEvent;
class QScrollArea;
class QWidget;
class ReportList;
class Tileset;
struct Shell;

class TilesetPanel : public QObject {
  Q_OBJECT
 public:
  // The popup menu of the tileset list, in its order.
  enum class PopupItem { AddEmpty, DeleteSelected, PaletteFromMap, Cancel };

  static constexpr int PanelWidth = 231;

  // The panel's widget is a child of parent, for the caller to place.
  TilesetPanel(Shell& shell, QWidget* parent);

  QWidget* Widget() const { return widget_; }
  // The page's tileset list, without file names.
  void FillList();
  // The current tileset's picture shown anew (filled without one).
  void RepaintTilesetPicture();
  // A tileset was edited: its picture is shown anew.
  void TilesetChanged() { RepaintTilesetPicture(); }
  // The sprite sheet of the loaded map (made once per map).
  void ShowSheet();
  void MapChanged();
  // "Save Tileset": writes every tileset, then says what could not be written.
  void SaveTilesets();
  void RunPopupItem(PopupItem item);
  // "Tileset from this map": a tileset taken from the loaded map becomes current, and a
  // message says what it holds or what the map lacks.
  void AddTilesetFromMap();
  // The panel is narrow: a caption too long for it gets a smaller font rather than running
  // under its "?" button. Once the window's font is in place.
  void FitTitles();
  void DropPictures();

 signals:
  // A sheet cell chose the sprite number.
  void SpriteChosen(int number);
  // The obstacle editor shows the current tileset's workspace anew, its size too when sizeToo.
  void EditorChanged(bool sizeToo);
  // A pick from the tileset picture may have put a sprite into the main sprite generator.
  void SpriteGeneratorChanged();

 private:
  CollapsibleGroup* makeGroup(const char* ru, const char* en, const char* helpKey);
  void buildList(QWidget* parent);
  void selectCurrent();
  // A sheet cell at (x, y) chooses the sprite number.
  void chooseSheetSprite(QPoint at);
  // The tileset picture's pick (right button) and delete (double click) at the last pointer.
  void pickAtPointer();
  void deleteAtPointer();
  // "Убрать(Delete) Selected Tileset" asks first, naming the file that goes to the trash.
  bool confirmDelete(const Tileset& tileset);

  struct Title {
    CollapsibleGroup* group;
    QWidget* help;
    QString ru, en;
  };
  std::vector<Title> titles_;
  Shell& shell_;
  QWidget* widget_;
  QScrollArea* sheetArea_;
  PictureBox* sheetView_;
  std::optional<Picture8> sheet_;
  ReportList* list_;
  bool filling_ = false;
  QScrollArea* pictureArea_;
  PictureBox* pictureView_;
  std::optional<Picture8> picture_;
  QPoint pointer_;
};
