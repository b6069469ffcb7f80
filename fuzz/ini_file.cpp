// The INI file as "terrain.ini" and "max.ini" come from other programs: read it, write a key back
// into the parsed text, save it and read it again. The first input line names the section, the
// key, the value and a second key to look at, separated by tabs; the rest is the file (Windows-1251).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A name as the writers use them: no brackets, "=" or ";" (which would change what the line is),
// no line breaks, no spaces around it; fallback when nothing is left.
std::string nameFrom(const std::string& raw, const std::string& fallback) {
  std::string name;
  for (const char c : raw)
    if (std::string("[]=;\r\n").find(c) == std::string::npos) name += c;
  name = trimmed(name);
  return name.empty() ? fallback : name;
}

// What Get gives back for a value that was set: spaces trimmed, one pair of quotes dropped.
std::string readBack(const std::string& value) {
  std::string v = trimmed(value);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts(1);
  for (const char c : line) {
    if (c == '\t')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  parts.resize(4);
  return parts;
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder folder("ini");
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t lineEnd = input.find('\n');
  const std::vector<std::string> control = fields(Cp1251ToUtf8(input.substr(0, lineEnd)));
  const std::string fileBytes = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);
  const std::string section = nameFrom(control[0], "max");
  const std::string key = nameFrom(control[1], "maps");
  std::string value;
  for (const char c : control[2])
    if (c != '\r' && c != '\n') value += c;
  const std::string otherKey = nameFrom(control[3], "terrain");

  IniFile ini = IniFile::Parse(Cp1251ToUtf8(fileBytes));
  // The text is stable once parsed: parsing it again gives it back.
  check(IniFile::Parse(ini.Text()).Text() == ini.Text());
  const bool sameKey = EqualNoCase(key, otherKey);
  const std::optional<std::string> otherBefore = ini.Get(section, otherKey);

  ini.Set(section, key, value);
  check(ini.HasSection(section));
  check(ini.Get(section, key) == readBack(value));
  if (!sameKey) check(ini.Get(section, otherKey) == otherBefore);

  const std::string path = folder.Empty() + "terrain.ini";
  Message error;
  check(ini.Save(path, &error));
  const IniFile again = IniFile::Load(path);
  check(again.Text() == ini.Text());
  check(again.Get(section, key) == readBack(value));
  check(again.Get(section, otherKey) == ini.Get(section, otherKey));

  IniFile without = again;
  without.RemoveSection(section);
  check(without.Text().size() < again.Text().size());
  return 0;
}
