// Checks that a message reached the interface in its language.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

// Cyrillic letters in UTF-8 start with the bytes 0xD0 or 0xD1.
inline bool HasCyrillic(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c == '\xD0' || c == '\xD1'; });
}

// The Latin words of a Russian text other than names and what a path or a file name holds (a
// token with a separator, or a dot before a letter): the English left in it.
inline std::vector<std::string> EnglishLeftIn(const std::string& text,
                                              const std::vector<std::string>& names = {}) {
  const auto latin = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  std::vector<std::string> left;
  std::istringstream tokens(text);
  for (std::string token; tokens >> token;) {
    if (token.find_first_of("/\\") != std::string::npos) continue;
    const size_t dot = token.find('.');
    if (dot != std::string::npos && dot + 1 < token.size() && latin(token[dot + 1])) continue;
    std::string word;
    for (const char c : token + ' ') {
      if (latin(c)) {
        word += c;
        continue;
      }
      if (word.size() > 1 && std::find(names.begin(), names.end(), word) == names.end()) left.push_back(word);
      word.clear();
    }
  }
  return left;
}
