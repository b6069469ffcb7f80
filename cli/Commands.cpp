#include "Commands.h"

#include <ostream>

#include "common/ProgramVersion.h"

const std::vector<CliCommand>& AllCommands() {
  static const std::vector<CliCommand> commands = {
      {"generate", "compile a map from generator settings and a seed into a .wrl file", RunGenerateCommand},
      {"info", "what a M.A.X. map file holds (header, sizes, tiles, passability)", RunInfoCommand},
      {"render", "the whole map as a PNG or BMP picture, at a scale, optionally tinted by passability", RunRenderCommand},
      {"stats", "colour statistics of a map, or its free palette slots", RunStatsCommand},
      {"convert", "split a map into header, minimap, map data, passability and tile files; SVA files", RunConvertCommand},
      {"layout", "build the generator's land/water layout: preview BMP or PNG, or raw grid", RunLayoutCommand},
      {"tilesets", "list the tilesets the program reads, draw a sheet of one", RunTilesetsCommand},
      {"techno-demo", "write the demonstration map of a map's palette and one of its tiles",
       RunTechnoDemoCommand},
      {"write-default-tileset", "", RunWriteDefaultTilesetCommand},  // hidden: used by the build
  };
  return commands;
}

static void printUsage(std::ostream& out) {
  out << "Usage: shoreline-cli COMMAND [OPTIONS]   (COMMAND --help for its options)\n"
         "       shoreline-cli --version\n\nCommands:\n";
  for (const CliCommand& command : AllCommands()) {
    if (!*command.Summary) continue;  // hidden
    const size_t length = std::string(command.Name).size();
    out << "  " << command.Name << std::string(length < 16 ? 16 - length : 1, ' ') << command.Summary << "\n";
  }
}

int RunCli(CliContext& context, const CommandArgs& args) {
  if (args.empty() || IsHelp(args[0])) {
    printUsage(args.empty() ? context.err : context.out);
    return args.empty() ? ExitUsage : ExitOk;
  }
  if (args[0] == "--version") {
    context.out << ProgramVersionText();
    return ExitOk;
  }
  for (const CliCommand& command : AllCommands()) {
    if (args[0] != command.Name) continue;
    try {
      return command.Run(context, CommandArgs(args.begin() + 1, args.end()));
    } catch (const UsageError& e) {
      context.err << command.Name << ": " << e.what() << "\n";
      return ExitUsage;
    } catch (const RejectedError& e) {
      context.err << command.Name << ": " << e.what() << "\n";
      return ExitRejected;
    }
  }
  context.err << "Unknown command \"" << args[0] << "\".\n";
  printUsage(context.err);
  return ExitUsage;
}
