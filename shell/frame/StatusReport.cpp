/*
 * Keeps the last command's outcome and words it for the status bar. Written and NothingWritten
 * replace the kept state, and show builds the text from it in the current language, which lets a
 * language switch redraw the same report. The state is either a list of paths, a reason in two
 * languages, or neither, which leaves the label blank. The folder button is visible only while a
 * folder is kept.
 */
#include "StatusReport.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

#include "Captions.h"
#include "platform/Files.h"

namespace {
constexpr size_t NamesShown = 3;

// Names holds at least one entry and total may exceed its size: three names of five give "a, b, c
// and 2 more".
QString joined(const std::vector<std::string>& names, size_t total, bool russian) {
  QStringList shown;
  for (const std::string& name : names) shown << QString::fromStdString(name);
  const QString also = russian ? " и " : " and ";
  // The count is filled in before the names are joined to it, so a "%1" in a file name is left
  // alone.
  if (total > names.size())
    return shown.join(", ") + also + (russian ? QString("ещё файлов: %1") : QString("%1 more")).arg(total - names.size());
  if (shown.size() == 1) return shown.front();
  const QString last = shown.takeLast();
  return shown.join(", ") + also + last;
}
}  // namespace

QString WrittenFilesText(const std::vector<std::string>& paths, bool russian) {
  // The folders in the order their first file came, each with its files.
  std::vector<std::pair<std::string, std::vector<std::string>>> folders;
  for (const std::string& path : paths) {
    const std::string folder = FolderOf(path);
    auto at = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; });
    if (at == folders.end()) at = folders.insert(folders.end(), {folder, {}});
    at->second.push_back(FileNameOf(path));
  }
  QStringList parts;
  for (const auto& [folder, names] : folders) {
    // Only the names are cut to three; the full count still goes to joined, which works out the
    // rest from it.
    const std::vector<std::string> shown(names.begin(), names.begin() + std::min(names.size(), NamesShown));
    parts << joined(shown, names.size(), russian) + (russian ? " в папке " : " in ") + QString::fromStdString(folder);
  }
  return (russian ? "Записано: " : "Saved ") + parts.join("; ");
}

StatusReport::StatusReport(QStatusBar& bar, Captions& captions, std::function<void(const std::string&)> openFolder)
    : QObject(&bar), captions_(captions), openFolder_(std::move(openFolder)) {
  // The bar is the parent of the label, the button and this object, so it frees all three.
  label_ = new QLabel(&bar);
  label_->setObjectName("statusText");
  label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  showFolder_ = new QPushButton(&bar);
  showFolder_->setObjectName("showInFolder");
  showFolder_->hide();
  bar.addWidget(label_, 1);
  bar.addPermanentWidget(showFolder_);
  captions.Add(showFolder_, "Показать в папке", "Show in folder");
  // The setter sends this caption to the accessible name, so it does not overwrite the report in
  // the label.
  captions.Add(label_, "Строка состояния", "Status bar", [this](const QString& name) { label_->setAccessibleName(name); });
  // The report is drawn again in the language switched to.
  captions.Add(label_, "", "", [this](const QString&) { show(); });
  connect(showFolder_, &QPushButton::clicked, this, &StatusReport::ShowFolder);
}

void StatusReport::Written(const std::vector<std::string>& paths) {
  paths_ = paths;
  whyRu_.clear();
  whyEn_.clear();
  // With files in several folders, the button opens that of the first path.
  folder_ = paths.empty() ? std::string() : FolderOf(paths.front());
  show();
}

void StatusReport::NothingWritten(const std::string& whyRu, const std::string& whyEn) {
  // Old paths must go, because show looks at them before the reasons.
  paths_.clear();
  whyRu_ = whyRu;
  whyEn_ = whyEn;
  folder_.clear();
  show();
}

QString StatusReport::Text() const { return label_->text(); }

void StatusReport::show() {
  const bool russian = captions_.RussianUi();
  if (!paths_.empty()) {
    label_->setText(WrittenFilesText(paths_, russian));
  } else if (!whyRu_.empty() || !whyEn_.empty()) {
    label_->setText(russian ? "Ничего не записано: " + QString::fromStdString(whyRu_)
                            : "Nothing was written: " + QString::fromStdString(whyEn_));
  } else {
    label_->clear();
  }
  // The tooltip repeats the whole text, which keeps a report wider than the bar readable.
  label_->setToolTip(label_->text());
  showFolder_->setVisible(!folder_.empty());
}

void StatusReport::ShowFolder() {
  // The method is public and can be called while the button is hidden.
  if (folder_.empty()) return;
  if (openFolder_) return openFolder_(folder_);
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder_)));
}
