/*
 * Cuts the text at each slash: "Yes/No" gives two captions, an empty text one empty caption.
 */
#include "Host.h"

std::vector<std::string> SplitButtons(const std::string& buttons) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : buttons) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}
