/*
 * Checks INI lookups, edits and saving in Windows-1251, and then the moving of one file over
 * another, where a host is asked before the old file is replaced. Files live in a temporary folder
 * made by each test that needs one, and a recording host supplies the answer and keeps a list of
 * the replacements it was asked about.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Cp1251.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

TEST(IniFile, NamesCompareCaseInsensitivelyAndTheFirstMatchWins) {
  const IniFile ini = IniFile::Parse("; comment\r\n[MAX]\r\nTerrain = terrain\\ \r\nterrain=second\r\n[max]\r\nmaps=x\r\n");
  EXPECT_EQ(ini.Get("max", "TERRAIN", "?"), "terrain\\");
  EXPECT_EQ(ini.Get("Max", "maps", "?"), "?");  // only the first [max] section counts
  EXPECT_EQ(ini.Get("none", "maps", "fallback"), "fallback");
}

TEST(IniFile, WritingReplacesInPlaceOrAppendsAndKeepsOtherLines) {
  IniFile ini = IniFile::Parse("; keep me\n[a]\nx=1\n\n[b]\ny=2\n");
  ini.Set("A", "X", "10");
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
  EXPECT_FALSE(IniFile::Load(dir.File("missing.ini")).HasSection("max"));
}

TEST(FileMoves, ReplacingAsksAndPutsTheOldFileAside) {
  TempDir dir;
  RecordingHost host;
  WriteFileAtomic(dir.File("new.txt"), std::string("new"));
  WriteFileAtomic(dir.File("old.txt"), std::string("old"));
  // Declining must leave both files in place, as the accepted move below starts from the same
  // pair.
  host.ReplaceAnswer = false;
  EXPECT_EQ(MoveReplacing(dir.File("new.txt"), dir.File("old.txt"), host), MoveResult::Declined);
  EXPECT_TRUE(FileExists(dir.File("new.txt")));
  host.ReplaceAnswer = true;
  EXPECT_EQ(MoveReplacing(dir.File("new.txt"), dir.File("old.txt"), host), MoveResult::Moved);
  EXPECT_FALSE(FileExists(dir.File("new.txt")));
  EXPECT_EQ(*ReadWholeFile(dir.File("old.txt")), (std::vector<uint8_t>{'n', 'e', 'w'}));
  // The old content survives under the target's name plus ".trash", so replacing does not destroy
  // it.
  EXPECT_EQ(*ReadWholeFile(dir.File("old.txt.trash")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // One entry for the declined question and one for the accepted one.
  EXPECT_EQ(host.Replaced.size(), 2u);
  // A missing source gives Failed, not Declined, although the host's answer is still yes.
  EXPECT_EQ(MoveReplacing(dir.File("gone.txt"), dir.File("x.txt"), host), MoveResult::Failed);
}
