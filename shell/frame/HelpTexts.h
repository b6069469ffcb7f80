// The help topics that the "?" buttons show, every one in Russian and in English.
#pragma once

#include <string>
#include <vector>

struct HelpTopic {
  std::string Key;
  std::string Ru;
  std::string En;
};

// Every topic, in dispatch order.
const std::vector<HelpTopic>& HelpTopics();
// The topic of key, or nullptr.
const HelpTopic* FindHelpTopic(const std::string& key);
