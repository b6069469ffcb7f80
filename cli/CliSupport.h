// Shared pieces of the CLI commands: the context, errors with exit codes, numbers and outputs.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ProgramFolders.h"

class Host;

// Where commands write when no -o says otherwise: the current folder.
inline std::string CurrentFolder() { return "./"; }

// Exit codes of every command.
enum : int { ExitOk = 0, ExitRejected = 1, ExitUsage = 2 };

// A failure of a command, with the file it concerns (empty when none), for --json's error.
struct CliError : std::runtime_error {
  explicit CliError(const std::string& message, std::string file = {})
      : std::runtime_error(message), File(std::move(file)) {}
  std::string File;
};
// An unknown or out-of-range option: exit code 2.
struct UsageError : CliError {
  using CliError::CliError;
};
// A rejected input or an output that cannot be written: exit code 1.
struct RejectedError : CliError {
  using CliError::CliError;
};

struct CliContext {
  Host& host;
  std::ostream& out;
  std::ostream& err;
  ProgramFolders folders;  // tilesets and cache (outputs go to the current folder)
  bool quiet = false;      // -q: only errors on stderr
};

// A line on stderr that is no error (a warning, what was written); -q leaves it out.
void Note(CliContext& context, const std::string& text);

// Parses a whole decimal integer and checks its range; a usage error names the option.
int ParseIntInRange(const std::string& option, const std::string& text, int low, int high);
// "cannot write PATH: why", without repeating the path when the reason already starts with it.
std::string CannotWrite(const std::string& path, const std::string& error);
// The folder of the outputs made when missing and checked writable before any work; rejected,
// naming the folder, when it cannot be.
void PrepareOutputDir(const std::string& folder);
// The same for the folder of one output file, which is refused when it exists unless force.
void PrepareOutputFile(const std::string& path, bool force);
// "-o -": the output goes to stdout (and what the command reports about it to stderr).
bool ToStdout(const std::string& path);
// PrepareOutputFile, or for "-" a check that stdout is no terminal.
void PrepareOutput(CliContext& context, const std::string& path, bool force);
// Writes bytes to path atomically (an existing file only with force), or to stdout for "-".
void WriteOutput(CliContext& context, const std::string& path, const std::vector<uint8_t>& bytes, bool force);
// The message of an output that exists.
std::string AlreadyExists(const std::string& path);
