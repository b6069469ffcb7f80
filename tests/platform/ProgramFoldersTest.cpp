/*
 * Checks where the program keeps its tilesets, cache, maps and settings, given its own folder and
 * a set of environment variables. FindProgramFolders tells a portable copy from an installed one
 * by looking at the disk, while InstalledFolders gives the installed layout directly.
 * EnvironmentOf supplies the variables, so the results do not depend on the account running the
 * tests. MakeStartFolders then creates what must exist at the start.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"
#include "platform/Files.h"
#include "platform/ProgramFolders.h"

TEST(ProgramFolders, PortableKeepsEverythingBesideTheProgram) {
  TempDir dir;
  const ProgramFolders folders = FindProgramFolders(dir.Path(), EnvironmentOf({{"HOME", "/home/u"}}));
  EXPECT_FALSE(folders.Installed);
  for (const std::string* folder : {&folders.Program, &folders.Tilesets, &folders.Cache, &folders.Maps})
    EXPECT_EQ(*folder, dir.Path());
  EXPECT_EQ(folders.SharedTilesets, "");
  // Settings are the exception: even a portable copy keeps them in the user's configuration
  // folder.
  EXPECT_EQ(folders.Settings, "/home/u/.config/shoreline/shoreline.conf");
}

TEST(ProgramFolders, InstalledLayoutUsesTheXdgFolders) {
  TempDir prefix;
  ASSERT_TRUE(MakeDirectories(prefix.File("bin")));
  // This folder beside bin is what the portable test lacks; its shared tilesets are reported below
  // as SharedTilesets.
  ASSERT_TRUE(MakeDirectories(prefix.File("share/shoreline/tilesets")));
  struct Case {
    std::map<std::string, std::string> variables;
    std::string tilesets, cache, maps, settings;
  };
  // Defaults under HOME come first, then each variable in use. "/c/" and "/d" show that a closing
  // slash is neither doubled nor required. An empty or relative value falls back to the default.
  const Case cases[] = {
      {{{"HOME", "/home/u"}},
       "/home/u/.local/share/shoreline/tilesets/",
       "/home/u/.cache/shoreline/",
       "/home/u/M.A.X. maps/",
       "/home/u/.config/shoreline/shoreline.conf"},
      {{{"HOME", "/home/u"},
        {"XDG_DATA_HOME", "/d"},
        {"XDG_CACHE_HOME", "/c/"},
        {"XDG_CONFIG_HOME", "/cfg"},
        {"XDG_DOCUMENTS_DIR", "/docs"}},
       "/d/shoreline/tilesets/",
       "/c/shoreline/",
       "/docs/M.A.X. maps/",
       "/cfg/shoreline/shoreline.conf"},
      // Relative values are not XDG folders.
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "d"}, {"XDG_CACHE_HOME", ""}, {"XDG_DOCUMENTS_DIR", "docs"}},
       "/home/u/.local/share/shoreline/tilesets/",
       "/home/u/.cache/shoreline/",
       "/home/u/M.A.X. maps/",
       "/home/u/.config/shoreline/shoreline.conf"},
  };
  for (const Case& c : cases) {
    const ProgramFolders folders = FindProgramFolders(prefix.File("bin"), EnvironmentOf(c.variables));
    EXPECT_TRUE(folders.Installed);
    EXPECT_EQ(folders.Program, prefix.File("bin/"));
    EXPECT_EQ(folders.SharedTilesets, prefix.File("share/shoreline/tilesets/"));
    EXPECT_EQ(folders.Tilesets, c.tilesets);
    EXPECT_EQ(folders.Cache, c.cache);
    EXPECT_EQ(folders.Maps, c.maps);
    EXPECT_EQ(folders.Settings, c.settings);
  }
}

TEST(ProgramFolders, DocumentsFolderFromUserDirsFile) {
  TempDir home;
  ASSERT_TRUE(MakeDirectories(home.File(".config")));
  // With HOME set and no XDG_DOCUMENTS_DIR variable, the maps folder comes from this file, with
  // $HOME replaced by the user's folder.
  ASSERT_TRUE(WriteFileAtomic(home.File(".config/user-dirs.dirs"),
                              std::string("# written by xdg-user-dirs-update\n"
                                          "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n")));
  const auto environment = EnvironmentOf({{"HOME", home.Path()}});
  EXPECT_EQ(InstalledFolders(home.Path(), environment).Maps, home.File("Dokumente/M.A.X. maps/"));
  // The variable wins over the file.
  EXPECT_EQ(InstalledFolders(home.Path(), EnvironmentOf({{"HOME", home.Path()}, {"XDG_DOCUMENTS_DIR", "/x"}})).Maps,
            "/x/M.A.X. maps/");

  struct Case {
    const char* text;
    std::optional<std::string> documents;
  };
  // The last assignment wins, as it would in a shell: "$HOME/a" then "$HOME/b" gives "/h/b". The
  // home folder passed in ends with a slash, which must not be doubled. Relative, unclosed and
  // commented values count as no answer, which is nullopt and not an empty path.
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
      {"  XDG_DOCUMENTS_DIR=\"$HOME\"", "/h/"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/h/b"},
      {"XDG_DOCUMENTS_DIR=\"relative\"\n", std::nullopt},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", std::nullopt},
      {"#XDG_DOCUMENTS_DIR=\"/commented\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DocumentsFolderInUserDirs(c.text, "/h/"), c.documents) << c.text;
}

TEST(ProgramFolders, StartMakesTheUsersTilesetFolderWhenInstalled) {
  TempDir dir;
  ProgramFolders folders = InstalledFolders(dir.File("bin"), EnvironmentOf({{"HOME", dir.Path()}}));
  ASSERT_TRUE(MakeStartFolders(folders));
  EXPECT_TRUE(DirectoryExists(dir.File(".local/share/shoreline/tilesets")));
  EXPECT_FALSE(DirectoryExists(dir.File(".cache/shoreline")));  // made by the first compile
  // "plain" is an ordinary file, so no folder can be made below it. This fails even for root,
  // which a test based on permissions would not.
  folders.Tilesets = dir.File("plain/below/");
  ASSERT_TRUE(WriteFileAtomic(dir.File("plain"), std::string("x")));
  Message error;
  EXPECT_FALSE(MakeStartFolders(folders, &error));
  EXPECT_NE(error.En.find(dir.File("plain/below/")), std::string::npos);
}
