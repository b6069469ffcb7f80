// The Host of the command-line tool: messages to stderr, progress on one line rewritten in place
// on a terminal (and nowhere else unless asked for), questions answered on the terminal when
// there is one, else with the safe default (or yes with --yes).
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "platform/Host.h"

class CommandLine;
struct CliContext;

class TerminalHost : public Host {
 public:
  void ShowMessage(const std::string& text) override;
  int Ask(const std::string& text, const std::string& buttons, int defaultIndex) override;
  void ShowProgress(const std::string& caption) override;
  uint64_t Clock() override;
  bool ConfirmReplace(const std::string& path) override;
  bool DisposeReplaced(const std::string& path) override;

  // Ends the progress line, if one is showing.
  void EndProgress();

  bool AnswerYes = false;                // --yes
  std::optional<uint64_t> FixedClock;    // --clock N
  bool ProgressOffTerminal = false;      // --progress: one line per step where stderr is no terminal
  bool Quiet = false;                    // -q: no progress at all

 private:
  bool progressShown_ = false;
  std::string lastCaption_;
};

// -q/--quiet (only errors on stderr, no progress) and --progress (progress off a terminal too, a
// line a step) for the commands that show progress; they reach the terminal's host when it is
// the context's host.
void AddProgressOptions(CommandLine& line, CliContext& context);
// -q/--quiet alone, for the commands without progress.
void AddQuietOption(CommandLine& line, CliContext& context);
