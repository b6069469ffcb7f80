/*
 * Asks the user for a file or folder through Qt's modal choosers, rewriting the caller's filter
 * into Qt's syntax and turning an empty answer into nullopt.
 */
#include "Dialogs.h"

#include <QFileDialog>

#include "Shell.h"

std::string QtNameFilter(const std::string& filter) {
  const auto bar = filter.find('|');
  // Without a bar there is no pattern list to rebuild, so the text goes to Qt as it came.
  if (bar == std::string::npos) return filter;
  std::string patterns = filter.substr(bar + 1);
  // Qt separates the patterns inside the parentheses with spaces: "Maps|*.wrl;*.bmp" becomes "Maps
  // (*.wrl *.bmp)".
  for (char& c : patterns)
    if (c == ';') c = ' ';
  return filter.substr(0, bar) + " (" + patterns + ")";
}

std::optional<std::string> QtDialogs::OpenFile(const std::string& folder, const std::string& filter) {
  const QString chosen = QFileDialog::getOpenFileName(owner_, WindowTitle(), QString::fromStdString(folder),
                                                      QString::fromStdString(QtNameFilter(filter)));
  // Qt reports a cancelled dialog as an empty string, not as an error.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

std::optional<std::string> QtDialogs::SelectFolder(const std::string& folder) {
  const QString chosen = QFileDialog::getExistingDirectory(owner_, WindowTitle(), QString::fromStdString(folder));
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}
