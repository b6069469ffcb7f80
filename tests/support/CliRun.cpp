/*
 * Runs a command inside the test process against string streams and a recording host, then copies
 * the exit code, both outputs and the host's messages and progress into one result.
 */
#include "CliRun.h"

#include <sstream>

CliRun RunCliInProcess(const CommandArgs& args, const std::string& programDir) {
  RecordingHost host;
  return RunCliInProcess(host, args, programDir);
}

CliRun RunCliInProcess(RecordingHost& host, const CommandArgs& args, const std::string& programDir) {
  std::ostringstream out, err;
  CliContext context{host, out, err, PortableFolders(programDir)};
  CliRun run;
  run.code = RunCli(context, args);
  run.out = out.str();
  run.err = err.str();
  run.messages = host.Messages;
  run.progress = host.Progress;
  return run;
}

std::string LineAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return {};
  const size_t begin = at + label.size();
  // On a last line without a newline, find gives npos; the length is then larger than the rest and
  // substr stops at the end of text.
  return text.substr(begin, text.find('\n', begin) - begin);
}
