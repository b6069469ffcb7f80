// One repaint of the 8-bit picture box over a map picture at full resolution (7168 x 7168),
// the size the viewer shows at maximum scale; the box is the window's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "platform/Picture8.h"
#include "widgets/PictureBox.h"

namespace {
QApplication& application() {
  static int argc = 1;
  static char name[] = "bench_shell_picturebox";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void BM_PictureBoxRepaintOfAFullMap(benchmark::State& state) {
  application();
  Picture8 picture(7168, 7168);
  for (size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  for (int i = 0; i < 256; ++i) picture.Colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 40, 0};
  PictureBox box;
  box.resize(491, 513);
  box.SetPicture(&picture);
  QImage target(box.size(), QImage::Format_RGB32);
  int pan = 0;
  for (auto _ : state) {
    // Panning: each repaint shows another part of the picture.
    pan = (pan + 37) % 6000;
    box.SetOrigin(QPoint(-pan, -pan / 2));
    box.render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_PictureBoxRepaintOfAFullMap)->Unit(benchmark::kMillisecond);
}  // namespace
