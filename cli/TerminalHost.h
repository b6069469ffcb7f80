// The Host of the command-line tool: messages to stderr, progress on one line rewritten in place
// on a terminal (and nowhere else unless asked for), questions answered on the terminal when
// there is one, else with the safe default (or yes with --yes).
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "platform/Host.h"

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

 private:
  bool progressShown_ = false;
  std::string lastCaption_;
};

// The --progress option of the commands that show progress: true when arg is it, and then the
// terminal's host (if that is the host) shows progress off a terminal too.
bool TakeProgressOption(const std::string& arg, Host& host);
