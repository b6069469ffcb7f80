/*
 * Sets up a titled main window around an empty, fixed-size client widget.
 */
#include "MainWindow.h"

#include <QWidget>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("M.A.X. map generator");
  auto* client = new QWidget(this);
  client->setFixedSize(650, 513);
  setCentralWidget(client);
}
