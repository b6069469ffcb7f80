#include <iostream>

#include "cli/Commands.h"
#include "cli/TerminalHost.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
  TerminalHost host;
  CliContext context{host, std::cout, std::cerr, ExecutableDir()};
  const int code = RunCli(context, CommandArgs(argv + 1, argv + argc));
  host.EndProgress();
  return code;
}
