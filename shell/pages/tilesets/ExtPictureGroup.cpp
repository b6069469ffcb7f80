/*
 * Builds the picture loading group and turns mouse and keyboard input on its box into picks.
 * Dragging and arrow keys change offset_, and a short timer passes it on to the view. A left click
 * or Enter cuts the window under the pointer into the workspace and then runs ProcessSprite2,
 * which stores it in the target the radio buttons choose and tells the other groups through
 * signals. The command takes no position of its own, so the cut has to come before it.
 */
#include "ExtPictureGroup.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "SpriteGeneratorTooltip.h"
#include "common/Workspace.h"
#include "frame/Commands.h"
#include "frame/Dialogs.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/TilesetHistory.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetCommands.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/PageFields.h"
#include "widgets/ToolWidgets.h"

namespace {
constexpr int FullHeight = 400;
constexpr int PictureTimerMs = 10;
constexpr int GridLines = 10;  // lines at 0, 64, ..., 576
const char* const BmpFilter = "*.bmp 256 color BMP|*.bmp";
}  // namespace

// The lines are drawn at fixed places in the box and take no account of the picture's offset:
// dragging moves the picture under a grid that stands still. Without a picture there is nothing to
// line up, so no grid is drawn.
void ExtPictureBox::paintOverlay(QPainter& painter) {
  if (!Picture()) return;
  painter.setPen(QColor(0, 128, 0));
  for (int i = 0; i < GridLines; ++i) {
    painter.drawLine(i * TileSide, 0, i * TileSide, height() - 1);
    painter.drawLine(0, i * TileSide, width() - 1, i * TileSide);
  }
}

ExtPictureGroup::ExtPictureGroup(Shell& shell, GroupStack& stack, QObject* parent)
    : QObject(parent), shell_(shell) {
  group_ = AddGroup(shell, stack, "Загрузка картинок", "Picture loading", FullHeight, "HLoadBMP", true);
  SetTip(shell_, group_->FoldButton(), SpriteGeneratorTooltip, SpriteGeneratorTooltipEn);
  QWidget* body = group_->Body();

  QPushButton* load = MakeButton(shell, body, "Загрузить картинку", "Load picture");
  SetTip(shell, load, "Открыть картинку BMP на 256 цветов", "Open a 256-colour BMP picture");
  QLabel* paramsLabel = MakeLabel(shell, body, "Размер препятствия", "Obstacle size");
  obstacleWidth_ = MakeEdit(shell, body, "2", "Ширина препятствия в клетках", "Obstacle width in tiles", paramsLabel);
  auto* by = new QLabel("x", body);
  obstacleHeight_ = MakeEdit(shell, body, "2", "Высота препятствия в клетках", "Obstacle height in tiles");
  obstacleWidth_->setObjectName("pickWidth");
  obstacleHeight_->setObjectName("pickHeight");
  for (QLineEdit* edit : {obstacleWidth_, obstacleHeight_}) edit->setFixedWidth(32);
  MakeRow(body, QRect(2, 2, 392, 22), {load, paramsLabel, obstacleWidth_, by, obstacleHeight_});
  water_ = MakeRadio(shell, body, "Вода в тайлсет", "Pick water to tileset");
  land_ = MakeRadio(shell, body, "Земля в тайлсет", "Pick land to tileset");
  obstacle_ = MakeRadio(shell, body, "Препятствие в редактор", "Pick obstacle to obstacle editor");
  beach_ = MakeRadio(shell, body, "Берег в редактор спрайтов", "Pick beach to sprite editor");
  water_->setChecked(true);
  // The radios sit in two rows: one group keeps them exclusive across the rows.
  auto* targets = new QButtonGroup(body);
  for (QRadioButton* radio : {water_, land_, obstacle_, beach_}) targets->addButton(radio);
  MakeRow(body, QRect(2, 26, 392, 18), {water_, obstacle_});
  MakeRow(body, QRect(2, 44, 392, 18), {land_, beach_});

  view_ = new ExtPictureBox(body);
  view_->setObjectName("externalPicture");
  SetName(shell, view_, "Картинка: правая кнопка двигает, левая забирает",
          "External picture: the right button drags, the left button picks");
  // The box starts at 64 and 66 is taken off the height, which leaves a margin of 2 pixels below
  // it, as at its left side.
  view_->setGeometry(2, 64, 392, FullHeight - CollapsibleGroup::CaptionHeight - 3 - 66);
  // Moves are then reported with no button held too, so pointer_ follows the mouse before a drag
  // begins.
  view_->setMouseTracking(true);
  view_->setFocusPolicy(Qt::StrongFocus);
  view_->SetFill(Qt::white);

  pictureTimer_.setSingleShot(true);
  pictureTimer_.setInterval(PictureTimerMs);
  // offset_ is read when the timer fires, so one repaint covers all the moves since the last one.
  connect(&pictureTimer_, &QTimer::timeout, this, [this] {
    view_->SetOrigin(offset_);
    view_->update();
  });
  connect(load, &QPushButton::clicked, this, [this] { shell_.RunCommand("LoadExtPic"); });
  connect(view_, &PictureBox::MouseMoved, this, &ExtPictureGroup::onMoved);
  connect(view_, &PictureBox::MousePressed, this, &ExtPictureGroup::onPressed);
  view_->SetKeyCursor(QSizeF(TileSide, TileSide), true);
  SetKeysHelp(
      shell, view_,
      "Стрелки прокручивают картинку на 64 точки, Enter берёт квадрат под курсором (как левая кнопка)",
      "Arrow keys scroll the picture by 64 pixels, Enter picks the square under the cursor (as the left "
      "button)");
  // The sign is turned because pan moves the picture, not the view over it: a direction of (1, 0)
  // changes the offset by (-64, 0).
  connect(view_, &PictureBox::PanKeyPressed, this, [this](QPoint direction) { pan(-TileSide * direction); });
  connect(view_, &PictureBox::KeyPressedAt, this, [this](PictureBox::KeyAction action, QPoint at) {
    if (action == PictureBox::KeyAction::Primary) pickAt(at);
  });

  shell.commands.Register("LoadExtPic", CommandTable::Handler([this] {
                            loadExtPic();
                            return CommandResult::Continue();
                          }));
  shell.commands.Register("ProcessSprite2", CommandTable::Handler([this] {
                            Workspace& ws = shell_.ws;
                            const PickTarget target = Target();
                            bool taken = false;
                            // The recorded change returns nothing, so taken carries the outcome
                            // out. It is read right after Record, which therefore has to run the
                            // change before it returns.
                            shell_.tilesetHistory.Record({"Взятие из картинки", "Picture pick"}, [&] {
                              taken = TakePictureWindow(ws, target, FieldNumber(obstacleWidth_, "2"),
                                                        FieldNumber(obstacleHeight_, "2"));
                            });
                            if (!taken) {
                              emit TilesetListChanged();
                              return CommandResult::Stopped();
                            }
                            // Only a beach pick announces a sprite, with colour statistics taken
                            // after the pick has been stored.
                            if (target == PickTarget::Beach)
                              emit SpritePicked(MainGenerator(ws).ShowColourStatistics(ws.host.Language()), PassCoast);
                            // The flag is true only for an obstacle pick; after the other picks
                            // the editor's size fields need no update.
                            emit EditorChanged(target == PickTarget::Obstacle);
                            emit TilesetListChanged();  // the pick may have made a new tileset
                            emit TilesetChanged();
                            return CommandResult::Continue();
                          }));
}

// Water needs no test: it is checked at the start and the button group keeps exactly one radio
// checked, so when the other three are off it is the one left.
PickTarget ExtPictureGroup::Target() const {
  if (land_->isChecked()) return PickTarget::Land;
  if (obstacle_->isChecked()) return PickTarget::Obstacle;
  if (beach_->isChecked()) return PickTarget::Beach;
  return PickTarget::Water;
}

void ExtPictureGroup::loadExtPic() {
  Workspace& ws = shell_.ws;
  // Without a map there is no palette to fit the picture into: say so before any dialog.
  if (!ws.CurrentMap->Loaded) return shell_.host.Say(OpenMapFirstMessage);
  const std::optional<std::string> path = shell_.dialogs.OpenFile(ws.Folders.Maps, BmpFilter);
  // A cancelled dialog leaves the present picture and its offset as they are.
  if (!path) return;
  offset_ = QPoint(0, 0);
  LoadExternalPicture(ws, *path);
  // With no generator, or one that has no picture, picture_ becomes empty and the view gets null,
  // which also takes the grid away.
  picture_ = ws.ExtPicGenerator ? ws.ExtPicGenerator->PicturePicture() : std::nullopt;
  view_->SetPicture(picture_ ? &*picture_ : nullptr);
  // The timer brings the zeroed offset to the view, which until then still has the origin of the
  // last drag.
  pictureTimer_.start();
}

// Each move pans by the distance from the last known position: from (100, 80) to (110, 75) the
// offset changes by (10, -5). The comparison asks for the right button alone, so holding another
// one with it stops the drag. pointer_ is updated in either case, so a drag that goes on later
// does not jump.
void ExtPictureGroup::onMoved(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->buttons() == Qt::RightButton) pan(at - pointer_);
  pointer_ = at;
}

// offset_ changes at once, but each call starts the 10 ms wait again, so the repaint comes when
// the moves pause. A pick made in between already uses the new offset.
void ExtPictureGroup::pan(QPoint by) {
  offset_ += by;
  pictureTimer_.start();
}

void ExtPictureGroup::onPressed(QMouseEvent* event) {
  // Storing the position on every press gives a right drag its starting point.
  pointer_ = event->position().toPoint();
  if (event->button() == Qt::LeftButton) pickAt(pointer_);
}

// Shared by the left button and Enter. Nothing happens before a picture has been loaded, or when
// the cut reports failure, so ProcessSprite2 does not run without a new window.
void ExtPictureGroup::pickAt(QPoint at) {
  pointer_ = at;
  if (!shell_.ws.ExtPicGenerator) return;
  if (CutExternalPictureAt(shell_.ws, MakePoint(pointer_.x(), pointer_.y()), MakePoint(offset_.x(), offset_.y())))
    shell_.RunCommand("ProcessSprite2");
}

// The view was given the address of picture_'s content, so it is cleared before that content goes.
// The offset and the workspace's generator are left alone.
void ExtPictureGroup::DropPicture() {
  view_->SetPicture(nullptr);
  picture_.reset();
}
