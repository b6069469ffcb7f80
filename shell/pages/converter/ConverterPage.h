// The "Конвертер карт" ("Map Converter") page: the map folder, its ".wrl" files, the preview of
// the loaded map and "Convert map" in both directions. Its file-name modifiers sit on the
// Options page.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/Page.h"
#include "mapfiles/MapConverter.h"
#include "platform/Picture8.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CollapsibleGroup;
class CustomFormatPanel;
class FileNameFormatsGroup;
class GroupStack;
class PictureBox;
class ReportList;

class ConverterPage : public Page {
  Q_OBJECT
 public:
  explicit ConverterPage(Shell& shell);

  void OnPageShown() override;
  void OnStartup(StartupStep step) override;
  void OnShutdown() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildTopBar();
  QWidget* buildFileList();
  QWidget* buildMiddle();
  void buildDirections(GroupStack& column);
  void buildPreview(GroupStack& column);
  void buildExtras(GroupStack& column);

  void readFields();
  void refreshList();
  void selectRow();
  void select(const std::string& name);
  void selectPath(const QString& path);
  // A new map in CurrentMap: the preview, and the row and names of its file.
  void followMap();
  void browse();
  void convert();
  void showPreview();
  void showPreviewTitle();

  ConverterSettings settings_;
  QLabel* folderPanel_ = nullptr;
  ReportList* list_ = nullptr;
  QCheckBox* svaDirection_ = nullptr;
  QCheckBox* customDirection_ = nullptr;
  QPushButton* convert_ = nullptr;
  CollapsibleGroup* previewGroup_ = nullptr;
  QString previewCaption_;
  PictureBox* preview_ = nullptr;
  std::optional<Picture8> previewPicture_;  // a copy: the map's own is replaced by the next read
  QCheckBox* moveToSubFolder_ = nullptr;
  QLineEdit* subFolder_ = nullptr;
  CustomFormatPanel* custom_ = nullptr;
  FileNameFormatsGroup* formats_ = nullptr;
  uint32_t selectedRevision_ = 0;  // of CurrentMap when a file was last selected here
  bool refreshing_ = false;
  bool selectionChanged_ = false;
};
