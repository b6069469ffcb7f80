/*
 * Shows the map picture beside a panel of scale, passability and obstacle-pick controls, with
 * MapViewer keeping the picture, pan and pick mode. Steps that render, drop or reset the picture
 * go through change(), which detaches it from the box first and then redraws the controls from the
 * viewer's state. Slider moves, drags and new maps do not render at once: they restart a
 * single-shot timer, and its handler renders at the slider's value. Plain panning just moves the
 * box's origin. A pick from the map writes to the workspace through the tileset history and then
 * signals the obstacle editor.
 */
#include "ViewerPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>

#include "common/Point.h"
#include "common/Workspace.h"
#include "frame/BusyMode.h"
#include "frame/Captions.h"
#include "frame/Commands.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/TilesetHistory.h"
#include "mapfiles/MaxMap.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/GroupStack.h"
#include "widgets/PageFields.h"
#include "widgets/PictureBox.h"
#include "widgets/SliderRow.h"

namespace {
constexpr int LeftPanelWidth = 159;
constexpr int ViewerTimerMs = 100;
constexpr int KeyPanStep = 64;

// Compares the whole set of held buttons, so left and right together, or either with the middle
// one, do not count as a drag.
bool exactlyLeftOrRight(Qt::MouseButtons buttons) {
  return buttons == Qt::LeftButton || buttons == Qt::RightButton;
}

QPoint qpoint(Point p) { return QPoint(p.x, p.y); }
}  // namespace

ViewerPage::ViewerPage(Shell& shell) : Page(shell, PageSlot::Viewer) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // The panel is built before box_ exists, so nothing in it may set off a handler that uses the
  // box while it is being built.
  layout->addWidget(buildLeftPanel());

  box_ = new PictureBox(this);
  box_->setObjectName("viewerBox");
  shell_.captions.AddName(box_, "Картинка карты", "Map picture");
  box_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  box_->setMouseTracking(true);
  box_->setFocusPolicy(Qt::StrongFocus);  // the arrow keys pan, + and - zoom
  // The keys are caught in eventFilter below, before the box handles them itself.
  box_->installEventFilter(this);
  layout->addWidget(box_, 1);
  connect(box_, &PictureBox::MouseMoved, this, [this](QMouseEvent* event) {
    pointerMoved(event->position().toPoint(), exactlyLeftOrRight(event->buttons()));
  });
  connect(box_, &PictureBox::MousePressed, this, [this](QMouseEvent* event) {
    pressed(event->position().toPoint());
  });
  connect(box_, &PictureBox::MouseReleased, this, [this](QMouseEvent* event) {
    released(event->position().toPoint(), event->button());
  });
  connect(box_, &PictureBox::WheelTurned, this, [this](QWheelEvent* event) {
    // Fine wheels and touchpads send less than a full step of 120 per event, so the remainder is
    // carried over. Three events of 50 add up to 150: one notch, with 30 left. Division truncates
    // toward zero, so turning back works alike: -150 gives -1 and leaves -30.
    wheelRest_ += event->angleDelta().y();
    const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) wheelTurned(event->position().toPoint(), notches);
    event->accept();
  });

  // Each start() on a running timer begins the 100 ms anew, so a burst of changes ends in one
  // rendering after the last of them.
  viewerTimer_.setSingleShot(true);
  viewerTimer_.setInterval(ViewerTimerMs);
  connect(&viewerTimer_, &QTimer::timeout, this, &ViewerPage::timerFired);
  connect(&shell.pageSignals, &ShellSignals::NewMap, this, &ViewerPage::newMap);
  registerCommands();
}

QWidget* ViewerPage::buildLeftPanel() {
  auto* panel = new GroupStack(this);
  panel->setObjectName("viewerTools");
  buildScaleGroup(*panel);
  maxScale_ = new QPushButton;
  maxScale_->setObjectName("maxScaleButton");
  shell_.captions.Add(maxScale_, "Максимальный масштаб", "Maximum scale");
  shell_.captions.AddTip(maxScale_, "Вся карта в полном размере, 64 точки на клетку (несколько секунд)",
                         "The whole map at full size, 64 pixels a cell (takes a few seconds)");
  // Goes through the command table and not straight to maxScale(), so the button gets the same
  // check for a loaded map as any other use of the command.
  connect(maxScale_, &QPushButton::clicked, this, [this] { shell_.RunCommand("MaxScaleToView"); });
  panel->Add(maxScale_);
  fit_ = new QPushButton;
  fit_->setObjectName("fitToWindowButton");
  shell_.captions.Add(fit_, "По размеру окна", "Fit to window");
  connect(fit_, &QPushButton::clicked, this, &ViewerPage::fitToWindow);
  panel->Add(fit_);

  buildObstacleGroup(*panel);
  showPassability_ = new QCheckBox;
  showPassability_->setObjectName("showPassability");
  shell_.captions.Add(showPassability_, "Показать проходимость", "Show passability");
  shell_.captions.AddTip(showPassability_, "Вода синяя, берег серый, непроходимые клетки красные",
                         "Water blue, coast grey, blocked cells red");
  // clicked is sent for user clicks and click(), not for setChecked, so showViewer can set the box
  // without running the command again.
  connect(showPassability_, &QCheckBox::clicked, this, [this] { shell_.RunCommand("GenPassGrid"); });
  panel->Add(showPassability_);
  // Comes last because it measures the captions of the buttons, the check box and the groups,
  // which must all exist by now.
  fitPanelWidth(panel);
  return panel;
}

void ViewerPage::fitPanelWidth(QWidget* panel) {
  // At least the panel's width of the original layout, and wide enough for its Russian
  // captions (the longer ones) in the window's font.
  int width = LeftPanelWidth;
  const QFontMetrics plain(font());
  QFont boldFont = font();
  // Group titles are measured in bold, which runs wider than the plain font used for the buttons.
  boldFont.setBold(true);
  const QFontMetrics bold(boldFont);
  // The constants added to the text widths leave room for what surrounds the text. A caption of
  // 150 pixels asks for 178 here, which beats the minimum of 159.
  width = std::max(width, plain.horizontalAdvance(maxScale_->text()) + 28);
  width = std::max(width, plain.horizontalAdvance(fit_->text()) + 28);
  width = std::max(width, plain.horizontalAdvance(showPassability_->text()) + 36);
  width = std::max(width, plain.horizontalAdvance(pickCorner_->text()) + 32);
  for (const auto* group : panel->findChildren<CollapsibleGroup*>())
    width = std::max(width, bold.horizontalAdvance(group->Title()) + 17 + 20);
  panel->setFixedWidth(width);
}

void ViewerPage::buildScaleGroup(GroupStack& panel) {
  CollapsibleGroup* group = AddGroup(shell_, panel, "Масштаб", "Scale", 44, "HMView", false);
  group->setObjectName("scaleGroup");
  FormBuilder form(shell_, group->Body());
  // With its position beside it: the scale is otherwise not to be read anywhere.
  auto* row = new SliderRow(nullptr, ViewerMinScale, ViewerMaxScale, ViewerStartScale, 10, false);
  form.Add(row, SliderRow::SliderHeight);
  scaleRow_ = row;
  scale_ = row->Slider();
  scale_->setObjectName("scaleSlider");
  shell_.captions.AddName(scale_, "Масштаб", "Scale");
  // Connected after the row has its start value, so setting that value does not call scaleMoved,
  // which needs box_.
  connect(scale_, &QSlider::valueChanged, this, &ViewerPage::scaleMoved);
}

void ViewerPage::buildObstacleGroup(GroupStack& panel) {
  CollapsibleGroup* group = AddGroup(shell_, panel, "Создать препятствие", "Load obstacle", 88, "MakeOB", false);
  group->setObjectName("obstacleFromMapGroup");
  FormBuilder form(shell_, group->Body());
  QHBoxLayout* sizeRow = form.BeginRow(EditRowHeight);
  QLabel* size = form.Label("Размер", "Size");
  blockWidth_ = form.Edit("2");
  QLabel* by = form.Label("x");
  blockHeight_ = form.Edit("2");
  sizeRow->addStretch(1);
  form.EndRow();
  blockWidth_->setObjectName("blockWidth");
  shell_.captions.AddName(blockWidth_, "Ширина препятствия", "Obstacle width");
  blockHeight_->setObjectName("blockHeight");
  shell_.captions.AddName(blockHeight_, "Высота препятствия", "Obstacle height");
  size->setBuddy(blockWidth_);
  by->setBuddy(blockHeight_);
  // The two edits stay narrow, and the stretch added to the row takes up the rest of its width.
  for (QLineEdit* edit : {blockWidth_, blockHeight_}) edit->setFixedWidth(32);

  readout_ = new QLabel;  // no caption: the language switch leaves it as it is
  form.Add(readout_, LabelRowHeight);
  readout_->setObjectName("cellReadout");
  shell_.captions.AddName(readout_, "Клетка карты под указателем", "Map cell under the pointer");
  form.AddSpace(4);
  pickCorner_ = form.Button("Указать левый верх", "Set Left Up Corner");
  pickCorner_->setObjectName("pickCornerButton");
  shell_.captions.AddTip(pickCorner_, "Затем щёлкните левую верхнюю клетку препятствия на карте",
                         "Then click the obstacle's upper left cell on the map");
  connect(pickCorner_, &QPushButton::clicked, this, [this] {
    // Only the mode changes here, not the picture, so showPickMode is enough and change() is not
    // needed. The mode lasts until a block is picked or the viewer leaves it.
    viewer_.PickCornerMode = true;
    showPickMode();
  });
}

void ViewerPage::registerCommands() {
  shell_.commands.Register("GenPassGrid", [this] { genPassGrid(); });
  shell_.commands.Register("MaxScaleToView", CommandTable::Handler([this] {
                             // Without a map the command reports Stopped, and otherwise Continue
                             // once the rendering is done.
                             if (!shell_.ws.CurrentMap->Loaded) return CommandResult::Stopped();
                             maxScale();
                             return CommandResult::Continue();
                           }));
}

// Runs one step on viewer_ with the box detached. The box holds a pointer to the viewer's picture,
// and the step may replace or free that picture, so the pointer is cleared before and set again by
// showViewer after. New code that can touch ViewerPicture should take the same way.
template <class Change>
void ViewerPage::change(Change&& changeViewer) {
  box_->SetPicture(nullptr);
  changeViewer();
  showViewer();
}

void ViewerPage::showViewer() {
  {
    // The check box follows the viewer here and is not the user's choice, so it sends no signals
    // while it is set.
    const QSignalBlocker blocker(showPassability_);
    showPassability_->setChecked(viewer_.OverlayOn());
  }
  // The pan is settled for the box's present size before SetOrigin reads it, so the box gets the
  // final origin.
  viewer_.KeepInView(box_->width(), box_->height());
  box_->SetPicture(viewer_.ViewerPicture ? &*viewer_.ViewerPicture : nullptr);
  box_->SetOrigin(qpoint(viewer_.Pan));
  showPickMode();
  showScalePercent();
}

void ViewerPage::showPickMode() {
  box_->setCursor(viewer_.PickCornerMode ? Qt::CrossCursor : Qt::OpenHandCursor);
  // The readout belongs to pick mode, so leaving the mode clears its text. In pick mode it is
  // kept, as a redraw says nothing new about the pointer.
  if (!viewer_.PickCornerMode) readout_->clear();
}

void ViewerPage::showScalePercent() {
  // The picture shown, else the one the slider asks for.
  const int cell = viewer_.ShownCellSize() > 0 ? viewer_.ShownCellSize() : RenderCellSize(scale_->value());
  scaleRow_->SetValueText(QString::number(ScalePercent(cell)) + "%");
}

void ViewerPage::OnPageShown() {
  // The page may have been hidden while the map changed, and newMap starts no timer then; this
  // call catches up with the current map and slider.
  change([this] { viewer_.Shown(*shell_.ws.CurrentMap, scale_->value(), shell_.host); });
}

bool ViewerPage::ShowSubPage(const QString& name) {
  if (name == "fit") {
    fitToWindow();
    return true;
  }
  if (name != "passability") return false;
  // click() and not setChecked, because only clicked leads to the command. A box already checked
  // is left alone, as another click would turn the overlay off.
  if (!showPassability_->isChecked()) showPassability_->click();
  return true;
}

void ViewerPage::OnShutdown() {
  // Stopped first, so that a pending timeout cannot render into the fresh viewer put in place
  // below.
  viewerTimer_.stop();
  change([this] { viewer_ = MapViewer(); });
}

void ViewerPage::scaleMoved() {
  // The old picture goes at once, and the new one follows when the slider has rested for 100 ms.
  change([this] { viewer_.DropPicture(); });
  viewerTimer_.start();
}

void ViewerPage::timerFired() {
  // The slider is read when the timer fires, not when it was started, so the last position counts.
  change([this] { viewer_.Render(*shell_.ws.CurrentMap, scale_->value(), shell_.host); });
}

void ViewerPage::maxScale() {
  // Rendering a 7168 x 7168 picture takes a moment: only page switching and scrolling work
  // meanwhile, and the button says so.
  BusyMode::Scope busy(shell_.busy, maxScale_, {});
  // Saved because the button's text is replaced by the progress text during the work; it is put
  // back at the end.
  const QString caption = maxScale_->text();
  // The old picture is dropped before the large one is made, so the two are not in memory
  // together. The full map has 112 cells of 64 pixels a side, which makes 7168.
  change([this] { viewer_.DropPicture(); });
  shell_.host.ShowProgress(shell_.host.Pick("Ждите...", "Wait..."));
  change([this] { viewer_.RenderFullSize(*shell_.ws.CurrentMap, shell_.host); });
  maxScale_->setText(caption);
  viewerTimer_.start();
}

void ViewerPage::fitToWindow() {
  if (!shell_.ws.CurrentMap->Loaded) return;
  // Starts as the slider's value and is overwritten by FitToBox inside change(), which has no
  // result of its own to return.
  int scale = scale_->value();
  change([&] { scale = viewer_.FitToBox(*shell_.ws.CurrentMap, box_->width(), box_->height()); });
  {
    const QSignalBlocker quiet(scale_);  // the picture is rendered here, not by the timer
    scale_->setValue(scale);
  }
  // A rendering still pending from an earlier slider move would only repeat the one done next.
  // That one also refreshes the percentage, which the blocked slider could not do.
  viewerTimer_.stop();
  timerFired();
}

void ViewerPage::genPassGrid() {
  // The check box is the input, so it must have its new state before the command runs. change()
  // then sets it from OverlayOn(), so it ends up showing what the viewer really does.
  change([this] { viewer_.SetPassability(*shell_.ws.CurrentMap, showPassability_->isChecked()); });
  viewerTimer_.start();
}

void ViewerPage::newMap() {
  change([this] { viewer_.Follow(*shell_.ws.CurrentMap); });
  readout_->clear();
  // A hidden page puts the rendering off; OnPageShown does it when the page is opened.
  if (isVisible()) viewerTimer_.start();
}

void ViewerPage::pointerMoved(QPoint at, bool dragging) {
  // True means the pan has moved. The picture itself stays, so the box needs only a new origin,
  // and the rendering waits for a pause in the drag.
  if (viewer_.PointerMoved(MakePoint(at.x(), at.y()), dragging, box_->width(), box_->height())) {
    box_->SetOrigin(qpoint(viewer_.Pan));  // only the uncovered part is converted: stays smooth
    viewerTimer_.start();
  }
  // Off the map CellUnder gives nothing, and the last cell's text stays in the readout.
  if (viewer_.PickCornerMode)
    if (const std::optional<Point> cell = viewer_.CellUnder(MakePoint(at.x(), at.y())))
      readout_->setText(QString::fromStdString(CellReadoutText(*cell)));
}

void ViewerPage::pressed(QPoint at) {
  // A drag is measured from LastPointer, so it starts at the press and the first move does not
  // jump. pressedAt_ keeps the same place unchanged for the click test in released.
  viewer_.LastPointer = MakePoint(at.x(), at.y());
  pressedAt_ = at;
}

void ViewerPage::released(QPoint at, Qt::MouseButton button) {
  // A pick is a left click without a drag: a drag pans, in pick mode too.
  if (!viewer_.PickCornerMode || button != Qt::LeftButton || !pressedAt_ ||
      (at - *pressedAt_).manhattanLength() >= QApplication::startDragDistance())
    return;
  // One press serves for one pick at most: a second release without a new press finds this empty
  // and returns above. The test there adds both axes, so with a drag distance of 10 a shift of 4
  // and 5 is still a click, while 5 and 5 is a drag.
  pressedAt_.reset();
  bool picked = false;
  shell_.tilesetHistory.Record({"Взятие из карты", "Pick from map"}, [&] {
    // The corner comes from the release point, not the press. When nothing is picked the mode
    // stays on, so the user can simply click again.
    picked = viewer_.PickBlock(shell_.ws, MakePoint(at.x(), at.y()), FieldNumber(blockWidth_, "2"),
                               FieldNumber(blockHeight_, "2"));
  });
  if (picked) {
    // One block a pick; the button starts the next.
    viewer_.PickCornerMode = false;
    emit shell_.pageSignals.ObstacleEditorChanged();
  }
  showViewer();  // a new map met in between has been dropped
}

void ViewerPage::wheelTurned(QPoint at, int notches) {
  // The step goes from the picture shown, which after "Maximum scale" is not the slider's.
  const int from = viewer_.ShownCellSize() == TileSide ? 1 : scale_->value();
  const int scale = WheelScale(from, notches);
  // No change means the step led nowhere, as at the end of the range, so the picture is kept.
  if (scale == from) return;
  // Comes before the slider is touched, since that drops the picture whose place under the pointer
  // is to be kept.
  viewer_.ZoomAround(MakePoint(at.x(), at.y()), scale, box_->width(), box_->height());
  // QSlider sends no valueChanged for the value it already has. With full size shown, the slider
  // at 2 and a step that leads to 2, setValue would do nothing, so scaleMoved is called directly.
  if (scale == scale_->value())
    scaleMoved();
  else
    scale_->setValue(scale);  // drops the picture and starts the timer
  box_->SetOrigin(qpoint(viewer_.Pan));
}

void ViewerPage::panBy(int dx, int dy) {
  // The keyboard's drag: the same clamps as the mouse.
  const Point from = viewer_.LastPointer;
  // Poses as a drag by (dx, dy) from the last pointer position, with the dragging flag set
  // whatever the buttons are.
  viewer_.PointerMoved(MakePoint(from.x + dx, from.y + dy), true, box_->width(), box_->height());
  // Put back because the mouse has not really moved; otherwise its next drag would be measured
  // from the made-up point.
  viewer_.LastPointer = from;
  box_->SetOrigin(qpoint(viewer_.Pan));
}

// Returning true keeps the key from the box; other keys and other objects go on to the base class.
bool ViewerPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_ || event->type() != QEvent::KeyPress) return Page::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keyboard has no pointer position, so zooming by keys keeps the middle of the box in place.
  const QPoint centre = box_->rect().center();
  switch (key->key()) {
    // The signs are those of dragging the picture: Left pulls it 64 pixels to the right, which
    // brings the part on the left into view.
    case Qt::Key_Left: panBy(KeyPanStep, 0); return true;
    case Qt::Key_Right: panBy(-KeyPanStep, 0); return true;
    case Qt::Key_Up: panBy(0, KeyPanStep); return true;
    case Qt::Key_Down: panBy(0, -KeyPanStep); return true;
    // Key_Equal is accepted because on many keyboards plus is Shift and that key, so zooming in
    // works without Shift.
    case Qt::Key_Plus: case Qt::Key_Equal: wheelTurned(centre, 1); return true;
    case Qt::Key_Minus: wheelTurned(centre, -1); return true;
    default: return Page::eventFilter(watched, event);
  }
}

Page* MakeViewerPage(Shell& shell) { return new ViewerPage(shell); }
