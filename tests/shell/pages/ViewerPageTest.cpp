// The Map Viewer page through its controls: scale, maximum scale, panning, the overlay, the pick
// into the obstacle editor, the wheel, and maps that arrive from elsewhere.
#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QLabel>
#include <QTabWidget>
#include <QWheelEvent>

#include "ShellFixture.h"
#include "TestMaps.h"
#include "common/Workspace.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MaxMap.h"
#include "pages/viewer/ViewerPage.h"
#include "platform/Files.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"


// Drives the viewer of a running app with synthetic mouse, wheel and key events and checks the
// picture and its origin. StartWithMap puts a map file in the test folder, starts the app on it
// and fills page and box, which the drag and viewer helpers rely on. Pictures are redrawn from a
// timer, so a test calls Settle between changing the scale or overlay and reading the new picture.
// The slider value divides the full 64 pixels of a cell: 4 gives 16 pixels, so a map 112 cells
// wide becomes 1792 pixels.
class ViewerPageTest : public ShellTest {
 protected:
  // Writes the map into the program folder, starts the app with it on the command line (as
  // `shoreline NAME.wrl`) and waits for the viewer's first picture.
  void StartWithMap(MaxMap map, const std::string& name = "Numbered") {
    // The file has to exist before the app starts, because the command line names it.
    ASSERT_TRUE(WriteMaxMap(map, dir.Path(), name));
    StartApp({QString::fromStdString(dir.File(name + ".wrl"))});
    page = static_cast<ViewerPage*>(window->PageAt(PageSlot::Viewer));
    box = page->Box();
    // A fixed size gives the pan limits and pointer positions in the tests known numbers.
    box->resize(480, 400);
    Settle();
  }
  // Lets the viewer timer fire.
  void Settle() { Wait(150); }
  const MapViewer& viewer() const { return page->Viewer(); }
  QCheckBox* overlayBox() const { return Find<QCheckBox>("showPassability"); }
  QSlider* scale() const { return Find<QSlider>("scaleSlider"); }
  // Sends a whole gesture: a move without buttons to the start, the press, one move with the
  // button held, and the release. In Qt a move event names no button of its own, so the held one
  // appears only in the last argument.
  void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(box, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    SendMouse(box, QEvent::MouseButtonPress, from, button, button);
    SendMouse(box, QEvent::MouseMove, to, Qt::NoButton, button);
    SendMouse(box, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
  }

  // Both pointers are null until StartWithMap has run, and they belong to the window: a test that
  // resets the window must call StartWithMap again before using them.
  ViewerPage* page = nullptr;
  PictureBox* box = nullptr;
};

TEST_F(ViewerPageTest, AMapOnTheCommandLineIsSelectedAndShownAtScale4) {
  StartWithMap(NumberedMap());
  EXPECT_EQ(window->Tabs()->currentIndex(), static_cast<int>(PageSlot::Viewer));
  EXPECT_EQ(GetShell().ws.MapDir, dir.Path());
  EXPECT_TRUE(GetShell().ws.CurrentMap->Loaded);
  auto* list = Find<ReportList>("mapFileList");
  ASSERT_EQ(list->SelectedRow(), 0);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Numbered.wrl");
  ASSERT_NE(box->Picture(), nullptr);
  EXPECT_EQ(box->Picture()->Width, 1792);
  EXPECT_EQ(box->Picture()->Height, 1792);
  EXPECT_TRUE(sink.Messages.empty());
}

// The origin is where the picture's upper-left corner lies in the box. Its largest value is 50,
// and its smallest is box size minus picture size minus 50: for a box 480 wide, 480 - 1792 - 50 =
// -1362. The drags go far beyond both limits, so only the clamp can give these values.
TEST_F(ViewerPageTest, DraggingStopsWithThePictureEdge50PxInside) {
  StartWithMap(NumberedMap());
  drag(QPoint(100, 100), QPoint(5000, 5000));
  EXPECT_EQ(box->Origin(), QPoint(50, 50));
  drag(QPoint(300, 300), QPoint(-5000, -5000), Qt::RightButton);
  EXPECT_EQ(box->Origin(), QPoint(box->width() - 1792 - 50, box->height() - 1792 - 50));
  // The keyboard pans as well, within the same clamps.
  box->setFocus();
  // One key press moves the picture by 64 pixels, here from the right-hand limit of -1362 to -1298
  // in a 480-wide box. The first Right undoes that, and the second has to stop at the limit.
  QTest::keyClick(box, Qt::Key_Left);
  EXPECT_EQ(box->Origin(), QPoint(box->width() - 1792 - 50 + 64, box->height() - 1792 - 50));
  QTest::keyClick(box, Qt::Key_Right);
  QTest::keyClick(box, Qt::Key_Right);
  EXPECT_EQ(box->Origin(), QPoint(box->width() - 1792 - 50, box->height() - 1792 - 50));
  // Both buttons at once do not drag.
  const QPoint before = box->Origin();
  // The move without buttons sets a known starting point, so the next one would shift the picture
  // by 190 pixels if two held buttons counted as a drag.
  SendMouse(box, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
  SendMouse(box, QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(box->Origin(), before);
}

TEST_F(ViewerPageTest, AfterAScaleChangeOrANewMapThePictureIsInView) {
  // Written before the app starts so that both files are in the folder when the converter page
  // lists them. Its 64 by 64 cells make its picture width differ from that of the 112-cell map.
  MaxMap small = LoadedMap(NumberedMap().Tiles, [](int x, int y) { return (x + y) % 40; }, 64, 64);
  ASSERT_TRUE(WriteMaxMap(small, dir.Path(), "Small"));
  StartWithMap(NumberedMap());
  // Far into the full-size picture, then back to the smallest scale: the picture is not left
  // thousands of pixels out of sight.
  Click(Button("maxScaleButton"));
  drag(QPoint(300, 300), QPoint(-9000, -9000));
  ASSERT_EQ(box->Origin(), QPoint(box->width() - 7168 - 50, box->height() - 7168 - 50));
  // At 64 / 64 = 1 pixel a cell the picture is 112 pixels wide, so an origin thousands of pixels
  // to the left, right for the 7168-pixel picture, would leave the box empty.
  scale()->setValue(64);
  Settle();
  ASSERT_NE(box->Picture(), nullptr);
  EXPECT_EQ(box->Picture()->Width, 112);
  EXPECT_EQ(box->Origin(), QPoint(50, 50));

  // Another map, of another size, starts at its upper-left corner.
  scale()->setValue(4);
  Settle();
  drag(QPoint(300, 300), QPoint(-9000, -9000));
  // The picture must be away from the corner first, or the final check for (0, 0) would pass
  // without any reset.
  ASSERT_NE(box->Origin(), QPoint(0, 0));
  window->ShowPath("converter");
  auto* list = Find<ReportList>("mapFileList");
  ASSERT_EQ(list->topLevelItem(1)->text(0), "Small.wrl");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
  window->ShowPath("viewer");
  Settle();
  ASSERT_NE(box->Picture(), nullptr);
  // The slider stays at 4 across the change of map, so 64 cells of 16 pixels give 1024.
  EXPECT_EQ(box->Picture()->Width, 64 * 16);
  EXPECT_EQ(box->Origin(), QPoint(0, 0));
}

TEST_F(ViewerPageTest, MaximumScaleSaysWaitAndGivesAFullSizePictureUntilTheScaleMoves) {
  StartWithMap(NumberedMap());
  QAbstractButton* maxScale = Button("maxScaleButton");
  std::vector<QString> captions;
  // The caption changes only while the picture is being made, so it is read from inside the
  // progress callback. The single expected entry also means that progress is reported once.
  GetShell().host.OnProgress = [&](const std::string&) { captions.push_back(maxScale->text()); };
  Click(maxScale);
  EXPECT_EQ(captions, std::vector<QString>{"Ждите..."});
  EXPECT_EQ(maxScale->text(), "Максимальный масштаб");
  ASSERT_NE(box->Picture(), nullptr);
  EXPECT_EQ(box->Picture()->Width, 7168);
  EXPECT_EQ(box->Picture()->Height, 7168);
  // The wait gives the viewer timer time to fire: it must not replace the full-size picture with
  // one at the slider's scale.
  Settle();
  EXPECT_EQ(box->Picture()->Width, 7168);
  scale()->setValue(8);
  Settle();
  EXPECT_EQ(box->Picture()->Width, 112 * 8);
}

TEST_F(ViewerPageTest, UntickingTheOverlayFreesTheGridAndTheNextPictureHasNoTint) {
  StartWithMap(NumberedMap());
  const MaxMap& map = *GetShell().ws.CurrentMap;
  Click(overlayBox());
  ASSERT_TRUE(viewer().OverlayOn());
  Settle();
  ASSERT_NE(box->Picture(), nullptr);
  // The palette shows which kind of picture was drawn: TintPalette with the overlay, the map's
  // plain Palette without it.
  EXPECT_EQ(box->Picture()->Colours, map.TintPalette);
  Click(overlayBox());
  EXPECT_FALSE(overlayBox()->isChecked());
  EXPECT_FALSE(viewer().OverlayOn());
  Settle();
  ASSERT_NE(box->Picture(), nullptr);
  EXPECT_EQ(box->Picture()->Colours, map.Palette);
  // At 16 pixels a cell each picture pixel stands for a 4 by 4 block of the tile, and the sample
  // is taken at offset 2 in it, so picture pixel 0 reads tile pixel 2.
  EXPECT_EQ(box->Picture()->At(0, 0), map.Tiles[map.CellAt(0, 0)].At(2, 2));
}

TEST_F(ViewerPageTest, AFullPaletteShowsItsMessageOnceUnticksAndDrawsWithoutTint) {
  StartWithMap(FullPaletteMap(), "Full");
  const MaxMap& map = *GetShell().ws.CurrentMap;
  // The second round shows that the refused tick leaves the box ready for another try. Counting
  // after Settle also shows that the redraw adds no message of its own.
  for (size_t attempt = 1; attempt <= 2; ++attempt) {
    Click(overlayBox());
    Settle();
    ASSERT_EQ(sink.Messages.size(), attempt);
    EXPECT_EQ(sink.Messages.back().Text, PaletteTooFullMessage.Ru);
    EXPECT_FALSE(overlayBox()->isChecked());
    ASSERT_NE(box->Picture(), nullptr);
    EXPECT_EQ(box->Picture()->Colours, map.Palette);
    // The two calls take their coordinates in opposite order: 3 * 4 + 2 = 14 comes from the
    // picture's second argument and 5 * 4 + 2 = 22 from its first.
    EXPECT_EQ(box->Picture()->At(5, 3), map.Tiles[0].At(3 * 4 + 2, 5 * 4 + 2));  // not colour 0
  }
}

TEST_F(ViewerPageTest, APickWith2x2OverCell10x20FillsTheObstacleEditor) {
  StartWithMap(NumberedMap());
  Shell& shell = GetShell();
  int editorChanges = 0;
  QObject::connect(&shell.pageSignals, &ShellSignals::ObstacleEditorChanged, [&] { ++editorChanges; });
  shell.ws.Tilesets->Current = nullptr;  // the pick makes a tileset when none is current
  Click(Button("pickCornerButton"));
  // With the origin at (0, 0) this is pixel (167, 329), inside the cell rather than on its edge:
  // 167 / 16 = 10 and 329 / 16 = 20.
  const QPoint cell(10 * 16 + 7, 20 * 16 + 9);
  SendMouse(box, QEvent::MouseMove, cell, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Find<QLabel>("cellReadout")->text(), "10x20");
  RunCommand("ENGRUS");  // the readout is no caption: the switch leaves it
  EXPECT_EQ(Find<QLabel>("cellReadout")->text(), "10x20");
  SendMouse(box, QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton);
  SendMouse(box, QEvent::MouseButtonRelease, cell, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(editorChanges, 1);
  Tileset* tileset = shell.ws.Tilesets->Current;
  ASSERT_NE(tileset, nullptr);
  const Obstacle& editor = tileset->Editor;
  EXPECT_EQ(editor.Width, 2);
  EXPECT_EQ(editor.Height, 2);
  const MaxMap& map = *shell.ws.CurrentMap;
  std::vector<std::pair<Point, int>> placed;
  // The first pixel of a tile serves as its number in this map, so comparing it with CellAt shows
  // which map tile was copied to which place in the block.
  for (size_t k = 0; k < editor.Tiles.size(); ++k) placed.push_back({editor.Cells[k], editor.Tiles[k].Pixels[0]});
  // The order matters as well: the block is filled column by column, with y running fastest.
  const std::vector<std::pair<Point, int>> expected = {
      {MakePoint(0, 0), map.CellAt(10, 20)},
      {MakePoint(0, 1), map.CellAt(10, 21)},
      {MakePoint(1, 0), map.CellAt(11, 20)},
      {MakePoint(1, 1), map.CellAt(11, 21)},
  };
  EXPECT_EQ(placed, expected);

  // One block a pick: the mode ends, with its pointer and readout.
  EXPECT_FALSE(viewer().PickCornerMode);
  EXPECT_NE(box->cursor().shape(), Qt::CrossCursor);
  EXPECT_TRUE(Find<QLabel>("cellReadout")->text().isEmpty());
  const auto click = [&] {
    SendMouse(box, QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, cell, Qt::LeftButton, Qt::NoButton);
  };
  // The same click without the button pressed again must leave the counter at 1.
  click();
  EXPECT_EQ(editorChanges, 1);
  // Other sizes are read from the edits at each pick the button starts.
  Find<QLineEdit>("blockWidth")->setText("3");
  Find<QLineEdit>("blockHeight")->setText("1");
  Click(Button("pickCornerButton"));
  EXPECT_EQ(box->cursor().shape(), Qt::CrossCursor);
  // A drag in pick mode pans and picks nothing.
  drag(cell, cell + QPoint(40, 30));
  EXPECT_EQ(editorChanges, 1);
  EXPECT_TRUE(viewer().PickCornerMode);
  click();
  EXPECT_EQ(editorChanges, 2);
  EXPECT_EQ(tileset->Editor.Width, 3);
  EXPECT_EQ(tileset->Editor.Height, 1);
  // Showing the page again ends pick mode.
  Click(Button("pickCornerButton"));
  window->ShowPath("converter");
  window->ShowPath("viewer");
  click();
  EXPECT_EQ(editorChanges, 2);
}

// Both files hold the same map, so only the act of selecting the other one can clear the overlay
// and the pick mode.
TEST_F(ViewerPageTest, ANewMapDropsTheOldOverlay) {
  MaxMap second = NumberedMap();
  ASSERT_TRUE(WriteMaxMap(second, dir.Path(), "Second"));
  StartWithMap(NumberedMap());
  Click(overlayBox());
  Settle();
  ASSERT_EQ(box->Picture()->Colours, GetShell().ws.CurrentMap->TintPalette);
  Click(Button("pickCornerButton"));

  // Select the other map on the converter page, as a user would.
  window->ShowPath("converter");
  auto* list = Find<ReportList>("mapFileList");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  ASSERT_EQ(list->topLevelItem(1)->text(0), "Second.wrl");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
  EXPECT_EQ(GetShell().ws.CurrentMap->FileName, "Second.wrl");
  // These checks come before the viewer is shown again, so the reset has to happen on selection
  // and not when the page opens.
  EXPECT_FALSE(overlayBox()->isChecked());
  EXPECT_FALSE(viewer().OverlayOn());
  EXPECT_FALSE(viewer().PickCornerMode);
  window->ShowPath("viewer");
  Settle();
  ASSERT_NE(box->Picture(), nullptr);
  EXPECT_EQ(box->Picture()->Colours, GetShell().ws.CurrentMap->Palette);
}

TEST_F(ViewerPageTest, TheWheelStepsTheScaleAndKeepsTheCellUnderThePointer) {
  StartWithMap(NumberedMap());
  drag(QPoint(400, 300), QPoint(100, 100));  // somewhere inside the map
  const QPoint pointer(240, 200);
  // CellUnder gives an optional, and reading it needs the pointer to be over the map. The drag
  // puts the origin at (-300, -200), so this is cell 33x25: 540 / 16 = 33 and 400 / 16 = 25.
  const Point before = *viewer().CellUnder(MakePoint(pointer.x(), pointer.y()));
  QWheelEvent forward(QPointF(pointer), box->mapToGlobal(QPointF(pointer)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box, &forward);
  // An angle of 120 is one notch. Turning forward lowers the divisor from 4 to 3, which enlarges
  // the cells to 64 / 3 = 21 whole pixels, or 33% of 64.
  EXPECT_EQ(scale()->value(), 3);
  // The scale is shown beside the slider, in percent of full size (21 px a cell).
  const QList<QLabel*> beside = scale()->parentWidget()->findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(beside.begin(), beside.end(), [](QLabel* label) { return label->text() == "33%"; }));
  Settle();
  ASSERT_NE(box->Picture(), nullptr);
  EXPECT_EQ(box->Picture()->Width, 112 * 21);
  EXPECT_EQ(*viewer().CellUnder(MakePoint(pointer.x(), pointer.y())), before);
  // Half a notch at a time, as high-resolution wheels turn: two halves make one step back.
  for (int half = 0; half < 2; ++half) {
    QWheelEvent back(QPointF(pointer), box->mapToGlobal(QPointF(pointer)), QPoint(), QPoint(0, -60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &back);
  }
  EXPECT_EQ(scale()->value(), 4);
  Settle();
  EXPECT_EQ(*viewer().CellUnder(MakePoint(pointer.x(), pointer.y())), before);
}

TEST_F(ViewerPageTest, WithoutAMapTheViewerShowsItsBackgroundAndMaximumScaleDoesNothing) {
  StartApp();
  window->ShowPath("viewer");
  // The fixture's own page and box stay null here because StartWithMap is not used, so the page is
  // fetched locally.
  auto* page = static_cast<ViewerPage*>(window->PageAt(PageSlot::Viewer));
  Click(Button("maxScaleButton"));
  Settle();
  EXPECT_EQ(page->Box()->Picture(), nullptr);
  Click(Find<QCheckBox>("showPassability"));
  EXPECT_FALSE(Find<QCheckBox>("showPassability")->isChecked());
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(ViewerPageTest, TheWheelAfterMaximumScaleStepsFromTheFullSizePicture) {
  // Starting at 4 shows that the step back is counted from the full-size picture and gives 2, not
  // 5. Starting at 2 covers the case where the slider already holds the target value, yet the
  // picture must still shrink from 64 to 32 pixels a cell.
  for (const int slider : {4, 2}) {
    SCOPED_TRACE(slider);
    StartWithMap(NumberedMap());
    scale()->setValue(slider);
    Settle();
    Click(Button("maxScaleButton"));
    ASSERT_EQ(box->Picture()->Width, 112 * 64);
    drag(QPoint(400, 300), QPoint(100, 100));
    const QPoint pointer(240, 200);
    const Point before = *viewer().CellUnder(MakePoint(pointer.x(), pointer.y()));
    const auto turn = [&](int delta) {
      QWheelEvent wheel(QPointF(pointer), box->mapToGlobal(QPointF(pointer)), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(box, &wheel);
      Settle();
    };
    turn(120);  // forward: there are no larger cells
    ASSERT_NE(box->Picture(), nullptr);
    EXPECT_EQ(box->Picture()->Width, 112 * 64);
    turn(-120);  // back: 32 pixels a cell, the cell under the pointer kept
    EXPECT_EQ(scale()->value(), 2);
    ASSERT_NE(box->Picture(), nullptr);
    EXPECT_EQ(box->Picture()->Width, 112 * 32);
    EXPECT_EQ(*viewer().CellUnder(MakePoint(pointer.x(), pointer.y())), before);
    // Closes this round's window, so the next slider value starts with a fresh app.
    window.reset();
  }
}
