// The obstacle editor: placing, passability, removing, shifting, storing and loading, blocks
// from the map and the external picture, and the editor picture.
#include <gtest/gtest.h>

#include <cstdint>

#include "TestSupport.h"
#include "TilesetTestKit.h"
#include "common/RandomSources.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Picture8.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// A loaded map of width x height cells whose tile i is filled with 100 + i and has passability
// i % 4; cell (x, y) shows tile (x + y) % 5.
MaxMap mapOfFiveTiles(int width = ClassicMapSide, int height = ClassicMapSide) {
  MaxMap map;
  map.SetSize(width, height);
  for (int i = 0; i < 5; ++i) {
    TileRecord tile = MakeObstacleTile(static_cast<uint8_t>(100 + i), static_cast<uint8_t>(i % 4));
    // Nonzero values here let a whole-tile comparison notice a field lost in copying, as these
    // would otherwise match a freshly made tile.
    tile.Animate = 1;
    tile.Purity = 2;
    tile.Marker = 1;
    AddTile(map, tile);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) map.MapDataAt(x, y) = static_cast<uint16_t>((x + y) % 5);
  map.BuildCells();
  // The placing calls ignore a map that is not marked as loaded, so without this the editor would
  // stay empty.
  map.Loaded = true;
  return map;
}

}  // namespace

TEST(ObstacleEditor, PlacingTheSameCellTwiceKeepsTheSecondTile) {
  const MaxMap map = mapOfFiveTiles();
  Tileset t;
  t.ResetEditor(3, 2);
  // Positions are pixels in the editor picture, with 64 to a cell: (70, 10) and (100, 63) both
  // fall in cell (1, 0), so the second call replaces the first tile.
  t.PlaceMapTile(map, 70, 10, 1);
  t.PlaceMapTile(map, 100, 63, 2);
  ASSERT_EQ(t.Editor.Tiles.size(), 1u);
  EXPECT_EQ(t.Editor.Cells[0], MakePoint(1, 0));
  EXPECT_EQ(t.Editor.Tiles[0], map.Tiles[2]);
  // Pixel row 64 is the first one of the second cell row, which gives cell (0, 1).
  t.PlaceMapTile(map, 0, 64, 0);
  EXPECT_EQ(t.Editor.Cells.back(), MakePoint(0, 1));
  // Tiles outside the map and an unloaded map place nothing.
  t.PlaceMapTile(map, 0, 0, 5);
  // The map has tiles 0 to 4, so 5 and -1 are the nearest indices on either side of the range.
  t.PlaceMapTile(map, 0, 0, -1);
  MaxMap notLoaded = map;
  notLoaded.Loaded = false;
  // The index is valid here, so only the cleared Loaded flag can stop the placing.
  t.PlaceMapTile(notLoaded, 0, 0, 1);
  t.PlaceTile(notLoaded, 0, 0, map.Tiles[1]);
  EXPECT_EQ(t.Editor.Tiles.size(), 2u);
}

TEST(ObstacleEditor, PassabilityAndRemovalAtACell) {
  const MaxMap map = mapOfFiveTiles();
  Tileset t;
  t.ResetEditor(2, 2);
  t.PlaceMapTile(map, 0, 0, 1);
  t.PlaceMapTile(map, 64, 0, 2);
  // Both boxes ticked: blocked first, then land.
  t.SetCellPassability(10, 10, PassBlocked);
  // The later call wins over the earlier one, so the order of the two calls decides the result.
  t.SetCellPassability(10, 10, PassLand);
  EXPECT_EQ(t.Editor.Tiles[0].Passability, PassLand);
  t.SetCellPassability(65, 1, PassBlocked);
  EXPECT_EQ(t.Editor.Tiles[1].Passability, PassBlocked);

  // Should two tiles share a cell, removal takes the later one.
  t.Editor.Tiles.push_back(map.Tiles[3]);
  // Tiles and Cells run in parallel, so both need an entry. They are filled by hand because
  // PlaceMapTile would replace the tile already on the cell.
  t.Editor.Cells.push_back(MakePoint(1, 0));
  t.RemoveTileAt(64, 0);
  ASSERT_EQ(t.Editor.Tiles.size(), 2u);
  // Value 102 is the tile placed first on cell (1, 0); the one added by hand held 103 and is gone.
  EXPECT_EQ(t.Editor.Tiles[1].At(0, 0), 102);
  // Pixel (127, 63) is the last one of cell (1, 0), so this removes the remaining tile there.
  t.RemoveTileAt(127, 63);
  t.RemoveTileAt(127, 63);  // nothing left there
  ASSERT_EQ(t.Editor.Tiles.size(), 1u);
  EXPECT_EQ(t.Editor.Tiles[0].At(0, 0), 101);
  t.ShiftTiles(1, 1);
  EXPECT_EQ(t.Editor.Cells[0], MakePoint(1, 1));
}

TEST(ObstacleEditor, StoreObstacleBuildsTheGrid) {
  const MaxMap map = mapOfFiveTiles();
  Tileset t;
  SpriteGenerator g;
  SystemRandom random;
  // Rendering before the store lets the check on Picture below show that StoreObstacle drops a
  // picture made earlier.
  t.RenderPicture(g, random);
  t.ResetEditor(3, 2);
  t.PlaceMapTile(map, 64, 64, 3);  // passability 3 at (1, 1)
  t.StoreObstacle();
  EXPECT_FALSE(t.Picture.has_value());
  ASSERT_EQ(t.Obstacles.size(), 1u);
  const Obstacle& stored = t.Obstacles[0];
  EXPECT_EQ(stored.Width, 3);
  EXPECT_EQ(stored.Height, 2);
  // The grid holds the tile's passability where a tile lies and 5 where the cell is empty.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(stored.GridAt(x, y), x == 1 && y == 1 ? 3 : 5) << x << ", " << y;
  EXPECT_EQ(stored.Tiles, t.Editor.Tiles);
  // A deep copy: the workspace goes on by itself.
  t.PlaceMapTile(map, 0, 0, 0);
  EXPECT_EQ(t.Obstacles[0].Tiles.size(), 1u);
}

TEST(ObstacleEditor, ShiftedOutTilesAreStoredButNotDrawnOrGridded) {
  const MaxMap map = mapOfFiveTiles();
  Tileset t;
  t.ResetEditor(2, 1);
  t.PlaceMapTile(map, 0, 0, 2);  // passability 2
  // Shifting moves the cells without clipping, so the tile stays in the list at a column left of
  // the editor.
  t.ShiftTiles(-1, 0);
  EXPECT_EQ(t.Editor.Cells[0], MakePoint(-1, 0));
  const std::optional<Picture8> view = t.RenderEditor(true);
  ASSERT_TRUE(view);
  // The loops start at 1 and skip x = 64 because the grid lines lie on the first pixel row and
  // column of each cell. Everything else must be background.
  for (int y = 1; y < 64; ++y)
    for (int x = 1; x < 128; ++x)
      if (x != 64) {
        ASSERT_EQ(view->At(x, y), 0) << x << ", " << y;
      }
  t.StoreObstacle();
  ASSERT_EQ(t.Obstacles[0].Tiles.size(), 1u);
  EXPECT_EQ(t.Obstacles[0].Cells[0], MakePoint(-1, 0));
  // The stored tile has no grid entry of its own, so both cells count as empty; its column of -1
  // must not be used as an index.
  EXPECT_EQ(t.Obstacles[0].Grid, (std::vector<uint8_t>{5, 5}));
}

TEST(ObstacleEditor, LoadObstacleGoesThroughTheFileCode) {
  Tileset t;
  Obstacle obstacle = MakeObstacle(2, 2, {{{0, 0}, 1}, {{1, 0}, 2}, {{0, 1}, 3}, {{1, 1}, 4}});
  for (int i = 0; i < 4; ++i) {
    // Consecutive numbers, 40 to 43, survive the load because the loaded tiles are numbered on
    // from the first one.
    obstacle.Tiles[i].SpriteNumber = 40 + i;
    // These three fields are set so that the zeros expected after loading prove that they were
    // reset.
    obstacle.Tiles[i].Animate = 1;
    obstacle.Tiles[i].Marker = 1;
    obstacle.Tiles[i].Purity = 2;
  }
  t.Obstacles.push_back(obstacle);
  // Two tiles on one cell: only the later survives the round trip.
  Obstacle twice = MakeObstacle(1, 1, {{{0, 0}, 7}, {{0, 0}, 8}});
  twice.Tiles[0].SpriteNumber = 9;
  t.Obstacles.push_back(twice);

  // A size unlike that of either obstacle shows that loading replaces the editor's size too.
  t.ResetEditor(5, 5);
  t.LoadObstacle(0);
  EXPECT_EQ(t.Editor.Width, 2);
  EXPECT_EQ(t.Editor.Height, 2);
  ASSERT_EQ(t.Editor.Tiles.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.Editor.Tiles[i].SpriteNumber, 40 + i);
    EXPECT_EQ(t.Editor.Tiles[i].Pixels, obstacle.Tiles[i].Pixels);
    EXPECT_EQ(t.Editor.Tiles[i].Passability, PassBlocked);
    EXPECT_EQ(t.Editor.Tiles[i].Animate, 0);
    EXPECT_EQ(t.Editor.Tiles[i].Marker, 0);
    EXPECT_EQ(t.Editor.Tiles[i].Purity, 0);
  }
  EXPECT_EQ(t.Editor.Cells, obstacle.Cells);
  EXPECT_EQ(t.Editor.Grid, obstacle.Grid);

  t.LoadObstacle(1);
  ASSERT_EQ(t.Editor.Tiles.size(), 1u);
  EXPECT_EQ(t.Editor.Tiles[0].At(0, 0), 8);
  EXPECT_EQ(t.Editor.Tiles[0].SpriteNumber, 10);  // counting on from the first tile's 9
  // An index outside the obstacles changes nothing.
  t.LoadObstacle(2);
  // Two obstacles are stored, so 2 is the first index past the end.
  t.LoadObstacle(-1);
  EXPECT_EQ(t.Editor.Tiles.size(), 1u);
}

TEST(ObstacleEditor, ResetEditorKeepsSizesInTheFileRange) {
  Tileset t;
  // Each side is held to 0..255, so -2 becomes 0 and 300 becomes 255.
  t.ResetEditor(-2, 300);
  EXPECT_EQ(t.Editor.Width, 0);
  EXPECT_EQ(t.Editor.Height, 255);
  EXPECT_TRUE(t.Editor.Tiles.empty());
  // With a width of 0 there are no pixels to draw, so the result is empty rather than a picture of
  // no size.
  EXPECT_FALSE(t.RenderEditor(false).has_value());
}

TEST(ObstacleEditor, CopyMapBlockTakesOnlyTheMapsOwnCells) {
  // Blocks over the right and bottom edges of maps of several sizes: cells past the edge stay empty.
  struct Case {
    // Map size, then the map cell at the block's top left. The expected cells are listed column by
    // column, the order in which the block is copied.
    int width, height, cx, cy;
    std::vector<Point> cells;
  } cases[] = {
      {112, 112, 110, 3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {64, 64, 62, 62, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {60, 80, 58, 70, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {60, 80, 10, 79, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const MaxMap map = mapOfFiveTiles(c.width, c.height);
    Tileset t;
    // In the first case the block covers columns 110 to 112 of a map whose last column is 111, so
    // its third column stays empty.
    t.CopyMapBlock(map, c.cx, c.cy, 3, 2);
    // The editor keeps the requested size even when the map fills only part of it.
    EXPECT_EQ(t.Editor.Width, 3);
    EXPECT_EQ(t.Editor.Height, 2);
    EXPECT_EQ(t.Editor.Cells, c.cells);
    ASSERT_EQ(t.Editor.Tiles.size(), c.cells.size());
    // The expected tile follows the helper's (x + y) % 5 on map coordinates: the first case starts
    // at 110 + 3 = 113, which is tile 3.
    for (size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(t.Editor.Tiles[i], map.Tiles[(c.cx + c.cells[i].x + c.cy + c.cells[i].y) % 5]);
  }
}

TEST(ObstacleEditor, SizeSettersKeepTilesAndTheFileRange) {
  const MaxMap map = mapOfFiveTiles();
  struct Case {
    int typed;
    uint16_t kept;
  };
  // The limit must apply before the value is narrowed: 99999 cut to 16 bits would be 34463, and
  // 256 cut to 8 bits would be 0.
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{7, 7}, Case{255, 255}, Case{256, 255}, Case{99999, 255},
                       Case{INT32_MIN, 0}}) {
    SCOPED_TRACE(c.typed);
    Tileset t;
    t.ResetEditor(2, 3);
    t.PlaceMapTile(map, 0, 0, 1);
    t.SetEditorWidth(c.typed);
    EXPECT_EQ(t.Editor.Width, c.kept);
    EXPECT_EQ(t.Editor.Height, 3);
    t.SetEditorHeight(c.typed);
    EXPECT_EQ(t.Editor.Height, c.kept);
    // Shrinking the editor, even to nothing, drops no tile.
    EXPECT_EQ(t.Editor.Tiles.size(), 1u);
  }
}

TEST(ObstacleEditor, CopyPictureBlockCutsWindowsFromTheLastOne) {
  RecordingHost host;
  const MaxMap map = mapOfFiveTiles();
  SpriteGenerator picture;
  // The picture is three windows wide and one high, filled with 10, 11 and 12 from left to right.
  picture.PictureWidth = 192;
  picture.PictureHeight = 64;
  picture.PicturePixels.resize(192 * 64);
  for (int x = 0; x < 192; ++x)
    for (int y = 0; y < 64; ++y) picture.PictureAt(x, y) = static_cast<uint8_t>(x / 64 + 10);
  picture.PictureLoaded = true;
  // The window cut last is where the block starts, so this call has to come before
  // CopyPictureBlock.
  ASSERT_TRUE(picture.CutWindow(64, 0, host));
  Tileset t;
  t.CopyPictureBlock(map, picture, 2, 2, host);
  EXPECT_EQ(t.Editor.Width, 2);
  // Windows (64, 64) and (128, 64) do not fit: their cells stay empty instead of repeating
  // the window cut before them, and the block is reported once.
  EXPECT_EQ(host.Messages, (std::vector<std::string>{"Out of range"}));
  EXPECT_EQ(t.Editor.Cells, (std::vector<Point>{{0, 0}, {1, 0}}));
  ASSERT_EQ(t.Editor.Tiles.size(), 2u);
  // The block starts at x = 64, so its top row takes the second and third windows, with values 11
  // and 12.
  const uint8_t expected[2] = {11, 12};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(t.Editor.Tiles[i].At(5, 5), expected[i]) << i;
    EXPECT_EQ(t.Editor.Tiles[i].Passability, PassBlocked);
  }

  // A block that fits says nothing.
  host.Messages.clear();
  // Starting at x = 0, three windows of 64 fill the width of 192 exactly.
  ASSERT_TRUE(picture.CutWindow(0, 0, host));
  t.CopyPictureBlock(map, picture, 3, 1, host);
  EXPECT_EQ(t.Editor.Tiles.size(), 3u);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(ObstacleEditor, RenderEditorFramesAndPalette) {
  const MaxMap map = mapOfFiveTiles();
  Tileset t;
  // Each entry gets its own value, so a replaced colour can be told from a kept one.
  for (int i = 0; i < 256; ++i) t.Palette[i] = PaletteEntry{static_cast<uint8_t>(i), 0, 0, 0};
  t.ResetEditor(0, 5);
  EXPECT_FALSE(t.RenderEditor(true).has_value());
  t.ResetEditor(2, 1);
  t.PlaceMapTile(map, 64, 0, 1);  // water: frame index 2
  const std::optional<Picture8> plain = t.RenderEditor(false);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Width, 128);
  EXPECT_EQ(plain->Height, 64);
  // Index 1 draws the grid lines along the top and left of each cell, and index 0 is the empty
  // ground.
  EXPECT_EQ(plain->At(0, 0), 1);
  EXPECT_EQ(plain->At(0, 30), 1);
  EXPECT_EQ(plain->At(30, 0), 1);
  EXPECT_EQ(plain->At(30, 30), 0);
  EXPECT_EQ(plain->At(64, 0), 101);  // the tile covers the grid line
  EXPECT_EQ(plain->At(66, 10), 101);

  const std::optional<Picture8> framed = t.RenderEditor(true);
  ASSERT_TRUE(framed);
  // The frame is two rings, on the outermost pixels (0 and 63) and two pixels further in (2 and
  // 61). The tile shows between them, as the checks at offset 1 confirm.
  for (int offset : {0, 2, 61, 63}) {
    EXPECT_EQ(framed->At(64 + offset, 30), 2);
    EXPECT_EQ(framed->At(90, offset), 2);
  }
  EXPECT_EQ(framed->At(65, 30), 101);
  EXPECT_EQ(framed->At(90, 1), 101);
  // Index 4 is the red frame of a blocked tile, so the entry {0, 0, 255, 0} lists blue first and
  // red third.
  const PaletteEntry replaced[5] = {
      {128, 128, 128, 0}, {0, 128, 0, 0}, {255, 0, 0, 0}, {128, 0, 0, 0}, {0, 0, 255, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(framed->Colours[i], replaced[i]) << i;
  // Only the first five colours give way to the editor's own; from index 5 on the tileset's
  // palette is kept.
  EXPECT_EQ(framed->Colours[5], t.Palette[5]);
}

TEST(ObstacleEditor, SaveToFileWritesCurObtacleBmp) {
  TempDir dir;
  const MaxMap map = mapOfFiveTiles();
  Tileset t;
  // A new tileset has an empty editor, so there is no picture to save and no file may appear.
  EXPECT_FALSE(t.SaveEditorToFile(true, dir.Path()));
  EXPECT_FALSE(FileExists(dir.File("CurObtacle.bmp")));
  t.ResetEditor(1, 2);
  t.PlaceMapTile(map, 0, 64, 3);
  ASSERT_TRUE(t.SaveEditorToFile(true, dir.Path()));
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(dir.File("CurObtacle.bmp"));
  ASSERT_TRUE(bytes);
  const std::optional<Picture8> back = DecodeBmp8(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pixels, t.RenderEditor(true)->Pixels);
  // The tile was placed at pixel row 64, so its frame begins there, in the lower of the two cells.
  EXPECT_EQ(back->At(0, 64), 4);  // red frame of the blocked tile

  Message error;
  // The folder does not exist and saving does not make it; the message must name the file that
  // could not be written.
  EXPECT_FALSE(t.SaveEditorToFile(true, dir.File("missing") + "/", &error));
  EXPECT_NE(error.En.find("CurObtacle.bmp"), std::string::npos) << error.En;
}
