/*
 * Keeps an INI file as a plain list of its lines and answers every query by scanning them, so
 * there is no index to keep in step with edits. Load decodes the bytes and hands them to Parse;
 * Save encodes what Text joins. Get and Set find the section's header line first and then the key
 * below it. The positions they pass around are indexes into the list, so an insert or erase makes
 * later ones stale.
 */
#include "IniFile.h"

#include "Cp1251.h"
#include "Files.h"

namespace {
std::string trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The name of a "[name]" line, or nullopt for other lines.
std::optional<std::string> sectionName(const std::string& line) {
  const std::string t = trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  const size_t close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  // Text after the bracket is ignored and inner blanks are dropped: "[ Game ] x" names the section
  // "Game".
  return trim(t.substr(1, close - 1));
}

bool isComment(const std::string& line) {
  const std::string t = trim(line);
  return t.empty() || t[0] == ';';
}
}  // namespace

IniFile IniFile::Parse(const std::string& text) {
  IniFile ini;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ini.lines_.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Keeps a last line that has no line end. A text that does end in one adds no empty line here.
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    ini.lines_.push_back(line);
  }
  return ini;
}

IniFile IniFile::Load(const std::string& path, Message* problem) {
  Message why;
  const auto bytes = ReadWholeFile(path, IniLargestFileSize, &why);
  if (!bytes) {
    // A missing file leaves problem untouched, so a caller can tell a first run from a file that
    // exists but could not be read.
    if (problem && FileExists(path)) *problem = why;
    return IniFile();
  }
  return Parse(Cp1251ToUtf8(std::string(bytes->begin(), bytes->end())));
}

// A second section of the same name is never reached, so its keys stay invisible to Get and Set.
int IniFile::findSection(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = sectionName(lines_[i]);
    if (name && EqualNoCase(*name, section)) return static_cast<int>(i);
  }
  return -1;
}

// One past the section's last line: the next header's index, or the line count. Blank lines and
// comments just above the next header therefore belong to this section, and RemoveSection takes
// them along.
int IniFile::sectionEnd(int header) const {
  size_t i = header + 1;
  while (i < lines_.size() && !sectionName(lines_[i])) ++i;
  return static_cast<int>(i);
}

int IniFile::findKey(int header, const std::string& key) const {
  const int end = sectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    if (isComment(lines_[i])) continue;
    const size_t eq = lines_[i].find('=');
    // Lines without an equals sign are no keys. Blanks around the name do not count, so "Width =
    // 5" matches "width".
    if (eq != std::string::npos && EqualNoCase(trim(lines_[i].substr(0, eq)), key)) return i;
  }
  return -1;
}

bool IniFile::HasSection(const std::string& section) const { return findSection(section) >= 0; }

void IniFile::RemoveSection(const std::string& section) {
  const int header = findSection(section);
  if (header < 0) return;
  lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  const int header = findSection(section);
  if (header < 0) return std::nullopt;
  const int line = findKey(header, key);
  if (line < 0) return std::nullopt;
  // findKey returns only lines with an equals sign, so find succeeds here. The first one splits
  // the line: "a=b=c" gives "b=c".
  std::string value = trim(lines_[line].substr(lines_[line].find('=') + 1));
  // The Windows functions drop one pair of enclosing quotes.
  if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
    value = value.substr(1, value.size() - 2);
  return value;
}

std::string IniFile::Get(const std::string& section, const std::string& key, const std::string& fallback) const {
  return Get(section, key).value_or(fallback);
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  int header = findSection(section);
  if (header < 0) {
    lines_.push_back("[" + section + "]");
    header = static_cast<int>(lines_.size()) - 1;
  }
  const int line = findKey(header, key);
  if (line >= 0) {
    // The key keeps the spelling it has in the file, but blanks around it go: setting "Width = 5"
    // to 7 through "width" leaves "Width=7".
    lines_[line] = trim(lines_[line].substr(0, lines_[line].find('='))) + "=" + value;
    return;
  }
  // New keys go after the section's last non-blank line.
  int at = sectionEnd(header);
  while (at - 1 > header && trim(lines_[at - 1]).empty()) --at;
  // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, at moves from 3
  // to 2 and the blank line still parts the sections. It stops right below the header when the
  // section holds only blank lines.
  lines_.insert(lines_.begin() + at, key + "=" + value);
}

std::string IniFile::Text() const {
  std::string text;
  // Parse dropped the line ends, so a file that came with bare "\n" is saved with "\r\n".
  for (const std::string& line : lines_) text += line + "\r\n";
  return text;
}

bool IniFile::Save(const std::string& path, Message* error) const {
  return WriteFileAtomic(path, Utf8ToCp1251(Text()), error);
}
