/*
 * Gives tests control over what the user, the disk and the environment answer. The host logs each
 * request before it replies with what the test set up. A temporary folder is made by the
 * constructor and removed with its contents by the destructor.
 */
#include "TestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"

int RecordingHost::Ask(const std::string& text, const std::string& buttons, int defaultIndex) {
  Questions.push_back(text + " [" + buttons + "]");
  if (Answers.empty()) return defaultIndex;
  const int answer = Answers.front();
  Answers.pop_front();
  return answer;
}

void RecordingHost::ShowProgress(const std::string& caption) {
  Progress.push_back(caption);
  // The caption is logged first, so the callback already finds it in Progress.
  if (OnProgress) OnProgress(OnProgressUser, caption);
}

bool RecordingHost::ConfirmReplace(const std::string& path) {
  Replaced.push_back(path);
  return ReplaceAnswer;
}

bool RecordingHost::DisposeReplaced(const std::string& path) {
  Disposed.push_back(path);
  return std::rename(path.c_str(), (path + ".trash").c_str()) == 0;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "shoreline-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = std::string(made ? made : pattern.c_str()) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::UnmakeableFolder() const {
  // A regular file takes the parent's name, so no folder can be made below it, whatever the user's
  // rights.
  WriteFileAtomic(File("a-file"), std::string("not a folder"));
  return File("a-file/folder/");
}

std::string BinDir() { return std::string(SHORELINE_BIN_DIR) + "/"; }
std::string SourceDir() { return std::string(SHORELINE_SOURCE_DIR) + "/"; }

EnvironmentReader EnvironmentOf(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    const auto it = variables.find(name);
    // A variable left out gives nullopt, which differs from one set to an empty string.
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  return ReadWholeFile(path, UINT64_MAX);
}
