// Fixtures shared by the tests and benchmarks: a Host that records what the libraries ask,
// and a temporary folder removed at the end of a test.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/ProgramFolders.h"

class RecordingHost : public Host {
 public:
  UiLanguage Language() const override { return Shown; }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  int Ask(const std::string& text, const std::string& buttons, int defaultIndex) override;
  void ShowProgress(const std::string& caption) override;
  uint64_t Clock() override { return ClockValue; }
  bool ConfirmReplace(const std::string& path) override;
  bool DisposeReplaced(const std::string& path) override;

  std::vector<std::string> Messages;
  std::vector<std::string> Questions;  // text + " [" + buttons + "]"
  std::deque<int> Answers;             // answers to give in order; the default when empty
  std::vector<std::string> Progress;
  uint64_t ClockValue = 12345;
  UiLanguage Shown = UiLanguage::English;
  bool ReplaceAnswer = true;
  std::vector<std::string> Replaced;   // paths asked about by ConfirmReplace
  std::vector<std::string> Disposed;   // paths put aside (moved to path + ".trash")
  // Called on every progress step (to set a stop flag in a test, for example).
  void (*OnProgress)(void* user, const std::string& caption) = nullptr;
  void* OnProgressUser = nullptr;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder, ending in the separator.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }
  // A folder inside it that no one can make, because its parent is a file; ends in the separator.
  std::string UnmakeableFolder() const;

 private:
  std::string path_;
};

// Tests read what they wrote themselves, whatever its size.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

// The build's bin folder (executables and the built-in tileset file) and the source tree.
std::string BinDir();
std::string SourceDir();

// An environment holding only these variables.
EnvironmentReader EnvironmentOf(std::map<std::string, std::string> variables);
