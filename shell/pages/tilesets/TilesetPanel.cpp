/*
 * Builds the panel's two groups and turns mouse and key events on them into changes of the
 * workspace's tileset library. The sheet of the loaded map is cached in sheet_ until the map
 * changes, while the current tileset's picture is rendered again into picture_ on each repaint.
 * Mouse and keyboard both leave their position in pointer_, which the pick and delete steps read.
 * The panel does not touch the obstacle editor or the sprite generator itself: it emits signals
 * for them. Picks, deletions and palette changes run inside the tileset history's Record, which is
 * given the change as a function.
 */
#include "TilesetPanel.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "TilesetSelection.h"
#include "common/Workspace.h"
#include "frame/Captions.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "frame/TilesetHistory.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"
#include "widgets/ToolWidgets.h"

namespace {
constexpr int SheetGroupHeight = 223;
constexpr int SheetColumns = 3;
constexpr int SheetGap = 1;  // 65-pixel cells
constexpr int ListHeight = 97;
constexpr int PanelMargin = 2;
constexpr int MinTitlePixels = 9;
// The context menu turns the index here into a PopupItem by a cast, so the order must be that of
// the enum. A new entry needs a caption here, an enumerator, a case in RunPopupItem and a higher
// loop bound in buildList.
const Wording PopupCaptions[] = {{"Добавить(Add) Empty Tileset", "Add empty tileset"},
                                 {"Убрать(Delete) Selected Tileset", "Delete selected tileset"},
                                 {"Палитра из текущей карты MAX", "Load palette from current MAX map"},
                                 {"Отмена", "Cancel"}};

// A box in a scrolling area, sized by its picture.
PictureBox* scrolledBox(Shell& shell, QScrollArea*& area, QWidget* parent, const char* name, const char* nameRu,
                        const char* nameEn) {
  // The area comes back through the reference parameter and the box as the result, since callers
  // need both: the area for the layout, the box for its signals. The area owns the box once
  // setWidget has taken it.
  area = new QScrollArea(parent);
  auto* box = new PictureBox;
  box->setObjectName(name);
  SetName(shell, box, nameRu, nameEn);
  // Without tracking, Qt sends move events only while a button is held, and pointer_ would not
  // follow a plain hover.
  box->setMouseTracking(true);
  box->setFocusPolicy(Qt::StrongFocus);
  area->setWidget(box);
  return box;
}

// The box receives the address of the picture inside the caller's optional, so callers pass a
// member and not a local. An empty optional clears the box but leaves its size as it was.
void showSized(PictureBox* box, const std::optional<Picture8>& picture) {
  box->SetPicture(picture ? &*picture : nullptr);
  // Two pixels more each way than the picture: a 195 x 130 picture gives a 197 x 132 box. The
  // scroll area takes its range from this size.
  if (picture) box->resize(picture->Width + 2, picture->Height + 2);
}
}  // namespace

TilesetPanel::TilesetPanel(Shell& shell, QWidget* parent) : QObject(parent), shell_(shell) {
  widget_ = new QWidget(parent);
  auto* layout = new QVBoxLayout(widget_);
  layout->setContentsMargins(0, PanelMargin, PanelMargin, PanelMargin);
  layout->setSpacing(2);

  CollapsibleGroup* sheetGroup =
      makeGroup("Текущая карта. Выберите спрайт", "Current map sprites", "HCurmapSpr");
  sheetGroup->SetGroupHeight(SheetGroupHeight);
  auto* sheetLayout = new QVBoxLayout(sheetGroup->Body());
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  sheetView_ = scrolledBox(shell_, sheetArea_, sheetGroup->Body(), "mapSprites", "Спрайты текущей карты",
                           "Sprites of the current map");
  sheetLayout->addWidget(sheetArea_);
  layout->addWidget(sheetGroup);
  SetKeysHelp(shell_, sheetView_,
              "Стрелки выбирают спрайт, Enter или пробел ставят его номер в \"Номер спрайта\"",
              "Arrow keys choose a sprite, Enter or Space puts its number into \"Sprite #\"");
  // The key cursor steps by a whole cell, tile plus gap, the same spacing that chooseSheetSprite
  // uses to find the index.
  sheetView_->SetKeyCursor(QSizeF(TileSide + SheetGap, TileSide + SheetGap));
  connect(sheetView_, &PictureBox::MousePressed, this,
          [this](QMouseEvent* event) { chooseSheetSprite(event->position().toPoint()); });
  connect(sheetView_, &PictureBox::KeyPressedAt, this, [this](PictureBox::KeyAction action, QPoint at) {
    if (action == PictureBox::KeyAction::Primary) chooseSheetSprite(at);
  });

  // The tileset group takes the rest of the panel's height.
  CollapsibleGroup* tilesetGroup = makeGroup("Базы спрайтов", "Tilesets", "HColls");
  tilesetGroup->SetGroupHeight(SheetGroupHeight);
  // These limits follow SetGroupHeight so that they have the last word: the group may shrink to
  // its caption and grow without a bound.
  tilesetGroup->setMinimumHeight(CollapsibleGroup::CaptionHeight);
  tilesetGroup->setMaximumHeight(QWIDGETSIZE_MAX);
  tilesetGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* tilesetLayout = new QVBoxLayout(tilesetGroup->Body());
  tilesetLayout->setContentsMargins(0, 0, 0, 0);
  tilesetLayout->setSpacing(2);
  // buildList creates list_, so it must run before the list is added to the layout.
  buildList(tilesetGroup->Body());
  tilesetLayout->addWidget(list_);
  QPushButton* fromMap =
      MakeButton(shell_, tilesetGroup->Body(), "База спрайтов из этой карты", "Tileset from this map");
  fromMap->setObjectName("tilesetFromMap");
  SetTip(shell_, fromMap, "Новая база спрайтов из палитры, воды, пляжа, суши и препятствий загруженной карты",
         "A new tileset from the loaded map's palette, water, beach, land and obstacles");
  connect(fromMap, &QPushButton::clicked, this, &TilesetPanel::AddTilesetFromMap);
  tilesetLayout->addWidget(fromMap);
  pictureView_ = scrolledBox(shell_, pictureArea_, tilesetGroup->Body(), "tilesetPicture",
                             "Тайлсет: правая кнопка берёт спрайт или препятствие, двойной щелчок удаляет его",
                             "Tileset: the right button picks a sprite or obstacle, a double click deletes it");
  // Stretch 1 goes to the picture alone, so spare height enlarges it while the list and the button
  // keep theirs.
  tilesetLayout->addWidget(pictureArea_, 1);
  layout->addWidget(tilesetGroup, 1);
  SetKeysHelp(
      shell_, pictureView_,
      "Стрелки выбирают спрайт или препятствие, Enter берёт его (как правая кнопка), Delete удаляет "
      "(как двойной щелчок)",
      "Arrow keys choose a sprite or obstacle, Enter picks it (as the right button), Delete deletes it "
      "(as a double click)");
  pictureView_->SetKeyCursor(QSizeF(TilesetCellPitch, TilesetCellPitch));
  connect(pictureView_, &PictureBox::MouseMoved, this,
          [this](QMouseEvent* event) { pointer_ = event->position().toPoint(); });
  // Moving the key cursor updates pointer_ just as the mouse does, so whichever moved last decides
  // the cell.
  connect(pictureView_, &PictureBox::CursorMoved, this, [this](QPoint at) { pointer_ = at; });
  connect(pictureView_, &PictureBox::MousePressed, this, [this](QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    if (event->button() == Qt::RightButton) pickAtPointer();
  });
  // The handler takes no position. Qt sends a press before a double click, and the press handler
  // above has already stored the place in pointer_.
  connect(pictureView_, &PictureBox::MouseDoubleClicked, this, &TilesetPanel::deleteAtPointer);
  connect(pictureView_, &PictureBox::KeyPressedAt, this, [this](PictureBox::KeyAction action, QPoint at) {
    // The position is stored before the action is looked at, because both actions read pointer_
    // and not at.
    pointer_ = at;
    if (action == PictureBox::KeyAction::Primary) pickAtPointer();
    if (action == PictureBox::KeyAction::Remove) deleteAtPointer();
  });
}

void TilesetPanel::chooseSheetSprite(QPoint at) {
  // Without a sheet there are no cells, so a click on the empty box chooses nothing.
  if (!sheet_) return;
  emit SpriteChosen(TileSheetIndexAt(at.x(), at.y(), SheetColumns, SheetGap));
}

void TilesetPanel::pickAtPointer() {
  Workspace& ws = shell_.ws;
  // A library may exist without a current tileset, so both are checked before Record is entered.
  if (!ws.Tilesets || !ws.Tilesets->Current) return;
  // A picked obstacle replaces what the editor held: undoable.
  shell_.tilesetHistory.Record({"Взятие спрайта", "Pick"}, [&] {
    // The main generator is passed along because a pick can put a sprite into it. That is why two
    // signals follow: one for the editor, one for the generator.
    ws.Tilesets->Current->PickAt(pointer_.x(), pointer_.y(), MainGenerator(ws));
  });
  emit EditorChanged(true);
  emit SpriteGeneratorChanged();
}

CollapsibleGroup* TilesetPanel::makeGroup(const char* ru, const char* en, const char* helpKey) {
  auto* group = new CollapsibleGroup(widget_);
  QPushButton* help = group->AddHelpButton([this, helpKey] { shell_.RunCommand(helpKey); });
  shell_.captions.Add(group, QString::fromUtf8(ru), QString::fromUtf8(en));
  // Both wordings are kept so that FitTitles can measure them whichever language is shown, and the
  // help button because its width limits the caption.
  titles_.push_back({group, help, QString::fromUtf8(ru), QString::fromUtf8(en)});
  return group;
}

// Picks one font size per caption that suits both languages, so a language switch needs no new
// fitting. The font only shrinks here: calling it again does not bring back a larger size.
void TilesetPanel::FitTitles() {
  for (const Title& t : titles_) {
    auto* label = t.group->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (!label) continue;
    // For a help button 20 pixels wide this leaves 231 - 4 - 20 - 8 = 199 pixels for the caption.
    const int room = PanelWidth - 2 * PanelMargin - t.help->width() - 8;
    QFont font = label->font();
    // A font set in points reports a pixel size of -1, which the loop below could not count down
    // from. QFontInfo gives the size really used, and the loop then takes off one pixel at a time,
    // down to 9 at the least.
    font.setPixelSize(QFontInfo(font).pixelSize());
    const auto widest = [&] {
      const QFontMetrics metrics(font);
      return std::max(metrics.horizontalAdvance(t.ru), metrics.horizontalAdvance(t.en));
    };
    while (widest() > room && font.pixelSize() > MinTitlePixels) font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->adjustSize();
  }
}

void TilesetPanel::buildList(QWidget* parent) {
  list_ = new ReportList(parent);
  list_->setObjectName("tilesetsPageList");
  SetName(shell_, list_, "Тайлсеты: F2 переименовывает, клавиша меню открывает меню",
          "Tilesets: F2 renames, the menu key opens the menu");
  list_->setHeaderHidden(true);
  list_->setFixedHeight(ListHeight);
  // Editing starts by F2 or by a click on a row already selected, so the first click on a row just
  // selects it.
  list_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QTreeWidget::itemPressed, this, [this] { selectCurrent(); });
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    Workspace& ws = shell_.ws;
    // Qt sends itemChanged for changes made by the program too. While FillList is at work they are
    // not renames and must not reach the library.
    if (filling_ || !ws.Tilesets) return;
    // The row number serves as the library index, which holds because FillList shows the tilesets
    // in library order.
    ws.Tilesets->RenameRow(list_->indexOfTopLevelItem(item), item->text(0).toStdString());
  });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(list_);
    for (int i = 0; i < 4; ++i) {
      QAction* action = menu.addAction(QString::fromUtf8(shell_.host.Pick(PopupCaptions[i]).c_str()));
      // The index i is captured by value, since the loop variable is gone by the time an entry is
      // triggered.
      connect(action, &QAction::triggered, this, [this, i] { RunPopupItem(static_cast<PopupItem>(i)); });
    }
    // For a scrolling view the requested position is in viewport coordinates, hence the mapping
    // through viewport(). exec blocks until the menu closes, so the menu can live on the stack.
    menu.exec(list_->viewport()->mapToGlobal(at));
  });
}

void TilesetPanel::FillList() {
  const Workspace& ws = shell_.ws;
  if (!ws.Tilesets) return;
  // Raised around the whole refill: both new rows and the setFlags calls below can send
  // itemChanged, which would otherwise end in RenameRow.
  filling_ = true;
  list_->Show(ws.Tilesets->FillList(false), false);
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    // Items of a tree widget are not editable by default, so each row needs the flag after every
    // refill for in-place renaming to work.
    list_->topLevelItem(i)->setFlags(list_->topLevelItem(i)->flags() | Qt::ItemIsEditable);
    // The current tileset keeps its highlight across a refill.
    if (i <= ws.Tilesets->High() && ws.Tilesets->Items[i].get() == ws.Tilesets->Current) list_->SelectRow(i);
  }
  filling_ = false;
}

void TilesetPanel::selectCurrent() {
  // The library's Current has to change before the repaint, which draws whatever Current points
  // to.
  if (!SelectTilesetOfRow(shell_.ws, *list_)) return;
  RepaintTilesetPicture();
  emit EditorChanged(true);
}

void TilesetPanel::RepaintTilesetPicture() {
  Workspace& ws = shell_.ws;
  Tileset* tileset = ws.Tilesets ? ws.Tilesets->Current : nullptr;
  // A copy: the tileset drops its own picture with every change.
  if (tileset)
    picture_ = tileset->RenderPicture(MainGenerator(ws), ws.Random.System);
  else
    picture_.reset();
  showSized(pictureView_, picture_);
}

void TilesetPanel::ShowSheet() {
  const MaxMap& map = *shell_.ws.CurrentMap;
  // The sheet is built on first use and then reused. Without a loaded map sheet_ stays empty, so a
  // later call tries again.
  if (!sheet_ && map.Loaded) sheet_ = TileSheetPicture(map, SheetColumns, SheetGap);
  showSized(sheetView_, sheet_);
}

void TilesetPanel::MapChanged() {
  // ShowSheet builds only when sheet_ is empty, so without this reset it would go on showing the
  // old map's sheet.
  sheet_.reset();
  ShowSheet();
}

void TilesetPanel::SaveTilesets() {
  const Workspace& ws = shell_.ws;
  if (!ws.Tilesets) return;
  std::vector<std::string> written;
  // The :: picks the free function, which this method's own name would otherwise hide. Its message
  // and the list of written files are independent: after a partial success both can be reported.
  const Message message = ::SaveTilesets(*ws.Tilesets, &written);
  if (!message.empty()) shell_.host.Say(message);
  if (!written.empty())
    shell_.status.Written(written);
  else
    shell_.status.NothingWritten("ни у одного тайлсета нет файла", "no tileset has a file");
}

void TilesetPanel::AddTilesetFromMap() {
  const Message message = ::AddTilesetFromMap(shell_.ws);
  // The list, the picture and the editor are brought up to date before the message is shown, so
  // the result is already visible behind it.
  FillList();
  RepaintTilesetPicture();
  emit EditorChanged(false);
  shell_.host.Say(message);
}

// Entries that finish normally share the repaint and the signal at the end. Cancel, a missing
// selection and a refused deletion return early and leave the display alone.
void TilesetPanel::RunPopupItem(PopupItem item) {
  Workspace& ws = shell_.ws;
  if (!ws.Tilesets) return;
  TilesetLibrary& library = *ws.Tilesets;
  switch (item) {
    case PopupItem::AddEmpty:
      AddEmptyTileset(ws);
      FillList();
      break;
    case PopupItem::DeleteSelected: {
      const int row = list_->SelectedRow();
      // SelectedRow is checked against both ends before it indexes Items. The question comes last,
      // so it is asked only about a row that exists.
      if (row < 0 || row > library.High() || !confirmDelete(*library.Items[row])) return;
      // Taken before the deletion, while the row still leads to this tileset; the history needs it
      // afterwards to know which one to forget.
      const Tileset* deleted = library.Items[row].get();
      std::vector<Message> problems;
      if (library.DeleteTilesetAndFile(row, shell_.host, &problems))
        shell_.tilesetHistory.Forget(deleted);
      else
        ShowProblems(shell_.host, problems);
      // Refilled after a failed deletion as well, so the list shows what the library holds now.
      FillList();
      break;
    }
    case PopupItem::PaletteFromMap:
      if (library.Current)
        shell_.tilesetHistory.Record({"Палитра из карты", "Palette from map"},
                                     [&] { library.Current->CopyMapPalette(*ws.CurrentMap); });
      break;
    case PopupItem::Cancel:
      return;
  }
  RepaintTilesetPicture();
  emit EditorChanged(false);
}

bool TilesetPanel::confirmDelete(const Tileset& tileset) {
  const std::string name = "\"" + tileset.Name + "\"";
  // The sentence about the trash appears only for a tileset that has a file. One named Snow
  // without a file gives just: Delete the tileset "Snow"?
  const bool file = !tileset.FileName.empty();
  Host& host = shell_.host;
  const std::string question =
      host.Pick("Удалить тайлсет " + name + "?" + (file ? " Файл " + tileset.FileName + " уйдёт в корзину." : ""),
                "Delete the tileset " + name + "?" + (file ? " The file " + tileset.FileName + " goes to the trash." : ""));
  // Answer 0 is the first caption, "Yes". Any other result counts as a refusal.
  return host.Ask(question, host.Pick("Да/Нет", "Yes/No"), 1) == 0;
}

void TilesetPanel::deleteAtPointer() {
  Workspace& ws = shell_.ws;
  if (!ws.Tilesets || !ws.Tilesets->Current) return;
  shell_.tilesetHistory.Record({"Удаление спрайта", "Delete"},
                               [&] { ws.Tilesets->Current->DeleteAt(pointer_.x(), pointer_.y()); });
  RepaintTilesetPicture();
}

void TilesetPanel::DropPictures() {
  // The boxes were handed the addresses of these two pictures, so they let go first and the
  // storage is emptied after that.
  sheetView_->SetPicture(nullptr);
  pictureView_->SetPicture(nullptr);
  sheet_.reset();
  picture_.reset();
}
