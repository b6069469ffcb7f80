#include "MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppSettings.h"
#include "BusyMode.h"
#include "Captions.h"
#include "Commands.h"
#include "Dialogs.h"
#include "HelpTexts.h"
#include "Pages.h"
#include "QtHost.h"
#include "Shell.h"
#include "StatusReport.h"
#include "TilesetHistory.h"
#include "common/Workspace.h"
#include "generator/MapGenerator.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

namespace {
struct PageCaption {
  const char* Ru;
  const char* En;
};
constexpr std::array<PageCaption, PageSlotCount> PageCaptions = {{
    {"Приветствие", "Greetings"},
    {"Генератор карт", "Map generator"},
    {"Просмотр карт", "Map Viewer"},
    {"Конвертер карт", "Map Converter"},
    {"Базы спрайтов", "Tilesets"},
    {"Настройки", "Options"},
}};

ProgramFolders foldersOf(const MainWindowOptions& options) {
  if (options.Folders) return *options.Folders;
  if (options.ProgramDir.empty()) {
    ProgramFolders folders = FindProgramFolders();
    MakeStartFolders(folders);  // a failure shows when a tileset is saved there
    return folders;
  }
  ProgramFolders folders = PortableFolders(options.ProgramDir);
  folders.Settings = folders.Program + ".config/shoreline.conf";
  return folders;
}

QWidget* makeSlot() {
  auto* slot = new QWidget;
  auto* layout = new QVBoxLayout(slot);
  layout->setContentsMargins(0, 0, 0, 0);
  return slot;
}
}  // namespace

void Shell::RunCommand(const std::string& key) { commands.RunCommand(key); }

void Shell::ShowPage(int slot) {
  if (auto* main = qobject_cast<MainWindow*>(window)) main->Tabs()->setCurrentIndex(slot);
}

MainWindow::MainWindow(MainWindowOptions options, QWidget* parent) : QMainWindow(parent) {
  // 1. The window: title, client area, font height 12.
  setWindowTitle(WindowTitle());
  QFont windowFont = font();
  windowFont.setPixelSize(12);
  setFont(windowFont);
  resize(650, 513);
  setAcceptDrops(true);

  // 2. Pre-create: the program folder, the map folder and the empty CurrentMap.
  host_ = std::make_unique<QtHost>(this);
  host_->SetSink(options.Sink);
  host_->FixedClock = options.FixedClock;
  host_->Dispose = options.Dispose;
  workspace_ = std::make_unique<Workspace>(*host_, foldersOf(options));
  restoreSettings(options);

  // 4. Dialogs, timers (owned by the pages), then the pages and their controls.
  commands_ = std::make_unique<CommandTable>();
  captions_ = std::make_unique<Captions>();
  busy_ = std::make_unique<BusyMode>(*host_);
  Dialogs* dialogs = options.FileDialogs;
  if (!dialogs) {
    ownDialogs_ = std::make_unique<QtDialogs>(this);
    dialogs = ownDialogs_.get();
  }
  signals_ = std::make_unique<ShellSignals>();
  tilesetHistory_ = std::make_unique<TilesetHistory>(*workspace_);
  captions_->Follow(tilesetHistory_.get(), [history = tilesetHistory_.get()] { history->Relabel(); });
  status_ = new StatusReport(*statusBar(), *captions_, options.OpenFolder);
  shell_ = std::make_unique<Shell>(Shell{*workspace_, *host_, *commands_, *captions_, *busy_, *dialogs, *signals_,
                                         *status_, this, options.Arguments, makeSlot(), makeSlot(), *settings_,
                                         *tilesetHistory_});
  registerFrameCommands();
  buildPages();
  addKeys();
  connect(busy_.get(), &BusyMode::Finished, this, [this] {
    if (closePending_) QTimer::singleShot(0, this, &QWidget::close);
  });

  // The pages keep their size: the status bar is added below them.
  resize(width(), height() + statusBar()->sizeHint().height());
  // Smaller, the tabs would scroll and the pages' controls shrink past use.
  setMinimumSize(size());
  // 5. Centre (or where the last run left the window), 6. start-up handler.
  centre();
  if (!settings_->WindowGeometry.isEmpty()) restoreGeometry(settings_->WindowGeometry);
  // What the start-up says (a damaged tileset, a map on the command line) is in the window's language.
  host_->SetLanguage(startRussian_ ? UiLanguage::Russian : UiLanguage::English);
  startUp();
  if (!startRussian_) captions_->Switch();
}

// The saved folders go into the workspace before the pages read them.
void MainWindow::restoreSettings(const MainWindowOptions& options) {
  settings_ = std::make_unique<AppSettings>(ReadAppSettings(QString::fromStdString(workspace_->Folders.Settings)));
  ProgramFolders& folders = workspace_->Folders;
  startMaps_ = folders.Maps;
  if (!settings_->MapsFolder.isEmpty())
    folders.Maps = WithTrailingSeparator(settings_->MapsFolder.toStdString());
  else if (!DirectoryExists(folders.Maps))
    MakeDirectories(folders.Maps);  // the start folder, so that the converter and the tools find it too
  const std::string converter = settings_->ConverterFolder.toStdString();
  workspace_->MapDir = !converter.empty() && DirectoryExists(converter) ? WithTrailingSeparator(converter) : folders.Maps;
  startRussian_ = StartsInRussian(*settings_, options.SystemLocale.isEmpty() ? QLocale::system().name() : options.SystemLocale);
}

void MainWindow::saveSettings() {
  AppSettings& s = *settings_;
  s.Russian = captions_->RussianUi();
  s.WindowGeometry = saveGeometry();
  // Kept only when chosen, so that the start folder of the other mode still applies.
  s.MapsFolder = workspace_->Folders.Maps == startMaps_ ? QString() : QString::fromStdString(workspace_->Folders.Maps);
  s.ConverterFolder = QString::fromStdString(workspace_->MapDir);
  const Tileset* current = workspace_->Tilesets ? workspace_->Tilesets->Current : nullptr;
  s.Tileset = current ? QString::fromStdString(current->Name) : QString();
}

MainWindow::~MainWindow() { shutDown(); }

void MainWindow::registerFrameCommands() {
  commands_->ShowHelp = [this](const HelpTopic& topic) { host_->Say(topic.Ru, topic.En); };
  commands_->Busy = [this] { return busy_->IsBusy(); };
  commands_->Register("PageHelp", [this] {
    if (tabs_) shell_->RunCommand(pages_[tabs_->currentIndex()]->HelpKey());
  });
  commands_->Register("Quit", [this] { close(); });
  commands_->Register("ENGRUS", [this] {
    // The host first: texts made again during the switch ask it for the language.
    host_->SetLanguage(captions_->RussianUi() ? UiLanguage::English : UiLanguage::Russian);
    captions_->Switch();
  });
}

void MainWindow::buildPages() {
  tabs_ = new QTabWidget(this);
  captions_->AddName(tabs_, "Страницы", "Pages");
  // The six Russian captions fit the 650-pixel window with a slightly smaller tab font.
  QFont tabFont = tabs_->tabBar()->font();
  tabFont.setPixelSize(11);
  tabs_->tabBar()->setFont(tabFont);

  setCentralWidget(tabs_);
  for (const PageEntry& entry : ListedPages()) pages_[static_cast<int>(entry.Slot)] = entry.Make(*shell_);
  for (int i = 0; i < PageSlotCount; ++i) {
    if (!pages_[i]) pages_[i] = MakePlaceholderPage(*shell_, static_cast<PageSlot>(i));
    tabs_->addTab(pages_[i], QString());
    captions_->Add(tabs_, PageCaptions[i].Ru, PageCaptions[i].En,
                   [tabs = tabs_, i](const QString& text) { tabs->setTabText(i, text); });
  }
  nameTabScrollButtons();
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0 && index < PageSlotCount) pages_[index]->OnPageShown();
  });
}

// The arrows a narrow tab bar shows are Qt's own, named in English only.
void MainWindow::nameTabScrollButtons() {
  for (QTabBar* bar : findChildren<QTabBar*>()) {
    for (QToolButton* arrow : bar->findChildren<QToolButton*>()) {
      if (arrow->objectName() == "ScrollLeftButton") captions_->AddName(arrow, "Прокрутить влево", "Scroll left");
      if (arrow->objectName() == "ScrollRightButton") captions_->AddName(arrow, "Прокрутить вправо", "Scroll right");
    }
  }
}

// The keys users of desktop tools expect; each runs a command of the table, so a busy window
// refuses it as it refuses a click.
void MainWindow::addKeys() {
  const struct {
    QKeySequence keys;
    const char* command;
  } keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_S), "compilemap"},
              {QKeySequence(Qt::Key_F5), "GenPreview"},
              {QKeySequence(Qt::CTRL | Qt::Key_O), "OpenMap"},
              {QKeySequence(Qt::Key_F1), "PageHelp"},
              {QKeySequence(Qt::CTRL | Qt::Key_Q), "Quit"}};
  for (const auto& key : keys) {
    auto* action = new QAction(this);
    action->setShortcut(key.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command = std::string(key.command)] { shell_->RunCommand(command); });
    addAction(action);
  }
}

void MainWindow::centre() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void MainWindow::startUp() {
  const auto allPages = [this](StartupStep step) {
    for (Page* page : pages_) page->OnStartup(step);
  };
  allPages(StartupStep::GroupHeights);
  allPages(StartupStep::SaveOptions);
  std::vector<Message> problems;
  workspace_->Tilesets = std::make_unique<TilesetLibrary>();
  workspace_->Tilesets->Create(workspace_->Folders.Tilesets, workspace_->Folders.SharedTilesets, &problems);
  workspace_->MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  if (!settings_->Tileset.isEmpty())
    workspace_->Tilesets->SelectCurrent(-1, settings_->Tileset.toStdString(), &workspace_->MainSpriteGenerator->Palette);
  if (!problems.empty()) {
    Message text("Не удалось загрузить тайлсеты:", "Could not load tilesets:");
    for (const Message& problem : problems) text += Message::Verbatim("\r\n") + problem;
    host_->Say(text);
  }
  allPages(StartupStep::FileList);
  allPages(StartupStep::Generator);
  if (!workspace_->Generator) workspace_->Generator = MapGenerator::Create();
  allPages(StartupStep::FirstName);
  allPages(StartupStep::CheckOptions);
  allPages(StartupStep::FirstSubPages);
  tabs_->setCurrentIndex(0);
  allPages(StartupStep::Ready);
}

void MainWindow::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  saveSettings();
  for (Page* page : pages_) page->OnShutdown();
  WriteAppSettings(QString::fromStdString(workspace_->Folders.Settings), *settings_);
  // The context deletes its own cache file; one that another program holds stays.
  workspace_->Generator.reset();
  workspace_->CurrentMap.reset();
  workspace_->Tilesets.reset();
  workspace_->MainSpriteGenerator.reset();
  // The pages go before the services and the workspace they refer to.
  delete takeCentralWidget();
  tabs_ = nullptr;
  pages_.fill(nullptr);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (busy_->IsBusy()) {
    // Stop the running command first; the window closes when it has ended.
    closePending_ = true;
    busy_->RequestStop();
    event->ignore();
    return;
  }
  if (!confirmUnsavedTilesets()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

bool MainWindow::confirmUnsavedTilesets() {
  TilesetLibrary* library = workspace_->Tilesets.get();
  if (!library) return true;
  const std::vector<const Tileset*> unsaved = library->UnsavedTilesets();
  if (unsaved.empty()) return true;
  std::string names;
  for (const Tileset* tileset : unsaved) names += (names.empty() ? "\"" : ", \"") + tileset->Name + "\"";
  const bool russian = captions_->RussianUi();
  const std::string question = russian ? "Изменённые тайлсеты не сохранены: " + names + ". Сохранить их?"
                                       : "Changed tilesets are not saved: " + names + ". Save them?";
  enum { Save, Discard, Cancel };
  const int answer = host_->Ask(question, russian ? "Сохранить/Не сохранять/Отмена" : "Save/Discard/Cancel", Cancel);
  if (answer == Discard) return true;
  if (answer != Save) return false;
  const Message problems = SaveTilesets(*library);
  // What could not be written (a failed file, a tileset without one) keeps the window open.
  if (library->UnsavedTilesets().empty()) return true;
  host_->Say(problems);
  return false;
}

// A dropped file is only read: the drop is a copy, so the source never removes its file.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls() || busy_->IsBusy() || !(event->possibleActions() & Qt::CopyAction)) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty() || busy_->IsBusy() || !(event->possibleActions() & Qt::CopyAction)) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit signals_->FilesDropped(paths);
}

bool MainWindow::ShowPath(const QString& path) {
  const QString pageName = path.section('/', 0, 0);
  const QString sub = path.section('/', 1);
  for (int i = 0; i < PageSlotCount; ++i) {
    if (pageName != PageSlotName(static_cast<PageSlot>(i))) continue;
    tabs_->setCurrentIndex(i);
    return sub.isEmpty() || pages_[i]->ShowSubPage(sub);
  }
  return false;
}
