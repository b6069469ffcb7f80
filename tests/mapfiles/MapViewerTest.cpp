#include <gtest/gtest.h>

#include "EditingWorkspace.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "generator/MapGenerator.h"
#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MapViewer.h"
#include "mapfiles/MaxMap.h"

TEST(MapViewer, DragStopsWithThePictureEdge50PxInside) {
  struct Case {
    int start, move, box, picture, expected;
  };
  const Case cases[] = {
      {0, 100000, 800, 1792, 50},            // far right: left edge 50 px inside
      {0, -100000, 800, 1792, 800 - 1792 - 50},  // far left: right edge 50 px inside
      {0, 30, 800, 1792, 30},
      {0, -100000, 800, 300, 50},  // smaller than the box: the upper bound, applied last, wins
      {0, 100000, 800, 300, 50},
      {0, -100000, 800, 1000, -250},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClampPan(c.start + c.move, c.box, c.picture), c.expected) << c.move << " in " << c.box;
  }

  MaxMap map = NumberedMap();
  RecordingHost host;
  MapViewer viewer;
  viewer.PointerMoved(MakePoint(400, 300), false, 800, 600);
  EXPECT_EQ(viewer.Pan, MakePoint(0, 0));  // no picture: nothing to drag
  ASSERT_EQ(viewer.Render(map, 4, host), MapViewer::Rendered::Built);
  EXPECT_TRUE(viewer.PointerMoved(MakePoint(5000, 5000), true, 800, 600));
  EXPECT_EQ(viewer.Pan, MakePoint(50, 50));
  EXPECT_TRUE(viewer.PointerMoved(MakePoint(-5000, -5000), true, 800, 600));
  EXPECT_EQ(viewer.Pan, MakePoint(800 - 1792 - 50, 600 - 1792 - 50));
  EXPECT_FALSE(viewer.PointerMoved(MakePoint(0, 0), false, 800, 600));  // no button: no drag
  EXPECT_EQ(viewer.LastPointer, MakePoint(0, 0));
}

TEST(MapViewer, PictureSizesOfTheScaleAndOfMaximumScale) {
  MaxMap map = NumberedMap();
  RecordingHost host;
  MapViewer viewer;
  struct Case {
    int scale, side;
  };
  for (const Case c : {Case{4, 1792}, Case{2, 3584}, Case{64, 112}, Case{3, 112 * 21}}) {
    viewer.DropPicture();
    ASSERT_EQ(viewer.Render(map, c.scale, host), MapViewer::Rendered::Built);
    EXPECT_EQ(viewer.ViewerPicture->Width, c.side) << c.scale;
    EXPECT_EQ(viewer.ViewerPicture->Height, c.side) << c.scale;
    EXPECT_EQ(viewer.Render(map, c.scale, host), MapViewer::Rendered::Kept);
  }
  ASSERT_TRUE(viewer.RenderFullSize(map, host));
  EXPECT_EQ(viewer.ViewerPicture->Width, 7168);
  EXPECT_EQ(viewer.ViewerPicture->Height, 7168);
  // The full-size picture stays until something drops it.
  EXPECT_EQ(viewer.Render(map, 4, host), MapViewer::Rendered::Kept);
  EXPECT_EQ(viewer.ViewerPicture->Width, 7168);

  MaxMap empty;
  MapViewer none;
  EXPECT_FALSE(none.RenderFullSize(empty, host));
  EXPECT_EQ(none.Render(empty, 4, host), MapViewer::Rendered::Nothing);
  EXPECT_FALSE(none.ViewerPicture);
}

TEST(MapViewer, OverlayTintsWhileOnAndUntickingFreesTheGrid) {
  MaxMap map = NumberedMap();
  RecordingHost host;
  MapViewer viewer;
  ASSERT_EQ(viewer.Render(map, 16, host), MapViewer::Rendered::Built);
  const Picture8 plain = *viewer.ViewerPicture;

  viewer.SetPassability(map, true);
  ASSERT_TRUE(viewer.OverlayOn());
  EXPECT_EQ(viewer.PassGrid->At(0, 0), MarkBlue);  // tile 0 is water
  EXPECT_FALSE(viewer.ViewerPicture);
  ASSERT_EQ(viewer.Render(map, 16, host), MapViewer::Rendered::Built);
  EXPECT_EQ(viewer.ViewerPicture->Colours, map.TintPalette);
  EXPECT_NE(viewer.ViewerPicture->Pixels, plain.Pixels);

  viewer.SetPassability(map, false);
  EXPECT_FALSE(viewer.OverlayOn());
  EXPECT_FALSE(viewer.ViewerPicture);
  ASSERT_EQ(viewer.Render(map, 16, host), MapViewer::Rendered::Built);
  EXPECT_EQ(viewer.ViewerPicture->Pixels, plain.Pixels);
  EXPECT_EQ(viewer.ViewerPicture->Colours, map.Palette);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(MapViewer, AFullPaletteRefusesTheOverlayOnceAndDrawsWithoutTint) {
  MaxMap map = FullPaletteMap();
  RecordingHost host;
  MapViewer viewer;
  ASSERT_EQ(viewer.Render(map, 16, host), MapViewer::Rendered::Built);
  const Picture8 plain = *viewer.ViewerPicture;
  // Every try, the first and the ones after it (whose analysis is already done), gets the
  // message once and the untinted picture, never cells drawn in colour 0.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    viewer.SetPassability(map, true);
    EXPECT_EQ(viewer.Render(map, 16, host), MapViewer::Rendered::OverlayRefused) << attempt;
    EXPECT_FALSE(viewer.OverlayOn());
    ASSERT_EQ(host.Messages.size(), static_cast<size_t>(attempt));
    EXPECT_EQ(host.Messages.back(), PaletteTooFullMessage.En);
    ASSERT_TRUE(viewer.ViewerPicture);
    EXPECT_EQ(viewer.ViewerPicture->Pixels, plain.Pixels);
    EXPECT_EQ(viewer.ViewerPicture->Colours, map.Palette);
  }
}

TEST(MapViewer, ANewMapDropsThePictureTheOverlayAndThePickMode) {
  TempDir dir;
  MaxMap other = NumberedMap();
  ASSERT_TRUE(WriteMaxMap(other, dir.Path(), "other"));
  RecordingHost host;

  // A map read from a file, and a map compiled and handed over, both count as new.
  const std::function<void(MaxMap&)> newMaps[] = {
      [&](MaxMap& map) { ASSERT_TRUE(ReadMaxMap(map, dir.Path(), "other.wrl")); },
      [](MaxMap& map) { MapGenerator().HandOver(map); },
  };
  for (const auto& replace : newMaps) {
    MaxMap map = NumberedMap();
    MapViewer viewer;
    viewer.SetPassability(map, true);
    ASSERT_EQ(viewer.Render(map, 16, host), MapViewer::Rendered::Built);
    viewer.PickCornerMode = true;
    viewer.Pan = MakePoint(-900, -700);
    EXPECT_FALSE(viewer.Follow(map));
    EXPECT_TRUE(viewer.ViewerPicture);

    replace(map);
    // Even a viewer that is not told draws the new map untinted the next time it renders.
    MapViewer untold = viewer;
    untold.Render(map, 16, host);
    EXPECT_FALSE(untold.OverlayOn());
    EXPECT_FALSE(untold.PickCornerMode);
    if (untold.ViewerPicture) {
      EXPECT_EQ(untold.ViewerPicture->Colours, map.Palette);
    }

    EXPECT_TRUE(viewer.Follow(map));
    EXPECT_FALSE(viewer.ViewerPicture);
    EXPECT_FALSE(viewer.OverlayOn());
    EXPECT_FALSE(viewer.PickCornerMode);
    EXPECT_EQ(viewer.Pan, MakePoint(0, 0));  // the new map from its upper-left corner
    EXPECT_FALSE(viewer.Follow(map));
  }
}

TEST(MapViewer, APictureOfAnotherSizeIsBroughtBackIntoView) {
  // The 112-cell map at scale 4 is 1792 px square, at scale 64 112 px, in an 800 x 600 box.
  struct Case {
    int scale;
    Point pan, expected;
  };
  const Case cases[] = {
      {64, MakePoint(800 - 1792 - 50, 600 - 1792 - 50), MakePoint(50, 50)},  // dragged far, then small
      {64, MakePoint(0, 0), MakePoint(0, 0)},                                // as it starts
      {64, MakePoint(50, 30), MakePoint(50, 30)},                            // where a drag put it
      {4, MakePoint(800 - 1792 - 50, 600 - 1792 - 50), MakePoint(800 - 1792 - 50, 600 - 1792 - 50)},
      {4, MakePoint(-6000, 40), MakePoint(800 - 1792 - 50, 40)},  // panned on the full-size picture
      {4, MakePoint(300, -10), MakePoint(50, -10)},
  };
  MaxMap map = NumberedMap();
  RecordingHost host;
  for (const Case& c : cases) {
    MapViewer viewer;
    viewer.Pan = c.pan;
    viewer.KeepInView(800, 600);
    EXPECT_EQ(viewer.Pan, c.pan) << "no picture: nothing to keep in view";
    ASSERT_EQ(viewer.Render(map, c.scale, host), MapViewer::Rendered::Built);
    viewer.KeepInView(800, 600);
    EXPECT_EQ(viewer.Pan, c.expected) << "scale " << c.scale << " from " << c.pan.x << ", " << c.pan.y;
  }
}

TEST(MapViewer, APickOverCell10x20FillsTheEditorWithTheBlock) {
  EditingWorkspace editing;
  *editing.ws.CurrentMap = NumberedMap();
  MaxMap& map = *editing.ws.CurrentMap;
  MapViewer viewer;
  ASSERT_EQ(viewer.Render(map, 4, editing.host), MapViewer::Rendered::Built);
  const Point pointer = MakePoint(10 * 16 + 7, 20 * 16 + 15);

  EXPECT_EQ(viewer.PickBlock(editing.ws, pointer, 2, 2), nullptr);  // not in pick mode
  EXPECT_EQ(editing.ws.Tilesets->Current, nullptr);

  viewer.PickCornerMode = true;
  ASSERT_EQ(viewer.CellUnder(pointer), MakePoint(10, 20));
  EXPECT_EQ(CellReadoutText(*viewer.CellUnder(pointer)), "10x20");
  Tileset* tileset = viewer.PickBlock(editing.ws, pointer, 2, 2);
  ASSERT_NE(tileset, nullptr);
  EXPECT_EQ(tileset, editing.ws.Tilesets->Current);  // created, as there was none
  const Obstacle& editor = tileset->Editor;
  EXPECT_EQ(editor.Width, 2);
  EXPECT_EQ(editor.Height, 2);
  ASSERT_EQ(editor.Tiles.size(), 4u);
  for (size_t k = 0; k < editor.Tiles.size(); ++k) {
    const Point cell = editor.Cells[k];
    EXPECT_EQ(editor.Tiles[k].Pixels[0], map.CellAt(10 + cell.x, 20 + cell.y)) << cell.x << "," << cell.y;
  }
  EXPECT_TRUE(viewer.PickCornerMode);  // each further click picks again

  // Panned: the same map cell sits elsewhere in the box; left of the picture truncates to 0.
  viewer.Pan = MakePoint(-100, 40);
  EXPECT_EQ(viewer.CellUnder(MakePoint(10 * 16 + 7 - 100, 20 * 16 + 40)), MakePoint(10, 20));
  EXPECT_EQ(viewer.CellUnder(MakePoint(-100 - 8, 40)), MakePoint(0, 0));
}

TEST(MapViewer, ZoomKeepsTheCellUnderThePointer) {
  MaxMap map = NumberedMap();
  RecordingHost host;
  MapViewer viewer;
  ASSERT_EQ(viewer.Render(map, 4, host), MapViewer::Rendered::Built);
  viewer.Pan = MakePoint(-500, -300);
  const Point pointer = MakePoint(333, 222);
  const Point before = *viewer.CellUnder(pointer);
  for (const int scale : {8, 2, 3, 4}) {
    viewer.ZoomAround(pointer, scale, 800, 600);
    viewer.DropPicture();
    ASSERT_EQ(viewer.Render(map, scale, host), MapViewer::Rendered::Built);
    EXPECT_EQ(*viewer.CellUnder(pointer), before) << scale;
  }
  // A picture smaller than the box is held by the clamps instead.
  viewer.ZoomAround(pointer, 64, 800, 600);
  EXPECT_EQ(viewer.Pan, MakePoint(50, 50));
}

TEST(MapViewer, TheWheelStepsToTheNextCellSize) {
  struct Case {
    int scale, notches, expected;
  };
  const Case cases[] = {
      {4, 1, 3},    {3, 1, 2},    {2, 1, 2},   {4, 2, 2},     {4, -1, 5},    {11, -1, 13},
      {13, -1, 17}, {33, -1, 33}, {64, -1, 64}, {64, 1, 32},  {0, 0, 1},     {100, 0, 64},
      // 1: the full-size picture, larger cells than any slider position.
      {1, 0, 1},    {1, 1, 1},    {1, -1, 2},  {1, -2, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(WheelScale(c.scale, c.notches), c.expected) << c.scale << " " << c.notches;
}

TEST(MapViewer, FitScaleTakesTheLargestCellsThatShowTheWholeMap) {
  const struct {
    int wide, high, boxWidth, boxHeight, scale;
  } cases[] = {
      {112, 112, 480, 480, 13},   // 4 px a cell (64 / 13): 448 px
      {112, 112, 447, 480, 17},   // 3 px a cell: 336 px
      {112, 112, 7168, 7168, 2},  // the slider's largest cells (32 px) even with room for 64
      {60, 80, 1000, 400, 11},    // the longer side decides: 80 x 5 = 400
      {112, 112, 50, 50, 64},     // nothing fits: the smallest cells
      {112, 112, 0, 0, 64},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitScale(c.wide, c.high, c.boxWidth, c.boxHeight), c.scale) << c.wide << "x" << c.high << " in "
                                                                         << c.boxWidth << "x" << c.boxHeight;
  const std::pair<int, int> percents[] = {{64, 100}, {32, 50}, {16, 25}, {21, 33}, {3, 5}, {1, 2}};
  for (const auto& [cell, percent] : percents) EXPECT_EQ(ScalePercent(cell), percent) << cell;
}
