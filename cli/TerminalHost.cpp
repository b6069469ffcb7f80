/*
 * Talks to the user through stderr alone, so stdout stays free for a command's results. The
 * progress line and other text share the terminal: ShowMessage and Ask call EndProgress first, so
 * that their text starts on a fresh line. The option functions set their flags on the context's
 * host only if it is a TerminalHost.
 */
#include "TerminalHost.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "CliSupport.h"
#include "CommandLine.h"
#include "platform/Files.h"

void TerminalHost::EndProgress() {
  if (progressShown_) std::cerr << "\n";
  progressShown_ = false;
  // Forgetting the caption lets the same one be drawn again after a message has broken the line.
  lastCaption_.clear();
}

void TerminalHost::ShowMessage(const std::string& text) {
  EndProgress();
  std::cerr << text << "\n";
}

int TerminalHost::Ask(const std::string& text, const std::string& buttons, int defaultIndex) {
  EndProgress();
  const auto captions = SplitButtons(buttons);
  std::cerr << text << "\n";
  // Yes is taken to be the first button, so a question must list its agreeing answer first.
  if (AnswerYes) return 0;
  if (!isatty(STDIN_FILENO)) {
    std::cerr << "(no terminal: answering \"" << captions.at(defaultIndex) << "\")\n";
    return defaultIndex;
  }
  for (;;) {
    for (size_t i = 0; i < captions.size(); ++i) std::cerr << "  " << i + 1 << ") " << captions[i] << "\n";
    std::cerr << "Choose 1.." << captions.size() << " [" << defaultIndex + 1 << "]: " << std::flush;
    std::string line;
    // The end of input must leave the loop, or the question would repeat for ever.
    if (!std::getline(std::cin, line)) return defaultIndex;
    if (line.empty()) return defaultIndex;
    // Text without a number gives 0, which is out of range and asks again; "2" returns index 1.
    const int choice = std::atoi(line.c_str());
    if (choice >= 1 && choice <= static_cast<int>(captions.size())) return choice - 1;
  }
}

void TerminalHost::ShowProgress(const std::string& caption) {
  if (Quiet) return;
  if (caption == lastCaption_) return;  // a step that changed nothing on the line
  lastCaption_ = caption;
  if (isatty(STDERR_FILENO)) {
    // One line rewritten in place; an empty caption clears it.
    std::cerr << "\r" << caption << "\033[K" << std::flush;
    // After an empty caption the line is blank, so EndProgress has no line to break.
    progressShown_ = !caption.empty();
  } else if (ProgressOffTerminal && !caption.empty()) {
    // A log or a pipe gets whole lines.
    std::cerr << caption << "\n" << std::flush;
  }
}

uint64_t TerminalHost::Clock() {
  if (FixedClock) return *FixedClock;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool TerminalHost::ConfirmReplace(const std::string& path) {
  // The default is "No" (1) unless AnswerYes is set, so without a terminal the file is not
  // replaced.
  return Ask("Replace the existing file " + path + "?", "Yes/No", AnswerYes ? 0 : 1) == 0;
}

bool TerminalHost::DisposeReplaced(const std::string& path) {
  // The replaced file stays beside the new one as a backup (an older backup is replaced).
  return std::rename(path.c_str(), (path + ".bak").c_str()) == 0;
}

void AddQuietOption(CommandLine& line, CliContext& context) {
  line.Flag("-q,--quiet", "only errors on stderr (no progress, warnings or notes)", [&context] {
    context.quiet = true;
    if (auto* terminal = dynamic_cast<TerminalHost*>(&context.host)) terminal->Quiet = true;
  });
}

void AddProgressOptions(CommandLine& line, CliContext& context) {
  AddQuietOption(line, context);
  line.Flag("--progress",
            "show the progress also where stderr is no terminal, a line a step\n"
            "(on a terminal it is always one line rewritten in place)",
            [&context] {
              if (auto* terminal = dynamic_cast<TerminalHost*>(&context.host)) terminal->ProgressOffTerminal = true;
            });
}
