/*
 * Runs named commands by one pass over a fixed key list. DispatchOrder joins the action keys and
 * the help topics' keys, Register attaches handlers to action keys, and RunCommand walks the list,
 * showing a help topic or calling a handler at each match. A handler's result decides whether the
 * pass ends, goes on, or goes on under another key.
 */
#include "Commands.h"

#include <algorithm>
#include <stdexcept>

#include "HelpTexts.h"

namespace {
const std::vector<std::string>& actionKeysBeforeHelp() {
  static const std::vector<std::string> keys = {
      "ProcessSprite2", "LoadExtPic", "FindOrvoName", "CheckForOrvo", "SelectSaveFileForMap",
      "GenPassGrid",    "PlaceSprToObt"};
  return keys;
}

const std::vector<std::string>& actionKeysAfterHelp() {
  static const std::vector<std::string> keys = {
      "ENGRUS",
      "compilemap",
      "MaxScaleToView",
      "DeleteLandFromGenerator",
      "DeleteWaterFromGenerator",
      "CalcEQCol",
      "ColorPackToCurCollection",
      "ColorToCurCollectionLastSpr",
      "ColorToCurCollection",
      "SpriteToCurCollection",
      "DeleteColorFromPaintBox2",
      "DeleteColorFromGenerator",
      "RegenerateGenSprite"};
  return keys;
}

// Commands of this program's own, after the inherited ones so that their order stays as it was.
const std::vector<std::string>& ownActionKeys() {
  static const std::vector<std::string> keys = {"SelectMapsFolder", "About", "GenPreview", "OpenMap", "PageHelp",
                                                "Quit"};
  return keys;
}
}  // namespace

// Built once, on the first call, and kept for the rest of the run.
const std::vector<std::string>& CommandTable::DispatchOrder() {
  static const std::vector<std::string> order = [] {
    std::vector<std::string> keys = actionKeysBeforeHelp();
    for (const HelpTopic& topic : HelpTopics()) keys.push_back(topic.Key);
    for (const auto* list : {&actionKeysAfterHelp(), &ownActionKeys()}) keys.insert(keys.end(), list->begin(), list->end());
    return keys;
  }();
  return order;
}

// Help keys are left out, so Register refuses a key that only names a help topic.
bool CommandTable::IsActionKey(const std::string& key) {
  const auto has = [&](const std::vector<std::string>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  return has(actionKeysBeforeHelp()) || has(actionKeysAfterHelp()) || has(ownActionKeys());
}

void CommandTable::Register(const std::string& key, Handler handler) {
  if (!IsActionKey(key)) throw std::logic_error("not a command key: " + key);
  handlers_[key] = std::move(handler);
}

void CommandTable::Register(const std::string& key, std::function<void()> action) {
  // Handler is named explicitly because the bare lambda would fit both overloads and make the call
  // ambiguous.
  Register(key, Handler([action = std::move(action)] {
             action();
             return CommandResult::Continue();
           }));
}

void CommandTable::RunCommand(const std::string& key) {
  // Checked only at the start; a handler that makes the window busy does not end its own pass.
  if (Busy && Busy()) return;
  std::string current = key;
  for (const std::string& entry : DispatchOrder()) {
    if (current != entry) continue;
    if (const HelpTopic* topic = FindHelpTopic(entry)) {
      if (ShowHelp) ShowHelp(*topic);
      continue;
    }
    const auto found = handlers_.find(entry);
    if (found == handlers_.end()) continue;
    // Copy the handler: a branch may register handlers anew.
    const Handler handler = found->second;
    const CommandResult result = handler();
    if (result.Stop) return;
    // Only entries further down are still compared. If GenPassGrid continues as compilemap, that
    // handler runs in the same pass; continuing as LoadExtPic, which stands earlier, would run
    // nothing.
    if (!result.NextKey.empty()) current = result.NextKey;
  }
}
