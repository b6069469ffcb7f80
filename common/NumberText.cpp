/*
 * Reduces typed text to a plain number and reads its whole part, stopping at the comma.
 */
#include "NumberText.h"

std::string CleanNumberText(const std::string& text, const std::string& fallback) {
  std::string result;
  bool separatorSeen = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      result += c;
    } else if (c == '.' || c == ',') {
      if (!separatorSeen) result += ',';
      // Later separators are dropped but their digits stay: "1.234,5" becomes "1,2345".
      separatorSeen = true;
    } else if (c == '-' && result.empty()) {
      result += c;
    }
  }
  return result.empty() ? fallback : result;
}

int NumberOfText(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at every digit keeps the next multiplication from overflowing, however long the
    // text; the lowest result is -2147483647.
    if (value > 2147483647LL) value = 2147483647LL;
  }
  return static_cast<int>(negative ? -value : value);
}
