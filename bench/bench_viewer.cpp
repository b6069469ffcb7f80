// The Map Viewer page at maximum scale (a 7168 x 7168 picture): one repaint of the viewer box
// while panning, and the "Максимальный масштаб" button end to end (render, show, repaint).
// Runs on the offscreen Qt platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "MainWindow.h"
#include "PictureBox.h"
#include "QtHost.h"
#include "Shell.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "ViewerPage.h"
#include "mapfiles/KVSMaxMap.h"
#include "mapfiles/MapPictures.h"

namespace {

void ensureApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_viewer";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

class QuietSink : public MessageSink {
 public:
  void Message(const std::string&, const std::string&) override {}
  int Question(const std::string&, const std::string&, const std::vector<std::string>&, int defaultIndex) override {
    return defaultIndex;
  }
};

// One paint of the viewer box over a full-size picture, the origin moving as a drag moves it;
// arguments: the box's width and height (the start window's viewer, and a large screen).
void BM_ViewerRepaintAtMaximumScale(benchmark::State& state) {
  ensureApplication();
  MaxMap map = ManyTilesMap();
  RecordingHost host;
  const std::optional<Picture8> picture = MapPicture(map, 1, nullptr, host);
  PictureBox box;
  box.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  box.SetPicture(&*picture);
  QImage target(box.size(), QImage::Format_RGB32);
  int step = 0;
  for (auto _ : state) {
    box.SetOrigin(QPoint(-3000 - (step % 64) * 7, -2000 - (step % 64) * 5));
    ++step;
    QPainter painter(&target);
    box.render(&painter);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_ViewerRepaintAtMaximumScale)->Args({487, 488})->Args({1760, 1000})->Unit(benchmark::kMillisecond);

// The button's command on the real page: drop the picture, render 7168 x 7168, show it, repaint.
void BM_MaximumScaleEndToEnd(benchmark::State& state) {
  ensureApplication();
  TempDir dir;
  MaxMap map = ManyTilesMap();
  WriteMaxMap(map, dir.Path(), "Bench");
  QuietSink sink;
  MainWindowOptions options;
  options.ProgramDir = dir.Path();
  options.Arguments = {QString::fromStdString(dir.File("Bench.wrl"))};
  options.Sink = &sink;
  MainWindow window(options);
  window.show();
  auto* page = static_cast<ViewerPage*>(window.PageAt(PageSlot::Viewer));
  for (auto _ : state) {
    window.GetShell().RunCommand("MaxScaleToView");
    page->Box()->repaint();
    benchmark::DoNotOptimize(page->Box()->Picture());
  }
  if (!page->Box()->Picture() || page->Box()->Picture()->Width != 7168) state.SkipWithError("no full-size picture");
}
BENCHMARK(BM_MaximumScaleEndToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
