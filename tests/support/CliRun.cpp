#include "CliRun.h"

#include <sstream>

CliRun RunCliInProcess(const CommandArgs& args, const std::string& programDir) {
  RecordingHost host;
  return RunCliInProcess(host, args, programDir);
}

CliRun RunCliInProcess(RecordingHost& host, const CommandArgs& args, const std::string& programDir) {
  std::ostringstream out, err;
  CliContext context{host, out, err, programDir};
  CliRun run;
  run.code = RunCli(context, args);
  run.out = out.str();
  run.err = err.str();
  run.messages = host.Messages;
  run.progress = host.Progress;
  return run;
}
