#include "Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/Interrupts.h"

const std::vector<CliCommand>& AllCommands() {
  static const std::vector<CliCommand> commands = {
      {"generate", "compile a map from generator settings and a seed into a .wrl file", RunGenerateCommand},
      {"info", "what a M.A.X. map file holds (header, sizes, tiles, passability)", RunInfoCommand},
      {"render", "the whole map as a PNG or BMP picture, at a scale, optionally tinted by passability", RunRenderCommand},
      {"stats", "colour statistics of a map, or its free palette slots", RunStatsCommand},
      {"convert", "split a map into header, minimap, map data, passability and tile files; SVA files", RunConvertCommand},
      {"layout", "build the generator's land/water layout: preview BMP or PNG, or raw grid", RunLayoutCommand},
      {"tilesets", "list the tilesets of the program folder, draw a sheet of one", RunTilesetsCommand},
      {"techno-demo", "write the demonstration map of a map's palette and one of its tiles",
       RunTechnoDemoCommand},
      {"write-default-tileset", "", RunWriteDefaultTilesetCommand},  // hidden: used by the build
  };
  return commands;
}

static void printUsage(std::ostream& out) {
  out << "Usage: shoreline-cli COMMAND [OPTIONS]   (COMMAND --help for its options)\n\nCommands:\n";
  for (const CliCommand& command : AllCommands()) {
    if (!*command.Summary) continue;  // hidden
    const size_t length = std::string(command.Name).size();
    out << "  " << command.Name << std::string(length < 16 ? 16 - length : 1, ' ') << command.Summary << "\n";
  }
}

// An interrupt the command did not report, and a result that did not reach stdout, decide the
// exit code last.
static int finish(CliContext& context, const char* name, int code) {
  if (const int signal = InterruptSignal(); signal && code != 128 + signal) {
    context.err << name << ": stopped\n";
    return 128 + signal;
  }
  errno = 0;
  context.out.flush();
  if (context.out.fail() || (&context.out == &std::cout && (std::fflush(stdout) != 0 || std::ferror(stdout)))) {
    context.err << name << ": cannot write the result to stdout" << (errno ? std::string(": ") + std::strerror(errno) : "")
                << "\n";
    return code == ExitOk ? ExitRejected : code;
  }
  return code;
}

int RunCli(CliContext& context, const CommandArgs& args) {
  if (args.empty() || IsHelp(args[0])) {
    printUsage(args.empty() ? context.err : context.out);
    return args.empty() ? ExitUsage : ExitOk;
  }
  for (const CliCommand& command : AllCommands()) {
    if (args[0] != command.Name) continue;
    const InterruptGuard interrupts;
    int code = ExitOk;
    try {
      code = command.Run(context, CommandArgs(args.begin() + 1, args.end()));
    } catch (const UsageError& e) {
      context.err << command.Name << ": " << e.what() << "\n";
      code = ExitUsage;
    } catch (const RejectedError& e) {
      // A write an interrupt cut short is no fault of the file.
      if (!InterruptSignal()) context.err << command.Name << ": " << e.what() << "\n";
      code = ExitRejected;
    }
    return finish(context, command.Name, code);
  }
  context.err << "Unknown command \"" << args[0] << "\".\n";
  printUsage(context.err);
  return ExitUsage;
}
