// The named-command dispatcher: every action key and help key in one fixed order. A call
// compares the key with every entry in that order; a branch may end the call early or
// continue it under another key.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct CommandResult {
  bool Stop = false;     // end the whole call
  std::string NextKey;   // when not empty, the later comparisons use this key
  static CommandResult Continue() { return {}; }
  static CommandResult Stopped() { return {true, {}}; }
  static CommandResult ContinueAs(std::string key) { return {false, std::move(key)}; }
};

struct HelpTopic;

class CommandTable {
 public:
  using Handler = std::function<CommandResult()>;

  // Action and help keys in dispatch order.
  static const std::vector<std::string>& DispatchOrder();
  static bool IsActionKey(const std::string& key);

  // Registers the handler of an action key of the table (one per key; a later one replaces it).
  void Register(const std::string& key, Handler handler);
  void Register(const std::string& key, std::function<void()> action);
  bool IsRegistered(const std::string& key) const { return handlers_.count(key) != 0; }

  // What shows a help topic, and what says that the window is busy (every key is refused then).
  std::function<void(const HelpTopic& topic)> ShowHelp;
  std::function<bool()> Busy;

  // Runs the key; a key that matches nothing does nothing.
  void RunCommand(const std::string& key);

 private:
  std::map<std::string, Handler> handlers_;
};
