// The map file argument of the commands that read one map (info, stats, render, convert,
// techno-demo).
#pragma once

#include <string>
#include <vector>

#include "platform/Host.h"

class CommandLine;
class MaxMap;

// The map file argument on a command's line, into path; a second one is a usage error.
void AddMapArgument(CommandLine& line, std::string& path);
// The file a map argument names: path itself, or its case-insensitive match in the same folder.
// A folder, a missing file or (with wrlOnly) a name without ".wrl" is rejected naming path.
std::string ResolveMapArgument(const std::string& path, bool wrlOnly = false);
// Reads the map file at path; one that cannot be read is rejected with the reader's message,
// which names the path. Returns the path of the file read. With leaveTiles the tile pictures
// stay in the file until a picture of the map draws them.
std::string ReadMapOrReject(MaxMap& map, const std::string& path, bool leaveTiles = false);
// The reader's message, which names the file without its folder, naming file instead.
std::string NamingThePath(const std::string& message, const std::string& file);

// Forwards to another host; while Holding, messages are kept instead of shown, so that a
// problem a library reports through the host becomes the command's one error line.
class HoldingHost : public Host {
 public:
  explicit HoldingHost(Host& inner) : inner_(inner) {}
  void ShowMessage(const std::string& text) override;
  int Ask(const std::string& text, const std::string& buttons, int defaultIndex) override {
    return inner_.Ask(text, buttons, defaultIndex);
  }
  void ShowProgress(const std::string& caption) override { inner_.ShowProgress(caption); }
  uint64_t Clock() override { return inner_.Clock(); }
  bool ConfirmReplace(const std::string& path) override { return inner_.ConfirmReplace(path); }
  bool DisposeReplaced(const std::string& path) override { return inner_.DisposeReplaced(path); }

  bool Holding = false;
  std::vector<std::string> Held;

 private:
  Host& inner_;
};
