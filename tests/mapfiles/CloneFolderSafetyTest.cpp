// The clone writer on folders a hostile archive or a careless user could leave: links that lead
// out of the clone folder, a linked "tmp" work folder, linked files it replaces, and "max.ini"
// values too long to print.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "CliRun.h"
#include "CloneFixture.h"
#include "platform/FileMoves.h"

namespace fs = std::filesystem;

namespace {

// Every entry below root (links not followed) with what it holds: a file's bytes, a link's
// target, "<folder>" for a folder.
std::map<std::string, std::string> treeOf(const std::string& root) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  // The error_code forms end the walk quietly instead of throwing, so a missing root gives an
  // empty map and an error midway gives a partial one.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().lexically_relative(root).string();
    // The link test comes first because is_directory looks through a link and would report a
    // linked folder as a plain one.
    if (it->is_symlink())
      tree[name] = "-> " + fs::read_symlink(it->path()).string();
    else if (it->is_directory())
      tree[name] = "<folder>";
    else if (const auto bytes = ReadWholeFile(it->path().string()))
      tree[name] = std::string(bytes->begin(), bytes->end());
  }
  return tree;
}

// The workspace sits in the temporary folder itself, while the clone folder is a subfolder passed
// through CloneDir. That leaves room for a sibling folder which links can reach and the writer
// must not touch.
class CloneFolderSafety : public ::testing::Test, public CloneFixture {
 protected:
  CloneFolderSafety() {
    // A folder beside the clone folder with files a link could reach.
    outside = dir.File("outside/");
    MakeDirectories(outside + "tmp");
    WriteFileAtomic(outside + "keep.txt", std::string("keep"));
    WriteFileAtomic(outside + "tmp/keep.pcx", std::string("keep"));
    // This file has the name the writer updates in a terrain folder, so a save that followed a
    // link to here would alter it and show up in the tree comparison.
    WriteFileAtomic(outside + "terrain.ini", std::string("[theirs]\r\nfile=theirs.pcx\r\n"));
    clone = dir.File("clone/");
    MakeDirectories(clone);
    SetTiles({Kind::Land, Kind::Water});
  }
  void Link(const std::string& target, const std::string& relative) {
    MakeDirectories(FolderOf(clone + relative));
    // The target need not exist yet, which lets a case link to a folder made later or to the link
    // itself.
    fs::create_symlink(target, clone + relative);
  }
  void MaxIni(const std::string& text) { ASSERT_TRUE(WriteFileAtomic(clone + "max.ini", text)); }
  CloneMapReport WriteToClone() {
    CloneMapOptions options;
    options.CloneDir = clone;
    return Write("x", options);
  }

  std::string outside, clone;
};

// Each case builds the clone folder anew, snapshots it and saves once. A refusal has to leave both
// trees equal to their snapshots, links included, and give exactly one message naming the folder
// at fault.
TEST_F(CloneFolderSafety, LinksLeadingOutOfTheCloneFolderAreRefusedAndNothingOutsideChanges) {
  struct Case {
    const char* what;
    std::string ini;
    std::vector<std::pair<std::string, std::string>> links;  // target, link in the clone folder
    std::string named;                                       // the folder the message names
  };
  const std::vector<Case> cases = {
      {"a linked maps folder", "[max]\r\nterrain=Terrain\r\nmaps=Link\r\n", {{outside, "Link"}}, "Link"},
      {"a linked terrain folder", "[max]\r\nterrain=Link\r\nmaps=Maps\r\n", {{outside, "Link"}}, "Link"},
      {"a link deeper in the path", "[max]\r\nterrain=Terrain\r\nmaps=data\\Link\\maps\r\n",
       {{outside, "data/Link"}}, "data/Link"},
      {"a linked tmp folder", "[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n", {{outside + "tmp", "Maps/tmp"}},
       "Maps/tmp"},
      {"a tmp folder linked inside", "[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n",
       {{clone + "Terrain", "Maps/tmp"}}, "Maps/tmp"},
      {"a link to the other folder's tmp", "[max]\r\nterrain=Link\r\nmaps=Maps\r\n",
       {{clone + "Maps/tmp", "Link"}}, "Link"},
      {"a link loop", "[max]\r\nterrain=Terrain\r\nmaps=Loop\r\n", {{clone + "Loop", "Loop"}}, "Loop"},
  };
  const auto outsideBefore = treeOf(outside);
  for (const Case& c : cases) {
    RemoveFolderTree(clone);
    MakeDirectories(clone + "Terrain");
    MakeDirectories(clone + "Maps");
    for (const auto& [target, link] : c.links) Link(target, link);
    // symlink_status looks at the link and not its target, so a case that linked "tmp" keeps its
    // link. The others get a real work folder holding an old file, which would vanish if the
    // writer emptied "tmp" before refusing.
    if (!fs::exists(fs::symlink_status(clone + "Maps/tmp"))) {
      MakeDirectories(clone + "Maps/tmp");
      WriteFileAtomic(clone + "Maps/tmp/old.pcx", std::string("old"));
    }
    MaxIni(c.ini);
    const auto cloneBefore = treeOf(clone);
    host.Messages.clear();
    SetTiles({Kind::Land, Kind::Water});
    EXPECT_EQ(WriteToClone().Result, CloneMapResult::Refused) << c.what;
    ASSERT_EQ(host.Messages.size(), 1u) << c.what;
    // The message has to name the link, not the whole configured folder: for data\Link\maps it is
    // "data/Link" below the clone folder, with forward slashes.
    EXPECT_NE(host.Messages[0].find(clone + c.named), std::string::npos) << c.what << ": " << host.Messages[0];
    EXPECT_NE(host.Messages[0].find("Nothing was written"), std::string::npos) << host.Messages[0];
    EXPECT_EQ(treeOf(clone), cloneBefore) << c.what;
    EXPECT_EQ(treeOf(outside), outsideBefore) << c.what;
  }
}

TEST_F(CloneFolderSafety, TheCommandLineRefusesALinkedMapsFolderBeforeCompiling) {
  MakeDirectories(clone + "Terrain");
  Link(outside, "Link");
  MaxIni("[max]\r\nterrain=Terrain\r\nmaps=Link\r\n");
  const auto outsideBefore = treeOf(outside);
  const CliRun run = RunCliInProcess(host,
                                     {"generate", "--mode", "chess", "--set", "map.width=24", "--set",
                                      "map.height=24", "--quality", "very-low", "--seed", "5", "--format",
                                      "clone", "--clone-dir", clone, "--yes"},
                                     dir.Path());
  EXPECT_EQ(run.code, 1) << run.err;
  // The run has to fail with the link's path in its error text, and the empty terrain folder below
  // shows that no tile was saved before the refusal.
  EXPECT_NE(run.err.find(clone + "Link"), std::string::npos) << run.err;
  EXPECT_EQ(treeOf(outside), outsideBefore);
  EXPECT_TRUE(ListFiles(clone + "Terrain", "*").empty());
}

TEST_F(CloneFolderSafety, LinksThatStayInsideAreFollowed) {
  MakeDirectories(clone + "data/Terrain");
  MakeDirectories(clone + "data/Maps");
  // "Game" points at "data" in the same clone folder. The files are then looked for under "data",
  // their real place, to show that the link was followed and not replaced by a new folder.
  Link(clone + "data", "Game");
  MaxIni("[max]\r\nterrain=Game\\Terrain\r\nmaps=Game\\Maps\r\n");
  ASSERT_EQ(WriteToClone().Result, CloneMapResult::Written) << (host.Messages.empty() ? "" : host.Messages[0]);
  EXPECT_TRUE(FileExists(clone + "data/Terrain/Qmzt0001.pcx"));
  EXPECT_TRUE(FileExists(clone + "data/Maps/x.map"));
}

TEST_F(CloneFolderSafety, AReplacedFileThatIsALinkIsReplacedAsALink) {
  MakeDirectories(clone + "Terrain");
  MakeDirectories(clone + "Maps");
  // Both links stand exactly where the save puts its own files. Writing through them would change
  // the outside folder; replacing them only swaps the directory entry.
  Link(outside + "terrain.ini", "Terrain/terrain.ini");
  Link(outside + "keep.txt", "Maps/x.map");
  MaxIni("[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n");
  const auto outsideBefore = treeOf(outside);
  ASSERT_EQ(WriteToClone().Result, CloneMapResult::Written);
  EXPECT_EQ(treeOf(outside), outsideBefore);
  for (const char* replaced : {"Terrain/terrain.ini", "Maps/x.map"}) {
    EXPECT_FALSE(fs::is_symlink(clone + replaced)) << replaced;
    EXPECT_TRUE(FileExists(clone + replaced)) << replaced;
  }
  // The new terrain.ini starts from the linked one's sections; the old link is put aside whole.
  const auto ini = ReadWholeFile(clone + "Terrain/terrain.ini");
  ASSERT_TRUE(ini);
  // Searching backwards from position 0 can match only at the start, so this is a "begins with"
  // test: the linked file's section first, then the first new tile's.
  EXPECT_EQ(std::string(ini->begin(), ini->end()).rfind("[theirs]\r\nfile=theirs.pcx\r\n[Qmzt0001]", 0), 0u);
  EXPECT_TRUE(fs::is_symlink(clone + "Terrain/terrain.ini.trash"));
}

TEST(EmptyFolder, RemovesLinksAsLinksAndNeverEmptiesALinkedFolder) {
  TempDir dir;
  MakeDirectories(dir.File("elsewhere/sub"));
  WriteFileAtomic(dir.File("elsewhere/a.txt"), std::string("a"));
  MakeDirectories(dir.File("tmp"));
  WriteFileAtomic(dir.File("tmp/own.pcx"), std::string("own"));
  fs::create_symlink(dir.File("elsewhere/a.txt"), dir.File("tmp/file-link"));
  fs::create_symlink(dir.File("elsewhere"), dir.File("tmp/folder-link"));
  fs::create_symlink(dir.File("elsewhere"), dir.File("linked-tmp"));

  // The trailing slash matters, since a path ending in one normally resolves to the link's target.
  // EmptyFolder has to notice the link all the same, return false and leave the target's contents
  // alone.
  EXPECT_FALSE(EmptyFolder(dir.File("linked-tmp/")));
  EXPECT_TRUE(FileExists(dir.File("elsewhere/a.txt")));
  EXPECT_TRUE(EmptyFolder(dir.File("tmp/")));
  // is_empty throws for a missing path, so this also shows that the folder itself stays after
  // being emptied.
  EXPECT_TRUE(fs::is_empty(dir.File("tmp")));
  EXPECT_TRUE(FileExists(dir.File("elsewhere/a.txt")));
  EXPECT_TRUE(DirectoryExists(dir.File("elsewhere/sub")));
}

TEST_F(CloneFolderSafety, MessagesAboutLongValuesAreShortAndSayWhatChanged) {
  MakeDirectories(clone);
  std::string parts;
  // This makes 4000 characters of nested one-letter folders. Unlike the two megabyte values, it is
  // expected to get past the folder checks and fail during the save, hence Failed and not Refused.
  for (int i = 0; i < 2000; ++i) parts += "a\\";
  struct Case {
    const char* what;
    std::string maps;
    CloneMapResult result;
  };
  const std::vector<Case> cases = {
      {"a value of a megabyte", std::string(1 << 20, 'm'), CloneMapResult::Refused},
      {"a megabyte that climbs out", std::string(1 << 20, 'm') + "\\..\\..", CloneMapResult::Refused},
      {"2000 path parts", parts, CloneMapResult::Failed},
  };
  for (const Case& c : cases) {
    RemoveFolderTree(clone);
    MakeDirectories(clone + "Terrain");
    MaxIni("[max]\r\nterrain=Terrain\r\nmaps=" + c.maps + "\r\n");
    const auto before = treeOf(clone);
    host.Messages.clear();
    SetTiles({Kind::Land, Kind::Water});
    const CloneMapReport report = WriteToClone();
    EXPECT_EQ(report.Result, c.result) << c.what;
    ASSERT_EQ(host.Messages.size(), 1u) << c.what;
    const std::string& message = host.Messages[0];
    // The limit counts bytes and covers the whole message, paths included. The ellipsis looked for
    // next shows that the value was shortened visibly and not just cut off.
    EXPECT_LT(message.size(), 600u) << c.what << ": " << message.substr(0, 600);
    EXPECT_NE(message.find(" … "), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find("Nothing was written"), std::string::npos) << c.what << ": " << message;
    // True: the terrain folder's tmp folder and every folder made on the way are gone again.
    EXPECT_EQ(treeOf(clone), before) << c.what;
    EXPECT_TRUE(report.KeptInTmp.empty()) << c.what;
  }
}

TEST_F(CloneFolderSafety, AFailedSaveTakesBackOnlyWhatItMade) {
  // The terrain folder is a file, so its tmp folder cannot be made; the maps folder's tmp folder,
  // not reached yet, keeps what it holds.
  WriteFileAtomic(clone + "Terrain", std::string("a file"));
  MakeDirectories(clone + "Maps/tmp");
  WriteFileAtomic(clone + "Maps/tmp/keep.pcx", std::string("keep"));
  MaxIni("[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n");
  const auto before = treeOf(clone);
  EXPECT_EQ(WriteToClone().Result, CloneMapResult::Failed);
  ASSERT_EQ(host.Messages.size(), 1u);
  // The message names the "tmp" folder that could not be made, not the file standing in its way.
  EXPECT_NE(host.Messages[0].find(clone + "Terrain/tmp/: the folder cannot be created."), std::string::npos)
      << host.Messages[0];
  EXPECT_NE(host.Messages[0].find("Nothing was written into the clone's folders."), std::string::npos);
  EXPECT_EQ(treeOf(clone), before);
}

}  // namespace
