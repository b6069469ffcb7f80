/*
 * Runs the main window inside tests with its contacts to the outside replaced: questions, file
 * dialogs, the clock, file disposal and the opening of folders. Tests queue their answers
 * beforehand; each question or dialog records its arguments and takes the front answer, or falls
 * back when the queue is empty. StartAppIn passes through StartAppWith, which installs the
 * replacements and leaves the fixture owning the window. The application object must exist before
 * that, which EnsureApplication sees to.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <cstdio>

#include "frame/Commands.h"
#include "frame/Shell.h"
#include "platform/Files.h"

int RecordingSink::Question(const std::string& caption, const std::string& text,
                            const std::vector<std::string>& buttons, int defaultIndex) {
  Questions.push_back({caption, text});
  QuestionButtons.push_back(buttons);
  // An unscripted question gets its default button, so a test need only queue the answers it wants
  // to differ.
  if (Answers.empty()) return defaultIndex;
  const int answer = Answers.front();
  Answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const std::string& folder, const std::string& filter) {
  FileCalls.push_back({folder, filter});
  // With nothing queued the dialog gives no file, as if it had been cancelled.
  if (Files.empty()) return std::nullopt;
  auto answer = Files.front();
  Files.pop_front();
  return answer;
}

std::optional<std::string> ScriptedDialogs::SelectFolder(const std::string& folder) {
  FolderCalls.push_back({folder, {}});
  if (Folders.empty()) return std::nullopt;
  auto answer = Folders.front();
  Folders.pop_front();
  return answer;
}

namespace {
// One QApplication for the whole test program, removed after the last test.
class QtEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    // GoogleTest calls this once the tests are over. If none of them made an application, the
    // pointer is null and deleting it does nothing.
    delete QApplication::instance();
  }
};
// GoogleTest takes ownership of the object. The variable exists only so that the registration
// happens during static initialisation.
[[maybe_unused]] ::testing::Environment* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

void EnsureApplication() {
  // Qt allows a single application object at a time, so later calls keep the first.
  if (QApplication::instance()) return;
  // A platform already named in the environment is kept, so the tests can also run on a real
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, so they are static to outlive this call.
  static int argc = 1;
  static char name[] = "test_shell";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QApplication::setStyle("Fusion");  // as the app
}

MainWindow& ShellTest::StartAppIn(const std::string& programDir, QStringList arguments) {
  MainWindowOptions options;
  options.ProgramDir = programDir;
  options.Arguments = std::move(arguments);
  return StartAppWith(std::move(options));
}

MainWindow& ShellTest::StartAppWith(MainWindowOptions options) {
  // Of the fields set from here on, only SystemLocale keeps a value given by the caller; the
  // others are overwritten.
  options.Sink = &sink;
  options.FileDialogs = &dialogs;
  options.FixedClock = 12345;
  if (options.SystemLocale.isEmpty()) options.SystemLocale = "ru_RU";  // the captions the tests name
  // Renames the file in its own folder instead of using the desktop's trash, so a test can look
  // for the ".trash" name.
  options.Dispose = [](const std::string& path) { return std::rename(path.c_str(), (path + ".trash").c_str()) == 0; };
  // Captures the fixture, so the window must not call this once the fixture is gone.
  options.OpenFolder = [this](const std::string& folder) { openedFolders.push_back(folder); };
  // On a second start the new window is built before the old one is destroyed.
  window = std::make_unique<MainWindow>(options);
  window->show();
  return *window;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  // Delivered directly instead of through the event queue, so the handlers have run when this
  // returns. button is the one that changed, held those that are down.
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

std::vector<uint8_t> ShellTest::WriteTwoTilesets() {
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(BinDir() + "/DefaultTileset.res");
  EXPECT_TRUE(bytes);
  // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
  // above and the early return stands here.
  if (!bytes) return {};
  for (const char* name : {"a.res", "b.res"}) EXPECT_TRUE(WriteFileAtomic(dir.File(name), *bytes));
  return *bytes;
}

void ShellTest::RunCommand(const std::string& key) { GetShell().RunCommand(key); }

void ShellTest::Click(QWidget* widget) const {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton);
}

// Keeps handling events for ms milliseconds, so timers and queued signals can fire, which a plain
// sleep would hold up.
void ShellTest::Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Objects other than buttons and labels, and null, give an empty text.
QString ShellTest::textOf(QObject* object) {
  if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
  return {};
}
