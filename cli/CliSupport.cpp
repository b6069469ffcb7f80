/*
 * Checks options and output paths and turns failures into exceptions: UsageError for a bad option,
 * RejectedError for an output that cannot be made. PrepareOutput tests a path ahead of the work,
 * and WriteOutput then takes the same path and force once the bytes exist; "-" sends them to the
 * context's stream.
 */
#include "CliSupport.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "platform/Files.h"

int ParseIntInRange(const std::string& option, const std::string& text, int low, int high) {
  const std::string range = std::to_string(low) + ".." + std::to_string(high);
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end at the x and is
  // refused. Empty text would pass that test with the value 0, hence its own check.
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
  Message error;
  if (!PrepareOutputFolder(folder, &error)) throw RejectedError(error.En, folder);
}

void PrepareOutputFile(const std::string& path, bool force) {
  PrepareOutputDir(FolderOf(path));
  if (!force && (FileExists(path) || DirectoryExists(path))) throw RejectedError(AlreadyExists(path), path);
}

bool ToStdout(const std::string& path) {
  return path == "-";
}

void PrepareOutput(CliContext& context, const std::string& path, bool force) {
  if (!ToStdout(path)) return PrepareOutputFile(path, force);
  // Only the real std::cout is tested, so a context that writes to another stream passes even when
  // the process runs in a terminal.
  if (&context.out == &std::cout && isatty(STDOUT_FILENO))
    throw UsageError("-o -: stdout is a terminal; send the picture to a file or a pipe");
}

void WriteOutput(CliContext& context, const std::string& path, const std::vector<uint8_t>& bytes, bool force) {
  if (ToStdout(path)) {
    context.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return;
  }
  Message error;
  if (!WriteFileAtomic(path, bytes, &error, force ? ExistingFile::Replace : ExistingFile::Refuse))
    throw RejectedError(CannotWrite(path, error.En), path);
}

std::string AlreadyExists(const std::string& path) {
  return path + " already exists (--force replaces it)";
}

void Note(CliContext& context, const std::string& text) {
  if (!context.quiet) context.err << text << "\n";
}
