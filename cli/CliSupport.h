// Shared pieces of the CLI commands: the context, argument walking, errors with exit codes.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ProgramFolders.h"

class Host;

// Where commands write when no -o says otherwise: the current folder.
inline std::string CurrentFolder() { return "./"; }

// Exit codes of every command.
enum : int { ExitOk = 0, ExitRejected = 1, ExitUsage = 2 };

// An unknown or out-of-range option: exit code 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A rejected input or an output that cannot be written: exit code 1.
struct RejectedError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CliContext {
  Host& host;
  std::ostream& out;
  std::ostream& err;
  ProgramFolders folders;  // tilesets and cache (outputs go to the current folder)
};

// Walks a command's arguments in order.
class ArgCursor {
 public:
  explicit ArgCursor(std::vector<std::string> args) : args_(std::move(args)) {}
  bool Done() const { return index_ >= args_.size(); }
  const std::string& Peek() const { return args_[index_]; }
  std::string Next() { return args_[index_++]; }
  // The value after option; a missing value is a usage error.
  std::string Value(const std::string& option);
  int IntValue(const std::string& option, int low, int high);

 private:
  std::vector<std::string> args_;
  size_t index_ = 0;
};

// Parses a whole decimal integer and checks its range; a usage error names the option.
int ParseIntInRange(const std::string& option, const std::string& text, int low, int high);
bool IsHelp(const std::string& arg);
// "cannot write PATH: why", without repeating the path when the reason already starts with it.
std::string CannotWrite(const std::string& path, const std::string& error);
// s as a quoted JSON string: quotes, backslashes and control characters escaped.
std::string JsonText(const std::string& s);
