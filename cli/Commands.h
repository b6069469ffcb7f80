// The CLI's commands. Each lives in its own file (CmdNAME.cpp) and is listed in Commands.cpp.
#pragma once

#include <string>
#include <vector>

#include "CliSupport.h"

using CommandArgs = std::vector<std::string>;

struct CliCommand {
  const char* Name;
  const char* Summary;
  int (*Run)(CliContext& context, const CommandArgs& args);
};

const std::vector<CliCommand>& AllCommands();

int RunGenerateCommand(CliContext& context, const CommandArgs& args);
int RunInfoCommand(CliContext& context, const CommandArgs& args);
int RunRenderCommand(CliContext& context, const CommandArgs& args);
int RunStatsCommand(CliContext& context, const CommandArgs& args);
int RunConvertCommand(CliContext& context, const CommandArgs& args);
int RunLayoutCommand(CliContext& context, const CommandArgs& args);
int RunTilesetsCommand(CliContext& context, const CommandArgs& args);
int RunTilesetFromMapCommand(CliContext& context, const CommandArgs& args);  // "tilesets from-map"
int RunTechnoDemoCommand(CliContext& context, const CommandArgs& args);
int RunWriteDefaultTilesetCommand(CliContext& context, const CommandArgs& args);

// Runs the CLI in-process (used by the executable and by the tests).
int RunCli(CliContext& context, const CommandArgs& args);
