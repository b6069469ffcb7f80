// Closing the window with changed tilesets: save, discard or cancel, in the window's language.
#include "ShellFixture.h"
#include "common/Workspace.h"
#include "frame/Shell.h"
#include "platform/Files.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

namespace {
enum Answer { Save, Discard, Cancel };
}  // namespace

class UnsavedTilesetsTest : public ShellTest {
 protected:
  // The program folder holds one tileset file; the app starts on it.
  void StartWithTilesetFile() {
    std::unique_ptr<Tileset> tileset = MakeDefaultTileset();
    tileset->Name = "Mine";
    ASSERT_TRUE(WriteFileAtomic(dir.File("Mine.res"), BuildTilesetFile({tileset.get()})));
    StartApp();
    ASSERT_EQ(library().Items.size(), 1u);
  }
  TilesetLibrary& library() { return *GetShell().ws.Tilesets; }
  Tileset& mine() { return *library().Items[0]; }
  // The Land list of the file as it is on disk.
  size_t landOnDisk() {
    TilesetLibrary read;
    read.Create(dir.Path());
    return read.Items.empty() ? 0 : read.Items[0]->Land.size();
  }
};

TEST_F(UnsavedTilesetsTest, NothingChangedClosesWithoutAQuestion) {
  StartWithTilesetFile();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(sink.Questions.empty());
}

TEST_F(UnsavedTilesetsTest, CancelKeepsTheWindowDiscardClosesAndSaveWritesTheFile) {
  StartWithTilesetFile();
  const size_t land = mine().Land.size();
  mine().AddSprite(mine().Land[0].Tile, ListLand);

  sink.Answers = {Cancel};
  EXPECT_FALSE(window->close());
  ASSERT_EQ(sink.Questions.size(), 1u);
  EXPECT_NE(sink.Questions[0].Text.find("\"Mine\""), std::string::npos);
  EXPECT_EQ(sink.QuestionButtons[0], (std::vector<std::string>{"Сохранить", "Не сохранять", "Отмена"}));
  EXPECT_EQ(landOnDisk(), land);

  // Closing asks again; the default answer (Escape) is to cancel.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(sink.Questions.size(), 2u);

  RunCommand("ENGRUS");
  sink.Answers = {Save};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(sink.QuestionButtons.back(), (std::vector<std::string>{"Save", "Discard", "Cancel"}));
  EXPECT_EQ(landOnDisk(), land + 1);
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(UnsavedTilesetsTest, DiscardClosesAndLeavesTheFileAsItWas) {
  StartWithTilesetFile();
  const size_t land = mine().Land.size();
  mine().Land.clear();
  sink.Answers = {Discard};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(landOnDisk(), land);
}

TEST_F(UnsavedTilesetsTest, ATilesetThatSaveCannotWriteKeepsTheWindowOpenAndSaysWhy) {
  StartApp();  // the built-in tileset, in memory
  Tileset* added = library().AddTileset();
  added->AddSprite(library().Items[0]->Land[0].Tile, ListLand);
  sink.Answers = {Save};
  EXPECT_FALSE(window->close());  // it has no file yet
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_NE(sink.Messages[0].Text.find(added->Name), std::string::npos);
  // Taken back to empty, it is nothing to lose.
  added->Land.clear();
  EXPECT_TRUE(window->close());
  EXPECT_EQ(sink.Questions.size(), 1u);
}
