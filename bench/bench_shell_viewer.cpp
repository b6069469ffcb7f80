// The Map Viewer page at maximum scale (a 7168 x 7168 picture): one drag step with the repaint
// it causes, and the "Максимальный масштаб" button end to end (render, show, repaint).
// Runs on the offscreen Qt platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "TestMaps.h"
#include "TestSupport.h"
#include "frame/MainWindow.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "pages/viewer/ViewerPage.h"
#include "widgets/PictureBox.h"

namespace {

void ensureApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_shell_viewer";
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

// The app with ManyTilesMap loaded from the command line, its viewer page shown.
struct ViewerApp {
  TempDir dir;
  QuietSink sink;
  std::unique_ptr<MainWindow> window;
  ViewerPage* page = nullptr;

  ViewerApp() {
    ensureApplication();
    MaxMap map = ManyTilesMap();
    WriteMaxMap(map, dir.Path(), "Bench");
    MainWindowOptions options;
    options.ProgramDir = dir.Path();
    options.Arguments = {QString::fromStdString(dir.File("Bench.wrl"))};
    options.Sink = &sink;
    window = std::make_unique<MainWindow>(options);
    window->show();
    page = static_cast<ViewerPage*>(window->PageAt(PageSlot::Viewer));
  }
  PictureBox* box() const { return page->Box(); }
};

void drag(QWidget* box, QPoint to, Qt::MouseButtons held) {
  QMouseEvent move(QEvent::MouseMove, QPointF(to), box->mapToGlobal(QPointF(to)), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(box, &move);
}

// One step of a drag over the full-size picture on the viewer page and the repaint it causes.
void BM_ViewerDragRepaintAtMaximumScale(benchmark::State& state) {
  ViewerApp app;
  app.window->GetShell().RunCommand("MaxScaleToView");
  PictureBox* box = app.box();
  drag(box, QPoint(200, 200), Qt::NoButton);
  int step = 0;
  for (auto _ : state) {
    // Back and forth, so the picture stays away from the clamps.
    const int dx = (step++ / 40) % 2 == 0 ? -25 : 25;
    drag(box, QPoint(200 + (step % 40) * dx / 25, 200), Qt::LeftButton);
    box->repaint();
  }
  if (!box->Picture() || box->Picture()->Width != 7168) state.SkipWithError("no full-size picture");
}
BENCHMARK(BM_ViewerDragRepaintAtMaximumScale)->Unit(benchmark::kMillisecond);

// The button's command on the real page: drop the picture, render 7168 x 7168, show it, repaint.
void BM_MaximumScaleEndToEnd(benchmark::State& state) {
  ViewerApp app;
  for (auto _ : state) {
    app.window->GetShell().RunCommand("MaxScaleToView");
    app.box()->repaint();
    benchmark::DoNotOptimize(app.box()->Picture());
  }
  if (!app.box()->Picture() || app.box()->Picture()->Width != 7168) state.SkipWithError("no full-size picture");
}
BENCHMARK(BM_MaximumScaleEndToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
