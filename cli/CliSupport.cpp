#include "CliSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/Files.h"

std::string ArgCursor::Value(const std::string& option) {
  if (Done()) throw UsageError(option + " needs a value");
  return Next();
}

int ArgCursor::IntValue(const std::string& option, int low, int high) {
  return ParseIntInRange(option, Value(option), low, high);
}

int ParseIntInRange(const std::string& option, const std::string& text, int low, int high) {
  const std::string range = std::to_string(low) + ".." + std::to_string(high);
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || errno == ERANGE)
    throw UsageError(option + ": \"" + text + "\" is not a number (range " + range + ")");
  if (value < low || value > high)
    throw UsageError(option + ": " + text + " is out of range " + range);
  return static_cast<int>(value);
}

std::string CannotWrite(const std::string& path, const std::string& error) {
  if (error.rfind(path, 0) == 0) return "cannot write " + error;
  return "cannot write " + path + (error.empty() ? "" : ": " + error);
}

void PrepareOutputDir(const std::string& folder) {
  std::string error;
  if (!PrepareOutputFolder(folder, &error)) throw RejectedError(error);
}

void PrepareOutputFile(const std::string& path, bool force) {
  PrepareOutputDir(FolderOf(path));
  if (!force && (FileExists(path) || DirectoryExists(path))) throw RejectedError(AlreadyExists(path));
}

std::string AlreadyExists(const std::string& path) {
  return path + " already exists (--force replaces it)";
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (const unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
