// A command's options on CLI11: "--opt value", "--opt=value", "--" before arguments that look
// like options, and the help built from the options' own descriptions. Each option's action
// runs in the order the options were given, so that later options override earlier ones.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

class CommandLine {
 public:
  // command: the command's name ("generate"); usage: what follows it on the help's usage line.
  CommandLine(const std::string& command, const std::string& usage, const std::string& description);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // The options defined after this are listed under title in the help.
  CommandLine& Group(const std::string& title);
  // An option with a value; names as "-o,--out". apply gets every value given, in order.
  CommandLine& Value(const std::string& names, const std::string& valueName, const std::string& help,
                     std::function<void(const std::string&)> apply);
  CommandLine& Flag(const std::string& names, const std::string& help, std::function<void()> apply);
  // The arguments that are no options (also every argument after "--"); without this any such
  // argument is a usage error.
  CommandLine& Arguments(const std::string& name, const std::string& help,
                         std::function<void(const std::string&)> apply);
  // Text after the options in the help: the examples every help ends with.
  CommandLine& Examples(const std::vector<std::string>& commandLines);
  CommandLine& Footer(const std::string& text);

  // Parses args and runs the actions; false when the help was asked for (it went to out).
  // Unknown options and missing values are usage errors with the nearest option suggested.
  bool Parse(const std::vector<std::string>& args, std::ostream& out);
  std::string Help() const;

 private:
  struct Action;
  std::unique_ptr<CLI::App> app_;
  std::vector<Action> actions_;
  std::string group_ = "Options";
  std::string footer_;
};

// The name among candidates nearest to typed (few edits, and fewer than half its length), or
// empty: "did you mean" for an unknown option or command.
std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates);
