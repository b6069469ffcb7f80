// The "Генератор карт" / "Map generator" page: the settings on three sub-pages, the live
// preview with hand painting, and the compile command.
#pragma once

#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "GeneratorControls.h"
#include "GeneratorTabs.h"
#include "SharesMeter.h"
#include "common/Point.h"
#include "frame/Page.h"
#include "generator/Startup.h"
#include "generator/StrokeHistory.h"
#include "platform/Picture8.h"

class QMouseEvent;
class MapGenerator;
class Tileset;
struct CloneMapReport;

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
  bool MeasuringShares() const { return sharesMeter_.Running(); }
  // The picture the preview box shows (a copy of the context's preview bitmap).
  const Picture8* PreviewPicture() const { return preview_ ? &*preview_ : nullptr; }

 signals:
  // The layout was rebuilt and the preview shows it.
  void PreviewRebuilt();
  // The user changed the map size (both sides); the preview is prepared again for it.
  void MapSizeEdited(int width, int height);
  // The status line shows the shares of the map a compile would make with the latest settings.
  void SharesMeasured();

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
  // The code of every setting the page shows that changes the compiled file.
  QString mapCode() const;
  void showMapCode();
  void showSeed();
  // Makes the loaded tileset of that name current (an empty name keeps the current one).
  bool selectTilesetNamed(const std::string& name);
  std::optional<int> restoreSaved();
  void showMapsFolder();

  void findOrvoName();
  // The first free name of the map type; the files a compile of name would replace.
  std::string freeMapName(bool clone) const;
  std::vector<std::string> existingMapFiles(const std::string& name, bool clone) const;
  // The name to write: name itself when it is free or the user lets its old files go to the
  // trash, the next free one when asked for; nullopt when cancelled. Asked before the compile.
  struct ClaimedName {
    std::string Name;
    std::vector<std::string> ToTrash;  // old files of that name, to go just before the write
  };
  std::optional<ClaimedName> claimMapName(const std::string& name, bool clone);
  bool trashOldFiles(const std::vector<std::string>& paths, Message* problem);
  // A tileset without water or land samples paints those areas black: the user is asked first.
  bool tilesetCanPaint();
  void checkForOrvo();
  // The clone options of a map code, as checkForOrvo keeps them.
  void showCloneLook(const CloneLook& look);
  void selectSaveFile();
  void selectMapsFolder();
  void compileMap();
  // The status bar after a compile: the files written, or why there are none.
  void reportCompile(CompileCommandResult result, const CloneMapReport* clone, const std::string& name,
                     bool withPreview, const Message& problem);
  void selectTileset();

  GeneratorControls c_;
  GeneratorWiring wiring_;
  QTimer previewTimer_;
  StrokeHistory strokes_;
  std::optional<Picture8> preview_;
  std::array<bool, 3> savedOrvoOptions_{};
  bool sizeChanged_ = false;  // the next rebuild prepares the new geometry first
  bool textEntered_ = false;  // the text field was cleared on its first focus
  std::optional<Point> lastStrokePoint_;  // of the stroke being painted
  uint8_t lastStrokeMode_ = 0;
  const Tileset* previewTileset_ = nullptr;  // the tileset the preview was drawn with
  QString statusFormat_;      // "Land %1%  Water %2%  Coast %3%" in the current language
  // The shares of the map a compile would make, measured after each rebuild; until the first
  // measurement the preview's own grid gives them.
  SharesMeter sharesMeter_;
  std::optional<LayoutShares> compiledShares_;
  void measureShares();
  void showStatus();
};
