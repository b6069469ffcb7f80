// The "Генератор карт" / "Map generator" page: the settings on three sub-pages, the live
// preview with hand painting, and the compile command.
#pragma once

#include <QTimer>
#include <optional>

#include "GeneratorControls.h"
#include "GeneratorTabs.h"
#include "frame/Page.h"
#include "generator/StrokeHistory.h"
#include "platform/Picture8.h"

class QMouseEvent;
class MapGenerator;

class GeneratorPage : public Page {
  Q_OBJECT
 public:
  explicit GeneratorPage(Shell& shell);

  void OnPageShown() override;
  void OnStartup(StartupStep step) override;
  void OnShutdown() override;
  bool ShowSubPage(const QString& name) override;
  std::string HelpKey() const override { return "HComile"; }

  GeneratorControls& Controls() { return c_; }
  QTimer& PreviewTimer() { return previewTimer_; }
  // The picture the preview box shows (a copy of the context's preview bitmap).
  const Picture8* PreviewPicture() const { return preview_ ? &*preview_ : nullptr; }

 signals:
  // The layout was rebuilt and the preview shows it.
  void PreviewRebuilt();
  // The user changed the map size (both sides); the preview is prepared again for it.
  void MapSizeEdited(int width, int height);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayout();
  void connectControls();
  void registerCommands();

  MapGenerator* generator() const;
  void startPreviewTimer();
  void onPreviewTimer();
  void rebuildPreview();
  void prepare(std::optional<int> seedIndex);
  void afterLayout(bool mirrorSwitchedOff);
  void showPreview();
  // The preview box at the largest whole magnification that fits the room it has.
  void fitPreview();
  // The pen's size as the pointer's outline while hand painting is on.
  void showPenOutline();
  void showModeGroup();
  void setStartHeights();

  void paintStroke(QMouseEvent* event);
  void undoStroke();
  void redoStroke();
  void enterSeed();
  void applyMapCode(const QString& code);
  std::optional<int> restoreSaved();
  void showMapsFolder();

  void findOrvoName();
  void checkForOrvo();
  void selectSaveFile();
  void selectMapsFolder();
  void compileMap();
  void selectTileset();

  GeneratorControls c_;
  GeneratorWiring wiring_;
  QTimer previewTimer_;
  StrokeHistory strokes_;
  std::optional<Picture8> preview_;
  std::array<bool, 3> savedOrvoOptions_{};
  bool sizeChanged_ = false;  // the next rebuild prepares the new geometry first
  bool textEntered_ = false;  // the text field was cleared on its first focus
  QString statusFormat_;      // "Land %1%  Water %2%  Coast %3%" in the current language
  void showStatus();
};
