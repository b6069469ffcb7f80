/*
 * Builds the main window without showing it and pins its title and its client area of 650 by 513
 * pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "MainWindow.h"

TEST(MainWindow, HasTitleAndClientArea) {
  int argc = 1;
  char name[] = "test_shell";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  MainWindow window;
  EXPECT_EQ(window.windowTitle().toStdString(), "M.A.X. map generator");
  ASSERT_NE(window.centralWidget(), nullptr);
  EXPECT_EQ(window.centralWidget()->size(), QSize(650, 513));
}
