// The file and folder dialogs the pages open, behind an interface that tests replace.
#pragma once

#include <optional>
#include <string>

class QWidget;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A file to open, starting in folder; filter is "DESCRIPTION|PATTERN[;PATTERN]" (for example
  // "*.hot HotSeat save files|*.hot"). nullopt when cancelled.
  virtual std::optional<std::string> OpenFile(const std::string& folder, const std::string& filter) = 0;
  // A folder, starting in folder. nullopt when cancelled.
  virtual std::optional<std::string> SelectFolder(const std::string& folder) = 0;
};

// The Qt dialogs, owned by the window.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* owner) : owner_(owner) {}
  std::optional<std::string> OpenFile(const std::string& folder, const std::string& filter) override;
  std::optional<std::string> SelectFolder(const std::string& folder) override;

 private:
  QWidget* owner_;
};

// "DESCRIPTION|A;B" as a Qt name filter: "DESCRIPTION (A B)".
std::string QtNameFilter(const std::string& filter);
