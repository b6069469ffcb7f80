// The undo steps of tileset edits: the difference of the tileset before and after an edit,
// applied backwards and forwards, and refused when the tileset no longer holds what it expects.
#include <gtest/gtest.h>

#include <functional>

#include "TilesetTestKit.h"
#include "common/RandomSources.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetEdit.h"

namespace {
// The parts of a tileset an edit may change, for comparing whole states.
struct State {
  std::vector<TileSample> Land, Water, Beach;
  std::vector<Obstacle> Obstacles;
  Obstacle Editor;
  ColourPalette Palette;
  bool operator==(const State&) const = default;
};
State stateOf(const Tileset& t) { return {t.Land, t.Water, t.Beach, t.Obstacles, t.Editor, t.Palette}; }
}  // namespace

TEST(TilesetEditTest, EveryKindOfEditGoesBackAndForthExactly) {
  const struct {
    const char* name;
    std::function<void(Tileset&)> edit;
  } cases[] = {
      {"sprite added", [](Tileset& t) { t.AddSprite(MakePicture(ListWater, 9).Tile, ListWater); }},
      {"colour joins the last pack", [](Tileset& t) { t.AddColour(ListLand, 99, false); }},
      {"sprite deleted from the middle", [](Tileset& t) { t.Land.erase(t.Land.begin()); }},
      {"obstacle stored", [](Tileset& t) {
         t.ResetEditor(2, 1);
         t.Editor.Tiles.push_back(MakeObstacleTile(5, PassLand));
         t.Editor.Cells.push_back(MakePoint(0, 0));
         t.StoreObstacle();
       }},
      {"editor shifted", [](Tileset& t) {
         t.Editor = MakeObstacle(3, 3, {{MakePoint(1, 1), 4}});
         t.ShiftTiles(1, 0);
       }},
      {"palette", [](Tileset& t) { t.Palette[7] = PaletteEntry{1, 2, 3, 0}; }},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Tileset> t = MakeSmallTileset("A");
    const State before = stateOf(*t);
    const TilesetSnapshot snapshot = CaptureTileset(*t);
    c.edit(*t);
    const State after = stateOf(*t);
    ASSERT_NE(before, after) << c.name;
    const TilesetEdit edit = TilesetEdit::Between(snapshot, *t);
    ASSERT_FALSE(edit.Empty()) << c.name;
    SpriteGenerator generator;
    SystemRandom random;
    t->RenderPicture(generator, random);
    EXPECT_TRUE(edit.Undo(*t, nullptr)) << c.name;
    EXPECT_EQ(stateOf(*t), before) << c.name;
    EXPECT_FALSE(t->Picture.has_value()) << c.name;  // the cached picture goes with the change
    EXPECT_TRUE(edit.Redo(*t, nullptr)) << c.name;
    EXPECT_EQ(stateOf(*t), after) << c.name;
  }
}

TEST(TilesetEditTest, NoChangeIsNoStepAndTheSpriteBelongsToColourRemovals) {
  std::unique_ptr<Tileset> t = MakeSmallTileset("A");
  EXPECT_TRUE(TilesetEdit::Between(CaptureTileset(*t), *t).Empty());

  TileRecord sprite = MakePicture(ListLand, 40).Tile;
  const TileRecord original = sprite;
  const TilesetSnapshot snapshot = CaptureTileset(*t, &sprite);
  for (uint8_t& pixel : sprite.Pixels)
    if (pixel == 41) pixel = 0;
  const TilesetEdit removal = TilesetEdit::Between(snapshot, *t, &sprite);
  ASSERT_FALSE(removal.Empty());
  EXPECT_TRUE(removal.ChangesSprite());
  EXPECT_FALSE(removal.Undo(*t, nullptr));  // no sprite to put it back into
  EXPECT_TRUE(removal.Undo(*t, &sprite));
  EXPECT_EQ(sprite, original);
}

TEST(TilesetEditTest, AnEditIntoANewTilesetGoesBackToAnEmptyOneWithItsPalette) {
  Tileset t;
  t.Palette[3] = PaletteEntry{9, 9, 9, 0};
  const TilesetSnapshot created = NewTilesetState(t);
  t.AddSprite(MakePicture(ListLand, 12).Tile, ListLand);
  const TilesetEdit edit = TilesetEdit::Between(created, t);
  ASSERT_TRUE(edit.Undo(t, nullptr));
  EXPECT_TRUE(t.Land.empty());
  EXPECT_EQ(t.Palette[3], (PaletteEntry{9, 9, 9, 0}));
}

TEST(TilesetEditTest, ATilesetChangedBehindTheHistorysBackIsLeftAlone) {
  std::unique_ptr<Tileset> t = MakeSmallTileset("A");
  const TilesetSnapshot snapshot = CaptureTileset(*t);
  t->AddSprite(MakePicture(ListBeach, 5).Tile, ListBeach);
  t->Editor = MakeObstacle(2, 2, {});
  const TilesetEdit edit = TilesetEdit::Between(snapshot, *t);
  // The added sprite is gone already: the step does not fit, nothing of it is applied.
  t->Beach.clear();
  const State changed = stateOf(*t);
  EXPECT_FALSE(edit.Undo(*t, nullptr));
  EXPECT_EQ(stateOf(*t), changed);
  EXPECT_FALSE(edit.Redo(*t, nullptr));
}
