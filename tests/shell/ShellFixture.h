// The Qt test fixture of the desktop app: each test gets its own temporary program folder, the
// offscreen platform, a sink that records messages and answers questions, and scripted file
// dialogs. Tests of every page build on it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEvent>
#include <QPoint>
#include <QString>
#include <deque>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "frame/Dialogs.h"
#include "frame/MainWindow.h"
#include "frame/QtHost.h"

class RecordingSink : public MessageSink {
 public:
  struct Shown {
    std::string Caption;
    std::string Text;
  };
  void Message(const std::string& caption, const std::string& text) override { Messages.push_back({caption, text}); }
  int Question(const std::string& caption, const std::string& text, const std::vector<std::string>& buttons,
               int defaultIndex) override;

  std::vector<Shown> Messages;
  std::vector<Shown> Questions;
  std::vector<std::vector<std::string>> QuestionButtons;
  std::deque<int> Answers;  // in order; the default when empty
};

class ScriptedDialogs : public Dialogs {
 public:
  std::optional<std::string> OpenFile(const std::string& folder, const std::string& filter) override;
  std::optional<std::string> SelectFolder(const std::string& folder) override;

  // Answers in order; cancelled when empty.
  std::deque<std::optional<std::string>> Files;
  std::deque<std::optional<std::string>> Folders;
  struct Call {
    std::string Folder;
    std::string Filter;
  };
  std::vector<Call> FileCalls;
  std::vector<Call> FolderCalls;
};

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The QApplication of the test program (offscreen unless QT_QPA_PLATFORM says otherwise).
void EnsureApplication();

// A mouse event at a point of widget with exactly the given buttons held, as the widget gets it.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held);

class ShellTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  void TearDown() override { window.reset(); }

  // Builds the window over the program folder (start-up handler included) and shows it.
  MainWindow& StartApp(QStringList arguments = {}) { return StartAppIn(dir.Path(), std::move(arguments)); }
  MainWindow& StartAppIn(const std::string& programDir, QStringList arguments = {});
  // Builds the window with options, the test's sink, dialogs, clock, trash and locale added.
  MainWindow& StartAppWith(MainWindowOptions options);
  Shell& GetShell() { return window->GetShell(); }
  void RunCommand(const std::string& key);

  // The first widget of type T whose object name is name (or whose text is name, for buttons).
  template <class T>
  T* Find(const QString& name) const {
    T* found = window->findChild<T*>(name);
    if (found) return found;
    for (T* widget : window->findChildren<T*>())
      if (textOf(widget) == name) return widget;
    return nullptr;
  }
  QAbstractButton* Button(const QString& textOrName) const { return Find<QAbstractButton>(textOrName); }
  // Clicks with the left mouse button, as a user would.
  void Click(QWidget* widget) const;
  // Lets timers and posted events run for ms milliseconds.
  static void Wait(int ms);
  // The built-in tileset's file, copied into the program folder as a.res and b.res; the built
  // file's bytes.
  std::vector<uint8_t> WriteTwoTilesets();

  TempDir dir;
  RecordingSink sink;
  ScriptedDialogs dialogs;
  std::vector<std::string> openedFolders;  // what "Show in folder" opened
  std::unique_ptr<MainWindow> window;

 private:
  static QString textOf(QObject* object);
};
