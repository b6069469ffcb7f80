#include "DesktopApp.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "Captions.h"
#include "Commands.h"
#include "MainWindow.h"
#include "Shell.h"
#include "common/ProgramVersion.h"

namespace {
// For scripts/screenshot: SHORELINE_SCREENSHOT=OUT.png [SHORELINE_PAGE=generator/map]
// [SHORELINE_LANG=en] [SHORELINE_WINDOW_SIZE=1100x820] [SHORELINE_COMMAND=compilemap] shows that
// page after start-up (in a window of that size), runs the command, saves the window's picture
// and quits.
void scheduleScreenshot(MainWindow& window) {
  const QString out = qEnvironmentVariable("SHORELINE_SCREENSHOT");
  if (out.isEmpty()) return;
  const QStringList size = qEnvironmentVariable("SHORELINE_WINDOW_SIZE").split('x');
  if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) window.resize(size[0].toInt(), size[1].toInt());
  QTimer::singleShot(500, &window, [&window, out] {
    const QString page = qEnvironmentVariable("SHORELINE_PAGE", "greetings");
    if (!window.ShowPath(page)) std::fprintf(stderr, "Unknown page: %s\n", qPrintable(page));
    const bool russian = qEnvironmentVariable("SHORELINE_LANG", "ru") == "ru";
    if (window.GetShell().captions.RussianUi() != russian) window.GetShell().RunCommand("ENGRUS");
    const QString command = qEnvironmentVariable("SHORELINE_COMMAND");
    if (!command.isEmpty()) window.GetShell().RunCommand(command.toStdString());
    QTimer::singleShot(500, &window, [&window, out] {
      const bool saved = window.grab().save(out, "PNG");
      if (!saved) std::fprintf(stderr, "Could not write %s\n", qPrintable(out));
      QApplication::exit(saved ? 0 : 1);
    });
  });
}
const char* const UsageText =
    "Usage: shoreline [OPTIONS] [MAP.wrl]\n"
    "Opens the M.A.X. map generator window; with MAP.wrl that map is loaded and shown in the\n"
    "viewer.\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and the licence and exit\n"
    "Qt's own options (-platform NAME, -style NAME, ...) go to Qt. The command-line tool without\n"
    "a window is shoreline-cli (shoreline-cli --help).\n";

bool hasValue(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Whether a platform Qt will pick can show a window: the X11 and Wayland platforms need their
// display variable; another platform named by -platform or QT_QPA_PLATFORM (offscreen, vnc,
// eglfs, ...) is left to Qt.
bool displayAvailable(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0) return true;
  const std::string platforms = hasValue("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  if (platforms.empty()) return hasValue("DISPLAY") || hasValue("WAYLAND_DISPLAY");
  // A list such as "wayland;xcb" is tried in order.
  size_t start = 0;
  while (start <= platforms.size()) {
    const size_t end = std::min(platforms.find(';', start), platforms.size());
    const std::string platform = platforms.substr(start, end - start);
    if (platform.rfind("xcb", 0) == 0) {
      if (hasValue("DISPLAY")) return true;
    } else if (platform.rfind("wayland", 0) == 0) {
      if (hasValue("WAYLAND_DISPLAY")) return true;
    } else if (!platform.empty()) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

const char* const NoDisplayText =
    "shoreline: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
    "Start it on a desktop, or use the command-line tool: shoreline-cli --help\n";

// Answers --help and --version, and refuses to start without a display, before Qt is asked for
// a window (which would abort); nullopt when the window is to open.
std::optional<int> answerWithoutWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(UsageText, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs(ProgramVersionText().c_str(), stdout);
      return 0;
    }
  }
  if (!displayAvailable(argc, argv)) {
    std::fputs(NoDisplayText, stderr);
    return 1;
  }
  return std::nullopt;
}

// A display that is named but cannot be reached makes Qt's platform start-up fatal; while the
// application starts, that ends the program with a clear message and exit code 1, not an abort.
void platformStartHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    return;
  }
  std::fprintf(stderr, "shoreline: the display could not be opened: %s\n", qPrintable(text));
  std::fputs("Start it on a desktop, or use the command-line tool: shoreline-cli --help\n", stderr);
  std::_Exit(1);
}

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
  const QtMessageHandler before = qInstallMessageHandler(platformStartHandler);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(before);
  // The desktop entry's id, so that the desktop shows the window with its entry and icon.
  QGuiApplication::setDesktopFileName("io.github.shorelinemaps.Shoreline");
  return app;
}
}  // namespace

int RunDesktopApp(int argc, char** argv) {
  if (const std::optional<int> answered = answerWithoutWindow(argc, argv)) return *answered;
  const std::unique_ptr<QApplication> application = makeApplication(argc, argv);
  QApplication& app = *application;
  // One look on every desktop, compact enough for the window's fixed group heights.
  QApplication::setStyle("Fusion");
  MainWindowOptions options;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  options.Arguments = arguments;
  int result = 0;
  {
    MainWindow window(options);
    window.show();
    scheduleScreenshot(window);
    result = app.exec();
  }
  return qEnvironmentVariableIsSet("SHORELINE_SCREENSHOT") ? result : 0;
}
