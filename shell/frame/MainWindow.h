// The main window: the tabbed pages, the window-wide services they share, the start-up handler
// and the shutdown handler.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Page.h"
#include "platform/ProgramFolders.h"

struct AppSettings;
struct Shell;
struct Workspace;
class BusyMode;
class Captions;
class CommandTable;
class Dialogs;
class MessageSink;
class QTabWidget;
class QtHost;
class ShellSignals;
class StatusReport;
class TilesetHistory;

struct MainWindowOptions {
  std::string ProgramDir;           // tests: a portable program folder that holds the settings too
  std::optional<ProgramFolders> Folders;  // tests: these folders (before ProgramDir)
  QStringList Arguments;            // command-line arguments after the program name
  MessageSink* Sink = nullptr;      // tests: messages and questions without modal boxes
  Dialogs* FileDialogs = nullptr;   // tests: scripted dialogs (nullptr: the Qt dialogs)
  std::optional<uint64_t> FixedClock;
  std::function<bool(const std::string& path)> Dispose;  // tests: in place of the trash
  QString SystemLocale;             // tests: in place of the system's locale name ("ru_RU")
  std::function<void(const std::string& folder)> OpenFolder;  // tests: in place of the file manager
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  Shell& GetShell() { return *shell_; }
  QTabWidget* Tabs() const { return tabs_; }
  Page* PageAt(PageSlot slot) const { return pages_[static_cast<int>(slot)]; }
  // Shows a page by its short name, optionally with a sub-page: "generator/map".
  bool ShowPath(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildPages();
  void registerFrameCommands();
  void nameTabScrollButtons();
  void addKeys();
  void centre();
  void startUp();
  void shutDown();
  void restoreSettings(const MainWindowOptions& options);
  void saveSettings();
  // Closing with changed tilesets: save, discard or cancel. False keeps the window open.
  bool confirmUnsavedTilesets();

  std::unique_ptr<QtHost> host_;
  std::unique_ptr<Workspace> workspace_;
  std::unique_ptr<AppSettings> settings_;
  std::string startMaps_;  // the maps folder before the saved setting
  bool startRussian_ = true;
  std::unique_ptr<CommandTable> commands_;
  std::unique_ptr<Captions> captions_;
  std::unique_ptr<BusyMode> busy_;
  std::unique_ptr<Dialogs> ownDialogs_;
  std::unique_ptr<ShellSignals> signals_;
  StatusReport* status_ = nullptr;  // owned by the status bar
  std::unique_ptr<TilesetHistory> tilesetHistory_;
  std::unique_ptr<Shell> shell_;
  QTabWidget* tabs_ = nullptr;
  std::array<Page*, PageSlotCount> pages_{};
  bool closePending_ = false;
  bool shutDown_ = false;
};
