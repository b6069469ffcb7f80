// Editing a tileset: the adding commands and their precondition, colour packs, the tileset
// picture and its hit test, picking, deleting and the equal-sprites listing.
#include <gtest/gtest.h>

#include "EditingWorkspace.h"
#include "TestSupport.h"
#include "TilesetTestKit.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// A loaded map of one tile with a recognisable palette.
void loadMap(MaxMap& map) {
  map.SetSize(ClassicMapSide, ClassicMapSide);
  TileRecord tile;
  AddTile(map, tile);
  // The first component falls as the third rises, so each entry is different and a copied palette
  // cannot be mistaken for an empty one.
  for (int i = 0; i < 256; ++i)
    map.Palette[i] = PaletteEntry{static_cast<uint8_t>(255 - i), 7, static_cast<uint8_t>(i), 0};
  map.BuildCells();
  map.Loaded = true;
}

// Land 1, Water 3, Beach 2 sprites (S = 195) and obstacles of heights 1 and 2.
std::unique_ptr<Tileset> hitTileset() {
  // A sprite takes 65 pixels, 64 and a gap, so Water, the longest list, gives S = 3 * 65 = 195.
  // The obstacles follow 2 pixels lower: the first at 197 and, 65 + 2 further down, the second at
  // 264.
  auto t = std::make_unique<Tileset>();
  t->Land.push_back(MakePicture(ListLand, 10));
  for (uint8_t i = 0; i < 3; ++i) t->Water.push_back(MakePicture(ListWater, static_cast<uint8_t>(20 + i)));
  for (uint8_t i = 0; i < 2; ++i) t->Beach.push_back(MakePicture(ListBeach, static_cast<uint8_t>(30 + i)));
  t->Obstacles.push_back(MakeObstacle(1, 1, {{{0, 0}, 150}}));
  t->Obstacles.push_back(MakeObstacle(4, 2, {{{0, 0}, 151}, {{3, 1}, 152}}));
  return t;
}

}  // namespace

TEST(TilesetEditing, ColourPacksGrowFromSingleColours) {
  EditingWorkspace e;
  loadMap(*e.ws.CurrentMap);
  SpriteGenerator& g = *e.ws.MainSpriteGenerator;
  g.LoadTile(MakePicture(ListLand, 4).Tile);
  // The sprite now has 4094 pixels of colour 4, one of 5 and one of 200, 4096 in all.
  g.Source.At(10, 10) = 200;

  // No tileset yet: one is added with the map's palette.
  ASSERT_TRUE(AddColourToCurrentTileset(e.ws, ListBeach, 200));
  Tileset* t = e.ws.Tilesets->Current;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Palette, e.ws.CurrentMap->Palette);
  ASSERT_EQ(t->Beach.size(), 1u);
  EXPECT_EQ(t->Beach[0].Kind, SpriteKindColourPack);
  EXPECT_EQ(t->Beach[0].List, ListBeach);
  EXPECT_EQ(t->Beach[0].Colours, (std::vector<uint8_t>{0, 200}));
  // A new pack opens with colour 0 at count 1, and each added colour gets count 4000, however many
  // pixels of it the sprite had.
  EXPECT_EQ(t->Beach[0].Counts, (std::vector<uint16_t>{1, 4000}));
  // The colour is gone from the sprite, and the returned list describes the sprite again.
  EXPECT_EQ(g.Source.At(10, 10), 0);

  // Taken before 5 and 6 are added, so the list still shows 5. Removing 200 and then 4 turned 1 +
  // 4094 pixels to 0, which gives the 4095 below.
  const std::optional<ReportTable> rows = AddColourToCurrentTileset(e.ws, ListWater, 4);
  AddColourToLastSample(e.ws, ListWater, 5);
  AddColourToLastSample(e.ws, ListWater, 6);
  ASSERT_EQ(t->Water.size(), 1u);
  EXPECT_EQ(t->Water[0].Colours, (std::vector<uint8_t>{0, 4, 5, 6}));
  EXPECT_EQ(t->Water[0].Counts, (std::vector<uint16_t>{1, 4000, 4000, 4000}));
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->Rows,
            (std::vector<std::vector<std::string>>{{"Colour #0 - 4095 pixels"}, {"Colour #5 - 1 pixels"}}));
}

TEST(TilesetEditing, AppendingToAnEmptyListStartsAPack) {
  Tileset t;
  // With false the colour joins the last sample, but the list has none, so a new pack is started.
  t.AddColour(ListLand, 9, false);
  ASSERT_EQ(t.Land.size(), 1u);
  EXPECT_EQ(t.Land[0].Colours, (std::vector<uint8_t>{0, 9}));
  EXPECT_EQ(t.Land[0].Counts, (std::vector<uint16_t>{1, 4000}));
  // Appending to a picture turns it into a pack of its list.
  t.Water.push_back(MakePicture(ListLand, 3));
  t.AddColour(ListWater, 12, false);
  EXPECT_EQ(t.Water[0].Kind, SpriteKindColourPack);
  EXPECT_EQ(t.Water[0].List, ListWater);
  // The pack made from a picture has no opening entry for colour 0, unlike one started in an empty
  // list.
  EXPECT_EQ(t.Water[0].Colours, (std::vector<uint8_t>{12}));
  EXPECT_EQ(t.Water[0].Counts, (std::vector<uint16_t>{4000}));
}

TEST(TilesetEditing, ColourZeroChangesNothing) {
  RecordingHost host;
  Tileset t;
  SpriteGenerator g;
  SystemRandom random;
  t.RenderPicture(g, random);
  // One value on, one below and one above the edges of the usable range of 1 to 255; cast to a
  // byte, 256 would turn into 0.
  for (int colour : {0, -3, 256}) {
    t.AddColour(ListLand, colour, true);
    t.AddColour(ListLand, colour, false);
  }
  EXPECT_TRUE(t.Land.empty());
  EXPECT_TRUE(t.Picture.has_value());
}

TEST(TilesetEditing, PreconditionOfTheAddingCommands) {
  EditingWorkspace e;
  e.ws.MainSpriteGenerator->LoadTile(MakePicture(ListLand, 4).Tile);
  // No map: a tileset is added but the command stops.
  EXPECT_FALSE(AddSpriteToCurrentTileset(e.ws, ListLand, false));
  ASSERT_EQ(e.ws.Tilesets->Items.size(), 1u);
  Tileset* t = e.ws.Tilesets->Current;
  EXPECT_TRUE(t->Land.empty());
  EXPECT_FALSE(AddColourToCurrentTileset(e.ws, ListLand, 4));
  // The refused colour command has not taken colour 4 out of the sprite either.
  EXPECT_EQ(e.ws.MainSpriteGenerator->Source.At(0, 0), 4);

  // With a map loaded the current tileset takes the map's palette, which the sprites index.
  loadMap(*e.ws.CurrentMap);
  t->Palette[5] = PaletteEntry{1, 2, 3, 0};
  // The last argument decides Animate: true gives 0 and false gives 1.
  ASSERT_TRUE(AddSpriteToCurrentTileset(e.ws, ListWater, true));
  EXPECT_EQ(e.ws.Tilesets->Items.size(), 1u);
  EXPECT_EQ(t->Palette, e.ws.CurrentMap->Palette);
  ASSERT_EQ(t->Water.size(), 1u);
  EXPECT_EQ(t->Water[0].Tile.Animate, 0);
  ASSERT_TRUE(AddSpriteToCurrentTileset(e.ws, ListWater, false));
  EXPECT_EQ(t->Water[1].Tile.Animate, 1);
  // Once it holds sprites, the tileset keeps the palette they index.
  const ColourPalette kept = t->Palette;
  // The map's palette changes after sprites were added; taking it over now would recolour them, as
  // their pixels are indices into the palette.
  e.ws.CurrentMap->Palette[9] = PaletteEntry{4, 4, 4, 0};
  ASSERT_TRUE(AddSpriteToCurrentTileset(e.ws, ListLand, false));
  ASSERT_TRUE(AddColourToCurrentTileset(e.ws, ListLand, 4));
  EXPECT_EQ(t->Palette, kept);
}

TEST(TilesetEditing, EditorClickPlacesOrMarksOnceAndNeedsACurrentTileset) {
  EditingWorkspace e;
  loadMap(*e.ws.CurrentMap);
  EditorClickMarks marks;
  // Unlike the adding commands, a click without a current tileset does not create one, and High()
  // stays at -1.
  ClickObstacleEditor(e.ws, MakePoint(70, 5), 0, marks);
  EXPECT_EQ(e.ws.Tilesets->High(), -1);  // no tileset is made for it

  Tileset& t = *e.ws.Tilesets->AddTileset();
  t.ResetEditor(2, 2);
  ClickObstacleEditor(e.ws, MakePoint(70, 5), 0, marks);
  ASSERT_EQ(t.Editor.Tiles.size(), 1u);
  EXPECT_EQ(t.Editor.Cells[0], MakePoint(1, 0));

  struct Case {
    bool nonPassable, passableAsLand;
    uint8_t passability;
  };
  // With both marks set, land wins.
  for (const Case c : {Case{true, false, PassBlocked}, Case{false, true, PassLand}, Case{true, true, PassLand}}) {
    SCOPED_TRACE(testing::Message() << c.nonPassable << c.passableAsLand);
    // Water is the outcome of none of the cases, so each click has to write its own value.
    t.Editor.Tiles[0].Passability = PassWater;
    marks = {c.nonPassable, c.passableAsLand};
    // (127, 63) is the last pixel of cell (1, 0), which holds the tile placed by the click at (70,
    // 5).
    ClickObstacleEditor(e.ws, MakePoint(127, 63), 0, marks);
    EXPECT_EQ(t.Editor.Tiles.size(), 1u);  // a mark places nothing
    EXPECT_EQ(t.Editor.Tiles[0].Passability, c.passability);
    EXPECT_FALSE(marks.NonPassable);
    EXPECT_FALSE(marks.PassableAsLand);
  }
  // Unticked again: the next click places a tile.
  ClickObstacleEditor(e.ws, MakePoint(0, 64), 0, marks);
  EXPECT_EQ(t.Editor.Tiles.size(), 2u);
}

TEST(TilesetEditing, TheListAddsEmptyTilesetsAndRenamesRowsInPlace) {
  RecordingHost host;
  Workspace ws(host, "/nonexistent");
  Tileset* first = AddEmptyTileset(ws);  // makes the library
  ASSERT_TRUE(ws.Tilesets);
  EXPECT_EQ(first->Name, "Tileset #0");
  EXPECT_EQ(first->Palette, ColourPalette{});  // no map: no palette to take
  loadMap(*ws.CurrentMap);
  Tileset* second = AddEmptyTileset(ws);
  EXPECT_EQ(ws.Tilesets->Current, second);
  EXPECT_EQ(second->Palette, ws.CurrentMap->Palette);
  EXPECT_TRUE(second->FileName.empty());

  EXPECT_TRUE(ws.Tilesets->RenameRow(0, "Лес"));
  EXPECT_EQ(first->Name, "Лес");
  EXPECT_TRUE(first->FileName.empty());
  // Two rows exist, 0 and 1, so -1 and 2 are the nearest wrong ones on each side.
  for (int row : {-1, 2}) EXPECT_FALSE(ws.Tilesets->RenameRow(row, "x"));
  EXPECT_EQ(second->Name, "Tileset #1");
}

TEST(TilesetEditing, AddedSpritesAndPacksKeepWhatTheyCopy) {
  Tileset t;
  SpriteGenerator g;
  SystemRandom random;
  TileRecord tile = MakePicture(ListLand, 40).Tile;
  tile.Marker = 1;
  tile.Passability = PassCoast;
  tile.Purity = 2;
  tile.SpriteNumber = 77;
  t.RenderPicture(g, random);
  t.AddSprite(tile, ListBeach);
  EXPECT_FALSE(t.Picture.has_value());
  ASSERT_EQ(t.Beach.size(), 1u);
  EXPECT_EQ(t.Beach[0].Tile, tile);
  EXPECT_EQ(t.Beach[0].Kind, SpriteKindPicture);
  EXPECT_TRUE(t.Beach[0].Colours.empty());

  g.LoadTile(tile);
  // The pack copies the generator's counted colours, so counting comes first: 4095 pixels of 40
  // and one of 41.
  g.CountColours(false);
  // Set to show that a pack does not take over the mix: its tile stays an empty record.
  g.Mix.Animate = 1;
  t.AddColourPack(ListWater, g);
  ASSERT_EQ(t.Water.size(), 1u);
  EXPECT_EQ(t.Water[0].Kind, SpriteKindColourPack);
  EXPECT_EQ(t.Water[0].Colours, (std::vector<uint8_t>{40, 41}));
  EXPECT_EQ(t.Water[0].Counts, (std::vector<uint16_t>{4095, 1}));
  EXPECT_EQ(t.Water[0].Tile, TileRecord{});
}

TEST(TilesetEditing, HitTest) {
  const auto t = hitTileset();
  ASSERT_EQ(t->SpriteAreaHeight(), 195);
  struct Case {
    int x, y;
    uint8_t what;
    uint8_t list;
    int index;
  };
  // Edges belong to different neighbours: the gap column x = 64 already counts as Water, while the
  // gap row y = 64 still counts as sprite 0, since 64 / 65 = 0. Obstacles exclude both ends: the
  // first, from 197 to 197 + 65 = 262, is hit from 198 to 261. Their width is not checked, so x =
  // 500 hits one that is a single cell wide.
  const Case cases[] = {
      {70, 140, TilesetHit::Sprite, ListWater, 2},
      {64, 0, TilesetHit::Sprite, ListWater, 0},
      {63, 0, TilesetHit::Sprite, ListLand, 0},
      {0, 64, TilesetHit::Sprite, ListLand, 0},
      {0, 65, TilesetHit::Nothing, 0, -1},  // Land has one sprite only
      {129, 100, TilesetHit::Sprite, ListBeach, 1},
      {195, 0, TilesetHit::Sprite, ListBeach, 0},
      {196, 0, TilesetHit::Nothing, 0, -1},
      {70, 195, TilesetHit::Nothing, 0, -1},  // y = S: index 3 is past Water's end
      {10, 196, TilesetHit::Nothing, 0, -1},  // S + 1
      {10, 197, TilesetHit::Nothing, 0, -1},  // the first obstacle's start
      {10, 198, TilesetHit::Obstacle, 0, 0},
      {500, 261, TilesetHit::Obstacle, 0, 0},
      {10, 262, TilesetHit::Nothing, 0, -1},  // start + 65
      {10, 265, TilesetHit::Obstacle, 0, 1},  // the second starts at 264
      {10, 393, TilesetHit::Obstacle, 0, 1},
      {10, 394, TilesetHit::Nothing, 0, -1},
      {-1, 10, TilesetHit::Nothing, 0, -1},
      {10, -1, TilesetHit::Nothing, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const TilesetHit hit = t->HitTest(c.x, c.y);
    EXPECT_EQ(hit.What, c.what);
    EXPECT_EQ(hit.Index, c.index);
    if (c.what == TilesetHit::Sprite) {
      EXPECT_EQ(hit.List, c.list);
    }
  }
  Tileset spritesOnly;
  spritesOnly.Obstacles.push_back(MakeObstacle(1, 1, {{{0, 0}, 1}}));
  // Without sprites the obstacles start at 0 and y = 0 is the sprite area.
  EXPECT_EQ(spritesOnly.HitTest(10, 0).What, TilesetHit::Nothing);
  // The 2 pixels between sprites and obstacles are left out when there are no sprites; with them,
  // y = 1 would be a miss.
  EXPECT_EQ(spritesOnly.HitTest(10, 1).What, TilesetHit::Obstacle);
}

TEST(TilesetEditing, PickAtLoadsTheSpriteOrTheObstacle) {
  auto t = hitTileset();
  t->Palette[3] = PaletteEntry{9, 8, 7, 0};
  SpriteGenerator g;
  // x = 70 lies in the Water column and 140 / 65 = 2, so this picks the third Water sprite, into
  // both Source and Mix.
  t->PickAt(70, 140, g);
  EXPECT_TRUE(g.SpriteLoaded);
  EXPECT_EQ(g.Source, t->Water[2].Tile);
  EXPECT_EQ(g.Mix, t->Water[2].Tile);
  EXPECT_EQ(g.Palette, t->Palette);

  t->PickAt(10, 300, g);
  EXPECT_EQ(t->Editor.Width, 4);
  EXPECT_EQ(t->Editor.Height, 2);
  ASSERT_EQ(t->Editor.Tiles.size(), 2u);
  EXPECT_EQ(t->Editor.Cells[1], MakePoint(3, 1));
  // A miss leaves the generator's sprite alone.
  t->PickAt(300, 10, g);
  EXPECT_EQ(g.Source, t->Water[2].Tile);
}

TEST(TilesetEditing, DeleteAtRemovesTheHitItem) {
  auto t = hitTileset();
  SpriteGenerator g;
  SystemRandom random;
  t->RenderPicture(g, random);
  // A miss, as 196 lies between the sprites and the first obstacle. It returns false yet still
  // drops the cached picture.
  EXPECT_FALSE(t->DeleteAt(10, 196));
  EXPECT_FALSE(t->Picture.has_value());
  EXPECT_EQ(t->Water.size(), 3u);
  const TileRecord third = t->Water[2].Tile;
  EXPECT_TRUE(t->DeleteAt(70, 70));
  ASSERT_EQ(t->Water.size(), 2u);
  EXPECT_EQ(t->Water[1].Tile, third);
  // The sprite area shrank to 130: the first obstacle starts at 132.
  EXPECT_TRUE(t->DeleteAt(0, 133));
  // With the old height of 195, y = 133 would have fallen into the sprite area, where Land has no
  // third sprite.
  ASSERT_EQ(t->Obstacles.size(), 1u);
  EXPECT_EQ(t->Obstacles[0].Width, 4);
}

TEST(TilesetEditing, PictureLayout) {
  auto t = hitTileset();
  // Goes into the second Land place, y from 65 to 128. Colour 0 is in the pack with count 1, yet
  // no pixel of the texture may be 0.
  t->Land.push_back(MakeColourPack(ListLand, {0, 66, 67}, {1, 4000, 200}));
  for (int i = 0; i < 256; ++i) t->Palette[i] = PaletteEntry{static_cast<uint8_t>(i), 1, 2, 0};
  SpriteGenerator g;
  SystemRandom random;
  const Picture8& p = t->RenderPicture(g, random);
  // A 4-cell obstacle makes it 260 wide; the second obstacle ends at 264 + 130.
  EXPECT_EQ(p.Width, 260);
  EXPECT_EQ(p.Height, 394);
  EXPECT_EQ(p.Colours, t->Palette);
  EXPECT_TRUE(t->Canvas.empty());
  EXPECT_EQ(p.At(0, 0), 10);
  EXPECT_EQ(p.At(1, 0), 11);  // pixel 1 of the row: upright
  EXPECT_EQ(p.At(64, 0), 0);  // the gap column
  EXPECT_EQ(p.At(65, 130), 22);
  EXPECT_EQ(p.At(130, 65), 31);
  EXPECT_EQ(p.At(200, 10), 0);
  // The pack is a texture of its colours.
  for (int y = 65; y < 129; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_TRUE(p.At(x, y) == 66 || p.At(x, y) == 67) << x << ", " << y;
  EXPECT_EQ(p.At(5, 197), 150);
  EXPECT_EQ(p.At(5, 196), 0);
  EXPECT_EQ(p.At(5, 264), 151);
  // The last pixel of the tile in cell (3, 1): cells are 65 apart here too, so it lies at (258,
  // 392).
  EXPECT_EQ(p.At(3 * 65 + 63, 264 + 65 + 63), 152);
  EXPECT_EQ(p.At(65, 264), 0);  // no tile at cell (1, 0)
  // Cached until something changes.
  EXPECT_EQ(&t->RenderPicture(g, random), &p);

  Tileset empty;
  const Picture8& none = empty.RenderPicture(g, random);
  // The width does not fall below the three columns, 3 * 65 = 195, even with nothing to draw.
  EXPECT_EQ(none.Width, 195);
  EXPECT_EQ(none.Height, 0);
}

TEST(TilesetEditing, ObstacleTilesOutsideThePictureAreDropped) {
  Tileset t;
  Obstacle obstacle = MakeObstacle(1, 1, {{{0, 0}, 5}});
  // One cell left of the 1 x 1 obstacle and one far past its lower right; neither may widen the
  // picture or be written into it.
  for (const Point cell : {MakePoint(-1, 0), MakePoint(7, 3)}) {
    obstacle.Tiles.push_back(MakeObstacleTile(6, PassBlocked));
    obstacle.Cells.push_back(cell);
  }
  t.Obstacles.push_back(obstacle);
  SpriteGenerator g;
  SystemRandom random;
  const Picture8& p = t.RenderPicture(g, random);
  EXPECT_EQ(p.Width, 195);
  EXPECT_EQ(p.Height, 65);
  EXPECT_EQ(p.At(0, 0), 5);
}

TEST(TilesetEditing, EqualSpritesReport) {
  TilesetLibrary library;
  // With a single tileset there is no other to compare with, so there is no report.
  library.Items.push_back(MakeSmallTileset("A", 70));
  EXPECT_FALSE(library.EqualSpritesReport().has_value());
  library.Items.push_back(MakeSmallTileset("B", 1));
  library.Items.push_back(MakeSmallTileset("C", 3));
  const TileRecord shared = library.Items[0]->Land[0].Tile;
  library.Items[1]->Water.push_back(MakePicture(ListWater, 0));
  // Equality goes by pixels alone: the rest of the record is not copied.
  library.Items[1]->Water.back().Tile.Pixels = shared.Pixels;
  library.Items[2]->Beach.push_back(MakePicture(ListBeach, 0));
  library.Items[2]->Beach.back().Tile.Pixels = shared.Pixels;
  // C now holds the sprite twice, in Beach and in Land, hence the 2 times in the rows that name C
  // as the other tileset.
  library.Items[2]->Land.push_back(library.Items[2]->Beach.back());
  // A colour pack with the same (zero) pixels as another pack counts for nothing.
  const std::optional<ReportTable> report = library.EqualSpritesReport();
  ASSERT_TRUE(report);
  ASSERT_EQ(report->Columns.size(), 1u);
  EXPECT_EQ(report->Columns[0].Title, "SpriteCollections");
  EXPECT_EQ(report->Columns[0].Width, 200);
  // Rows go by list first and then by tileset. Copies inside the same tileset are not counted, so
  // C Land #2 says nothing about C Beach #2.
  const std::vector<std::vector<std::string>> expected = {
      {"A Land #0 = B 1 times"},  {"A Land #0 = C 2 times"},  {"C Land #2 = A 1 times"},
      {"C Land #2 = B 1 times"},  {"B Water #1 = A 1 times"}, {"B Water #1 = C 2 times"},
      {"C Beach #2 = A 1 times"}, {"C Beach #2 = B 1 times"},
  };
  EXPECT_EQ(report->Rows, expected);
}

TEST(TilesetEditing, CopyMapPalette) {
  MaxMap map;
  map.Palette[1] = PaletteEntry{4, 5, 6, 0};
  Tileset t;
  t.CopyMapPalette(map);
  EXPECT_EQ(t.Palette, ColourPalette{});
  map.Loaded = true;
  SystemRandom random;
  SpriteGenerator generator;
  // Caches a picture in the old colours, so that the check at the end fails if the palette is
  // copied without dropping it.
  t.RenderPicture(generator, random);
  t.CopyMapPalette(map);
  EXPECT_EQ(t.Palette, map.Palette);
  // The picture is drawn again in the new colours.
  EXPECT_EQ(t.RenderPicture(generator, random).Colours[1], map.Palette[1]);
}
