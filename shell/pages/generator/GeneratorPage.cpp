/*
 * Runs the generator page: it builds the tabs and the preview, turns edits into preview rebuilds,
 * and compiles the map to disk. Most edits start a short timer, whose tick rebuilds the layout
 * from the controls; a new seed or map code prepares the layout at once. Both ways end in
 * showPreview, which refreshes the picture, seed, map code and status together. The generator's
 * Stopped flag guards this: true means idle, and setting it true asks a running compile to end.
 * The controls hold the current settings, and records are read from them when needed.
 */
#include "GeneratorPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>

#include "common/Workspace.h"
#include "frame/AppSettings.h"
#include "frame/BusyMode.h"
#include "frame/Captions.h"
#include "frame/Commands.h"
#include "frame/Dialogs.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "generator/LayoutShares.h"
#include "generator/MapGenerator.h"
#include "generator/SettingsScaling.h"
#include "generator/Startup.h"
#include "mapfiles/CloneMap.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/GroupStack.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"
#include "widgets/SliderRow.h"

namespace {
constexpr int LeftPanelWidth = 247;
// Milliseconds between the first change of a burst and the rebuild that covers it.
constexpr int PreviewTimerInterval = 100;
}  // namespace

GeneratorPage::GeneratorPage(Shell& shell)
    : Page(shell, PageSlot::Generator), wiring_(shell, c_) {
  previewTimer_.setSingleShot(true);
  previewTimer_.setInterval(PreviewTimerInterval);
  connect(&previewTimer_, &QTimer::timeout, this, &GeneratorPage::onPreviewTimer);
  connect(&wiring_, &GeneratorWiring::SettingsChanged, this, &GeneratorPage::startPreviewTimer);
  // The measurement arrives later than the preview it belongs to, so the status line is written
  // again here with the measured shares.
  connect(&sharesMeter_, &SharesMeter::Measured, this, [this](LayoutShares shares) {
    compiledShares_ = shares;
    showStatus();
    emit SharesMeasured();
  });
  connect(&wiring_, &GeneratorWiring::MapSizeEdited, this, [this](int width, int height) {
    // A new size is a new geometry: the timer prepares again, keeping the seed. The sizes and
    // counts the user left alone follow the side, from the size last prepared.
    if (const MapGenerator* g = shell_.ws.Generator.get()) {
      const GeneratorSettings rescaled = RescaleToMapSide(ReadSettings(c_), g->MapWidth, g->MapHeight);
      for (const auto& [member, row] : c_.sliders) row->SetValue((rescaled.*member).Position);
    }
    // The flag makes the next timer tick prepare the geometry before it builds the layout; without
    // it the tick would build on the old size.
    sizeChanged_ = true;
    emit MapSizeEdited(width, height);
    startPreviewTimer();
  });
  // The order matters: buildLayout fills c_ with the widgets that connectControls dereferences,
  // and the caption added below needs the status label.
  buildLayout();
  connectControls();
  registerCommands();
  // The caption is a template, not finished text. It is kept in statusFormat_ so that new shares
  // can be filled in later without asking for the language again.
  shell.captions.Add(c_.status, "Земля %1%  Вода %2%  Берег %3%", "Land %1%  Water %2%  Coast %3%",
                     [this](const QString& format) {
                       statusFormat_ = format;
                       showStatus();
                     });
  // Before the first click on a mode radio, the selected mode's group is the one shown.
  showModeGroup();
}

void GeneratorPage::buildLayout() {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  c_.subPages = new QTabWidget(this);
  c_.subPages->setFixedWidth(LeftPanelWidth);
  shell_.captions.AddName(c_.subPages, "Настройки генератора", "Generator settings");
  // The order of this table fixes the tab indexes, and ShowSubPage has its own list of names in
  // the same order. Change both together.
  const struct {
    GroupStack* (*build)(GeneratorWiring&);
    const char* ru;
    const char* en;
  } tabs[] = {{BuildMapTab, "Карта", "Map"}, {BuildModeTab, "Генератор", "Generator"}, {BuildEffectsTab, "Эффекты", "Effects"}};
  for (int i = 0; i < 3; ++i) {
    c_.subPages->addTab(tabs[i].build(wiring_), QString());
    // The callback outlives the loop, so it takes the tab widget and the index by value.
    shell_.captions.Add(c_.subPages, tabs[i].ru, tabs[i].en,
                        [tabs = c_.subPages, i](const QString& text) { tabs->setTabText(i, text); });
  }
  row->addWidget(c_.subPages);
  row->addWidget(BuildPreviewArea(wiring_), 1);
}

void GeneratorPage::connectControls() {
  // The clicked signal comes from the user and not from setChecked, so code that selects a mode
  // itself has to call showModeGroup afterwards.
  for (QRadioButton* radio : c_.modes)
    connect(radio, &QRadioButton::clicked, this, [this] {
      showModeGroup();
      startPreviewTimer();
    });
  connect(c_.zoom, &SliderRow::Moved, this, [this] { startPreviewTimer(); });
  connect(c_.resetStrokes, &QPushButton::clicked, this, [this] {
    // One step that Ctrl+Z takes back.
    if (MapGenerator* g = generator()) strokes_.Reset(*g);
    startPreviewTimer();
  });
  connect(c_.colouredPreview, &QCheckBox::clicked, this, &GeneratorPage::rebuildPreview);
  connect(c_.genPreview, &QPushButton::clicked, this, [this] { prepare(std::nullopt); });
  // Nothing is torn down here. The flag is only a request, and the running work ends when the
  // generator notices it.
  connect(c_.stop, &QPushButton::clicked, this, [this] {
    if (MapGenerator* g = generator()) g->Stopped = true;
  });
  connect(c_.compile, &QPushButton::clicked, this, [this] { shell_.RunCommand("compilemap"); });
  connect(c_.tilesetList, &QTreeWidget::itemClicked, this, &GeneratorPage::selectTileset);
  // Each map type has its own files: the name shown is free among the chosen type's.
  connect(c_.maxType, &QRadioButton::toggled, this, [this](bool on) {
    if (on) c_.fileName->setText(QString::fromStdString(freeMapName(false)));
  });

  // Forgetting the last point keeps a new stroke from being joined to the end of the previous one.
  // Begin and End bracket the discs added between them, so that undo can treat them as one step.
  connect(c_.preview, &PictureBox::MousePressed, this, [this] {
    lastStrokePoint_.reset();
    if (MapGenerator* g = generator()) strokes_.Begin(*g);
  });
  connect(c_.preview, &PictureBox::MouseMoved, this, &GeneratorPage::paintStroke);
  connect(c_.preview, &PictureBox::MouseReleased, this, [this] {
    lastStrokePoint_.reset();
    if (MapGenerator* g = generator()) strokes_.End(*g);
  });
  auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this, this, &GeneratorPage::undoStroke);
  auto* redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, this, &GeneratorPage::redoStroke);
  // With this context the shortcuts work while the focus is on the page or one of its children,
  // and other pages keep their own Ctrl+Z.
  undo->setContext(Qt::WidgetWithChildrenShortcut);
  redo->setContext(Qt::WidgetWithChildrenShortcut);

  // Enter sends returnPressed before editingFinished, so enterSeed reads the typed text before
  // showSeed writes the seed in use over it. The map code field relies on the same order.
  connect(c_.seed, &QLineEdit::returnPressed, this, &GeneratorPage::enterSeed);
  connect(c_.savefile, &QLineEdit::returnPressed, this, &GeneratorPage::rebuildPreview);
  connect(c_.code, &QLineEdit::returnPressed, this, [this] { applyMapCode(c_.code->text()); });
  // Left without Enter, the edits show again what the preview was built from.
  connect(c_.seed, &QLineEdit::editingFinished, this, &GeneratorPage::showSeed);
  connect(c_.code, &QLineEdit::editingFinished, this, &GeneratorPage::showMapCode);
  // The code is encoded afresh instead of being taken from the field, which may hold a half-typed
  // code.
  connect(c_.copyCode, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(mapCode()); });
  // The code follows every setting it holds, also those the preview does not show.
  for (QAbstractButton* box :
       {static_cast<QAbstractButton*>(c_.obstacles), static_cast<QAbstractButton*>(c_.ring),
        static_cast<QAbstractButton*>(c_.wholeMap), static_cast<QAbstractButton*>(c_.flatMinimap),
        static_cast<QAbstractButton*>(c_.addText), static_cast<QAbstractButton*>(c_.cloneType),
        static_cast<QAbstractButton*>(c_.highQualityGraphic), static_cast<QAbstractButton*>(c_.animateWater),
        static_cast<QAbstractButton*>(c_.highQualityAnimation),
        static_cast<QAbstractButton*>(c_.onlyCloneWater)})
    connect(box, &QAbstractButton::toggled, this, &GeneratorPage::showMapCode);
  connect(c_.waterList, &QComboBox::currentIndexChanged, this, &GeneratorPage::showMapCode);
  connect(c_.density, &SliderRow::Moved, this, &GeneratorPage::showMapCode);
  connect(c_.text, &QLineEdit::textChanged, this, &GeneratorPage::showMapCode);
  connect(c_.savefile, &QLineEdit::textChanged, this, &GeneratorPage::showMapCode);
  connect(c_.pasteCode, &QPushButton::clicked, this, [this] { applyMapCode(QApplication::clipboard()->text()); });
  // Both filters end in eventFilter below: one for the first focus of the text field, the other
  // for refitting the preview when its area is resized.
  c_.text->installEventFilter(this);
  c_.previewArea->installEventFilter(this);
  connect(c_.manualPaint, &QCheckBox::toggled, this, &GeneratorPage::showPenOutline);
  connect(c_.penWidth, &SliderRow::Moved, this, &GeneratorPage::showPenOutline);
}

// Makes the page's actions reachable by name. The page itself runs some of them this way, for
// example compilemap from its compile button. The callbacks hold this, so the page must outlive
// their use.
void GeneratorPage::registerCommands() {
  shell_.commands.Register("FindOrvoName", [this] { findOrvoName(); });
  shell_.commands.Register("CheckForOrvo", [this] { checkForOrvo(); });
  shell_.commands.Register("SelectSaveFileForMap", [this] { selectSaveFile(); });
  shell_.commands.Register("compilemap", [this] { compileMap(); });
  shell_.commands.Register("GenPreview", [this] { prepare(std::nullopt); });
  shell_.commands.Register("SelectMapsFolder", [this] { selectMapsFolder(); });
}

MapGenerator* GeneratorPage::generator() const { return shell_.ws.Generator.get(); }

// --- start-up, page shown, shutdown ---

void GeneratorPage::setStartHeights() {
  // A group as high as its caption shows nothing but the caption, so the clone and obstacle groups
  // start collapsed.
  c_.cloneGroup->SetGroupHeight(CollapsibleGroup::CaptionHeight);
  c_.obstacleGroup->SetGroupHeight(CollapsibleGroup::CaptionHeight);
  c_.paintGroup->SetGroupHeight(72);
  c_.mirrorGroup->SetGroupHeight(180);
  c_.nameGroup->SetGroupHeight(NameGroupHeight);
  c_.qualityGroup->SetGroupHeight(97);
  c_.tilesetGroup->SetGroupHeight(184);
}

// Does the page's part of each start-up step and ignores the steps it has no part in.
void GeneratorPage::OnStartup(StartupStep step) {
  switch (step) {
    case StartupStep::GroupHeights:
      setStartHeights();
      break;
    case StartupStep::SaveOptions:
      savedOrvoOptions_ = {c_.highQualityGraphic->isChecked(), c_.animateWater->isChecked(),
                           c_.highQualityAnimation->isChecked()};
      break;
    case StartupStep::Generator:
      // The generator must exist before prepare, which otherwise returns without doing anything.
      // restoreSaved runs first as the argument, so the controls already hold the last run's
      // settings when prepare reads them.
      shell_.ws.Generator = MapGenerator::Create();
      prepare(restoreSaved());
      break;
    case StartupStep::FirstName:
      showMapsFolder();
      break;
    case StartupStep::CheckOptions:
      // The box is ticked before the command runs because checkForOrvo reads it. The result is
      // three cleared, disabled options and an enabled water list, with the earlier ticks kept in
      // savedOrvoOptions_.
      c_.onlyCloneWater->setChecked(true);
      shell_.RunCommand("CheckForOrvo");
      break;
    case StartupStep::FirstSubPages:
      c_.subPages->setCurrentIndex(0);
      break;
    default:
      break;
  }
}

void GeneratorPage::OnPageShown() {
  Workspace& ws = shell_.ws;
  if (!ws.Tilesets) {
    ws.Tilesets = std::make_unique<TilesetLibrary>();
    ws.Tilesets->Create(ws.Folders.Tilesets, ws.Folders.SharedTilesets);
  }
  c_.tilesetList->Show(ws.Tilesets->FillList(false), false);
  const Tileset* current = ws.Tilesets->Current;
  // High() is the last index, not the count, so the loop includes it.
  for (int i = 0; i <= ws.Tilesets->High(); ++i)
    if (ws.Tilesets->Items[i].get() == current) c_.tilesetList->SelectRow(i);
  // The Tilesets page may have chosen or changed the tileset the preview is drawn with.
  showMapCode();
  if (ws.Tilesets->PaintTileset() != previewTileset_) startPreviewTimer();
}

// Hands the page's state to the application settings, then lets the preview go. The timer and the
// meter are stopped first so that no late tick or measurement follows, and the widget is given a
// null picture before preview_ is emptied.
void GeneratorPage::OnShutdown() {
  AppSettings& saved = shell_.settings;
  const MapGenerator* g = generator();
  // This code carries the settings and, if there is a generator, the seed. The compile options are
  // saved beside it as their own record, and restoreSaved reads the two separately.
  saved.GeneratorCode = QString::fromStdString(EncodeMapCode(ReadSettings(c_), g ? std::optional<int>(g->SeedIndex) : std::nullopt));
  saved.Compile = ReadCompileOptions(c_);
  saved.CreatePreview = c_.createPreview->isChecked();
  previewTimer_.stop();
  sharesMeter_.Stop();
  c_.preview->SetPicture(nullptr);
  preview_.reset();
}

// The position of the name in the list is the tab index, so "effects" opens tab 2. An unknown name
// changes nothing and returns false.
bool GeneratorPage::ShowSubPage(const QString& name) {
  const QStringList names = {"map", "generator", "effects"};
  const int index = names.indexOf(name);
  if (index < 0) return false;
  c_.subPages->setCurrentIndex(index);
  return true;
}

// --- the preview ---

void GeneratorPage::startPreviewTimer() {
  // A timer enabled again before it fires fires once: a burst of changes rebuilds once.
  if (!previewTimer_.isActive()) previewTimer_.start();
}

// Rebuilds the layout from the controls at the current zoom. While a compile is running it only
// repaints: the generator's data is in use then, and sizeChanged_ stays set for a later tick.
void GeneratorPage::onPreviewTimer() {
  MapGenerator* g = generator();
  if (g && g->Stopped) {
    if (sizeChanged_) {
      sizeChanged_ = false;
      // Passing the present SeedIndex keeps the same map through a change of size; nullopt would
      // draw a new one.
      const LayoutBuildResult prepared = g->Prepare(ReadSettings(c_), shell_.ws.Random, shell_.ws.host, g->SeedIndex);
      // The radio is corrected before the settings are read again below, so BuildLayout already
      // works with the mirror off.
      if (prepared.MirrorSwitchedOff) c_.mirrors[static_cast<int>(MirrorEffect::Off)]->setChecked(true);
    }
    g->ColouredPreview = c_.colouredPreview->isChecked();
    const LayoutBuildResult result =
        g->BuildLayout(c_.zoom->Value(), ReadSettings(c_), shell_.ws.Random.Table, shell_.ws.host);
    afterLayout(result.MirrorSwitchedOff);
  }
  c_.preview->update();
}

// Builds at once instead of waiting. Stopping the timer first keeps a pending tick from building
// the same layout a second time.
void GeneratorPage::rebuildPreview() {
  previewTimer_.stop();
  onPreviewTimer();
}

// Starts a layout from a seed, or from a new one when seedIndex is nullopt. It does nothing
// without a generator or while one is running. Zoom plays no part here, so a caller that needs the
// page's zoom follows with rebuildPreview.
void GeneratorPage::prepare(std::optional<int> seedIndex) {
  MapGenerator* g = generator();
  if (!g || !g->Stopped) return;
  const LayoutBuildResult result = g->Prepare(ReadSettings(c_), shell_.ws.Random, shell_.ws.host, seedIndex);
  afterLayout(result.MirrorSwitchedOff);
}

// The generator may have dropped a mirror that does not suit the map. The radio must follow before
// showPreview, because the map code made there reads the mirror from the controls.
void GeneratorPage::afterLayout(bool mirrorSwitchedOff) {
  if (mirrorSwitchedOff) c_.mirrors[static_cast<int>(MirrorEffect::Off)]->setChecked(true);
  showPreview();
}

// The common end of every rebuild. The picture is copied into preview_, so what the page shows
// does not depend on the generator's own bitmap staying unchanged. The picture is set before
// fitPreview sizes the widget, and the shares are measured last, since their result arrives
// through a signal.
void GeneratorPage::showPreview() {
  MapGenerator* g = generator();
  const Picture8* picture = g ? g->PreviewBitmap(shell_.ws.Tilesets.get()) : nullptr;
  // Remembers which tileset the picture was drawn with. OnPageShown compares it with the current
  // one and rebuilds only if they differ.
  previewTileset_ = shell_.ws.Tilesets ? shell_.ws.Tilesets->PaintTileset() : nullptr;
  if (picture) {
    preview_ = *picture;
  } else {
    preview_.reset();
  }
  c_.preview->SetPicture(PreviewPicture());
  fitPreview();
  showSeed();
  showMapCode();
  showStatus();
  measureShares();
  emit PreviewRebuilt();
}

void GeneratorPage::fitPreview() {
  if (!preview_) return;
  // Whole steps keep every layout cell the same number of sharp pixels.
  const QSize size(preview_->Width, preview_->Height);
  // maximumViewportSize is the area as it would be without scroll bars, so a bar that appears or
  // goes does not change the scale. With k = 3, a picture of 112 by 112 makes the widget 336 by
  // 336.
  const int k = WholeScaleToFit(size, c_.previewArea->maximumViewportSize());
  c_.preview->SetMagnification(k);
  c_.preview->resize(size * k);
  showPenOutline();
}

// The radius is first taken in preview pixels and then multiplied by the magnification: 5 pixels
// at magnification 3 give an outline of 15. Zero removes the outline when hand painting is off.
// fitPreview calls this because a new magnification changes the result.
void GeneratorPage::showPenOutline() {
  const MapGenerator* g = generator();
  const bool painting = g && c_.manualPaint->isChecked();
  c_.preview->SetPointerOutline(painting ? g->PenRadiusInPreview(c_.penWidth->Value()) * c_.preview->Magnification()
                                         : 0);
}

// Skipped while the generator is busy. The answer comes back through the Measured signal, not from
// this call.
void GeneratorPage::measureShares() {
  const MapGenerator* g = generator();
  if (g && g->Stopped) sharesMeter_.Measure(*g, ReadSettings(c_), shell_.ws.Random.Table);
}

void GeneratorPage::showStatus() {
  const MapGenerator* g = generator();
  if (!g) return;
  // Until the first measurement has arrived, the shares are taken from the layout itself. For
  // shares of 40, 50 and 10 the English line reads "Land 40%  Water 50%  Coast 10%".
  const LayoutShares shares = compiledShares_ ? *compiledShares_ : MeasureLayout(*g);
  c_.status->setText(statusFormat_.arg(shares.Land).arg(shares.Water).arg(shares.Coast));
}

// Shows the group of the checked mode and hides the others. The empty map has no group, so
// selecting it leaves none visible. The stored height is applied each time the group is shown.
void GeneratorPage::showModeGroup() {
  for (int i = 0; i < GeneratorModeCount; ++i) {
    CollapsibleGroup* group = c_.modeGroups[i];
    if (!group) continue;
    const bool shown = c_.modes[i]->isChecked();
    group->setVisible(shown);
    if (shown) group->SetGroupHeight(c_.modeGroupHeights[i]);
  }
}

// --- hand painting ---

void GeneratorPage::paintStroke(QMouseEvent* event) {
  // Painting needs the box ticked and no modifier key held. The button test is an equality, so
  // holding both buttons paints nothing.
  MapGenerator* g = generator();
  if (!g || !c_.manualPaint->isChecked() || event->modifiers() != Qt::NoModifier) return;
  uint8_t mode;
  if (event->buttons() == Qt::LeftButton) {
    mode = ModeLand;
  } else if (event->buttons() == Qt::RightButton) {
    mode = ModeWater;
  } else {
    return;
  }
  // The event position is in widget pixels; PicturePoint turns it into a point of the picture, so
  // strokes do not depend on the magnification.
  const QPoint p = c_.preview->PicturePoint(event->position());
  const Point at = MakePoint(p.x(), p.y());
  const auto width = static_cast<uint8_t>(c_.penWidth->Value());
  // Pointer events come far apart in a quick drag: the discs between are joined.
  if (lastStrokePoint_ && lastStrokeMode_ == mode)
    AddStrokeSegment(*g, *lastStrokePoint_, at, mode, width);
  else
    g->AddStroke(at.x, at.y, mode, width);
  // The mode is kept with the point, so changing from the left to the right button during a drag
  // starts a separate disc instead of joining land to water.
  lastStrokePoint_ = at;
  lastStrokeMode_ = mode;
  startPreviewTimer();
}

// Refused while a compile runs, because the strokes belong to the generator in use. The preview is
// rebuilt only if there was a step to take back; redoStroke follows the same rule.
void GeneratorPage::undoStroke() {
  MapGenerator* g = generator();
  if (g && g->Stopped && strokes_.Undo(*g)) startPreviewTimer();
}

void GeneratorPage::redoStroke() {
  MapGenerator* g = generator();
  if (g && g->Stopped && strokes_.Redo(*g)) startPreviewTimer();
}

// --- seed and map code ---

void GeneratorPage::enterSeed() {
  bool ok = false;
  // Empty text, letters and a number too large for an int all leave ok false. A refused entry is
  // replaced by the seed in use.
  const int seed = c_.seed->text().trimmed().toInt(&ok);
  if (!ok || seed < SeedIndexLow || seed > SeedIndexHigh) {
    shell_.host.Say("Зерно - число от 1 до 13332.", "The seed is a number from 1 to 13332.");
    showSeed();
    return;
  }
  prepare(seed);
}

// Collects all that the map code holds from the controls, the generator's seed and the current
// tileset. The clone look is added for a clone map only. Without a loaded tileset the name stays
// empty, which selectTilesetNamed accepts as no demand. With no generator the code is empty.
QString GeneratorPage::mapCode() const {
  const MapGenerator* g = generator();
  if (!g) return {};
  DecodedMapCode code;
  code.Settings = ReadSettings(c_);
  code.SeedIndex = g->SeedIndex;
  code.Compile = ReadCompileOptions(c_);
  code.CloneType = c_.cloneType->isChecked();
  if (code.CloneType) code.Clone = ReadCloneLook(c_);
  const Workspace& ws = shell_.ws;
  if (const Tileset* tileset = ws.Tilesets ? ws.Tilesets->PaintTileset() : nullptr) code.TilesetName = tileset->Name;
  return QString::fromStdString(EncodeMapCode(code));
}

// Writing the field sends neither returnPressed nor editingFinished, so showing a code never
// applies it.
void GeneratorPage::showMapCode() {
  c_.code->setText(mapCode());
  c_.code->setCursorPosition(0);  // the seed and the mode first, as the code is read
}

void GeneratorPage::showSeed() {
  if (const MapGenerator* g = generator()) c_.seed->setText(QString::number(g->SeedIndex));
}

// Takes over a whole map code or nothing. Decoding, the size check and the tileset lookup all come
// before the first control is written, so a rejected code leaves the page's settings as they were.
// The tileset comes last of the three because finding it also selects it.
void GeneratorPage::applyMapCode(const QString& code) {
  Message error;
  std::optional<DecodedMapCode> decoded = DecodeMapCode(code.trimmed().toStdString(), &error);
  // A code that is not taken leaves the code of what the page shows.
  const auto reject = [this](const std::string& message) {
    shell_.host.ShowMessage(message);
    showMapCode();
  };
  if (!decoded) return reject(shell_.host.Pick(Message("Неверный код карты: ", "Bad map code: ") + error));
  // The size is judged here by the rule for a plain map; compileMap checks it again for the map
  // type then chosen.
  if (const std::string problem = CompiledSizeProblem(decoded->Settings, false, shell_.host.Language());
      !problem.empty())
    return reject(problem);
  if (!selectTilesetNamed(decoded->TilesetName))
    return reject(shell_.host.Pick("Тайлсета \"" + decoded->TilesetName + "\" нет среди загруженных.",
                                   "The tileset \"" + decoded->TilesetName + "\" is not loaded."));
  // The display stays as it is; a saved game named by the code is looked for where the page
  // finds them.
  GeneratorSettings& s = decoded->Settings;
  // Read before WriteSettings replaces these values: the coloured preview, pen width and full
  // saved-game path are still needed.
  const GeneratorSettings shown = ReadSettings(c_);
  s.ColouredPreview = shown.ColouredPreview;
  s.PenWidth = shown.PenWidth;
  // The code carries a bare file name. If the field already shows a path ending in that name, the
  // path is kept, wherever it lies; otherwise the name is looked for in the maps folder. The code
  // naming "a.hot" thus keeps a shown "D:/saves/a.hot".
  if (!s.SavefilePath.empty() && FileNameOf(shown.SavefilePath) != s.SavefilePath)
    s.SavefilePath = shell_.ws.Folders.Maps + s.SavefilePath;
  else if (!s.SavefilePath.empty())
    s.SavefilePath = shown.SavefilePath;
  // Signals are blocked during this call but not during the next one. Both write the uneven beach
  // box, so the compile options have the last word here.
  WriteSettings(c_, s);
  WriteCompileOptions(c_, decoded->Compile);
  if (decoded->Compile.AddText) textEntered_ = true;  // not cleared on its first focus
  if (decoded->CloneType) showCloneLook(decoded->Clone);
  // The name is replaced only when the type changes, since a name typed for the same type is still
  // wanted. It is set after the radio because switching to the plain type writes a name of its
  // own.
  if (decoded->CloneType != c_.cloneType->isChecked()) {
    (decoded->CloneType ? c_.cloneType : c_.maxType)->setChecked(true);
    c_.fileName->setText(QString::fromStdString(freeMapName(decoded->CloneType)));
  }
  // WriteSettings sent no signals, so the group of the new mode has to be shown by hand before the
  // layout is prepared.
  showModeGroup();
  prepare(decoded->SeedIndex);
  // The code's zoom is not part of it: rebuild at the zoom the page shows.
  if (c_.zoom->Value() != 1) rebuildPreview();
}

// The last run's settings and seed; nullopt (a new seed) when none were kept or they do not fit.
std::optional<int> GeneratorPage::restoreSaved() {
  const AppSettings& saved = shell_.settings;
  // The compile options are restored on their own, even if the saved code turns out to be
  // unusable. They come before WriteSettings, so the beach box ends as the code has it.
  if (saved.Compile) WriteCompileOptions(c_, *saved.Compile);
  c_.createPreview->setChecked(saved.CreatePreview);
  if (saved.GeneratorCode.isEmpty()) return std::nullopt;
  const std::optional<DecodedMapCode> decoded = DecodeMapCode(saved.GeneratorCode.toStdString());
  // A code the page cannot compile (edited by hand) gives the start values.
  if (!decoded || !CompiledSizeProblem(decoded->Settings, false).empty()) return std::nullopt;
  GeneratorSettings settings = decoded->Settings;
  // The code names a saved game by its file name: it is looked for where the page finds them.
  if (!settings.SavefilePath.empty()) settings.SavefilePath = shell_.ws.Folders.Maps + settings.SavefilePath;
  WriteSettings(c_, settings);
  showModeGroup();
  return decoded->SeedIndex;
}

// --- commands ---

void GeneratorPage::findOrvoName() { c_.fileName->setText(QString::fromStdString(freeMapName(true))); }

std::string GeneratorPage::freeMapName(bool clone) const {
  return clone ? FindOrvoName(shell_.ws.Folders.Maps) : FirstFreeMapName(shell_.ws.Folders.Maps);
}

// Lists the files a compile under this name would replace. For a plain map "Lake" with the preview
// box ticked, the candidates are Lake.wrl and LakePreview.png, and those not on disk are dropped.
std::vector<std::string> GeneratorPage::existingMapFiles(const std::string& name, bool clone) const {
  const std::string& folder = shell_.ws.Folders.Maps;
  std::vector<std::string> files = clone ? CloneMapFiles(folder, name) : std::vector<std::string>{folder + name + ".wrl"};
  if (!clone && c_.createPreview->isChecked()) files.push_back(folder + name + "Preview.png");
  std::erase_if(files, [](const std::string& path) { return !FileExists(path); });
  return files;
}

// Settles the name before any work starts. A name without old files is returned as it is.
// Otherwise answer 0 keeps the name and returns the files to be replaced, answer 1 takes the next
// free name with nothing to replace, and any other answer gives nullopt. No file is touched here;
// compileMap moves them when it is about to write.
std::optional<GeneratorPage::ClaimedName> GeneratorPage::claimMapName(const std::string& name, bool clone) {
  const std::vector<std::string> existing = existingMapFiles(name, clone);
  if (existing.empty()) return ClaimedName{name, {}};
  std::string list;
  for (const std::string& path : existing) list += "\r\n" + path;
  Host& host = shell_.host;
  const int answer = host.Ask(
      host.Pick("Карта \"" + name + "\" уже есть:" + list +
                    "\r\nЗаменить её (старые файлы уйдут в корзину) или взять следующее свободное имя?",
                "The map \"" + name + "\" exists already:" + list +
                    "\r\nReplace it (the old files go to the trash) or take the next free name?"),
      host.Pick("Заменить/Следующее свободное имя/Отмена", "Replace/Next free name/Cancel"), 2);
  if (answer == 1) {
    const std::string next = freeMapName(clone);
    c_.fileName->setText(QString::fromStdString(next));
    return ClaimedName{next, {}};
  }
  if (answer != 0) return std::nullopt;
  return ClaimedName{name, existing};
}

bool GeneratorPage::tilesetCanPaint() {
  const Tileset* tileset = shell_.ws.Tilesets ? shell_.ws.Tilesets->PaintTileset() : nullptr;
  if (!tileset) return true;  // the compile says so itself
  const std::string missing = MissingSamplesWarning(*tileset, shell_.host.Language());
  // The question is asked only if samples are missing, and only the first answer lets the compile
  // go on.
  return missing.empty() || shell_.host.Ask(missing, shell_.host.Pick("Компилировать/Отмена", "Compile/Cancel"), 1) == 0;
}

// Stops at the first file that cannot be moved and names it in problem; files before it have
// already gone. Existence is tested again because time has passed since the name was claimed, and
// a file that has vanished is no failure.
bool GeneratorPage::trashOldFiles(const std::vector<std::string>& paths, Message* problem) {
  for (const std::string& path : paths)
    if (FileExists(path) && !shell_.host.DisposeReplaced(path)) {
      *problem = Message("Не удалось убрать в корзину:\r\n", "Could not move to the trash:\r\n") +
                 Message::Verbatim(path);
      return false;
    }
  return true;
}

void GeneratorPage::showMapsFolder() {
  c_.mapsFolder->setText(QString::fromStdString(shell_.ws.Folders.Maps));
  // A long path is then shown from its beginning instead of its end.
  c_.mapsFolder->setCursorPosition(0);
  c_.fileName->setText(QString::fromStdString(freeMapName(false)));
}

void GeneratorPage::selectMapsFolder() {
  const std::optional<std::string> folder = shell_.dialogs.SelectFolder(shell_.ws.Folders.Maps);
  if (!folder) return;
  // File paths are made by plain joining, folder + name + ".wrl", so the folder has to end with a
  // separator.
  shell_.ws.Folders.Maps = WithTrailingSeparator(*folder);
  showMapsFolder();
  // showMapsFolder has just put in a free name for a plain map; for a clone map it is replaced by
  // one from the clone names.
  if (c_.cloneType->isChecked()) shell_.RunCommand("FindOrvoName");
}

// Switches the three clone options off while only the water is cloned, and gives them back
// afterwards. Options on, off, on are saved that way, cleared and disabled; unticking the box
// restores on, off, on. Run it once per change of the box: a second run while it is ticked would
// save the cleared state over the real one.
void GeneratorPage::checkForOrvo() {
  const std::array<QCheckBox*, 3> options = {c_.highQualityGraphic, c_.animateWater, c_.highQualityAnimation};
  const bool only = c_.onlyCloneWater->isChecked();
  for (size_t i = 0; i < options.size(); ++i) {
    if (only) {
      savedOrvoOptions_[i] = options[i]->isChecked();
      options[i]->setChecked(false);
    } else {
      options[i]->setChecked(savedOrvoOptions_[i]);
    }
    options[i]->setEnabled(!only);
  }
  c_.waterList->setEnabled(only);
}

// Brings the clone controls to the look held by a map code. CloneWaterOwn means the box is off and
// the three options count; any other value is an index in the water list.
void GeneratorPage::showCloneLook(const CloneLook& look) {
  const bool only = look.WaterChoice != CloneWaterOwn;
  if (only) {
    c_.waterList->setCurrentIndex(look.WaterChoice);
    // The box is already ticked and the options already cleared, so running checkForOrvo again
    // would lose the saved ones. Only the list entry had to change.
    if (c_.onlyCloneWater->isChecked()) return;
  } else {
    // checkForOrvo gives the three options these values back.
    savedOrvoOptions_ = {look.HighQualityGraphic, look.WaterAnimation, look.HighQualityAnimation};
  }
  // The box must be set first, because checkForOrvo decides by its state whether to save the
  // options or to restore them.
  c_.onlyCloneWater->setChecked(only);
  checkForOrvo();
}

void GeneratorPage::selectSaveFile() {
  const auto chosen = shell_.dialogs.OpenFile(shell_.ws.Folders.Maps, "*.hot HotSeat save files|*.hot");
  // Cancelled, the field is cleared: the preview shows what a compile would make of that too.
  c_.savefile->setText(chosen ? QString::fromStdString(*chosen) : QString());
  // The changed text refreshes the map code through textChanged, but the preview needs its own
  // start.
  startPreviewTimer();
}

// An empty name, or no library yet, counts as success and keeps the present tileset. Of several
// tilesets with one name the first is taken. False leaves the selection unchanged, which
// applyMapCode relies on when it rejects a code.
bool GeneratorPage::selectTilesetNamed(const std::string& name) {
  Workspace& ws = shell_.ws;
  if (name.empty() || !ws.Tilesets) return true;
  for (int i = 0; i <= ws.Tilesets->High(); ++i)
    if (ws.Tilesets->Items[i]->Name == name) {
      ws.Tilesets->Current = ws.Tilesets->Items[i].get();
      c_.tilesetList->SelectRow(i);
      return true;
    }
  return false;
}

void GeneratorPage::selectTileset() {
  Workspace& ws = shell_.ws;
  if (!ws.Tilesets) return;
  const int row = c_.tilesetList->SelectedRow();
  QTreeWidgetItem* item = c_.tilesetList->currentItem();
  // A click may leave no current item, which gives an empty name. The palette is passed only if a
  // sprite generator exists.
  ws.Tilesets->SelectCurrent(row, item ? item->text(0).toStdString() : std::string(),
                                ws.MainSpriteGenerator ? &ws.MainSpriteGenerator->Palette : nullptr);
  showMapCode();
  startPreviewTimer();
}

// Compiles the map and writes it under the chosen name. All checks and questions come first, so a
// refusal leaves the generator and the old map files untouched. Then the options are applied, the
// compile runs with the window held busy, the controls are restored, and the result is passed on
// to the other pages and the status report. A new free name at the end prepares the page for the
// next map.
void GeneratorPage::compileMap() {
  Workspace& ws = shell_.ws;
  MapGenerator* g = generator();
  if (!g) return;
  const std::string typed = c_.fileName->text().trimmed().toStdString();
  // The map name is a file name in the maps folder, never a path.
  if (const std::string problem = FileNameProblem(typed, shell_.host.Language()); !problem.empty()) {
    shell_.host.ShowMessage(problem);
    return shell_.status.NothingWritten("имя карты - не имя файла", "the map name is not a file name");
  }
  const bool clone = c_.cloneType->isChecked();
  if (const std::string problem = CompiledSizeProblem(ReadSettings(c_), clone, shell_.host.Language());
      !problem.empty()) {
    shell_.host.ShowMessage(problem);
    return shell_.status.NothingWritten("размер карты не подходит", "the map size does not fit");
  }
  if (!DirectoryExists(ws.Folders.Maps) && !MakeDirectories(ws.Folders.Maps)) {
    shell_.host.Say("Не удалось создать папку карт:\r\n" + ws.Folders.Maps, "Cannot make the maps folder:\r\n" + ws.Folders.Maps);
    return shell_.status.NothingWritten("папку карт не удалось создать", "the maps folder cannot be made");
  }
  if (!tilesetCanPaint()) return shell_.status.NothingWritten("отменено", "cancelled");
  const std::optional<ClaimedName> claimed = claimMapName(typed, clone);
  if (!claimed) return shell_.status.NothingWritten("отменено", "cancelled");
  // A reference into claimed, which lives to the end of the method. From here on use this name and
  // not the typed one, as the user may have taken the next free name.
  const std::string& name = claimed->Name;
  // 1-2: remember the caption, enable STOP, copy the options into the context.
  const QString caption = c_.compile->text();
  c_.stop->setEnabled(true);
  GeneratorSettings settings = ReadSettings(c_);
  // The options go into both the generator and this local copy of the settings. The copy must be
  // passed to the compile; reading the controls again would lose what was applied to it.
  ApplyCompileOptions(ReadCompileOptions(c_), *g, settings);
  const bool withPreview = c_.createPreview->isChecked();
  // 3: compile with the button showing progress; only STOP reaches the window meanwhile.
  c_.compile->setText(shell_.captions.Pick("Ждите...", "Wait..."));
  CompileCommandResult result = CompileCommandResult::Stopped;
  CloneMapReport cloneReport;
  Message problem;
  {
    // The busy state lasts as long as this object. The block ends it before the buttons are
    // restored below. STOP is the one control left usable, and its action sets the same flag as
    // the button's own handler.
    BusyMode::Scope busy(shell_.busy, c_.compile, [g] { g->Stopped = true; }, {c_.stop});
    if (clone) {
      CloneMapOptions options;
      // Assigns just the look part of the options; the folder and the question setting are
      // separate fields, set below.
      static_cast<CloneLook&>(options) = ReadCloneLook(c_);
      options.CloneDir = ws.Folders.Maps;
      options.AskWithoutIni = true;
      // The clone writer would ask about each old file again: they go before it runs.
      if (trashOldFiles(claimed->ToTrash, &problem)) {
        CloneCompileOutcome outcome = CompileAndWriteClone(ws, settings, name, options);
        result = outcome.Result;
        cloneReport = std::move(outcome.Report);
      } else {
        shell_.host.Say(problem);
      }
    } else {
      // The callback gets a finished map, so the old files are moved away only when there is
      // something to put in their place, and a compile stopped before that leaves them alone. Each
      // step runs only if the one before it succeeded, and a failure leaves its reason in problem.
      result = CompileAndHandOver(ws, settings, {}, [&](MaxMap& map) {
        if (!trashOldFiles(claimed->ToTrash, &problem) || !WriteMaxMap(map, ws.Folders.Maps, name, &problem)) return false;
        return !withPreview || SaveMapPng(map, ws.Folders.Maps + name + "Preview.png", 16, &problem);
      });
    }
  }
  // 4: STOP off, the caption back.
  c_.stop->setEnabled(false);
  c_.compile->setText(caption);
  // 5: a map reached CurrentMap: the other pages drop what they drew from the old one, and
  // follow the file it was written to (a clone map has no .wrl file).
  if (result == CompileCommandResult::Written || result == CompileCommandResult::NotWritten) {
    const bool wrlWritten = !clone && result == CompileCommandResult::Written;
    ws.CurrentMap->FileName = wrlWritten ? name + ".wrl" : std::string();
    if (wrlWritten) ws.MapDir = WithTrailingSeparator(ws.Folders.Maps);
    emit shell_.pageSignals.NewMap();
  }
  if (result == CompileCommandResult::NotWritten && !problem.empty()) shell_.host.Say(problem);
  // The null pointer tells reportCompile that this was a plain map, whose file names it then forms
  // itself.
  reportCompile(result, clone ? &cloneReport : nullptr, name, withPreview, problem);
  // The compilation left the layout at scale 16: back to the zoom the page shows.
  rebuildPreview();
  // 7-8: the next free name.
  c_.fileName->setText(QString::fromStdString(freeMapName(false)));
  if (clone) shell_.RunCommand("FindOrvoName");
}

// Turns the outcome into one status report. If files were written they are listed, and for a clone
// map this holds whatever the result says. Otherwise the result gives the reason why nothing was
// written.
void GeneratorPage::reportCompile(CompileCommandResult result, const CloneMapReport* clone,
                                  const std::string& name, bool withPreview, const Message& problem) {
  StatusReport& status = shell_.status;
  std::vector<std::string> written;
  if (clone) {
    // The map's own files first, then the tiles it added to the terrain folder.
    written = clone->Written;
    // Each pass moves its match to the front and keeps the order of the rest, so the last ending
    // comes first. From tile, Lake.bmp, Lake.map the .bmp pass makes Lake.bmp, tile, Lake.map, and
    // the .map pass makes Lake.map, Lake.bmp, tile.
    for (const char* ending : {".bmp", ".map"})
      std::stable_partition(written.begin(), written.end(),
                            [&](const std::string& path) { return FileNameOf(path) == name + ending; });
  } else if (result == CompileCommandResult::Written) {
    written = {shell_.ws.Folders.Maps + name + ".wrl"};
    if (withPreview) written.push_back(shell_.ws.Folders.Maps + name + "Preview.png");
  }
  if (!written.empty()) return status.Written(written);
  switch (result) {
    case CompileCommandResult::Stopped:
      return status.NothingWritten("компиляция остановлена", "the compilation was stopped");
    case CompileCommandResult::NoTileset:
      return status.NothingWritten("нет тайлсета, чтобы рисовать", "no tileset to paint with");
    case CompileCommandResult::NotWritten:
      // A clone map that was declined or refused is reported as cancelled, not as a failed write.
      if (clone && (clone->Result == CloneMapResult::Declined || clone->Result == CloneMapResult::Refused))
        return status.NothingWritten("отменено", "cancelled");
      // The general words stand in when no step has left a reason.
      return status.NothingWritten(problem.empty() ? "файл не записан" : problem.Ru,
                                   problem.empty() ? "the file could not be written" : problem.En);
    case CompileCommandResult::Written:
      return;
  }
}

// Watches two widgets without taking their events: the base class gets each event afterwards, so
// focus and resizing go on as usual. The flag is set before the field is cleared and stays set, so
// text typed later survives the next focus.
bool GeneratorPage::eventFilter(QObject* watched, QEvent* event) {
  // The text field is cleared the first time it gets the focus.
  if (watched == c_.text && event->type() == QEvent::FocusIn && !textEntered_) {
    textEntered_ = true;
    c_.text->clear();
  }
  if (watched == c_.previewArea && event->type() == QEvent::Resize) fitPreview();
  return Page::eventFilter(watched, event);
}

// The page is made without a parent, so the caller has to take ownership of it.
Page* MakeGeneratorPage(Shell& shell) { return new GeneratorPage(shell); }
