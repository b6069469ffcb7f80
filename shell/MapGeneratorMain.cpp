/*
 * Runs Qt's event loop around one main window, created after the QApplication that widgets need.
 */
#include "MapGeneratorMain.h"

#include <QApplication>

#include "MainWindow.h"

int RunDesktopApp(int argc, char** argv) {
  QApplication app(argc, argv);
  MainWindow window;
  window.show();
  app.exec();
  return 0;
}
