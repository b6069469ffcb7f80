// The command line run in-process, with what it printed and what it told the host.
#pragma once

#include <string>
#include <vector>

#include "TestSupport.h"
#include "cli/Commands.h"

struct CliRun {
  int code = 0;
  std::string out, err;
  std::vector<std::string> messages, progress;
};

// Runs args with programDir as the program folder (default: the build's bin folder).
CliRun RunCliInProcess(const CommandArgs& args, const std::string& programDir = BinDir());
// The same with a host the test prepares and looks at afterwards.
CliRun RunCliInProcess(RecordingHost& host, const CommandArgs& args, const std::string& programDir);
// What follows the first label in text up to the end of its line; empty without label.
std::string LineAfter(const std::string& text, const std::string& label);
