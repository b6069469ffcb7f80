// What the frame gives every page: the workspace and the window-wide services.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

struct AppSettings;
struct Workspace;
class BusyMode;
class Captions;
class CommandTable;
class Dialogs;
class QtHost;
class TilesetHistory;
class QWidget;
class StatusReport;

// Signals between pages; pages never reach into each other's widgets.
class ShellSignals : public QObject {
  Q_OBJECT
 signals:
  // CurrentMap holds a new map (selected on the converter page, or compiled).
  void NewMap();
  // The obstacle editor's workspace changed (a pick from the viewer, for example).
  void ObstacleEditorChanged();
  // Files were dropped on the window (local paths).
  void FilesDropped(const QStringList& paths);
};

// The Options page's places for groups that other pages own.
enum class OptionsSlotId { FileNameFormats, TilesetManager };

struct Shell {
  Workspace& ws;
  QtHost& host;
  CommandTable& commands;
  Captions& captions;
  BusyMode& busy;
  Dialogs& dialogs;
  ShellSignals& pageSignals;
  StatusReport& status;       // the status bar: what the last command wrote and where
  QWidget* window;            // owner of message boxes and dialogs
  QStringList arguments;      // command-line arguments after the program name
  QWidget* fileNameSlot;      // see OptionsSlot
  QWidget* tilesetManagerSlot;
  AppSettings& settings;      // read at start, written at shutdown (pages fill their part in OnShutdown)
  TilesetHistory& tilesetHistory;  // undo and redo of tileset edits, on every page

  // A container with a QVBoxLayout on the Options page; add the group to its layout.
  QWidget* OptionsSlot(OptionsSlotId id) const {
    return id == OptionsSlotId::FileNameFormats ? fileNameSlot : tilesetManagerSlot;
  }
  // Runs a command key (see CommandTable::RunCommand).
  void RunCommand(const std::string& key);
  // Makes a main page the current tab.
  void ShowPage(int slot);
};

// The window's title, also the caption of every message box.
inline const char* WindowTitle() { return "M.A.X. map generator"; }
