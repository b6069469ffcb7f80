#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

TEST(IniFile, LookupsFollowThePrivateProfileFunctions) {
  // Finding "terrain" needs the blanks inside the header and the words after "]" ignored, then the
  // key's indent and the value's blanks trimmed. The later [MAX] holds "extra" to show that
  // sections of one name are not merged.
  const IniFile ini = IniFile::Parse(
      "orphan=before any section\n"
      "[ Max ] ; trailing words\n"
      "; terrain=commented\n"
      "novalue\n"
      "  TERRAIN  =  Data\\Terrain  \n"
      "maps=\"quoted value\"\n"
      "file=a=b\n"
      "empty=\n"
      "[other]\n"
      "maps=other\n"
      "[MAX]\n"
      "extra=second section\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"max", "terrain", "Data\\Terrain"},  // names without case, value trimmed
      {"MAX", "Maps", "quoted value"},      // one pair of quotes dropped
      {"max", "file", "a=b"},               // the first "=" splits
      {"max", "empty", ""},
      {"max", "novalue", "<none>"},  // a line without "=" holds no key
      {"max", "; terrain", "<none>"},
      {"max", "extra", "<none>"},  // only the first section of a name counts
      {"other", "maps", "other"},
      {"", "orphan", "<none>"},
      {"missing", "maps", "<none>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.Get(c.section, c.key, "<none>"), c.expected) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.HasSection("max"));
  EXPECT_FALSE(ini.HasSection("missing"));
}

TEST(IniFile, WritesChangeOnlyTheLinesTheyConcern) {
  // The last line has no line break, yet [Tiles] must start on a line of its own. A replaced value
  // runs to the end of its line, so "; kept?" goes with it.
  IniFile ini = IniFile::Parse("; head\r\n[Max]\r\nMaps = old ; kept?\r\n\r\n[Max]\r\nmaps=second\r\n; tail");
  ini.Set("max", "MAPS", "new");      // replaced in place, the key keeps its spelling
  ini.Set("MAX", "terrain", "T");     // appended after the first section's last line
  ini.Set("Tiles", "file", "a.pcx");  // a new section at the end
  ini.Set("tiles", "water", "1");
  EXPECT_EQ(ini.Text(),
            "; head\r\n[Max]\r\nMaps=new\r\nterrain=T\r\n\r\n[Max]\r\nmaps=second\r\n; tail\r\n"
            "[Tiles]\r\nfile=a.pcx\r\nwater=1\r\n");
}

TEST(IniFile, RemovingASectionTakesItsLinesAndNothingElse) {
  // Two sections share a name in different case. One call takes the first alone, and z=3 stays
  // until the second call.
  IniFile ini = IniFile::Parse("[a]\nx=1\n[Qmzt0001]\nfile=q.pcx\nwater=1\n[b]\ny=2\n[qmzt0001]\nz=3\n");
  ini.RemoveSection("QMZT0001");
  EXPECT_EQ(ini.Text(), "[a]\r\nx=1\r\n[b]\r\ny=2\r\n[qmzt0001]\r\nz=3\r\n");
  ini.RemoveSection("missing");
  ini.RemoveSection("qmzt0001");
  EXPECT_EQ(ini.Text(), "[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
  EXPECT_EQ(ini.Get("qmzt0001", "z", "<none>"), "<none>");
}

TEST(IniFile, SectionNamesAndValuesAreWindows1251OnDisk) {
  TempDir dir;
  IniFile ini;
  ini.Set("Плитка", "file", "вода.pcx");
  ASSERT_TRUE(ini.Save(dir.File("terrain.ini")));
  const auto bytes = *ReadWholeFile(dir.File("terrain.ini"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "[" + Utf8ToCp1251("Плитка") + "]\r\nfile=" + Utf8ToCp1251("вода.pcx") + "\r\n");
  EXPECT_EQ(IniFile::Load(dir.File("terrain.ini")).Get("Плитка", "FILE", ""), "вода.pcx");
  // An unwritable place leaves no file and says why.
  Message error;
  EXPECT_FALSE(ini.Save(dir.File("no/such/folder/terrain.ini"), &error));
  EXPECT_FALSE(error.En.empty());
}

TEST(IniFile, NamesCompareCaseInsensitivelyAndTheFirstMatchWins) {
  // The value ends in a backslash and a blank: the blank is trimmed, while the backslash is no
  // escape and stays.
  const IniFile ini = IniFile::Parse("; comment\r\n[MAX]\r\nTerrain = terrain\\ \r\nterrain=second\r\n[max]\r\nmaps=x\r\n");
  EXPECT_EQ(ini.Get("max", "TERRAIN", "?"), "terrain\\");
  EXPECT_EQ(ini.Get("Max", "maps", "?"), "?");  // only the first [max] section counts
  EXPECT_EQ(ini.Get("none", "maps", "fallback"), "fallback");
}

TEST(IniFile, WritingReplacesInPlaceOrAppendsAndKeepsOtherLines) {
  IniFile ini = IniFile::Parse("; keep me\n[a]\nx=1\n\n[b]\ny=2\n");
  ini.Set("A", "X", "10");
  // The new key goes right below x=10, before the blank line that parts [a] from [b].
  ini.Set("a", "z", "3");
  ini.Set("c", "k", "v");
  EXPECT_EQ(ini.Text(), "; keep me\r\n[a]\r\nx=10\r\nz=3\r\n\r\n[b]\r\ny=2\r\n[c]\r\nk=v\r\n");
}

TEST(IniFile, SavesWindows1251AndLoadsItBack) {
  TempDir dir;
  IniFile ini;
  ini.Set("max", "maps", "Карты");
  ASSERT_TRUE(ini.Save(dir.File("max.ini")));
  const auto bytes = *ReadWholeFile(dir.File("max.ini"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[max]\r\nmaps=" + Utf8ToCp1251("Карты") + "\r\n");
  EXPECT_EQ(IniFile::Load(dir.File("max.ini")).Get("MAX", "Maps", ""), "Карты");
  // A file that does not exist loads as an IniFile without sections.
  EXPECT_FALSE(IniFile::Load(dir.File("missing.ini")).HasSection("max"));
}
