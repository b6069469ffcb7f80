#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "TilesetTestKit.h"
#include "platform/Files.h"

namespace {

// ASSERT_TRUE works here because the function returns void. A failure leaves just this helper, and
// the calling test runs on.
void writeTilesets(const std::string& path, const std::vector<const Tileset*>& tilesets) {
  ASSERT_TRUE(WriteFileAtomic(path, BuildTilesetFile(tilesets)));
}

void writeNamed(const std::string& path, std::vector<std::string> names) {
  // Keeps the tilesets alive until the file is written; the second vector holds bare pointers into
  // this one.
  std::vector<std::unique_ptr<Tileset>> owned;
  std::vector<const Tileset*> tilesets;
  for (const std::string& name : names) {
    owned.push_back(MakeSmallTileset(name));
    tilesets.push_back(owned.back().get());
  }
  writeTilesets(path, tilesets);
}

std::vector<std::string> namesOf(const TilesetLibrary& library) {
  std::vector<std::string> names;
  for (const auto& item : library.Items) names.push_back(item->Name);
  return names;
}

// Uses EXPECT because a function with a result cannot use ASSERT. After a failed read the list
// comes back empty.
std::vector<std::unique_ptr<Tileset>> readFile(const std::string& path) {
  std::vector<std::unique_ptr<Tileset>> read;
  auto bytes = ReadWholeFile(path);
  EXPECT_TRUE(bytes) << path;
  if (bytes) {
    EXPECT_EQ(ReadTilesetFile(*bytes, read), TilesetFileStatus::Loaded) << path;
  }
  return read;
}

}  // namespace

// Items follow the order of loading and, within a file, the order stored there. The second load
// must not move Current away from A1.
TEST(TilesetLibrary, LoadFileAppendsWithPathAndCurrentStaysOnTheFirst) {
  TempDir dir;
  writeNamed(dir.File("a.res"), {"A1", "A2"});
  writeNamed(dir.File("b.res"), {"B1"});
  TilesetLibrary library;
  EXPECT_TRUE(library.LoadFile(dir.File("a.res")));
  EXPECT_TRUE(library.LoadFile(dir.File("b.res")));
  EXPECT_EQ(namesOf(library), (std::vector<std::string>{"A1", "A2", "B1"}));
  EXPECT_EQ(library.Items[1]->FileName, dir.File("a.res"));
  EXPECT_EQ(library.Items[2]->FileName, dir.File("b.res"));
  EXPECT_EQ(library.Current, library.Items[0].get());
  ExpectSameTileset(*MakeSmallTileset("B1"), *library.Items[2]);
}

// Both cases return true with no message and add nothing: a folder may hold other .res files, and
// reporting those would bother the user about files that are not tilesets.
TEST(TilesetLibrary, MissingFileAndFileWithoutMagicAreSkippedSilently) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("GenCache.res"), std::string("\x10\x00\x00\x00 cache", 10)));
  TilesetLibrary library;
  Message problem;
  EXPECT_TRUE(library.LoadFile(dir.File("none.res"), &problem));
  EXPECT_TRUE(library.LoadFile(dir.File("GenCache.res"), &problem));
  EXPECT_TRUE(problem.empty());
  EXPECT_TRUE(library.Items.empty());
  EXPECT_EQ(library.Current, nullptr);
}

TEST(TilesetLibrary, CorruptFileAppendsNothingNamesTheFileAndOthersStillLoad) {
  TempDir dir;
  writeNamed(dir.File("a.res"), {"A"});
  auto b = MakeSmallTileset("B");
  std::vector<uint8_t> bytes = BuildTilesetFile({b.get()});
  // The palette is the last 1024 bytes of the file, so losing 100 damages just that; the message
  // is expected to name it below.
  bytes.resize(bytes.size() - 100);
  ASSERT_TRUE(WriteFileAtomic(dir.File("b.res"), bytes));
  // The upper-case extension shows that the folder search ignores case.
  writeNamed(dir.File("c.RES"), {"C"});
  ASSERT_TRUE(WriteFileAtomic(dir.File("GenCache.res"), std::string("not a tileset")));

  TilesetLibrary library;
  std::vector<Message> problems;
  library.Create(dir.Path(), &problems);
  EXPECT_EQ(namesOf(library), (std::vector<std::string>{"A", "C"}));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].En.find(dir.File("b.res")), std::string::npos) << problems[0].En;
  EXPECT_NE(problems[0].En.find("palette"), std::string::npos) << problems[0].En;

  // Loading it on its own changes nothing.
  Message problem;
  // Returns false this time, unlike for a file without the magic. The message must match the one
  // from Create in both languages, and Items and Current stay as they were.
  EXPECT_FALSE(library.LoadFile(dir.File("b.res"), &problem));
  EXPECT_EQ(problem.En, problems[0].En);
  EXPECT_EQ(problem.Ru, problems[0].Ru);
  EXPECT_EQ(library.High(), 1);
  EXPECT_EQ(library.Current, library.Items[0].get());
}

// The only .res file here is no tileset, so the folder counts as having none. The built-in tileset
// has no path, and SaveAll passes over it and still succeeds.
TEST(TilesetLibrary, FolderWithoutTilesetFilesHoldsTheBuiltInTileset) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("GenCache.res"), std::string("not a tileset")));
  TilesetLibrary library;
  library.Create(dir.Path());
  ASSERT_EQ(library.High(), 0);
  EXPECT_EQ(library.Items[0]->Name, MakeDefaultTileset()->Name);
  EXPECT_TRUE(library.Items[0]->FileName.empty());
  EXPECT_EQ(library.Current, library.Items[0].get());
  // Nothing of it is written by saving.
  EXPECT_TRUE(library.SaveAll());
  EXPECT_EQ(ListFiles(dir.Path(), "*"), (std::vector<std::string>{"GenCache.res"}));
}

// The argument adds the column of file names. An empty library still gives one row, a text saying
// that no bases have been created, so the list is not blank; a tileset without a file shows an
// empty cell.
TEST(TilesetLibrary, FillListColumnsRowsAndTheEmptyRow) {
  TilesetLibrary library;
  ReportTable empty = library.FillList(false);
  ASSERT_EQ(empty.Columns.size(), 1u);
  EXPECT_EQ(empty.Columns[0].Title, "SpriteCollections");
  EXPECT_EQ(empty.Columns[0].Width, 200);
  EXPECT_EQ(empty.Rows, (std::vector<std::vector<std::string>>{{"Базы не созданы"}}));

  library.AddTileset(nullptr);
  library.Items[0]->FileName = "/x/a.res";
  library.AddTileset(nullptr);
  ReportTable table = library.FillList(true);
  ASSERT_EQ(table.Columns.size(), 2u);
  EXPECT_EQ(table.Columns[1].Title, "Filenames");
  EXPECT_EQ(table.Columns[1].Width, 200);
  EXPECT_EQ(table.Rows,
            (std::vector<std::vector<std::string>>{{"Tileset #0", "/x/a.res"}, {"Tileset #1", ""}}));
  EXPECT_EQ(library.FillList(false).Rows,
            (std::vector<std::vector<std::string>>{{"Tileset #0"}, {"Tileset #1"}}));
}

// The given name is replaced by one made from the index, while the contents stay: the second still
// has its two land sprites. The pointer from the first call stays valid after the second, because
// Items owns the tilesets through pointers.
TEST(TilesetLibrary, AddTilesetNamesByIndexAndMakesItCurrent) {
  TilesetLibrary library;
  Tileset* first = library.AddTileset(nullptr);
  Tileset* second = library.AddTileset(MakeSmallTileset("given"));
  EXPECT_EQ(namesOf(library), (std::vector<std::string>{"Tileset #0", "Tileset #1"}));
  EXPECT_EQ(first, library.Items[0].get());
  EXPECT_EQ(second, library.Current);
  EXPECT_EQ(second->LandHigh(), 1);
  EXPECT_TRUE(first->FileName.empty());
  EXPECT_EQ(first->LandHigh(), -1);
}

// Indexes outside the list, here 5 and -1 with three items, are ignored. Deleting the current
// tileset sets Current to null instead of picking a neighbour, and PaintTileset falls back to the
// first item. Names are not renumbered: after item 0 goes, the one left is still Tileset #1.
TEST(TilesetLibrary, DeletingTheCurrentLeavesNoneAndPaintingUsesTheFirst) {
  TilesetLibrary library;
  library.AddTileset(nullptr);
  library.AddTileset(nullptr);
  library.AddTileset(nullptr);
  library.DeleteTileset(5);
  library.DeleteTileset(-1);
  EXPECT_EQ(library.High(), 2);
  EXPECT_EQ(library.Current, library.Items[2].get());
  library.DeleteTileset(2);
  EXPECT_EQ(library.High(), 1);
  EXPECT_EQ(library.Current, nullptr);
  EXPECT_EQ(library.PaintTileset(), library.Items[0].get());
  library.DeleteTileset(0);
  EXPECT_EQ(namesOf(library), (std::vector<std::string>{"Tileset #1"}));
}

TEST(TilesetLibrary, SelectCurrentByRowByCaptionOrTheFirst) {
  TilesetLibrary library;
  for (const char* name : {"A", "B", "B"}) library.AddTileset(nullptr)->Name = name;
  // Different reds in the two tilesets named B show which of them was selected and whose palette
  // was copied.
  library.Items[1]->Palette[0].Red = 11;
  library.Items[2]->Palette[0].Red = 22;
  ColourPalette generator{};

  library.SelectCurrent(1, "ignored", &generator);
  EXPECT_EQ(library.Current, library.Items[1].get());
  EXPECT_EQ(generator[0].Red, 0);  // a row in range copies no palette

  // A row outside the list makes the caption decide, and then the palette is copied as well.
  library.SelectCurrent(-1, "B", &generator);
  EXPECT_EQ(library.Current, library.Items[2].get());  // the last of that name
  EXPECT_EQ(generator[0].Red, 22);

  // Current is cleared first, so that ending on the first item is the work of this call. With
  // neither a valid row nor a known caption the first item is taken, and the palette stays
  // untouched.
  library.Current = nullptr;
  generator[0].Red = 0;
  library.SelectCurrent(7, "nothing", &generator);
  EXPECT_EQ(library.Current, library.Items[0].get());
  EXPECT_EQ(generator[0].Red, 0);

  library.SelectCurrent(-1, "B", nullptr);  // no sprite generator yet
  EXPECT_EQ(library.Current, library.Items[2].get());
}

TEST(TilesetLibrary, RenameAppliesTheExtensionRuleAndSaves) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // The extension is added unless the typed name already ends in exactly .res. Case counts here,
  // so coast.RES gets a second extension, and a dot inside the name is not taken for one.
  for (const Case c : {Case{"coast", "coast.res"}, Case{"coast.res", "coast.res"},
                       Case{"coast.RES", "coast.RES.res"}, Case{"my.coast", "my.coast.res"}}) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    TilesetLibrary library;
    library.AddTileset(MakeSmallTileset("x"));
    RecordingHost host;
    // The tileset has no file yet, so the new one goes into the folder passed in.
    ASSERT_TRUE(library.Rename("Coast", c.typed, dir.Path(), host));
    EXPECT_EQ(library.Current->Name, "Coast");
    EXPECT_EQ(library.Current->FileName, dir.File(c.stored));
    auto read = readFile(dir.File(c.stored));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->Name, "Coast");
  }
}

// Path separators of both styles, the parent folder and an empty name are refused before anything
// changes: name and path stay, and no file appears. old.res is a path without a file behind it,
// which is why the folder must be empty at the end.
TEST(TilesetLibrary, RenameRefusesAFileNameThatLeavesTheFolder) {
  TempDir programDir;
  for (const char* typed : {"../forest", "sub/forest", "..", "..\\forest", ""}) {
    SCOPED_TRACE(typed);
    TilesetLibrary library;
    library.AddTileset(nullptr)->FileName = programDir.File("old.res");
    std::vector<Message> problems;
    RecordingHost host;
    EXPECT_FALSE(library.Rename("New", typed, programDir.Path(), host, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].En, FileNameProblem(typed));
    EXPECT_EQ(problems[0].Ru, FileNameProblem(typed, UiLanguage::Russian));
    EXPECT_EQ(library.Current->Name, "Tileset #0");
    EXPECT_EQ(library.Current->FileName, programDir.File("old.res"));
  }
  EXPECT_TRUE(ListFiles(programDir.Path(), "*").empty());
}

// The folder passed in is a fallback for tilesets without a file; one that has a path stays in its
// own folder. With no current tileset the call fails and changes no name.
TEST(TilesetLibrary, RenameKeepsTheFolderOfTheCurrentFile) {
  TempDir programDir, other;
  TilesetLibrary library;
  library.AddTileset(nullptr)->FileName = other.File("old.res");
  RecordingHost host;
  ASSERT_TRUE(library.Rename("N", "new", programDir.Path(), host));
  EXPECT_EQ(library.Current->FileName, other.File("new.res"));
  EXPECT_TRUE(FileExists(other.File("new.res")));
  EXPECT_FALSE(FileExists(programDir.File("new.res")));

  library.Current = nullptr;
  EXPECT_FALSE(library.Rename("M", "none", programDir.Path(), host));
  EXPECT_EQ(library.Items[0]->Name, "N");
}

TEST(TilesetLibrary, RenameMovesTheTilesetToItsNewFileAndWritesOnlyTheFilesItTouched) {
  TempDir dir;
  writeNamed(dir.File("alone.res"), {"A"});
  writeNamed(dir.File("shared.res"), {"B", "C"});
  writeNamed(dir.File("other.res"), {"D"});
  TilesetLibrary library;
  library.Create(dir.Path());
  // Files are read in the order of their names, alone, other, shared, which puts D ahead of B and
  // C. The indexes used below rely on this.
  ASSERT_EQ(namesOf(library), (std::vector<std::string>{"A", "D", "B", "C"}));
  // Changes not saved in the tileset of another file stay unsaved.
  library.Items[1]->Land.clear();
  RecordingHost host;

  library.Current = library.Items[0].get();  // A, alone in its file: the file moves
  ASSERT_TRUE(library.Rename("A2", "moved", dir.Path(), host));
  EXPECT_EQ(host.Disposed, std::vector<std::string>{dir.File("alone.res")});
  EXPECT_FALSE(FileExists(dir.File("alone.res")));
  ASSERT_EQ(readFile(dir.File("moved.res")).size(), 1u);
  EXPECT_EQ(readFile(dir.File("moved.res"))[0]->Name, "A2");

  library.Current = library.Items[2].get();  // B leaves the file it shares with C
  // The shared file is written again without B. Had it been left alone, B would be in two files
  // and show up twice after the next start.
  ASSERT_TRUE(library.Rename("B", "b", dir.Path(), host));
  ASSERT_EQ(readFile(dir.File("shared.res")).size(), 1u);
  EXPECT_EQ(readFile(dir.File("shared.res"))[0]->Name, "C");
  EXPECT_EQ(readFile(dir.File("b.res"))[0]->Name, "B");
  EXPECT_EQ(readFile(dir.File("other.res"))[0]->LandHigh(), 1);  // not saved

  // After a restart every tileset is there once.
  TilesetLibrary again;
  again.Create(dir.Path());
  std::vector<std::string> names = namesOf(again);
  // Sorted because the renamed files changed the order of loading; what counts is that no name is
  // missing or doubled.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A2", "B", "C", "D"}));

  // A file no tileset belongs to is replaced only when confirmed.
  writeNamed(dir.File("foreign.res"), {"F"});
  // The host says no, so Rename fails, the old path stays and the foreign file keeps its contents.
  // With a yes the old contents are not lost: they are put aside as foreign.res.trash before C2
  // takes the name.
  host.ReplaceAnswer = false;
  library.Current = library.Items[3].get();
  EXPECT_FALSE(library.Rename("C2", "foreign", dir.Path(), host));
  EXPECT_EQ(library.Current->FileName, dir.File("shared.res"));
  EXPECT_EQ(readFile(dir.File("foreign.res"))[0]->Name, "F");
  host.ReplaceAnswer = true;
  ASSERT_TRUE(library.Rename("C2", "foreign", dir.Path(), host));
  EXPECT_TRUE(FileExists(dir.File("foreign.res.trash")));
  EXPECT_EQ(readFile(dir.File("foreign.res"))[0]->Name, "C2");
}

TEST(TilesetLibrary, DeletingWithTheFilePutsTheFileAsideAndKeepsTheOthersOfIt) {
  TempDir dir;
  writeNamed(dir.File("alone.res"), {"A"});
  writeNamed(dir.File("shared.res"), {"B", "C"});
  TilesetLibrary library;
  library.Create(dir.Path());
  library.AddTileset(nullptr);  // no file yet
  ASSERT_EQ(namesOf(library), (std::vector<std::string>{"A", "B", "C", "Tileset #3"}));
  RecordingHost host;
  // Each deletion shifts the indexes behind it. Removing 1 leaves A, C, Tileset #3; removing 0
  // leaves C, Tileset #3; so the last 1 means the tileset without a file.
  ASSERT_TRUE(library.DeleteTilesetAndFile(1, host));  // B: the file keeps C
  ASSERT_TRUE(library.DeleteTilesetAndFile(0, host));  // A: the file goes
  ASSERT_TRUE(library.DeleteTilesetAndFile(1, host));  // no file
  EXPECT_EQ(namesOf(library), (std::vector<std::string>{"C"}));
  // The shared file is listed too, although it still exists: its old version is put aside before
  // it is written again with C alone. The tileset without a file adds no entry.
  EXPECT_EQ(host.Disposed, (std::vector<std::string>{dir.File("shared.res"), dir.File("alone.res")}));
  EXPECT_FALSE(FileExists(dir.File("alone.res")));
  ASSERT_EQ(readFile(dir.File("shared.res")).size(), 1u);
  EXPECT_EQ(readFile(dir.File("shared.res"))[0]->Name, "C");
  EXPECT_FALSE(library.DeleteTilesetAndFile(3, host));
  TilesetLibrary again;
  again.Create(dir.Path());
  EXPECT_EQ(namesOf(again), (std::vector<std::string>{"C"}));
}

// Tilesets are grouped by path, and those of one file keep their order from Items, so one.res gets
// A and C although B stands between them. D has no path; it is left out without a message, and
// SaveAll still returns true.
TEST(TilesetLibrary, SaveAllWritesOneFilePerNameInBaseOrder) {
  TempDir dir;
  TilesetLibrary library;
  const std::string f1 = dir.File("one.res"), f2 = dir.File("two.res");
  for (auto [name, file] : {std::pair{"A", f1}, {"B", f2}, {"C", f1}, {"D", std::string()}}) {
    Tileset* t = library.AddTileset(MakeSmallTileset(name));
    // Set again because AddTileset has replaced the name with one made from the index.
    t->Name = name;
    t->FileName = file;
  }
  std::vector<Message> problems;
  ASSERT_TRUE(library.SaveAll(&problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(ListFiles(dir.Path(), "*"), (std::vector<std::string>{"one.res", "two.res"}));
  auto one = readFile(f1);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0]->Name, "A");
  EXPECT_EQ(one[1]->Name, "C");
  auto two = readFile(f2);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0]->Name, "B");

  TilesetLibrary reloaded;
  reloaded.Create(dir.Path());
  // The order is now by file, so C comes before B: memory order survives a reload within a file,
  // not across files.
  EXPECT_EQ(namesOf(reloaded), (std::vector<std::string>{"A", "C", "B"}));
  ExpectSameTileset(*library.Items[0], *reloaded.Items[0]);
}

// Unlike SaveAll, SaveTilesets also speaks up about tilesets that have no path and tells the user
// where to set one. An empty message means that everything was written.
TEST(TilesetLibrary, SaveTilesetsNamesTheTilesetsWithoutAFile) {
  TempDir dir;
  TilesetLibrary library;
  library.AddTileset(nullptr)->FileName = dir.File("a.res");
  EXPECT_TRUE(SaveTilesets(library).empty());
  EXPECT_TRUE(FileExists(dir.File("a.res")));

  library.AddTileset(nullptr);
  library.AddTileset(nullptr)->Name = "Лес";
  const std::string message = SaveTilesets(library).En;
  for (const char* part : {"\"Tileset #1\", \"Лес\"", "Set", "Tileset manager"})
    EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
  const std::string russian = SaveTilesets(library).Ru;
  for (const char* part : {"\"Tileset #1\", \"Лес\"", "\"Задать\"", "менеджере тайлсетов"})
    EXPECT_NE(russian.find(part), std::string::npos) << part << " in " << russian;
  EXPECT_EQ(message.find("Tileset #0"), std::string::npos) << message;
  EXPECT_EQ(ListFiles(dir.Path(), "*"), std::vector<std::string>{"a.res"});

  // A file that fails is named beside them.
  library.Items[0]->FileName = dir.File("missing/a.res");
  const Message both = SaveTilesets(library);
  for (const std::string& text : {both.En, both.Ru}) {
    EXPECT_NE(text.find(dir.File("missing/a.res")), std::string::npos) << text;
    EXPECT_NE(text.find("Tileset #1"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n"), std::string::npos) << text;
  }
  EXPECT_NE(both.Ru.find("Файл тайлсетов"), std::string::npos) << both.Ru;
}

// One failing file does not stop the rest: the result is false and there is a single message, but
// b.res, which comes after it, is written.
TEST(TilesetLibrary, SaveAllReportsAFileThatCannotBeWritten) {
  TempDir dir;
  TilesetLibrary library;
  library.AddTileset(nullptr)->FileName = dir.File("missing/a.res");
  library.AddTileset(nullptr)->FileName = dir.File("b.res");
  std::vector<Message> problems;
  EXPECT_FALSE(library.SaveAll(&problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].En.find(dir.File("missing/a.res")), std::string::npos) << problems[0].En;
  EXPECT_NE(problems[0].Ru.find("не удалось записать"), std::string::npos) << problems[0].Ru;
  EXPECT_TRUE(FileExists(dir.File("b.res")));
}

TEST(TilesetLibrary, FindOrMakeTilesetTakesNamesAndClimateKeys) {
  TempDir dir;
  auto own = MakeSmallTileset("Shoreline desert");  // a file's tileset of a built-in's name wins
  ASSERT_TRUE(WriteFileAtomic(dir.File("a.res"), BuildTilesetFile({own.get()})));
  TilesetLibrary library;
  library.Create(dir.Path());
  ASSERT_EQ(library.High(), 0);
  EXPECT_EQ(library.FindOrMakeTileset("Shoreline desert"), library.Items[0].get());
  // The key desert leads to the name Shoreline desert, which the file's tileset already bears, so
  // that one is returned and no built-in is added.
  EXPECT_EQ(library.FindOrMakeTileset("desert"), library.Items[0].get());
  EXPECT_EQ(library.High(), 0);
  // A climate no file brought is made in memory, once.
  Tileset* lava = library.FindOrMakeTileset("lava");
  ASSERT_NE(lava, nullptr);
  EXPECT_EQ(lava->Name, "Shoreline lava");
  EXPECT_TRUE(lava->FileName.empty());
  // Asking again by key or by full name returns the same object, and High stays at 1. An unknown
  // or empty name gives null and adds nothing.
  EXPECT_EQ(library.FindOrMakeTileset("lava"), lava);
  EXPECT_EQ(library.FindOrMakeTileset("Shoreline lava"), lava);
  EXPECT_EQ(library.High(), 1);
  EXPECT_EQ(library.FindOrMakeTileset("tundra"), nullptr);
  EXPECT_EQ(library.FindOrMakeTileset(""), nullptr);
  EXPECT_EQ(library.High(), 1);
}

// Unsaved is decided by comparing a tileset with its state when last read or saved, not by a flag
// set on editing. That is why taking the added sprite away again clears it.
TEST(TilesetLibrary, UnsavedTilesetsAreTheOnesChangedSinceTheyWereReadOrSaved) {
  TempDir dir;
  writeNamed(dir.File("a.res"), {"A", "B"});
  TilesetLibrary library;
  library.Create(dir.Path());
  ASSERT_EQ(library.Items.size(), 2u);
  EXPECT_TRUE(library.UnsavedTilesets().empty());  // as read
  Tileset& a = *library.Items[0];
  a.AddSprite(MakePicture(ListLand, 5).Tile, ListLand);
  EXPECT_EQ(library.UnsavedTilesets(), (std::vector<const Tileset*>{&a}));
  a.Land.pop_back();  // back as it was (an undo): nothing to save
  EXPECT_TRUE(library.UnsavedTilesets().empty());
  a.Editor = MakeObstacle(2, 2, {});  // the editor's workspace is never stored
  EXPECT_TRUE(library.UnsavedTilesets().empty());
  a.Palette[9] = PaletteEntry{1, 1, 1, 0};
  EXPECT_FALSE(library.UnsavedTilesets().empty());
  ASSERT_TRUE(library.SaveAll());
  EXPECT_TRUE(library.UnsavedTilesets().empty());

  // A new tileset counts once it holds something; a failed save leaves it counted.
  Tileset* added = library.AddTileset();
  EXPECT_TRUE(library.UnsavedTilesets().empty());
  added->AddSprite(MakePicture(ListWater, 7).Tile, ListWater);
  EXPECT_EQ(library.UnsavedTilesets(), (std::vector<const Tileset*>{added}));
  // Saving to a folder that does not exist fails. The remembered state may move on only after a
  // successful write, or the lost change would no longer be reported.
  added->FileName = dir.File("missing-folder/c.res");
  EXPECT_FALSE(library.SaveAll());
  EXPECT_EQ(library.UnsavedTilesets(), (std::vector<const Tileset*>{added}));

  // The built-in tileset held in memory has nothing to save.
  TempDir empty;
  TilesetLibrary builtIn;
  builtIn.Create(empty.Path());
  EXPECT_TRUE(builtIn.UnsavedTilesets().empty());
}

// The own folder is read first, then the shared one, and a shared file is skipped when the own
// folder has a file of the same name. Writing goes to the own folder, so the shared files stay
// byte for byte as they were.
TEST(TilesetLibrary, SharedFolderIsReadAfterTheOwnAndNeverWritten) {
  TempDir own, shared;
  writeNamed(shared.File("DefaultTileset.res"), {"shared default"});
  writeNamed(shared.File("Extra.res"), {"shared extra"});
  writeNamed(own.File("Mine.res"), {"mine"});
  TilesetLibrary library;
  library.Create(own.Path(), shared.Path());
  EXPECT_EQ(namesOf(library), (std::vector<std::string>{"mine", "shared default", "shared extra"}));
  const auto sharedBefore = ReadWholeFile(shared.File("DefaultTileset.res"));

  // A changed shared tileset is saved into the own folder under its file's name ...
  library.Items[1]->Name = "changed default";
  // Of the two shared tilesets just the changed one is written. Copying the other as well would
  // hide later versions of the shared file behind an old copy.
  ASSERT_TRUE(library.SaveAll());
  EXPECT_EQ(ReadWholeFile(shared.File("DefaultTileset.res")), sharedBefore);
  EXPECT_FALSE(FileExists(own.File("Extra.res")));  // unchanged: no copy
  ASSERT_EQ(readFile(own.File("DefaultTileset.res")).size(), 1u);
  EXPECT_EQ(readFile(own.File("DefaultTileset.res"))[0]->Name, "changed default");
  // ... and that copy is read in its place from then on.
  library.Create(own.Path(), shared.Path());
  EXPECT_EQ(namesOf(library), (std::vector<std::string>{"changed default", "mine", "shared extra"}));

  // Renaming a shared tileset's file puts the new file into the own folder too.
  library.Current = library.Items[2].get();
  RecordingHost host;
  ASSERT_TRUE(library.Rename("renamed", "Renamed", own.Path(), host));
  EXPECT_TRUE(FileExists(own.File("Renamed.res")));
  EXPECT_FALSE(FileExists(shared.File("Renamed.res")));
  EXPECT_TRUE(FileExists(shared.File("Extra.res")));  // the shared file is not ours to move
  EXPECT_TRUE(host.Disposed.empty());
}

// The second Create on the same library starts afresh: the built-in tileset from the first is gone
// once the shared folder has a file to offer.
TEST(TilesetLibrary, BuiltInOnlyWhenNeitherFolderHasATileset) {
  TempDir own, shared;
  TilesetLibrary library;
  library.Create(own.Path(), shared.Path());
  EXPECT_EQ(namesOf(library), std::vector<std::string>{MakeDefaultTileset()->Name});
  writeNamed(shared.File("DefaultTileset.res"), {"shared default"});
  library.Create(own.Path(), shared.Path());
  EXPECT_EQ(namesOf(library), std::vector<std::string>{"shared default"});
}
