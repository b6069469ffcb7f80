// The "Просмотр карт" ("Map Viewer") page: CurrentMap as one large picture at a chosen scale,
// panned with the mouse, optionally tinted by passability, and the pick of map blocks into the
// obstacle editor.
#pragma once

#include <QPoint>
#include <QTimer>
#include <optional>

#include "frame/Page.h"
#include "mapfiles/MapViewer.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class CollapsibleGroup;
class GroupStack;
class PictureBox;
class SliderRow;

class ViewerPage : public Page {
  Q_OBJECT
 public:
  explicit ViewerPage(Shell& shell);

  void OnPageShown() override;
  void OnShutdown() override;
  // "passability": the page with the overlay ticked, "fit": after "Fit to window", as
  // scripts/screenshot shows them.
  bool ShowSubPage(const QString& name) override;
  std::string HelpKey() const override { return "HMView"; }

  // For tests and benchmarks.
  const MapViewer& Viewer() const { return viewer_; }
  PictureBox* Box() const { return box_; }
  QTimer& ViewerTimer() { return viewerTimer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildLeftPanel();
  void fitPanelWidth(QWidget* panel);
  void buildScaleGroup(GroupStack& panel);
  void buildObstacleGroup(GroupStack& panel);
  void registerCommands();

  // Every change that may drop the picture goes through here: the box lets go of the picture
  // first (a message box shown meanwhile repaints it), then shows what the viewer holds.
  template <class Change>
  void change(Change&& changeViewer);
  void showViewer();

  void scaleMoved();
  void timerFired();
  void maxScale();
  void fitToWindow();
  // The scale readout: the picture's size in percent of full size.
  void showScalePercent();
  void genPassGrid();
  void newMap();
  void pointerMoved(QPoint at, bool dragging);
  void pressed(QPoint at);
  void released(QPoint at, Qt::MouseButton button);
  // The pointer shows pick mode; the cell readout goes with it.
  void showPickMode();
  void wheelTurned(QPoint at, int notches);
  void panBy(int dx, int dy);

  MapViewer viewer_;
  QTimer viewerTimer_;
  QSlider* scale_ = nullptr;
  SliderRow* scaleRow_ = nullptr;
  QPushButton* maxScale_ = nullptr;
  QPushButton* fit_ = nullptr;
  QLineEdit* blockWidth_ = nullptr;
  QLineEdit* blockHeight_ = nullptr;
  QLabel* readout_ = nullptr;
  QPushButton* pickCorner_ = nullptr;
  QCheckBox* showPassability_ = nullptr;
  PictureBox* box_ = nullptr;
  int wheelRest_ = 0;  // a high-resolution wheel's angle short of a notch
  std::optional<QPoint> pressedAt_;  // where the last press went down
};
