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
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/GroupStack.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"
#include "widgets/SliderRow.h"

namespace {
constexpr int LeftPanelWidth = 247;
constexpr int PreviewTimerInterval = 100;
}  // namespace

GeneratorPage::GeneratorPage(Shell& shell)
    : Page(shell, PageSlot::Generator), wiring_(shell, c_) {
  previewTimer_.setSingleShot(true);
  previewTimer_.setInterval(PreviewTimerInterval);
  connect(&previewTimer_, &QTimer::timeout, this, &GeneratorPage::onPreviewTimer);
  connect(&wiring_, &GeneratorWiring::SettingsChanged, this, &GeneratorPage::startPreviewTimer);
  connect(&wiring_, &GeneratorWiring::MapSizeEdited, this, [this](int width, int height) {
    // A new size is a new geometry: the timer prepares again, keeping the seed. The sizes and
    // counts the user left alone follow the side, from the size last prepared.
    if (const MapGenerator* g = shell_.ws.Generator.get()) {
      const GeneratorSettings rescaled = RescaleToMapSide(ReadSettings(c_), g->MapWidth, g->MapHeight);
      for (const auto& [member, row] : c_.sliders) row->SetValue((rescaled.*member).Position);
    }
    sizeChanged_ = true;
    emit MapSizeEdited(width, height);
    startPreviewTimer();
  });
  buildLayout();
  connectControls();
  registerCommands();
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
  const struct {
    GroupStack* (*build)(GeneratorWiring&);
    const char* ru;
    const char* en;
  } tabs[] = {{BuildMapTab, "Карта", "Map"}, {BuildModeTab, "Генератор", "Generator"}, {BuildEffectsTab, "Эффекты", "Effects"}};
  for (int i = 0; i < 3; ++i) {
    c_.subPages->addTab(tabs[i].build(wiring_), QString());
    shell_.captions.Add(c_.subPages, tabs[i].ru, tabs[i].en,
                        [tabs = c_.subPages, i](const QString& text) { tabs->setTabText(i, text); });
  }
  row->addWidget(c_.subPages);
  row->addWidget(BuildPreviewArea(wiring_), 1);
}

void GeneratorPage::connectControls() {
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
  connect(c_.stop, &QPushButton::clicked, this, [this] {
    if (MapGenerator* g = generator()) g->Stopped = true;
  });
  connect(c_.compile, &QPushButton::clicked, this, [this] { shell_.RunCommand("compilemap"); });
  connect(c_.tilesetList, &QTreeWidget::itemClicked, this, &GeneratorPage::selectTileset);

  connect(c_.preview, &PictureBox::MousePressed, this, [this] {
    if (MapGenerator* g = generator()) strokes_.Begin(*g);
  });
  connect(c_.preview, &PictureBox::MouseMoved, this, &GeneratorPage::paintStroke);
  connect(c_.preview, &PictureBox::MouseReleased, this, [this] {
    if (MapGenerator* g = generator()) strokes_.End(*g);
  });
  auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this, this, &GeneratorPage::undoStroke);
  auto* redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, this, &GeneratorPage::redoStroke);
  undo->setContext(Qt::WidgetWithChildrenShortcut);
  redo->setContext(Qt::WidgetWithChildrenShortcut);

  connect(c_.seed, &QLineEdit::returnPressed, this, &GeneratorPage::enterSeed);
  connect(c_.code, &QLineEdit::returnPressed, this, [this] { applyMapCode(c_.code->text()); });
  connect(c_.copyCode, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(c_.code->text()); });
  connect(c_.pasteCode, &QPushButton::clicked, this, [this] { applyMapCode(QApplication::clipboard()->text()); });
  c_.text->installEventFilter(this);
  c_.previewArea->installEventFilter(this);
  connect(c_.manualPaint, &QCheckBox::toggled, this, &GeneratorPage::showPenOutline);
  connect(c_.penWidth, &SliderRow::Moved, this, &GeneratorPage::showPenOutline);
}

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
  c_.cloneGroup->SetGroupHeight(CollapsibleGroup::CaptionHeight);
  c_.obstacleGroup->SetGroupHeight(CollapsibleGroup::CaptionHeight);
  c_.paintGroup->SetGroupHeight(72);
  c_.mirrorGroup->SetGroupHeight(180);
  c_.nameGroup->SetGroupHeight(NameGroupHeight);
  c_.qualityGroup->SetGroupHeight(97);
  c_.tilesetGroup->SetGroupHeight(184);
}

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
      shell_.ws.Generator = MapGenerator::Create();
      prepare(restoreSaved());
      break;
    case StartupStep::FirstName:
      showMapsFolder();
      break;
    case StartupStep::CheckOptions:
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
  for (int i = 0; i <= ws.Tilesets->High(); ++i)
    if (ws.Tilesets->Items[i].get() == current) c_.tilesetList->SelectRow(i);
}

void GeneratorPage::OnShutdown() {
  AppSettings& saved = shell_.settings;
  const MapGenerator* g = generator();
  saved.GeneratorCode = QString::fromStdString(EncodeMapCode(ReadSettings(c_), g ? std::optional<int>(g->SeedIndex) : std::nullopt));
  saved.Compile = ReadCompileOptions(c_);
  saved.CreatePreview = c_.createPreview->isChecked();
  previewTimer_.stop();
  c_.preview->SetPicture(nullptr);
  preview_.reset();
}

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

void GeneratorPage::onPreviewTimer() {
  MapGenerator* g = generator();
  if (g && g->Stopped) {
    if (sizeChanged_) {
      sizeChanged_ = false;
      const LayoutBuildResult prepared = g->Prepare(ReadSettings(c_), shell_.ws.Random, shell_.ws.host, g->SeedIndex);
      if (prepared.MirrorSwitchedOff) c_.mirrors[static_cast<int>(MirrorEffect::Off)]->setChecked(true);
    }
    g->ColouredPreview = c_.colouredPreview->isChecked();
    const LayoutBuildResult result =
        g->BuildLayout(c_.zoom->Value(), ReadSettings(c_), shell_.ws.Random.Table, shell_.ws.host);
    afterLayout(result.MirrorSwitchedOff);
  }
  c_.preview->update();
}

void GeneratorPage::rebuildPreview() {
  previewTimer_.stop();
  onPreviewTimer();
}

void GeneratorPage::prepare(std::optional<int> seedIndex) {
  MapGenerator* g = generator();
  if (!g || !g->Stopped) return;
  const LayoutBuildResult result = g->Prepare(ReadSettings(c_), shell_.ws.Random, shell_.ws.host, seedIndex);
  afterLayout(result.MirrorSwitchedOff);
}

void GeneratorPage::afterLayout(bool mirrorSwitchedOff) {
  if (mirrorSwitchedOff) c_.mirrors[static_cast<int>(MirrorEffect::Off)]->setChecked(true);
  showPreview();
}

void GeneratorPage::showPreview() {
  MapGenerator* g = generator();
  const Picture8* picture = g ? g->PreviewBitmap(shell_.ws.Tilesets.get()) : nullptr;
  if (picture) {
    preview_ = *picture;
  } else {
    preview_.reset();
  }
  c_.preview->SetPicture(PreviewPicture());
  fitPreview();
  if (g) {
    c_.seed->setText(QString::number(g->SeedIndex));
    c_.code->setText(QString::fromStdString(EncodeMapCode(ReadSettings(c_), g->SeedIndex)));
  }
  showStatus();
  emit PreviewRebuilt();
}

void GeneratorPage::fitPreview() {
  if (!preview_) return;
  // Whole steps keep every layout cell the same number of sharp pixels.
  const QSize size(preview_->Width, preview_->Height);
  const int k = WholeScaleToFit(size, c_.previewArea->maximumViewportSize());
  c_.preview->SetMagnification(k);
  c_.preview->resize(size * k);
  showPenOutline();
}

void GeneratorPage::showPenOutline() {
  const MapGenerator* g = generator();
  const bool painting = g && c_.manualPaint->isChecked();
  c_.preview->SetPointerOutline(painting ? g->PenRadiusInPreview(c_.penWidth->Value()) * c_.preview->Magnification()
                                         : 0);
}

void GeneratorPage::showStatus() {
  const MapGenerator* g = generator();
  if (!g) return;
  const LayoutShares shares = MeasureLayout(*g);
  c_.status->setText(statusFormat_.arg(shares.Land).arg(shares.Water).arg(shares.Coast));
}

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
  const QPoint p = c_.preview->PicturePoint(event->position());
  g->AddStroke(p.x(), p.y(), mode, static_cast<uint8_t>(c_.penWidth->Value()));
  startPreviewTimer();
}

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
  const int seed = c_.seed->text().trimmed().toInt(&ok);
  if (!ok || seed < SeedIndexLow || seed > SeedIndexHigh) {
    shell_.host.Say("Зерно - число от 1 до 13332.", "The seed is a number from 1 to 13332.");
    if (MapGenerator* g = generator()) c_.seed->setText(QString::number(g->SeedIndex));
    return;
  }
  prepare(seed);
}

void GeneratorPage::applyMapCode(const QString& code) {
  std::string error;
  const std::optional<DecodedMapCode> decoded = DecodeMapCode(code.trimmed().toStdString(), &error);
  if (!decoded) {
    shell_.host.Say("Неверный код карты: " + error, "Bad map code: " + error);
    return;
  }
  if (const std::string problem = CompiledSizeProblem(decoded->Settings, false, shell_.host.Language());
      !problem.empty()) {
    shell_.host.ShowMessage(problem);
    return;
  }
  WriteSettings(c_, decoded->Settings);
  showModeGroup();
  prepare(decoded->SeedIndex);
  // The code's zoom is not part of it: rebuild at the zoom the page shows.
  if (c_.zoom->Value() != 1) rebuildPreview();
}

// The last run's settings and seed; nullopt (a new seed) when none were kept or they do not fit.
std::optional<int> GeneratorPage::restoreSaved() {
  const AppSettings& saved = shell_.settings;
  if (saved.Compile) WriteCompileOptions(c_, *saved.Compile);
  c_.createPreview->setChecked(saved.CreatePreview);
  if (saved.GeneratorCode.isEmpty()) return std::nullopt;
  const std::optional<DecodedMapCode> decoded = DecodeMapCode(saved.GeneratorCode.toStdString());
  // A code the page cannot compile (edited by hand) gives the start values.
  if (!decoded || !CompiledSizeProblem(decoded->Settings, false).empty()) return std::nullopt;
  WriteSettings(c_, decoded->Settings);
  showModeGroup();
  return decoded->SeedIndex;
}

// --- commands ---

void GeneratorPage::showMapsFolder() {
  c_.mapsFolder->setText(QString::fromStdString(shell_.ws.Folders.Maps));
  c_.mapsFolder->setCursorPosition(0);
  c_.fileName->setText(QString::fromStdString(FirstFreeMapName(shell_.ws.Folders.Maps)));
}

void GeneratorPage::selectMapsFolder() {
  const std::optional<std::string> folder = shell_.dialogs.SelectFolder(shell_.ws.Folders.Maps);
  if (!folder) return;
  shell_.ws.Folders.Maps = WithTrailingSeparator(*folder);
  showMapsFolder();
  if (c_.cloneType->isChecked()) shell_.RunCommand("FindOrvoName");
}

void GeneratorPage::findOrvoName() {
  c_.fileName->setText(QString::fromStdString(FindOrvoName(shell_.ws.Folders.Maps)));
}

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

void GeneratorPage::selectSaveFile() {
  const auto chosen = shell_.dialogs.OpenFile(shell_.ws.Folders.Maps, "*.hot HotSeat save files|*.hot");
  if (!chosen) {
    c_.savefile->clear();
    return;
  }
  c_.savefile->setText(QString::fromStdString(*chosen));
  startPreviewTimer();
}

void GeneratorPage::selectTileset() {
  Workspace& ws = shell_.ws;
  if (!ws.Tilesets) return;
  const int row = c_.tilesetList->SelectedRow();
  QTreeWidgetItem* item = c_.tilesetList->currentItem();
  ws.Tilesets->SelectCurrent(row, item ? item->text(0).toStdString() : std::string(),
                                ws.MainSpriteGenerator ? &ws.MainSpriteGenerator->Palette : nullptr);
  startPreviewTimer();
}

void GeneratorPage::compileMap() {
  Workspace& ws = shell_.ws;
  MapGenerator* g = generator();
  if (!g) return;
  const std::string name = c_.fileName->text().trimmed().toStdString();
  // The map name is a file name in the maps folder, never a path.
  if (const std::string problem = FileNameProblem(name, shell_.host.Language()); !problem.empty()) {
    shell_.host.ShowMessage(problem);
    return;
  }
  const bool clone = c_.cloneType->isChecked();
  if (const std::string problem = CompiledSizeProblem(ReadSettings(c_), clone, shell_.host.Language());
      !problem.empty()) {
    shell_.host.ShowMessage(problem);
    return;
  }
  if (!DirectoryExists(ws.Folders.Maps) && !MakeDirectories(ws.Folders.Maps)) {
    shell_.host.Say("Не удалось создать папку карт:\r\n" + ws.Folders.Maps, "Cannot make the maps folder:\r\n" + ws.Folders.Maps);
    return;
  }
  // 1-2: remember the caption, enable STOP, copy the options into the context.
  const QString caption = c_.compile->text();
  c_.stop->setEnabled(true);
  GeneratorSettings settings = ReadSettings(c_);
  ApplyCompileOptions(ReadCompileOptions(c_), *g, settings);
  const bool withPreview = c_.createPreview->isChecked();
  // 3: compile with the button showing progress; only STOP reaches the window meanwhile.
  c_.compile->setText(shell_.captions.Pick("Ждите...", "Wait..."));
  CompileCommandResult result = CompileCommandResult::Stopped;
  std::string problem;
  {
    BusyMode::Scope busy(shell_.busy, c_.compile, [g] { g->Stopped = true; }, {c_.stop});
    if (clone) {
      CloneMapOptions options;
      options.HighQualityGraphic = c_.highQualityGraphic->isChecked();
      options.WaterAnimation = c_.animateWater->isChecked();
      options.HighQualityAnimation = c_.highQualityAnimation->isChecked();
      options.WaterChoice = c_.onlyCloneWater->isChecked() ? static_cast<uint8_t>(c_.waterList->currentIndex())
                                                           : CloneWaterOwn;
      options.CloneDir = ws.Folders.Maps;
      result = CompileAndWriteClone(ws, settings, name, options).Result;
    } else {
      result = CompileAndHandOver(ws, settings, {}, [&](MaxMap& map) {
        if (!WriteMaxMap(map, ws.Folders.Maps, name, &problem)) return false;
        return !withPreview || SaveMapPng(map, ws.Folders.Maps + name + "Preview.png", 16, &problem);
      });
    }
  }
  // 4: STOP off, the caption back.
  c_.stop->setEnabled(false);
  c_.compile->setText(caption);
  // 5: a map reached CurrentMap: the other pages drop what they drew from the old one.
  if (result == CompileCommandResult::Written || result == CompileCommandResult::NotWritten) {
    emit shell_.pageSignals.NewMap();
  }
  if (result == CompileCommandResult::NotWritten && !problem.empty()) shell_.host.ShowMessage(problem);
  // The compilation left the layout at scale 16: back to the zoom the page shows.
  rebuildPreview();
  // 7-8: the next free name.
  c_.fileName->setText(QString::fromStdString(FirstFreeMapName(ws.Folders.Maps)));
  if (clone) shell_.RunCommand("FindOrvoName");
}

bool GeneratorPage::eventFilter(QObject* watched, QEvent* event) {
  // The text field is cleared the first time it gets the focus.
  if (watched == c_.text && event->type() == QEvent::FocusIn && !textEntered_) {
    textEntered_ = true;
    c_.text->clear();
  }
  if (watched == c_.previewArea && event->type() == QEvent::Resize) fitPreview();
  return Page::eventFilter(watched, event);
}

Page* MakeGeneratorPage(Shell& shell) { return new GeneratorPage(shell); }
