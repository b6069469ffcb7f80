/*
 * Splits button captions and joins messages for user interfaces.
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
  // The piece after the last slash has no slash to end it: "Yes/No" gives two captions, an empty
  // text one empty caption.
  parts.push_back(current);
  return parts;
}

Message JoinLines(const std::vector<Message>& lines) {
  Message joined;
  for (const Message& line : lines) {
    // Compares addresses, not texts, so a line equal to the first still gets its separator.
    if (&line != &lines.front()) joined += Message::Verbatim("\r\n");
    joined += line;
  }
  return joined;
}
