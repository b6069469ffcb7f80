/*
 * Builds the obstacle editor's controls and applies what they do to the current tileset, which
 * holds the edited obstacle and its size; the group itself keeps only the rendered picture and the
 * last pointer position. Changes to the tileset pass through edit, which records them in the
 * history under a label, and are mostly followed by Repaint. Mouse and keyboard both store their
 * position in pointer_ first, because PlaceSprToObt and removeAtPointer read it from there.
 */
#include "ObstacleEditorGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

#include "SpriteGeneratorTooltip.h"
#include "common/Workspace.h"
#include "frame/Commands.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "frame/TilesetHistory.h"
#include "mapfiles/MaxMap.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/PageFields.h"
#include "widgets/PictureBox.h"
#include "widgets/ToolWidgets.h"

namespace {
constexpr int FullHeight = 400;
constexpr int RowWidth = 392;
}  // namespace

// spriteNumber is kept as a function and asked at each placement, so a click uses the sprite
// chosen at that moment. The constructor draws nothing: the box stays without a picture until the
// first Repaint.
ObstacleEditorGroup::ObstacleEditorGroup(Shell& shell, GroupStack& stack, std::function<int()> spriteNumber,
                                         QObject* parent)
    : QObject(parent), shell_(shell), spriteNumber_(std::move(spriteNumber)) {
  group_ = AddGroup(shell, stack, "Редактор препятствий", "Obstacle editor", FullHeight, "HObRed", true);
  SetTip(shell_, group_->FoldButton(), SpriteGeneratorTooltip, SpriteGeneratorTooltipEn);
  QWidget* body = group_->Body();

  QLabel* widthLabel = MakeLabel(shell, body, "Ширина", "Width");
  width_ = MakeEdit(shell, body, "5", "Ширина препятствия", "Obstacle width", widthLabel);
  QLabel* heightLabel = MakeLabel(shell, body, "Высота", "Height");
  height_ = MakeEdit(shell, body, "5", "Высота препятствия", "Obstacle height", heightLabel);
  width_->setObjectName("editorWidth");
  height_->setObjectName("editorHeight");
  for (QLineEdit* edit : {width_, height_}) edit->setFixedWidth(40);
  QPushButton* reset = MakeButton(shell, body, "Очистить/создать", "Clear/Create");
  MakeRow(body, QRect(2, 2, RowWidth, 22), {widthLabel, width_, heightLabel, height_, reset});

  struct Shift {
    const char* caption;
    Wording name;  // also the undo step's label
    int dx, dy;
  };
  std::vector<QWidget*> row2;
  // The steps are in cells with y growing downwards, so up is (0, -1).
  for (const Shift shift :
       {Shift{"^", {"Сдвинуть вверх", "Shift up"}, 0, -1}, Shift{"v", {"Сдвинуть вниз", "Shift down"}, 0, 1},
        Shift{">", {"Сдвинуть вправо", "Shift right"}, 1, 0},
        Shift{"<", {"Сдвинуть влево", "Shift left"}, -1, 0}}) {
    auto* button = new QPushButton(shift.caption, body);
    SetName(shell, button, shift.name.Ru, shift.name.En);
    SetTip(shell, button, shift.name.Ru, shift.name.En);
    button->setFixedWidth(24);
    // shift is captured by value because the loop's copy is gone by the time of a click.
    connect(button, &QPushButton::clicked, this, [this, shift] {
      edit(shift.name, [this, shift] {
        if (Tileset* t = tileset()) t->ShiftTiles(shift.dx, shift.dy);
      });
      Repaint();
    });
    row2.push_back(button);
  }
  QPushButton* store = MakeButton(shell, body, "В базу", "Save to current tileset");
  SetTip(shell, store, "Добавить препятствие в текущий тайлсет", "Add the obstacle to the current tileset");
  QPushButton* saveTileset = MakeButton(shell, body, "Сохранить базу", "Save Tileset");
  saveTileset->setObjectName("saveTilesetEditor");
  // row2 has the order of the list above: up, down, right, left.
  MakeRow(body, QRect(2, 26, RowWidth, 22), {row2[0], row2[1], row2[2], row2[3], store, saveTileset});

  QPushButton* saveToFile = MakeButton(shell, body, "В файл", "Save to file");
  SetTip(shell, saveToFile, "Сохранить картинку препятствия в CurObtacle.bmp", "Save the obstacle's picture as CurObtacle.bmp");
  showPassability_ = MakeCheckBox(shell, body, "Показывать проходимость", "Show passability");
  MakeRow(body, QRect(2, 50, RowWidth, 22), {saveToFile, showPassability_});
  nonPassable_ = MakeCheckBox(shell, body, "Непроходимая клетка", "Set \"non passable\"");
  SetTip(shell, nonPassable_, "Следующий щелчок делает клетку непроходимой", "The next click makes the cell non passable");
  nonPassable_->setObjectName("nonPassable");
  passableAsLand_ = MakeCheckBox(shell, body, "Проходимая как земля", "Set \"passable as land\"");
  SetTip(shell, passableAsLand_, "Следующий щелчок делает клетку проходимой, как земля",
         "The next click makes the cell passable as land");
  MakeRow(body, QRect(2, 74, RowWidth, 20), {nonPassable_, passableAsLand_});

  area_ = new QScrollArea(body);
  // The area starts at 98 and 100 is taken off the height, which leaves 2 pixels free at the
  // bottom.
  area_->setGeometry(2, 98, RowWidth, FullHeight - CollapsibleGroup::CaptionHeight - 3 - 100);
  // Made without a parent, because setWidget below gives it to the scroll area, which then owns
  // it.
  view_ = new PictureBox;
  view_->setObjectName("obstacleEditor");
  SetName(shell, view_, "Редактор препятствий: щелчок ставит выбранный спрайт, правый щелчок убирает",
          "Obstacle editor: a click places the chosen sprite, a right click removes it");
  view_->setMouseTracking(true);
  view_->setFocusPolicy(Qt::StrongFocus);
  // This size holds until Repaint first has a picture to take the measures from.
  view_->resize(281, 193);
  area_->setWidget(view_);

  // Connected after the fields got their first text, so building the group changes no tileset.
  // From here on textChanged fires for each typed character and also when ShowSize sets the text.
  connect(width_, &QLineEdit::textChanged, this, [this] { sizeEdited(width_, true); });
  connect(height_, &QLineEdit::textChanged, this, [this] { sizeEdited(height_, false); });
  // While the user types, the text is left alone. Once the field is left or Enter is pressed, it
  // shows the size the tileset really holds, whatever was typed.
  for (QLineEdit* edit : {width_, height_})
    connect(edit, &QLineEdit::editingFinished, this, [this] {
      if (tileset()) ShowSize();
    });
  connect(reset, &QPushButton::clicked, this, [this] {
    edit({"Очистка редактора", "Clear editor"}, [this] {
      if (Tileset* t = tileset()) t->ResetEditor(FieldNumber(width_, "5"), FieldNumber(height_, "5"));
    });
    Repaint();
  });
  connect(store, &QPushButton::clicked, this, [this] {
    edit({"Сохранение препятствия", "Store obstacle"}, [this] {
      if (Tileset* t = tileset()) t->StoreObstacle();
    });
    emit TilesetChanged();
  });
  connect(saveTileset, &QPushButton::clicked, this, &ObstacleEditorGroup::SaveTilesetsRequested);
  connect(showPassability_, &QCheckBox::toggled, this, &ObstacleEditorGroup::Repaint);
  connect(saveToFile, &QPushButton::clicked, this, [this] {
    const Tileset* t = tileset();
    Message error;
    // There are three outcomes: a written file goes to the status line, a failure with a message
    // is shown to the user, and without a tileset error stays empty and nothing is said. The file
    // is rendered with the passability setting the box has now.
    if (t && t->SaveEditorToFile(showPassability_->isChecked(), shell_.ws.Folders.Maps, &error))
      shell_.status.Written({shell_.ws.Folders.Maps + EditorFileName});
    else if (!error.empty())
      shell_.host.Say(error);
  });
  view_->SetKeyCursor(QSizeF(TileSide, TileSide));
  SetKeysHelp(
      shell, view_,
      "Стрелки выбирают клетку, Enter ставит спрайт (как щелчок), Delete убирает его (как правая "
      "кнопка)",
      "Arrow keys choose a cell, Enter places the sprite (as a click), Delete removes it (as the right "
      "button)");
  connect(view_, &PictureBox::MouseMoved, this,
          [this](QMouseEvent* event) { pointer_ = event->position().toPoint(); });
  // Moving the key cursor sets the same pointer_ as the mouse, so the last one used decides the
  // cell.
  connect(view_, &PictureBox::CursorMoved, this, [this](QPoint at) { pointer_ = at; });
  connect(view_, &PictureBox::MousePressed, this, &ObstacleEditorGroup::onViewPressed);
  // The event is not needed: the press that comes before a double click has already stored the
  // position.
  connect(view_, &PictureBox::MouseDoubleClicked, this, [this] { removeAtPointer(); });
  connect(view_, &PictureBox::KeyPressedAt, this, [this](PictureBox::KeyAction action, QPoint at) {
    pointer_ = at;
    if (action == PictureBox::KeyAction::Primary) shell_.RunCommand("PlaceSprToObt");
    if (action == PictureBox::KeyAction::Remove) removeAtPointer();
  });

  // The check boxes go in as marks and are set again from marks afterwards, so a mark that holds
  // for one click can clear its own box. This relies on edit running the change before it returns.
  shell.commands.Register("PlaceSprToObt", [this] {
    EditorClickMarks marks{nonPassable_->isChecked(), passableAsLand_->isChecked()};
    edit({"Установка спрайта", "Place sprite"}, [&] {
      ClickObstacleEditor(shell_.ws, MakePoint(pointer_.x(), pointer_.y()), spriteNumber_(), marks);
    });
    nonPassable_->setChecked(marks.NonPassable);
    passableAsLand_->setChecked(marks.PassableAsLand);
    Repaint();
  });
}

// Null when there is no tileset library or no current tileset, and each caller checks for that. It
// is looked up on every call because the current tileset can change between two events.
Tileset* ObstacleEditorGroup::tileset() const {
  const Workspace& ws = shell_.ws;
  return ws.Tilesets ? ws.Tilesets->Current : nullptr;
}

void ObstacleEditorGroup::sizeEdited(QLineEdit* edit, bool width) {
  Tileset* t = tileset();
  if (!t) return;
  const int number = FieldNumber(edit, "5");
  const Wording label =
      width ? Wording{"Ширина редактора", "Editor width"} : Wording{"Высота редактора", "Editor height"};
  // The parameter edit hides the method of that name, hence this->.
  this->edit(label, [t, width, number] {
    if (width)
      t->SetEditorWidth(number);
    else
      t->SetEditorHeight(number);
  });
  Repaint();
}

// Both numbers are read before either field is written, since setText runs sizeEdited at once and
// that changes the tileset. The comparisons keep a field that is already right from causing such
// an edit.
void ObstacleEditorGroup::ShowSize() {
  const Tileset* t = tileset();
  if (!t) return;
  const QString width = QString::number(t->Editor.Width), height = QString::number(t->Editor.Height);
  if (width_->text() != width) width_->setText(width);
  if (height_->text() != height) height_->setText(height);
}

void ObstacleEditorGroup::Repaint() {
  const Tileset* t = tileset();
  // Without a tileset, or when it renders nothing, picture_ is empty and the view gets null.
  picture_ = t ? t->RenderEditor(showPassability_->isChecked()) : std::nullopt;
  view_->SetPicture(picture_ ? &*picture_ : nullptr);
  // The box is the picture and a 2-pixel margin; an empty editor keeps its size, filled.
  if (picture_) view_->resize(picture_->Width + 2, picture_->Height + 2);
}

// The size goes first because a changed field already resizes the editor through sizeEdited. The
// Repaint after it is still needed for fields that did not change.
void ObstacleEditorGroup::ShowEditor(bool sizeToo) {
  if (sizeToo) ShowSize();
  Repaint();
}

// The view lets go of the picture before it is destroyed. The tileset is not touched, so the next
// Repaint brings the editor back.
void ObstacleEditorGroup::DropPicture() {
  view_->SetPicture(nullptr);
  picture_.reset();
}

void ObstacleEditorGroup::onViewPressed(QMouseEvent* event) {
  // This has to come before the buttons are looked at, as both actions take the cell from
  // pointer_.
  pointer_ = event->position().toPoint();
  if (event->button() == Qt::LeftButton) shell_.RunCommand("PlaceSprToObt");
  if (event->button() == Qt::RightButton) removeAtPointer();
}

// Serves the right button, the double click and the Delete key. With no current tileset the change
// does nothing.
void ObstacleEditorGroup::removeAtPointer() {
  edit({"Удаление тайла", "Remove tile"}, [this] {
    if (Tileset* t = tileset()) t->RemoveTileAt(pointer_.x(), pointer_.y());
  });
  Repaint();
}

// Callers capture local variables by reference in change, so it must not be kept and run later.
void ObstacleEditorGroup::edit(const Wording& label, const std::function<void()>& change) {
  shell_.tilesetHistory.Record(label, change);
}
