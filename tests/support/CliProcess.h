// shoreline-cli run as a real process: stderr comes through a pipe, stdout goes to a file (or
// nowhere), so that tests can signal it, wait for it and see what it left.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// shoreline-cli run to its end on a pseudo-terminal (stdin, stdout and stderr alike): what the
// terminal showed and the exit code (128 + the signal that ended it).
struct TerminalRun {
  int code = -1;
  std::string text;
};
TerminalRun RunOnATerminal(const std::vector<std::string>& args);

struct CliProcess {
  explicit CliProcess(const std::vector<std::string>& args, const std::string& outFile = "/dev/null");
  // Reads stderr until text shows up (true) or the child closes it (false).
  bool WaitFor(const std::string& text);
  // Waits until a file matching mask shows up in folder (true), or the child ended first (false).
  bool WaitForFile(const std::string& folder, const std::string& mask);
  bool HasEnded();
  // The exit code, or 128 + the signal that ended it.
  int Wait();

  pid_t pid = -1;
  int err = -1;
  std::string errText;
  bool ended = false;
  int status = 0;
};
