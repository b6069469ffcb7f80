// Settings kept between runs, and the app in its installed layout.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <sys/resource.h>
#include <filesystem>
#include <map>

#include "ShellFixture.h"
#include "common/Workspace.h"
#include "frame/AppSettings.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "generator/MapGenerator.h"
#include "pages/generator/GeneratorPage.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/SliderRow.h"

namespace {

// Every file below folder, as paths relative to it.
std::vector<std::string> filesBelow(const std::string& folder) {
  // Directories are left out of the list, so an empty folder does not show up in it; a test that
  // cares about one has to ask DirectoryExists.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
  // The directory iterator gives no fixed order. Callers compare whole lists with ==, so the paths
  // are sorted: ".config/..." comes before "Docs/...", as '.' sorts below 'D'.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

class AppSettingsTest : public ShellTest {
 protected:
  // Looks the page up through the current window at each call, so it follows a restart. It must
  // not be called before the window is built or after window.reset(), when window is null.
  GeneratorControls& C() {
    return static_cast<GeneratorPage*>(window->PageAt(PageSlot::Generator))->Controls();
  }
  std::string SettingsFile() const { return dir.File(".config/shoreline.conf"); }
};

TEST_F(AppSettingsTest, WhatTheLastRunLeftComesBackAfterARestart) {
  // Both folders lie outside the program folder, which is the maps folder of a first start, so a
  // restored path cannot be mistaken for a start value.
  TempDir maps, converter;
  ASSERT_TRUE(WriteFileAtomic(dir.File("Two.res"), BuildTilesetFile({MakeDefaultTileset().get()})));
  StartApp();
  RunCommand("ENGRUS");
  // The answer has to be queued before the command runs: with an empty queue the folder dialog
  // counts as cancelled.
  dialogs.Folders.push_back(maps.Path());
  RunCommand("SelectMapsFolder");
  EXPECT_EQ(C().mapsFolder->text().toStdString(), maps.Path());
  GetShell().ws.MapDir = converter.Path();
  C().modes[static_cast<int>(GeneratorMode::Islands)]->click();
  C().obstacles->setChecked(true);
  C().density->SetValue(120);
  C().createPreview->setChecked(true);
  // The code keeps a saved game by its file name, which is found again in the maps folder.
  C().savefile->setText(QString::fromStdString(maps.File("game.hot")));
  C().seed->setText("4242");
  // setText emits neither returnPressed nor editingFinished, so the Return key is what hands the
  // typed seed to the generator.
  QTest::keyClick(C().seed, Qt::Key_Return);
  ASSERT_EQ(GetShell().ws.Generator->SeedIndex, 4242);
  const GeneratorSettings before = ReadSettings(C());
  // The window's minimum size is its start size, so the size chosen here has to be larger to be
  // kept as given.
  window->resize(700, 560);
  // Destroying the window ends the first run. The settings file has to exist from here on, as the
  // second window takes its values from it.
  window.reset();
  ASSERT_TRUE(FileExists(SettingsFile()));

  StartApp();
  EXPECT_FALSE(GetShell().captions.RussianUi());
  EXPECT_EQ(GetShell().ws.Folders.Maps, maps.Path());
  EXPECT_EQ(C().mapsFolder->text().toStdString(), maps.Path());
  EXPECT_EQ(GetShell().ws.MapDir, converter.Path());
  EXPECT_EQ(ReadSettings(C()), before);
  EXPECT_EQ(GetShell().ws.Generator->SeedIndex, 4242);
  EXPECT_TRUE(C().obstacles->isChecked());
  EXPECT_EQ(C().density->Value(), 120);
  EXPECT_TRUE(C().createPreview->isChecked());
  EXPECT_EQ(window->size(), QSize(700, 560));
}

TEST_F(AppSettingsTest, DamagedOrForeignFilesGiveTheStartValues) {
  const std::string fresh = dir.File("fresh.conf");
  ASSERT_TRUE(WriteAppSettings(QString::fromStdString(fresh), AppSettings{}));
  // The mark that the reader wants before it takes any value. The text without it and the one with
  // format=2 both say language=en, and that must be ignored.
  const std::string mark = "[shoreline]\nformat=1\n";
  // The first text begins with a zero byte, so its length of 17 is passed along; without it the
  // string would end up empty.
  const std::string cases[] = {
      std::string("\x00\xff\x01garbage\n[[[\n=\n", 17),
      "[General]\nlanguage=en\nfolders/maps=/tmp\n",  // another program's file: no mark
      mark + "language=de\n[folders]\nmaps=relative/path\nconverter=\n[generator]\ncode=not a code\n"
             "[compile]\nobstacles=true\nring=maybe\nobstacleAmount=999\n",
      mark + "[window]\ngeometry=@ByteArray(\\x1\\x2\\x3)\n",
      mark + "[folders]\nmaps=:/home/user/maps\n",  // a path into Qt's resources
      mark + "[General]\ntileset=a\\0555555555555555555555555555555555b\n",  // an escape to half a character
      "[shoreline]\nformat=2\nlanguage=en\n",
  };
  for (const std::string& text : cases) {
    ASSERT_TRUE(MakeDirectories(dir.File(".config")));
    // Written anew in each round, because a window that ends saves its settings to this same path.
    ASSERT_TRUE(WriteFileAtomic(SettingsFile(), text));
    const AppSettings read = ReadAppSettings(QString::fromStdString(SettingsFile()));
    // False here does not mean that English was saved: the window started below on the same file
    // comes up in Russian.
    EXPECT_FALSE(read.Russian) << text;
    EXPECT_TRUE(read.MapsFolder.isEmpty()) << text;
    EXPECT_FALSE(read.Compile) << text;
    EXPECT_TRUE(read.Tileset.isEmpty()) << text;
    StartApp();
    EXPECT_TRUE(GetShell().captions.RussianUi()) << text;
    EXPECT_EQ(GetShell().ws.Folders.Maps, dir.Path()) << text;
    EXPECT_EQ(ReadSettings(C()), GeneratorSettings()) << text;
    // In the text with obstacles=true that value is well formed, but ring=maybe and
    // obstacleAmount=999 stand beside it. One bad value drops the whole compile group, so the box
    // stays clear.
    EXPECT_FALSE(C().obstacles->isChecked()) << text;
    window.reset();
  }
}

TEST_F(AppSettingsTest, AHugeFileIsNotRead) {
  // Our own mark and language, then a gigabyte of nothing: too long to be ours, and never read.
  ASSERT_TRUE(MakeDirectories(dir.File(".config")));
  // Mark, format and language are all valid, so only the length can be the reason to refuse the
  // file.
  ASSERT_TRUE(WriteFileAtomic(SettingsFile(), std::string("[shoreline]\nformat=1\nlanguage=en\n")));
  // Growing the file this way fills it with zeros, and where the file system has sparse files it
  // takes up next to no disk space.
  std::filesystem::resize_file(SettingsFile(), std::uintmax_t{1} << 30);
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const AppSettings read = ReadAppSettings(QString::fromStdString(SettingsFile()));
  getrusage(RUSAGE_SELF, &after);
  EXPECT_FALSE(read.Russian);
  // On Linux ru_maxrss is the peak memory use in KiB and never falls, so the difference is how far
  // this read raised the peak. The limit is 50 MiB; loading the file would add about 1024 MiB.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 50 * 1024);
}

TEST_F(AppSettingsTest, FirstStartFollowsTheSystemLanguage) {
  EXPECT_TRUE(StartsInRussian({}, "ru_RU"));
  EXPECT_TRUE(StartsInRussian({}, "ru_UA"));
  EXPECT_FALSE(StartsInRussian({}, "en_GB"));
  EXPECT_FALSE(StartsInRussian({}, "C"));
  // A saved choice wins over the system: Russian was kept, so de_DE does not turn the window
  // English.
  AppSettings saved;
  saved.Russian = true;
  EXPECT_TRUE(StartsInRussian(saved, "de_DE"));

  MainWindowOptions options;
  options.ProgramDir = dir.Path();
  options.SystemLocale = "de_DE";
  StartAppWith(options);
  EXPECT_FALSE(GetShell().captions.RussianUi());
  EXPECT_EQ(window->Tabs()->tabText(0), "Greetings");
}

TEST_F(AppSettingsTest, InstalledAppCompilesIntoTheMapsFolderAndWritesNothingIntoThePrefix) {
  TempDir prefix, home;
  ASSERT_TRUE(MakeDirectories(prefix.File("bin")));
  ASSERT_TRUE(MakeDirectories(prefix.File("share/shoreline/tilesets")));
  ASSERT_TRUE(CopyFileWhole(BinDir() + "/DefaultTileset.res", prefix.File("share/shoreline/tilesets/DefaultTileset.res")));
  // Listed before the app starts, so that a file written into the prefix during the run shows up
  // as a difference at the end.
  const std::vector<std::string> prefixBefore = filesBelow(prefix.Path());
  const EnvironmentReader environment = EnvironmentOf({{"HOME", home.Path()}, {"XDG_DOCUMENTS_DIR", home.File("Docs")}});
  MainWindowOptions options;
  options.Folders = FindProgramFolders(prefix.File("bin"), environment);
  ASSERT_TRUE(options.Folders->Installed);
  ASSERT_TRUE(MakeStartFolders(*options.Folders));
  StartAppWith(options);

  const std::string maps = home.File("Docs/M.A.X. maps/");
  EXPECT_EQ(C().mapsFolder->text().toStdString(), maps);
  ASSERT_EQ(GetShell().ws.Tilesets->Items.size(), 1u);
  EXPECT_EQ(GetShell().ws.Tilesets->Items[0]->FileName, prefix.File("share/shoreline/tilesets/DefaultTileset.res"));
  EXPECT_TRUE(DirectoryExists(maps));  // made at the first start
  EXPECT_EQ(GetShell().ws.MapDir, maps);
  RunCommand("compilemap");
  // front() would be undefined on an empty list, but the streamed text is evaluated only when the
  // check fails, and then there is a message.
  EXPECT_TRUE(sink.Messages.empty()) << sink.Messages.front().Text;
  EXPECT_TRUE(FileExists(maps + "random_00.wrl"));
  // Once random_00 is written the name moves on to the next number, so a second compile would not
  // replace the first map.
  EXPECT_EQ(C().fileName->text(), "random_01");
  // The window has to end before the home folder is listed, as the settings file it leaves is one
  // of the two files expected there.
  window.reset();

  EXPECT_EQ(filesBelow(prefix.Path()), prefixBefore);
  EXPECT_EQ(filesBelow(home.Path()), (std::vector<std::string>{".config/shoreline/shoreline.conf",
                                                               "Docs/M.A.X. maps/random_00.wrl"}));
  EXPECT_TRUE(DirectoryExists(home.File(".local/share/shoreline/tilesets")));
}
