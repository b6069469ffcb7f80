// The status bar at the bottom of the window: what the last command that writes files wrote and
// where ("Saved random_03.wrl and random_03Preview.png in /…/M.A.X. maps"), with "Show in folder",
// or why a command wrote nothing. Its texts follow the language switch.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class Captions;
class QLabel;
class QPushButton;
class QStatusBar;

class StatusReport : public QObject {
  Q_OBJECT
 public:
  // openFolder replaces the file manager (tests); empty: QDesktopServices.
  StatusReport(QStatusBar& bar, Captions& captions, std::function<void(const std::string& folder)> openFolder = {});

  // The files a command wrote (full paths, the most important first); none says nothing was written.
  void Written(const std::vector<std::string>& paths);
  // A command that wrote nothing, and why, in both languages.
  void NothingWritten(const std::string& whyRu, const std::string& whyEn);

  QString Text() const;
  // The folder "Show in folder" opens (of the first file written); empty when it is hidden.
  const std::string& Folder() const { return folder_; }
  void ShowFolder();

 private:
  void show();

  Captions& captions_;
  std::function<void(const std::string&)> openFolder_;
  QLabel* label_;
  QPushButton* showFolder_;
  std::vector<std::string> paths_;
  std::string whyRu_, whyEn_;
  std::string folder_;
};

// "a, b and c in F; d in G" (English) or "a, b и c в папке F; d в папке G"; past three files of a
// folder the rest are counted.
QString WrittenFilesText(const std::vector<std::string>& paths, bool russian);
