#include "DesktopApp.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "Commands.h"
#include "MainWindow.h"
#include "Shell.h"

namespace {
// For scripts/screenshot: SHORELINE_SCREENSHOT=OUT.png [SHORELINE_PAGE=generator/map]
// [SHORELINE_LANG=en] [SHORELINE_WINDOW_SIZE=1100x820] shows that page after start-up (in a
// window of that size), saves the window's picture and quits.
void scheduleScreenshot(MainWindow& window) {
  const QString out = qEnvironmentVariable("SHORELINE_SCREENSHOT");
  if (out.isEmpty()) return;
  const QStringList size = qEnvironmentVariable("SHORELINE_WINDOW_SIZE").split('x');
  if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) window.resize(size[0].toInt(), size[1].toInt());
  QTimer::singleShot(500, &window, [&window, out] {
    const QString page = qEnvironmentVariable("SHORELINE_PAGE", "greetings");
    if (!window.ShowPath(page)) std::fprintf(stderr, "Unknown page: %s\n", qPrintable(page));
    if (qEnvironmentVariable("SHORELINE_LANG") == "en") window.GetShell().RunCommand("ENGRUS");
    QTimer::singleShot(500, &window, [&window, out] {
      const bool saved = window.grab().save(out, "PNG");
      if (!saved) std::fprintf(stderr, "Could not write %s\n", qPrintable(out));
      QApplication::exit(saved ? 0 : 1);
    });
  });
}
}  // namespace

int RunDesktopApp(int argc, char** argv) {
  QApplication app(argc, argv);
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
