// INI files with the semantics of the Windows private-profile functions: section and key names
// compare case-insensitively, the first match wins, writing a key replaces its value in place
// or adds it at the end of its section (creating the section at the end of the file), and every
// other line stays as it was. The file is Windows-1251 on disk, UTF-8 in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Message;

// Far more than any INI file of the game or the clone holds; a longer one is not read.
constexpr uint64_t IniLargestFileSize = 64ull << 20;

class IniFile {
 public:
  // Reads path; a missing file gives an empty INI (as the Windows functions treat it), and so does
  // one that cannot be read or is longer than IniLargestFileSize, with problem (when given) set.
  static IniFile Load(const std::string& path, Message* problem = nullptr);
  static IniFile Parse(const std::string& utf8Text);

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string Get(const std::string& section, const std::string& key, const std::string& fallback) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  bool HasSection(const std::string& section) const;
  // Removes the first section of that name with its lines (the Windows functions' null key).
  void RemoveSection(const std::string& section);

  // The text (UTF-8, CRLF line ends) and the atomic write in Windows-1251.
  std::string Text() const;
  bool Save(const std::string& path, Message* error = nullptr) const;

 private:
  // Index of the section header line, or -1.
  int findSection(const std::string& section) const;
  // Index of the key line inside the section starting after header, or -1.
  int findKey(int header, const std::string& key) const;
  int sectionEnd(int header) const;

  std::vector<std::string> lines_;
};
