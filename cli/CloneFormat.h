// The "--format clone" part of the generate command: its options, a host that answers yes for
// --yes, and writing the compiled map into the folders of Orvo's MAX Clone.
#pragma once

#include <iosfwd>
#include <string>

#include "CliSupport.h"
#include "mapfiles/CloneMap.h"
#include "platform/Host.h"

class CommandLine;

struct CloneCliOptions {
  std::string Dir;  // --clone-dir; empty: the program folder
  CloneMapOptions Map;
  bool WaterGiven = false;
  bool LookGiven = false;  // any of the four options of the map's look
  bool Given = false;      // any clone option
};

// Adds the clone options to the generate command's line. Bad values are usage errors naming
// the option.
void AddCloneOptions(CommandLine& line, CloneCliOptions& options);
// Usage errors for combinations the clone writer does not take (--clone-water with the other
// three options, which the clone's own water switches off).
void CheckCloneOptions(const CloneCliOptions& options);

// Forwards to another host; with yes set, questions and replacements are answered with yes
// (the question still shows, with the answer given).
class AnsweringHost : public Host {
 public:
  AnsweringHost(Host& inner, bool yes) : inner_(inner), yes_(yes) {}
  void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
  int Ask(const std::string& text, const std::string& buttons, int defaultIndex) override;
  void ShowProgress(const std::string& caption) override { inner_.ShowProgress(caption); }
  uint64_t Clock() override { return inner_.Clock(); }
  bool ConfirmReplace(const std::string& path) override;
  bool DisposeReplaced(const std::string& path) override { return inner_.DisposeReplaced(path); }

 private:
  Host& inner_;
  bool yes_;
};

// The clone folder the options name: --clone-dir, else the program folder; rejected when it
// does not exist or its max.ini names a folder outside it.
std::string CloneDirOf(const CloneCliOptions& options, const std::string& programDir);
// Why the clone writer left its work unfinished, for the command's error line.
std::string CloneNotWrittenReason(const CloneMapReport& report);
