/*
 * Moves real files in temporary folders to the trash and checks what is left on disk. The trash
 * location comes from an environment built by the test, so the user's own HOME plays no part. Some
 * tests run inside the work folder, where a relative path wrongly used for the trash would leave
 * folders behind. The last test checks the info text alone, without touching the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "platform/Files.h"
#include "platform/Trash.h"

namespace {

// A file that cannot be read gives an empty string, so a comparison with its expected content
// fails instead of crashing.
std::string text(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Runs body with the current folder set to folder, and back.
template <class Body>
void inFolder(const std::string& folder, Body body) {
  // A failed ASSERT inside body returns from the lambda alone, so the folder is still put back for
  // the tests that follow.
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  body();
  std::filesystem::current_path(before);
}

}  // namespace

TEST(Trash, AHomeWithoutLocalShareGetsAFreshTrash) {
  TempDir home, work;
  ASSERT_TRUE(WriteFileAtomic(work.File("map.wrl"), std::string("old")));
  const auto environment = EnvironmentOf({{"HOME", home.Path()}});
  inFolder(work.Path(), [&] {
    std::string trashedAs;
    Message error;
    ASSERT_TRUE(MoveToTrash("map.wrl", environment, &trashedAs, &error)) << error.En;
    EXPECT_EQ(trashedAs, home.File(".local/share/Trash/files/map.wrl"));
  });
  EXPECT_FALSE(FileExists(work.File("map.wrl")));
  EXPECT_EQ(text(home.File(".local/share/Trash/files/map.wrl")), "old");
  const std::string info = text(home.File(".local/share/Trash/info/map.wrl.trashinfo"));
  // rfind from position 0 is a starts-with check: the date varies and is left out. The path must
  // be absolute although the file was given as plain map.wrl.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + work.File("map.wrl") + "\nDeletionDate=", 0), 0u) << info;
  struct stat st {};
  ASSERT_EQ(::stat(home.File(".local/share/Trash").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Nothing of a trash in the folder the program ran in.
  for (const char* name : {"files", "info", "Trash"}) EXPECT_FALSE(DirectoryExists(work.File(name))) << name;
}

TEST(Trash, SecondFileOfTheSameNameGetsItsOwnAndXdgDataHomeCounts) {
  TempDir data, work;
  // HOME does not exist, so success shows that XDG_DATA_HOME was used.
  const auto environment = EnvironmentOf({{"HOME", "/nonexistent-home"}, {"XDG_DATA_HOME", data.Path()}});
  for (const char* content : {"one", "two"}) {
    ASSERT_TRUE(WriteFileAtomic(work.File("a b%.res"), std::string(content)));
    ASSERT_TRUE(MoveToTrash(work.File("a b%.res"), environment));
  }
  EXPECT_EQ(text(data.File("Trash/files/a b%.res")), "one");
  EXPECT_EQ(text(data.File("Trash/files/a b%.res.2")), "two");
  // The info names the original file, without the .2 of its trashed copy; the space becomes %20
  // and the percent sign %25.
  EXPECT_NE(text(data.File("Trash/info/a b%.res.2.trashinfo")).find("a%20b%25.res\n"), std::string::npos);
}

TEST(Trash, NoUsableTrashKeepsABackupBesideAndNeverTrashesInTheCurrentFolder) {
  TempDir work;
  ASSERT_TRUE(WriteFileAtomic(work.File("plain"), std::string("x")));
  ASSERT_TRUE(WriteFileAtomic(work.File("map.wrl"), std::string("old")));
  // HOME below a plain file: no trash can be made there; relative values are never used.
  const auto environment = EnvironmentOf({{"HOME", work.File("plain/home")}, {"XDG_DATA_HOME", "relative"}});
  inFolder(work.Path(), [&] {
    EXPECT_EQ(PutReplacedFileAside("map.wrl", environment), PutAside::KeptAsBackup);
  });
  EXPECT_EQ(text(work.File("map.wrl.bak")), "old");
  for (const char* name : {"files", "info", "relative", "Trash"}) EXPECT_FALSE(DirectoryExists(work.File(name))) << name;
  // With no file to put aside the result is Failed, not KeptAsBackup.
  EXPECT_EQ(PutReplacedFileAside(work.File("missing.wrl"), environment), PutAside::Failed);
}

TEST(Trash, InfoTextEncodesThePath) {
  // Bytes of the UTF-8 text are encoded, not characters: К is D0 9A, hence %D0%9A. Slashes stay as
  // they are.
  EXPECT_EQ(TrashInfoText("/home/u/Карта 1.wrl", "2026-01-02T03:04:05"),
            "[Trash Info]\nPath=/home/u/%D0%9A%D0%B0%D1%80%D1%82%D0%B0%201.wrl\nDeletionDate=2026-01-02T03:04:05\n");
}
