#include <iostream>

#include "cli/Commands.h"
#include "cli/TerminalHost.h"
#include "platform/ProgramFolders.h"

int main(int argc, char** argv) {
  TerminalHost host;
  CliContext context{host, std::cout, std::cerr, FindProgramFolders()};
  MakeStartFolders(context.folders);  // a failure shows where the folder is used
  const int code = RunCli(context, CommandArgs(argv + 1, argv + argc));
  host.EndProgress();
  return code;
}
