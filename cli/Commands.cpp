/*
 * Picks a command from the first argument, runs it and turns its outcome into an exit code. RunCli
 * answers help and version requests itself and passes the rest to runCommand, which gives the
 * command its remaining arguments, converts usage and rejection errors into messages and codes,
 * and lets finish have the last word. The table in AllCommands drives lookup, usage text and
 * suggestions alike, so a new command needs an entry there. An empty summary hides a command from
 * the usage text and the suggestions, yet it can still be run.
 */
#include "Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "CommandLine.h"
#include "Json.h"
#include "common/ProgramVersion.h"
#include "platform/Interrupts.h"

// The table is built on the first call and lives until the program ends, so pointers to its
// entries stay valid. Its order is the order of the usage text.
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
  out << "Usage: shoreline-cli COMMAND [OPTIONS]   (COMMAND --help or help COMMAND for its options)\n"
         "       shoreline-cli --version\n\nCommands:\n";
  for (const CliCommand& command : AllCommands()) {
    if (!*command.Summary) continue;  // hidden
    // Summaries line up in one column: an 8-letter name gets 8 spaces. A name of 16 letters or
    // more still gets one, which also keeps the subtraction from wrapping around.
    const size_t length = std::string(command.Name).size();
    out << "  " << command.Name << std::string(length < 16 ? 16 - length : 1, ' ') << command.Summary << "\n";
  }
}

// An interrupt the command did not report, and a result that did not reach stdout, decide the
// exit code last.
static int finish(CliContext& context, const char* name, int code) {
  // A command that already returned 128 + signal has reported the stop itself, so nothing is
  // printed twice. Signal 2, for example, gives 130.
  if (const int signal = InterruptSignal(); signal && code != 128 + signal) {
    context.err << name << ": stopped\n";
    return 128 + signal;
  }
  // Cleared so that the message below quotes an error of this flush and not one left by earlier
  // work.
  errno = 0;
  context.out.flush();
  // std::cout may hand its text on to C's stdout buffer, where a full disk shows only at fflush.
  // Any other stream, such as one a test passes in, has no such second buffer to check.
  if (context.out.fail() || (&context.out == &std::cout && (std::fflush(stdout) != 0 || std::ferror(stdout)))) {
    context.err << name << ": cannot write the result to stdout" << (errno ? std::string(": ") + std::strerror(errno) : "")
                << "\n";
    // A failed write spoils only a success; a command that had failed keeps its own code.
    return code == ExitOk ? ExitRejected : code;
  }
  return code;
}

namespace {

// --json asked for before any "--": a failure is then a JSON object on stdout too.
bool wantsJson(const CommandArgs& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--json") return true;
  }
  return false;
}

// The message goes to err in either case; the JSON object comes on top, with a null file when the
// error names none.
int fail(CliContext& context, const char* name, const CliError& e, int code, bool json) {
  context.err << name << ": " << e.what() << "\n";
  if (json) PrintJson(context.out, {{"error", {{"message", e.what()}, {"file", e.File.empty() ? Json() : Json(e.File)}}}});
  return code;
}

int runCommand(CliContext& context, const CliCommand& command, const CommandArgs& args) {
  // Declared first so that it lasts until finish has asked for the signal.
  const InterruptGuard interrupts;
  const bool json = wantsJson(args);
  int code = ExitOk;
  try {
    code = command.Run(context, args);
  } catch (const UsageError& e) {
    code = fail(context, command.Name, e, ExitUsage, json);
  } catch (const RejectedError& e) {
    // A write an interrupt cut short is no fault of the file.
    code = InterruptSignal() ? ExitRejected : fail(context, command.Name, e, ExitRejected, json);
  }
  // An interrupted command that threw a rejection arrives with ExitRejected and no message; finish
  // then prints "stopped" and replaces the code.
  return finish(context, command.Name, code);
}

const CliCommand* findCommand(const std::string& name) {
  for (const CliCommand& command : AllCommands())
    if (name == command.Name) return &command;
  return nullptr;
}

int unknownCommand(CliContext& context, const std::string& name) {
  // Hidden commands are left out, so a typing slip does not reveal them.
  std::vector<std::string> names;
  for (const CliCommand& command : AllCommands())
    if (*command.Summary) names.push_back(command.Name);
  const std::string nearest = NearestName(name, names);
  context.err << "Unknown command \"" << name << "\"" << (nearest.empty() ? "" : " (did you mean " + nearest + "?)")
              << ".\n";
  printUsage(context.err);
  return ExitUsage;
}

}  // namespace

int RunCli(CliContext& context, const CommandArgs& args) {
  // Help that was asked for is a result and goes to out with success; a call without arguments is
  // a usage error, so the same text goes to err.
  if (args.empty() || ((args[0] == "--help" || args[0] == "-h" || args[0] == "help") && args.size() == 1)) {
    printUsage(args.empty() ? context.err : context.out);
    return args.empty() ? ExitUsage : ExitOk;
  }
  if (args[0] == "--version") {
    context.out << ProgramVersionText();
    return ExitOk;
  }
  // "help CMD" is "CMD --help".
  if (args[0] == "help") {
    // args[1] exists here, because "help" alone was answered above.
    const CliCommand* command = findCommand(args[1]);
    return command ? runCommand(context, *command, {"--help"}) : unknownCommand(context, args[1]);
  }
  const CliCommand* command = findCommand(args[0]);
  if (!command) return unknownCommand(context, args[0]);
  return runCommand(context, *command, CommandArgs(args.begin() + 1, args.end()));
}
