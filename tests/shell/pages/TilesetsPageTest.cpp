// The Tilesets page and the tileset manager: the sprite tools, the mock-up, the obstacle editor,
// external pictures, the tileset list and picture, and the manager on the Options page.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTest>
#include <QUndoStack>

#include "CliRun.h"
#include "ShellFixture.h"
#include "Wordings.h"
#include "common/Workspace.h"
#include "frame/Captions.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "frame/TilesetHistory.h"
#include "mapfiles/MaxMap.h"
#include "pages/tilesets/ExtPictureGroup.h"
#include "pages/tilesets/TilesetPanel.h"
#include "pages/tilesets/TilesetsPage.h"
#include "platform/Files.h"
#include "platform/Picture8.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"

namespace {
// Tile i uses colours 16 i to 16 i + 15, so nine tiles reach 8 * 16 + 15 = 143 and leave 144 to
// 255 out of the tiles. Nine also fills three rows of the sprite sheet, which the number 7 in the
// sheet tests depends on.
constexpr int MapTiles = 9;
// Index of the tile that demoMap marks as water. Its colours run from 32 to 47, and loading it
// makes the page choose the water target, so sprites and packs added afterwards land in the Water
// list.
constexpr int WaterTile = 2;

// Tile i shows 16 blocks of 16 x 16 pixels in colours 16 i .. 16 i + 15; tile 2 is water,
// tile 3 coast, the others land.
MaxMap demoMap() {
  MaxMap map;
  map.SetSize(ClassicMapSide, ClassicMapSide);
  for (int i = 0; i < MapTiles; ++i) {
    TileRecord tile;
    // Integer division turns a pixel into its block: row 12, column 31 gives block 0 * 4 + 1 = 1,
    // so in tile 2 that pixel has colour 2 * 16 + 1 = 33. At takes the row first. The largest
    // value, 143, fits the byte.
    for (int r = 0; r < TileSide; ++r)
      for (int c = 0; c < TileSide; ++c) tile.At(r, c) = static_cast<uint8_t>(16 * i + (r / 16) * 4 + c / 16);
    tile.Passability = i == WaterTile ? PassWater : i == 3 ? PassCoast : PassLand;
    AddTile(map, tile);
  }
  // Red equals the index, so no two entries are alike and an RGB value read from the screen
  // identifies one palette index. Entry 33, for instance, is (33, 222, 16).
  for (int v = 0; v < 256; ++v)
    map.Palette[v] =
        PaletteEntry{static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2), 0};
  map.BuildCells();
  map.Loaded = true;
  // The messages of the tileset-from-map test quote this name, so changing it here breaks the
  // texts expected there.
  map.FileName = "demo.wrl";
  return map;
}

// Drops the fourth byte of the entry. qRgb sets full opacity, which is what the pixel of a grabbed
// opaque widget returns, so the two can be compared directly.
QRgb rgbOf(const PaletteEntry& e) {
  return qRgb(e.Red, e.Green, e.Blue);
}

// A 256-colour BMP of width x height pixels, pixel (x, y) in colour 200 + x / 64, each colour
// a grey that no map entry has, so that the fit takes free entries.
std::vector<uint8_t> stripedBmp(int width, int height) {
  // The picture is indexed by (x, y), the other way round from a tile's At(row, column).
  Picture8 picture(width, height);
  // A width of 192 gives three stripes in colours 200, 201 and 202, each as wide as one tile, so
  // the first pixel of a cut window tells which window it was. The index would wrap beyond a width
  // of 3584, where 200 + x / 64 passes 255.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.At(x, y) = static_cast<uint8_t>(200 + x / 64);
  // Entry i is (i, 7, 99). The one demo map entry with green 7 is 248, whose blue is 124, so none
  // of these colours can be matched exactly in the map's palette. That also makes the picture's
  // fitted palette differ from the one of the built-in tileset.
  for (int i = 0; i < 256; ++i) picture.Colours[i] = PaletteEntry{static_cast<uint8_t>(i), 7, 99, 0};
  return EncodeBmp8(picture);
}
}  // namespace

// Fixture for the page's tests. Start brings up the app, the small accessors fetch widgets and
// workspace objects afresh on each call, and the input helpers deliver events straight to a
// widget. Results are read from the workspace, from the widgets, or from the sink and dialogs that
// stand in for message boxes and file dialogs.
class TilesetsPageTest : public ShellTest {
 protected:
  // The app started, the page shown with every group open, and (when asked) the demo map.
  void Start(bool withMap = true) {
    // Has to come first, since the workspace, the page signals and the window used below exist
    // only once the app has started. A test may call Start again after window.reset(), which is
    // how one test runs several cases from a fresh state.
    StartApp();
    if (withMap) {
      *GetShell().ws.CurrentMap = demoMap();
      emit GetShell().pageSignals.NewMap();
    }
    // The map is in place and announced before the page is shown, so the page comes up with the
    // demo map as its current one. With withMap false the tests meet the page as it is before a
    // map is opened.
    window->ShowPath("tilesets");
    // Toggle flips the state, so it is called just for groups that are folded; calling it on an
    // open group would fold it. Groups without a fold button are left as they are.
    for (CollapsibleGroup* group : page()->findChildren<CollapsibleGroup*>())
      if (group->Collapsed() && group->FoldButton()) group->Toggle();
    // Lets pending layout and paint events run, so that the sizes and widget coordinates used by
    // the tests are settled.
    QApplication::processEvents();
  }
  // The cast is unchecked, so the slot must hold a TilesetsPage. The pointer belongs to the window
  // and dangles after window.reset(); tests ask again instead of keeping it across a restart.
  TilesetsPage* page() const { return static_cast<TilesetsPage*>(window->PageAt(PageSlot::Tilesets)); }
  Workspace& ws() { return GetShell().ws; }
  // Needs a current tileset, so tests that delete or clear it compare the pointer in the workspace
  // instead. The result is whichever tileset is current at the time of the call: after an empty
  // one is added, current() names the new one, while a reference taken earlier still names the old
  // one.
  Tileset& current() { return *ws().Tilesets->Current; }
  SpriteGenerator& generator() { return *ws().MainSpriteGenerator; }
  PictureBox* box(const char* name) const { return Find<PictureBox>(name); }
  QLineEdit* edit(const char* name) const { return Find<QLineEdit>(name); }

  // Mouse events with exactly the given buttons held, as the boxes receive them.
  static void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                    Qt::MouseButtons held) {
    // A fatal assertion leaves this helper but not the test that called it, so a missing widget is
    // reported as a failure and the test goes on. The same holds for the assertions in the other
    // helpers and lambdas.
    ASSERT_NE(widget, nullptr);
    // button is the one that caused the event and held is the state after it, as Qt defines them.
    // A move has no causing button, and a release no longer counts the released one. sendEvent
    // handles the event before it returns, so results can be checked on the next line.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  // With no button held this is plain pointing. A drag is made by calling mouse with a move event
  // and a held button.
  static void hover(QWidget* widget, QPoint at) {
    mouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  }
  // Sends no move beforehand, so a test that needs the pointer to have arrived at the place calls
  // hover first. Tests of boxes that act on the press alone use mouse and leave the release out.
  static void press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(widget, QEvent::MouseButtonPress, at, button, button);
    mouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  static void key(QWidget* widget, Qt::Key key, int times = 1,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(widget, nullptr);
    for (int i = 0; i < times; ++i) QTest::keyClick(widget, key, modifiers);
  }
  // setText produces no key event, so the route by which a key released in the field loads the
  // sprite is not taken here; the click does the loading. Afterwards the generator's Source is
  // tile n and the target radio matches its passability.
  void calc(int n) {
    edit("spriteNumber")->setText(QString::number(n));
    Click(Button("calcSprite"));
  }
  // Returns the messages in the order shown, without the questions, which the sink keeps apart.
  // Comparing the whole vector therefore also checks that nothing else was said, which is why
  // tests clear sink.Messages between steps.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& shown : sink.Messages) texts.push_back(shown.Text);
    return texts;
  }
  // A substring match over all messages gathered so far, false when there are none. It doesn't
  // tell how many there were, so tests that care check the size first.
  bool anyMessageHas(const std::string& part) const {
    for (const auto& shown : sink.Messages)
      if (shown.Text.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(TilesetsPageTest, SheetClickPutsTheSpriteNumberOfTheCellAndDoesNotCalc) {
  Start();
  PictureBox* sheet = box("mapSprites");
  ASSERT_NE(sheet, nullptr);
  // Nine tiles give 9 / 3 + 1 = 4 rows, so the height is 4 * 65 + 2 = 262.
  EXPECT_EQ(sheet->height(), (MapTiles / 3 + 1) * 65 + 2);  // rows of 65-pixel cells, one more, and 2
  // The point (95, 170) lies in column 95 / 65 = 1 and row 170 / 65 = 2, which is sprite 2 * 3 + 1
  // = 7.
  press(sheet, QPoint(65 + 30, 2 * 65 + 40));               // second column, third row
  EXPECT_EQ(edit("spriteNumber")->text(), "7");
  // Choosing a cell fills the number field and no more; loading is left to Calc.
  EXPECT_FALSE(generator().SpriteLoaded);
  // Tests the edges of a cell: y = 64 is still in the first row of 65 pixels, and x = 131 is just
  // inside the third column, so the number is 2.
  press(sheet, QPoint(2 * 65 + 1, 64));
  EXPECT_EQ(edit("spriteNumber")->text(), "2");
}

TEST_F(TilesetsPageTest, CalcLoadsTheTileChoosesTheTargetAndTheSpriteSurvivesARepaint) {
  Start();
  EXPECT_EQ(Find<QLabel>("spriteReadout")->text(), QString::fromUtf8("В карте 9 спрайтов"));
  calc(WaterTile);
  EXPECT_TRUE(Find<QRadioButton>("Вода")->isChecked());
  for (const char* other : {"Берег", "Земля", "Гора"})
    EXPECT_FALSE(Find<QRadioButton>(other)->isChecked()) << other;
  EXPECT_EQ(generator().Source, ws().CurrentMap->Tiles[WaterTile]);

  const auto expectEnlargedSprite = [&] {
    // Grabs the widget instead of reading its Picture, so the check covers what is really painted.
    // Each sprite pixel takes 2 x 2 screen pixels; the lower right one is read, so pixel (20, 5)
    // is looked up at (41, 11) and should show colour 33.
    const QImage shown = box("enlargedSprite")->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(128, 128));
    for (const QPoint cell : {QPoint(0, 0), QPoint(20, 5), QPoint(63, 63)}) {
      const uint8_t colour = generator().Source.At(cell.y(), cell.x());
      EXPECT_EQ(shown.pixel(2 * cell.x() + 1, 2 * cell.y() + 1), rgbOf(ws().CurrentMap->Palette[colour]));
    }
  };
  expectEnlargedSprite();
  // Leaving the page and coming back, then repainting, must draw the same sprite from kept data
  // without another Calc.
  window->ShowPath("greetings");
  window->ShowPath("tilesets");
  window->repaint();
  expectEnlargedSprite();

  // A key released in the number edit runs Calc; a coast tile selects "Берег" alone.
  QLineEdit* number = edit("spriteNumber");
  number->clear();
  // A real key click, because it is the release that starts Calc here. The field was cleared
  // first, so it holds just "3" at that moment.
  QTest::keyClick(number, Qt::Key_3);
  EXPECT_EQ(generator().Source, ws().CurrentMap->Tiles[3]);
  EXPECT_TRUE(Find<QRadioButton>("Берег")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("Вода")->isChecked());
}

TEST_F(TilesetsPageTest, RightClickOnTheSpriteAddsThePointersColourAsAPackAndRemovesIt) {
  Start();
  calc(WaterTile);
  // Water is the list to watch because calc(WaterTile) chose the water target; a pack goes to the
  // list of the chosen target.
  const size_t packs = current().Water.size();
  PictureBox* sprite = box("enlargedSprite");
  // Widget point (62, 24) halves to sprite pixel 31x12. The readout is column first, while At
  // below takes row 12 first; the colour there is 33.
  hover(sprite, QPoint(2 * 31, 2 * 12));
  EXPECT_EQ(Find<QLabel>("spriteReadout")->text(), "31x12");
  const uint8_t colour = ws().CurrentMap->Tiles[WaterTile].At(12, 31);
  EXPECT_EQ(edit("spriteColour")->text(), QString::number(colour));

  // There is no release: the box acts on the press.
  mouse(sprite, QEvent::MouseButtonPress, QPoint(2 * 31, 2 * 12), Qt::RightButton, Qt::RightButton);
  ASSERT_EQ(current().Water.size(), packs + 1);
  const TileSample& pack = current().Water.back();
  EXPECT_EQ(pack.Kind, SpriteKindColourPack);
  EXPECT_EQ(pack.Colours, (std::vector<uint8_t>{0, colour}));
  // Counts runs parallel to Colours: colour 0 has count 1 and the picked colour has 4000.
  EXPECT_EQ(pack.Counts, (std::vector<uint16_t>{1, 4000}));
  // The same click also takes the colour out of the loaded sprite, and the colour field goes back
  // to 0 once that is done.
  for (uint8_t v : generator().Source.Pixels) ASSERT_NE(v, colour);
  EXPECT_EQ(edit("spriteColour")->text(), "0");

  // The left button removes the colour in the field, here the one hovered before.
  const uint8_t other = generator().Source.At(0, 0);
  // Moving the pointer puts the colour of pixel 0x0 into the field, and the press then removes
  // what the field holds. The colour was read into other beforehand because the pixel no longer
  // has it after the press.
  hover(sprite, QPoint(1, 1));
  mouse(sprite, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
  for (uint8_t v : generator().Source.Pixels) ASSERT_NE(v, other);
  // Unlike the right button, the left one adds no pack.
  EXPECT_EQ(current().Water.size(), packs + 1);
}

// Every box's mouse actions have keys, acting at the box's cursor as the mouse does at the pointer.
TEST_F(TilesetsPageTest, KeysChooseTheSheetSpriteAndToggleTheMaketCell) {
  Start();
  PictureBox* sheet = box("mapSprites");
  // The cursor starts at the first cell, so one step right and two down reach 2 * 3 + 1 = 7, the
  // same cell as in the mouse test.
  key(sheet, Qt::Key_Right);
  key(sheet, Qt::Key_Down, 2);
  key(sheet, Qt::Key_Return);
  EXPECT_EQ(edit("spriteNumber")->text(), "7");
  EXPECT_FALSE(generator().SpriteLoaded);
  // From the second column five steps right stop at the third instead of wrapping to the next row,
  // so the number becomes 2 * 3 + 2 = 8.
  key(sheet, Qt::Key_Right, 5);  // stays in the last column
  key(sheet, Qt::Key_Space);
  EXPECT_EQ(edit("spriteNumber")->text(), "8");
  EXPECT_FALSE(sheet->toolTip().isEmpty());

  PictureBox* maket = box("maket");
  // Eleven steps down reach cell (0, 11). Maket is indexed by x first, so that is element 0 *
  // MaketSide + 11. A cell starts as 1, and toggling makes it 0.
  key(maket, Qt::Key_Down, 11);
  key(maket, Qt::Key_Space);
  EXPECT_EQ(generator().Maket[0 * MaketSide + 11], 0);
  EXPECT_EQ(Find<QLabel>("maketClass")->text(), "1");
  // Twenty steps are more than the row has cells, so the cursor stops at x = 11 and Return toggles
  // (11, 11). Eleven steps left then return to exactly x = 0, where a second toggle restores the
  // 1.
  key(maket, Qt::Key_Right, 20);
  key(maket, Qt::Key_Return);
  EXPECT_EQ(generator().Maket[11 * MaketSide + 11], 0);
  key(maket, Qt::Key_Left, 11);
  key(maket, Qt::Key_Space);
  EXPECT_EQ(generator().Maket[0 * MaketSide + 11], 1);
}

TEST_F(TilesetsPageTest, KeysOnTheEnlargedSpriteReadThePixelRemoveItsColourAndAddItAsAPack) {
  Start();
  calc(WaterTile);
  const size_t packs = current().Water.size();
  PictureBox* sprite = box("enlargedSprite");
  // Each key moves by one sprite pixel, not one screen pixel: 31 right and 12 down end at 31x12,
  // and readout and colour field follow the cursor as they follow the pointer.
  key(sprite, Qt::Key_Right, 31);
  key(sprite, Qt::Key_Down, 12);
  EXPECT_EQ(Find<QLabel>("spriteReadout")->text(), "31x12");
  const uint8_t colour = ws().CurrentMap->Tiles[WaterTile].At(12, 31);
  EXPECT_EQ(edit("spriteColour")->text(), QString::number(colour));
  // Shift+Return does what the right button does, adding the colour as a pack and removing it from
  // the sprite. Plain Return, used below, removes the colour without adding a pack.
  key(sprite, Qt::Key_Return, 1, Qt::ShiftModifier);
  ASSERT_EQ(current().Water.size(), packs + 1);
  EXPECT_EQ(current().Water.back().Colours, (std::vector<uint8_t>{0, colour}));
  for (uint8_t v : generator().Source.Pixels) ASSERT_NE(v, colour);
  EXPECT_EQ(edit("spriteColour")->text(), "0");

  // Walking back to 0x0 replaces the 0 left in the colour field with the colour under the cursor,
  // which the next Return removes.
  key(sprite, Qt::Key_Left, 31);
  key(sprite, Qt::Key_Up, 12);
  const uint8_t other = generator().Source.At(0, 0);
  EXPECT_EQ(edit("spriteColour")->text(), QString::number(other));
  key(sprite, Qt::Key_Return);
  for (uint8_t v : generator().Source.Pixels) ASSERT_NE(v, other);
  EXPECT_EQ(current().Water.size(), packs + 1);
}

TEST_F(TilesetsPageTest, KeysPlaceAndRemoveEditorTilesAndPickAndDeleteFromTheTilesetPicture) {
  Start();
  Click(Button("Очистить/создать"));
  PictureBox* view = box("obstacleEditor");
  // The editor places the map tile whose number is in this field, so no Calc is needed before it.
  edit("spriteNumber")->setText("4");
  key(view, Qt::Key_Right);
  key(view, Qt::Key_Return);
  // Cells and Tiles run in parallel: entry 0 of Tiles is the sprite standing at Cells[0].
  ASSERT_EQ(current().Editor.Cells, (std::vector<Point>{{1, 0}}));
  EXPECT_EQ(current().Editor.Tiles[0], ws().CurrentMap->Tiles[4]);
  // The one-shot mark goes through the same command as a click.
  Find<QCheckBox>("nonPassable")->setChecked(true);
  // The numeric pad's Enter arrives from Qt with KeypadModifier, and has to work like Return. With
  // the box ticked it marks the tile already in the cell as blocked, then clears the tick, instead
  // of placing a sprite.
  key(view, Qt::Key_Enter, 1, Qt::KeypadModifier);
  EXPECT_EQ(current().Editor.Tiles[0].Passability, PassBlocked);
  EXPECT_FALSE(Find<QCheckBox>("nonPassable")->isChecked());
  key(view, Qt::Key_Delete);
  EXPECT_TRUE(current().Editor.Tiles.empty());

  Tileset& t = current();
  ASSERT_FALSE(t.Obstacles.empty());
  // Has the panel draw the tileset, so that the cursor below moves over a picture that matches the
  // tileset's lists.
  page()->Panel().RepaintTilesetPicture();
  PictureBox* picture = box("tilesetPicture");
  key(picture, Qt::Key_Right);  // the first water sprite
  key(picture, Qt::Key_Return);
  EXPECT_EQ(generator().Source.Pixels, t.Water[0].Tile.Pixels);
  key(picture, Qt::Key_Left);
  // Converts the pixel height of the first obstacle into cursor steps, rounding to the nearest
  // cell: a top that lies k pitches down plus less than half a pitch gives k steps.
  key(picture, Qt::Key_Down, (t.FirstObstacleTop() + TilesetCellPitch / 2) / TilesetCellPitch);
  key(picture, Qt::Key_Return);
  EXPECT_EQ(edit("editorWidth")->text(), QString::number(t.Obstacles[0].Width));
  EXPECT_EQ(t.Editor.Tiles.size(), t.Obstacles[0].Tiles.size());
  // Taken after the pick, which copies the obstacle into the editor and leaves the list alone;
  // only Delete shortens the list.
  const size_t obstacles = t.Obstacles.size();
  key(picture, Qt::Key_Delete);
  EXPECT_EQ(t.Obstacles.size(), obstacles - 1);
}

TEST_F(TilesetsPageTest, ArrowsScrollTheExternalPictureByASquareAndEnterPicksUnderTheCursor) {
  Start();
  // Without this, the pick below would raise the question about differing palettes that the
  // built-in tileset causes.
  page()->Panel().RunPopupItem(TilesetPanel::PopupItem::AddEmpty);  // takes the picture's palette unasked
  ASSERT_TRUE(WriteFileAtomic(dir.File("stripes.bmp"), stripedBmp(192, 64)));
  dialogs.Files.push_back(dir.File("stripes.bmp"));
  Click(Button("Загрузить картинку"));
  PictureBox* view = box("externalPicture");
  ASSERT_NE(view->Picture(), nullptr);
  const size_t water = current().Water.size();
  key(view, Qt::Key_Right, 2);
  // The origin is read after the event loop has run for a moment, since the view may not have
  // moved yet when the key call returns.
  Wait(30);
  EXPECT_EQ(view->Origin(), QPoint(-128, 0));
  // Two steps of 64 put the cursor's window at x = 128, the third stripe. The sprite is compared
  // with the generator's PictureAt, not with 202, because loading fits the picture's colours to
  // other palette entries.
  key(view, Qt::Key_Return);
  ASSERT_EQ(current().Water.size(), water + 1);
  const uint8_t third = ws().ExtPicGenerator->PictureAt(128, 0);
  EXPECT_EQ(current().Water.back().Tile.At(0, 0), third);
  key(view, Qt::Key_Left);
  key(view, Qt::Key_Up);  // above the picture: nothing to cut
  key(view, Qt::Key_Return);
  // The failed cut is reported once, and the count below shows that the window cut earlier isn't
  // added a second time.
  EXPECT_EQ(messages(), std::vector<std::string>{OutOfRangeMessage.Ru});
  EXPECT_EQ(current().Water.size(), water + 1);
}

TEST_F(TilesetsPageTest, AddingCommandsMakeATilesetWhenNoneIsCurrentAndStopWithoutAMap) {
  Start(false);
  ws().Tilesets->Current = nullptr;
  RunCommand("SpriteToCurCollection");
  // The command makes the tileset before it finds that there is no map to take a sprite from, so
  // an empty tileset stays behind and is listed.
  ASSERT_NE(ws().Tilesets->Current, nullptr);
  EXPECT_TRUE(current().Land.empty());
  // High() is the last index, not the count, hence the + 1.
  EXPECT_EQ(Find<ReportList>("tilesetsPageList")->topLevelItemCount(), ws().Tilesets->High() + 1);
  // A colour command that stops does not go on to remove the colour.
  edit("spriteColour")->setText("20");
  RunCommand("ColorToCurCollection");
  // Success would have reset the field to 0, as the right-click test shows; the kept 20 proves
  // that the removal step was not reached.
  EXPECT_EQ(edit("spriteColour")->text(), "20");
}

TEST_F(TilesetsPageTest, SpriteToTilesetTakesNoAnimateAndChangeColorReplacesAColour) {
  Start();
  calc(1);  // a land tile: the Land list
  QCheckBox* noAnimate = Find<QCheckBox>("Без анимации");
  const size_t land = current().Land.size();
  // The passes build on each other: the first brings the list to land + 1 with Animate 0, the
  // second to land + 2 with Animate 1. Swapping the values would break the expected sizes.
  for (const bool ticked : {true, false}) {
    noAnimate->setChecked(ticked);
    Click(Button("Спрайт в базу"));
    ASSERT_EQ(current().Land.size(), land + (ticked ? 1 : 2));
    EXPECT_EQ(current().Land.back().Tile.Animate, ticked ? 0 : 1);
    EXPECT_EQ(current().Land.back().Tile.Pixels, ws().CurrentMap->Tiles[1].Pixels);
  }

  // The two edits are found by position, not by name: the first holds the colour to replace, the
  // second the new one.
  const QList<QLineEdit*> palette = Find<QGroupBox>("palette")->findChildren<QLineEdit*>();
  ASSERT_EQ(palette.size(), 2);
  palette[0]->setText("17");
  palette[1]->setText("250");
  // A value other than 17, so the test notices if the replacement took its colour from this field;
  // it also makes the reset to 0 visible.
  edit("spriteColour")->setText("5");
  Click(Button("Заменить цвет"));
  EXPECT_EQ(std::count(generator().Source.Pixels.begin(), generator().Source.Pixels.end(), 17), 0);
  // Colour 17 fills one 16 x 16 block of tile 1, which is 256 pixels. The tile's own colours are
  // 16 to 31, so every 250 comes from the replacement.
  EXPECT_EQ(std::count(generator().Source.Pixels.begin(), generator().Source.Pixels.end(), 250), 256);
  EXPECT_EQ(edit("spriteColour")->text(), "0");
}

TEST_F(TilesetsPageTest, NonPassableMarksTheClickedCellOnceThenClicksPlaceSprites) {
  Start();
  Click(Button("Очистить/создать"));
  ASSERT_EQ(current().Editor.Width, 5);
  PictureBox* view = box("obstacleEditor");
  edit("spriteNumber")->setText("4");
  hover(view, QPoint(10, 10));
  press(view, QPoint(10, 10));
  ASSERT_EQ(current().Editor.Tiles.size(), 1u);
  EXPECT_EQ(current().Editor.Tiles[0], ws().CurrentMap->Tiles[4]);
  // Five cells of 64 pixels and 2 more give 322 in each direction.
  EXPECT_EQ(view->size(), QSize(5 * 64 + 2, 5 * 64 + 2));

  QCheckBox* nonPassable = Find<QCheckBox>("nonPassable");
  nonPassable->setChecked(true);
  hover(view, QPoint(20, 30));
  press(view, QPoint(20, 30));
  // The point (20, 30) is in the cell that already holds a sprite. The click changes its
  // passability and adds nothing, and the tick goes away so that the next click places again.
  EXPECT_EQ(current().Editor.Tiles[0].Passability, PassBlocked);
  EXPECT_FALSE(nonPassable->isChecked());
  EXPECT_EQ(current().Editor.Tiles.size(), 1u);

  // x = 70 is past the first 64 pixels, so this is cell (1, 0).
  hover(view, QPoint(70, 10));
  press(view, QPoint(70, 10));
  ASSERT_EQ(current().Editor.Tiles.size(), 2u);
  EXPECT_EQ(current().Editor.Cells[1], MakePoint(1, 0));
  // The right button takes a tile away again.
  press(view, QPoint(70, 10), Qt::RightButton);
  EXPECT_EQ(current().Editor.Tiles.size(), 1u);
}

TEST_F(TilesetsPageTest, SizeEditsKeepTheWorkspaceWithinTheFileRange) {
  Start();
  QLineEdit* width = edit("editorWidth");
  QLineEdit* height = edit("editorHeight");
  struct Case {
    const char* typed;
    int kept;
  };
  // Numbers are clamped to 0 to 255, while text that is no number gives 5. The case order matters:
  // "abc" comes last and leaves the 5 x 5 workspace whose size is checked after the loop.
  for (const Case c : {Case{"-1", 0}, Case{"99999", 255}, Case{"7", 7}, Case{"abc", 5}}) {
    SCOPED_TRACE(c.typed);
    width->setText(c.typed);
    EXPECT_EQ(current().Editor.Width, c.kept);
    height->setText(c.typed);
    EXPECT_EQ(current().Editor.Height, c.kept);
    // setText doesn't send editingFinished, so it is sent by hand. The workspace follows each
    // change of the text, but the field itself is corrected to the kept value when editing ends.
    emit width->editingFinished();
    EXPECT_EQ(width->text(), QString::number(c.kept));
  }
  EXPECT_EQ(box("obstacleEditor")->size(), QSize(5 * 64 + 2, 5 * 64 + 2));
}

TEST_F(TilesetsPageTest, MaketClickTogglesTheCellAndShowsTheClass) {
  Start();
  PictureBox* maket = box("maket");
  ASSERT_EQ(maket->size(), QSize(97, 97));
  // Twelve cells share 97 pixels, a little over 8 each: 90 * 12 / 97 gives row 11, and 5 * 12 / 97
  // gives column 0.
  press(maket, QPoint(5, 90));  // cell (0, 11)
  EXPECT_EQ(generator().Maket[0 * MaketSide + 11], 0);
  EXPECT_EQ(Find<QLabel>("maketClass")->text(), "1");
  // Sixteen land cells in the middle make a land tile.
  for (int x = 4; x < 8; ++x)
    for (int y = 4; y < 8; ++y) press(maket, QPoint(x * 97 / 12 + 4, y * 97 / 12 + 4));
  // The loop presses near the middle of each cell: cell 4 is pressed at 4 * 97 / 12 + 4 = 36, and
  // 36 * 12 / 97 is 4 again. The class changes from 1 to 0 after these sixteen toggles.
  EXPECT_EQ(Find<QLabel>("maketClass")->text(), "0");
  EXPECT_NE(box("maketResult")->Picture(), nullptr);
  EXPECT_NE(box("level5")->Picture(), nullptr);
  press(maket, QPoint(5, 90));
  EXPECT_EQ(generator().Maket[0 * MaketSide + 11], 1);
}

TEST_F(TilesetsPageTest, RedrawingTheSpriteViewsDoesNotSynthesiseTheMixAgain) {
  Start();
  calc(5);
  // A copy, so that a later change of the generator's mix shows up in the comparison.
  const TileRecord mix = generator().Mix;
  for (const char* name : {"enlargedSprite", "mixedColours", "maketResult"}) {
    // grab and repaint paint at once, so a synthesis hidden in the painting would have changed Mix
    // by the time it is compared.
    box(name)->grab();
    box(name)->repaint();
  }
  window->repaint();
  EXPECT_EQ(generator().Mix, mix);
  // "Генерить" does synthesise.
  Click(Button("Генерить"));
  EXPECT_NE(generator().Mix, mix);
}

TEST_F(TilesetsPageTest, LoadingAPictureWithoutAMapSaysSoAndOpensNoDialog) {
  Start(false);
  Click(Button("Загрузить картинку"));
  EXPECT_EQ(messages(), std::vector<std::string>{OpenMapFirstMessage.Ru});
  // The check for a map comes before the file dialog, so the user isn't asked for a file that
  // can't be used.
  EXPECT_TRUE(dialogs.FileCalls.empty());
}

TEST_F(TilesetsPageTest, PicksFromTheExternalPictureAndAFailedCutTakesNothing) {
  Start();
  ASSERT_TRUE(WriteFileAtomic(dir.File("stripes.bmp"), stripedBmp(128, 64)));
  dialogs.Files.push_back(dir.File("stripes.bmp"));
  Click(Button("Загрузить картинку"));
  ASSERT_EQ(dialogs.FileCalls.size(), 1u);
  EXPECT_EQ(dialogs.FileCalls[0].Folder, ws().Folders.Maps);
  EXPECT_EQ(dialogs.FileCalls[0].Filter, "*.bmp 256 color BMP|*.bmp");
  ASSERT_TRUE(ws().ExtPicGenerator);
  PictureBox* view = box("externalPicture");
  ASSERT_NE(view->Picture(), nullptr);
  EXPECT_TRUE(sink.Messages.empty());

  // The built-in tileset's sprites are in another palette: the pick (by default) starts a new one.
  press(view, QPoint(70, 10));
  // No answer was queued, so the question takes its default, which is a new tileset. From here on
  // current() is that new one, and so its Water count starts from 0 and not from the built-in
  // tileset's.
  EXPECT_EQ(sink.Questions.size(), 1u);
  const size_t water = 0;
  ASSERT_EQ(current().Water.size(), water + 1);
  EXPECT_EQ(current().Palette, ws().ExtPicGenerator->Palette);
  // Outside the picture: "Out of range" once, and the window cut before is not added again.
  press(view, QPoint(200, 10));
  EXPECT_EQ(messages(), std::vector<std::string>{OutOfRangeMessage.Ru});
  EXPECT_EQ(current().Water.size(), water + 1);

  // A 3 x 1 block from the first window: the third window does not fit, reported once.
  sink.Messages.clear();
  Find<QRadioButton>("Препятствие в редактор")->setChecked(true);
  edit("pickWidth")->setText("3");
  edit("pickHeight")->setText("1");
  // The windows start at x = 0, 64 and 128. The last lies beyond the 128-pixel picture, so the
  // editor becomes 3 wide but gets two cells.
  press(view, QPoint(10, 10));
  EXPECT_EQ(messages(), std::vector<std::string>{OutOfRangeMessage.Ru});
  EXPECT_EQ(current().Editor.Width, 3);
  EXPECT_EQ(current().Editor.Cells, (std::vector<Point>{{0, 0}, {1, 0}}));
  EXPECT_EQ(edit("editorWidth")->text(), "3");

  // Dragging with the right button moves the picture by the pointer's way.
  hover(view, QPoint(100, 100));
  mouse(view, QEvent::MouseMove, QPoint(130, 120), Qt::NoButton, Qt::RightButton);
  Wait(30);
  EXPECT_EQ(view->Origin(), QPoint(30, 20));
}

TEST_F(TilesetsPageTest, PicturesThatCannotBeLoadedAreNamedInTheirMessage) {
  std::vector<uint8_t> bits24 = stripedBmp(64, 64);
  // The file header takes 14 bytes and the bit count sits 14 bytes into the info header. Just this
  // field is changed, so the file stays a BMP apart from its claimed depth.
  bits24[28] = 24;  // the info header's bit count
  // A hundred pixels in a hundred different colours, none of them in the map's palette, so each
  // would need an entry of its own and the fit fails.
  Picture8 colourful(100, 1);
  for (int x = 0; x < 100; ++x) {
    colourful.At(x, 0) = static_cast<uint8_t>(x);
    colourful.Colours[x] = PaletteEntry{static_cast<uint8_t>(x), 7, 99, 0};
  }
  const struct {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {{"deep.bmp", bits24, NotBmp256Message.Ru},
               {"colourful.bmp", EncodeBmp8(colourful), TooManyColoursMessage.Ru}};
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    sink.Messages.clear();
    ASSERT_TRUE(WriteFileAtomic(dir.File(c.file), c.bytes));
    dialogs.Files.push_back(dir.File(c.file));
    Click(Button("Загрузить картинку"));
    // The expected text is built the way the window shows it, with the full path of the file put
    // in and the line breaks made plain.
    EXPECT_EQ(messages(),
              std::vector<std::string>{PlainLineBreaks(WithFileName(c.message, dir.File(c.file)))});
    EXPECT_EQ(box("externalPicture")->Picture(), nullptr);
  }
}

TEST_F(TilesetsPageTest, SingleSpriteFilesStayInTheMapFolder) {
  Start();
  // Points the single-sprite files at the test's own folder; the status texts below name the same
  // folder.
  ws().MapDir = dir.Path();
  calc(1);
  Click(Button("spriteToFile"));
  EXPECT_TRUE(FileExists(dir.File("1.bmp")));
  EXPECT_EQ(GetShell().status.Text().toStdString(), "Записано: 1.bmp в папке " + dir.Path());
  Click(Button("Pcx в файл"));
  EXPECT_TRUE(FileExists(dir.File("1.Pcx")));
  EXPECT_EQ(GetShell().status.Text().toStdString(), "Записано: 1.Pcx в папке " + dir.Path());
  EXPECT_TRUE(sink.Messages.empty());

  // A number field that holds a path must not let the file leave the folder. Both buttons refuse
  // it with the same text, hence two equal messages.
  edit("spriteNumber")->setText("../1");
  Click(Button("spriteToFile"));
  Click(Button("Pcx в файл"));
  EXPECT_EQ(messages(), std::vector<std::string>(2, FileNameProblem("../1", UiLanguage::Russian)));
  // dir.Path() ends in a separator. Without that last character FolderOf yields the parent, so
  // "/tmp/x/" becomes "/tmp/", where "../1" would have put the file.
  EXPECT_FALSE(FileExists(FolderOf(dir.Path().substr(0, dir.Path().size() - 1)) + "1.bmp"));
}

TEST_F(TilesetsPageTest, SaveTilesetNamesTheTilesetsThatHaveNoFile) {
  Start();
  page()->Panel().RunPopupItem(TilesetPanel::PopupItem::AddEmpty);
  // The new tileset becomes current and takes the map's palette though it has no sprite yet.
  EXPECT_EQ(current().Name, "Tileset #1");
  EXPECT_EQ(current().Palette, ws().CurrentMap->Palette);
  Click(Button("saveTilesetSprites"));
  // One message covers all tilesets without a file, so both names are looked for in the same text.
  ASSERT_EQ(sink.Messages.size(), 1u);
  for (const char* part : {"\"Tileset #1\"", "\"Задать\"", "менеджере тайлсетов"})
    EXPECT_TRUE(anyMessageHas(part)) << part << " in " << sink.Messages[0].Text;
  // The built-in tileset has no file either.
  EXPECT_TRUE(anyMessageHas("\"" + ws().Tilesets->Items[0]->Name + "\""));
}

TEST_F(TilesetsPageTest, TilesetListSelectsRenamesInPlaceAndDeletes) {
  Start();
  TilesetPanel& panel = page()->Panel();
  panel.RunPopupItem(TilesetPanel::PopupItem::AddEmpty);
  ReportList* list = Find<ReportList>("tilesetsPageList");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  list->SelectRow(0);
  // Item views receive mouse events through their viewport, and the point is in viewport
  // coordinates. The press is what makes the row's tileset current.
  mouse(list->viewport(), QEvent::MouseButtonPress, list->visualItemRect(list->topLevelItem(0)).center(),
        Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(ws().Tilesets->Current, ws().Tilesets->Items[0].get());
  EXPECT_NE(box("tilesetPicture")->Picture(), nullptr);

  // Changing the item's text has the same effect as finishing an edit in place, so the tileset
  // must take the new name from the list.
  list->topLevelItem(1)->setText(0, QString::fromUtf8("Лес"));
  EXPECT_EQ(ws().Tilesets->Items[1]->Name, "Лес");

  list->SelectRow(1);
  sink.Answers = {0};  // "Да (Yes)" to the question
  panel.RunPopupItem(TilesetPanel::PopupItem::DeleteSelected);
  EXPECT_EQ(ws().Tilesets->High(), 0);
  // Deleting the current tileset leaves none current, even though another one is still in the
  // list, so code on the page has to cope with a null Current.
  EXPECT_EQ(ws().Tilesets->Current, nullptr);
  EXPECT_EQ(box("tilesetPicture")->Picture(), nullptr);
  // Without a current tileset the palette item and the editor's buttons do nothing.
  panel.RunPopupItem(TilesetPanel::PopupItem::PaletteFromMap);
  Click(Button("Очистить/создать"));
  EXPECT_EQ(ws().Tilesets->Current, nullptr);
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(TilesetsPageTest, PickingFromTheTilesetPictureFillsTheEditorAndTheSprite) {
  Start();
  Tileset& t = current();
  ASSERT_FALSE(t.Obstacles.empty());
  page()->Panel().RepaintTilesetPicture();
  PictureBox* picture = box("tilesetPicture");
  // Ten pixels below the top of the first obstacle, so the point is inside it wherever the sprite
  // rows above happen to end.
  const QPoint obstacle(10, t.FirstObstacleTop() + 10);
  hover(picture, obstacle);
  press(picture, obstacle, Qt::RightButton);
  EXPECT_EQ(edit("editorWidth")->text(), QString::number(t.Obstacles[0].Width));
  EXPECT_EQ(edit("editorHeight")->text(), QString::number(t.Obstacles[0].Height));
  EXPECT_EQ(t.Editor.Tiles.size(), t.Obstacles[0].Tiles.size());

  hover(picture, QPoint(70, 5));
  press(picture, QPoint(70, 5), Qt::RightButton);
  // (70, 5) is in the second column of the first row, where the first water sprite stands. The
  // pick copies its pixels into the generator, from which the enlarged view is drawn.
  EXPECT_EQ(generator().Source.Pixels, t.Water[0].Tile.Pixels);
  EXPECT_NE(box("enlargedSprite")->Picture(), nullptr);

  const size_t obstacles = t.Obstacles.size();
  hover(picture, obstacle);
  mouse(picture, QEvent::MouseButtonDblClick, obstacle, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(t.Obstacles.size(), obstacles - 1);
}

// The groups know nothing of each other: what one changes reaches the views of the others.
TEST_F(TilesetsPageTest, WhatOneGroupChangesShowsInTheOthers) {
  Start();
  // Every change drops the tileset's cached rendering, so a picture equal to a fresh cache is
  // one the panel drew after the change.
  const auto expectTilesetShown = [&](const char* after) {
    SCOPED_TRACE(after);
    // Calls current() anew each time, which matters because the pick from the external picture
    // further down makes a new tileset current.
    const Picture8* shown = box("tilesetPicture")->Picture();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(current().Picture.has_value());
    EXPECT_EQ(shown->Height, current().Picture->Height);
    EXPECT_EQ(shown->Pixels, current().Picture->Pixels);
  };
  calc(1);
  Click(Button("Спрайт в базу"));
  expectTilesetShown("a sprite from the statistics");
  Click(Button("Очистить/создать"));
  edit("spriteNumber")->setText("4");
  press(box("obstacleEditor"), QPoint(10, 10));
  Click(Button("В базу"));
  expectTilesetShown("an obstacle from the editor");

  ASSERT_TRUE(WriteFileAtomic(dir.File("stripes.bmp"), stripedBmp(128, 64)));
  dialogs.Files.push_back(dir.File("stripes.bmp"));
  Click(Button("Загрузить картинку"));
  PictureBox* external = box("externalPicture");
  press(external, QPoint(10, 10));
  expectTilesetShown("a water sprite from the external picture");
  // A beach goes into the sprite views, with its target.
  Find<QRadioButton>("Берег в редактор спрайтов")->setChecked(true);
  press(external, QPoint(70, 10));
  const Picture8* sprite = box("enlargedSprite")->Picture();
  ASSERT_NE(sprite, nullptr);
  // (70, 10) falls into the second window, which starts at x = 64, so its corner is compared with
  // PictureAt(64, 0).
  EXPECT_EQ(sprite->At(0, 0), ws().ExtPicGenerator->PictureAt(64, 0));
  EXPECT_TRUE(Find<QRadioButton>("Берег")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("Земля")->isChecked());

  // The editor's "Save Tileset" says what the statistics group's does.
  ASSERT_TRUE(sink.Messages.empty());
  Click(Button("saveTilesetEditor"));
  EXPECT_TRUE(anyMessageHas("менеджере тайлсетов"));

  // Choosing a tileset in the list shows its editor with its size; deleting it empties the view.
  TilesetPanel& panel = page()->Panel();
  panel.RunPopupItem(TilesetPanel::PopupItem::AddEmpty);
  // Changes the tileset behind the page's back. The size edits can show 3 and 2 only if choosing
  // the row reads the editor again.
  ws().Tilesets->Items[0]->ResetEditor(3, 2);
  ReportList* list = Find<ReportList>("tilesetsPageList");
  list->SelectRow(0);
  mouse(list->viewport(), QEvent::MouseButtonPress, list->visualItemRect(list->topLevelItem(0)).center(),
        Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(edit("editorWidth")->text(), "3");
  EXPECT_EQ(edit("editorHeight")->text(), "2");
  ASSERT_NE(box("obstacleEditor")->Picture(), nullptr);
  sink.Answers = {0};
  panel.RunPopupItem(TilesetPanel::PopupItem::DeleteSelected);
  ASSERT_EQ(ws().Tilesets->Current, nullptr);
  EXPECT_EQ(box("obstacleEditor")->Picture(), nullptr);
}

TEST_F(TilesetsPageTest, ManagerSetGivesTheFileInTheOldFilesFolder) {
  Start();
  ASSERT_TRUE(MakeDirectories(dir.File("sets")));
  // The folder exists but the file doesn't, so the test is about the path alone: the manager lists
  // it, and Set later replaces its last part.
  current().FileName = dir.File("sets/old.res");
  window->ShowPath("options");
  ReportList* list = Find<ReportList>("tilesetManagerList");
  // The columns carry their titles before the first Load as after it.
  const auto titles = [list] {
    return std::vector<QString>{list->headerItem()->text(0), list->headerItem()->text(1)};
  };
  const std::vector<QString> expected{QString::fromUtf8("Тайлсеты"), QString::fromUtf8("Файлы")};
  EXPECT_FALSE(list->isHeaderHidden());
  EXPECT_EQ(list->columnCount(), 2);
  EXPECT_EQ(titles(), expected);
  EXPECT_EQ(list->topLevelItemCount(), 0);
  Click(Button("Загрузить"));
  EXPECT_EQ(titles(), expected);
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), dir.File("sets/old.res"));
  list->SelectRow(0);
  mouse(list->viewport(), QEvent::MouseButtonPress, list->visualItemRect(list->topLevelItem(0)).center(),
        Qt::LeftButton, Qt::LeftButton);
  // The field holds the file name without its folder; the folder is taken from the tileset's old
  // path when Set runs.
  EXPECT_EQ(edit("tilesetFile")->text(), "old.res");
  EXPECT_EQ(edit("tilesetName")->text().toStdString(), current().Name);

  // A path is refused in the window's language, with nothing renamed or written.
  edit("tilesetFile")->setText("../forest");
  Click(Button("Задать"));
  EXPECT_EQ(messages(),
            std::vector<std::string>{PlainLineBreaks(FileNameProblem("../forest", UiLanguage::Russian))});
  // The command toggles the language, so the button must be looked up as "Set" now, and the second
  // call brings Russian back for the rest of the test.
  RunCommand("ENGRUS");
  sink.Messages.clear();
  Click(Button("Set"));
  EXPECT_EQ(messages(), std::vector<std::string>{PlainLineBreaks(FileNameProblem("../forest"))});
  RunCommand("ENGRUS");
  EXPECT_EQ(current().FileName, dir.File("sets/old.res"));

  sink.Messages.clear();
  edit("tilesetName")->setText("Forest");
  edit("tilesetFile")->setText("forest");
  Click(Button("Задать"));
  // Set keeps the old folder, adds the extension and writes the file at once.
  EXPECT_EQ(current().FileName, dir.File("sets/forest.res"));
  EXPECT_EQ(current().Name, "Forest");
  EXPECT_TRUE(FileExists(dir.File("sets/forest.res")));
  EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), dir.File("sets/forest.res"));
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(TilesetsPageTest, MapColoursListTheMapAndTheSpritesSharedByTilesets) {
  Start();
  ReportList* list = Find<ReportList>("mapColours");
  Click(Button("calcMapColours"));
  EXPECT_EQ(list->topLevelItemCount(), 258);
  EXPECT_FALSE(list->isHeaderHidden());
  Click(Button("Сколько палитр влезет?"));
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_TRUE(anyMessageHas("Начальная палитра - "));

  // One tileset: "Одинаковые" stops and the list stays as it was.
  Click(Button("Одинаковые"));
  EXPECT_EQ(list->topLevelItemCount(), 258);
  // A second tileset holding the first one's first land picture.
  Tileset& first = *ws().Tilesets->Items[0];
  // first stays valid because the list holds its tilesets by pointer, so adding one doesn't move
  // the others.
  page()->Panel().RunPopupItem(TilesetPanel::PopupItem::AddEmpty);
  // Added straight to the tileset, and to a different list than the one it came from: the
  // comparison below still reports the land picture as found in the second tileset.
  current().AddSprite(first.Land[0].Tile, ListWater);
  Click(Button("Одинаковые"));
  ASSERT_GE(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), first.Name + " Земля №0 = Tileset #1 1 раз");
}

TEST_F(TilesetsPageTest, TechnoDemoShowsItsProgressOnTheButtonAndIsNotInterrupted) {
  Start();
  calc(1);
  QAbstractButton* demo = Button("technoDemo");
  std::vector<QString> shown;
  // Runs inside Click(demo), once per progress report, so the texts are those the button has
  // during the work. It captures locals by reference, which is fine as long as the demo ends
  // within that click.
  GetShell().host.OnProgress = [&](const std::string&) {
    shown.push_back(demo->text());
    RunCommand("ENGRUS");  // refused while the demo runs
  };
  Click(demo);
  ASSERT_GE(shown.size(), 256u);  // one step per palette index, then the caption is given back
  EXPECT_EQ(shown.front(), "0 %");
  // Index 255 is the last palette step. A later report may see the button's own caption again, so
  // the total is checked as at least 256.
  EXPECT_EQ(shown[255], "98 %");
  EXPECT_EQ(demo->text(), QString::fromUtf8("Технодемо"));
  EXPECT_TRUE(GetShell().captions.RussianUi());
  EXPECT_TRUE(FileExists(dir.File("DemoMap1.wrl")));
  EXPECT_EQ(GetShell().status.Text().toStdString(), "Записано: DemoMap1.wrl в папке " + dir.Path());
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(TilesetsPageTest, GroupsStartFoldedOpenToTheirFullHeightsAndFiveButtonsHaveTooltips) {
  // Uses StartApp instead of Start, which would have opened the groups.
  StartApp();
  window->ShowPath("tilesets");
  QStringList tips;
  for (CollapsibleGroup* group : page()->findChildren<CollapsibleGroup*>())
    for (QPushButton* button : {group->HelpButton(), group->FoldButton()})
      if (button && !button->toolTip().isEmpty()) tips << group->Title() + " " + button->text();
  // The whole list is compared, so no other help or fold button may have a tooltip. The order is
  // that of the groups on the page, with help before fold within a group.
  EXPECT_EQ(tips,
            QStringList(
                {QString::fromUtf8("Статистика. Количество цветов в спрайтах ?"),
                 QString::fromUtf8("Генератор спрайтов V"), QString::fromUtf8("Статистика. Цвета в карте V"),
                 QString::fromUtf8("Редактор препятствий V"), QString::fromUtf8("Загрузка картинок V")}));
  std::vector<int> heights;
  for (CollapsibleGroup* group : page()->findChildren<CollapsibleGroup*>()) {
    if (!group->FoldButton()) continue;
    // Each height is taken right after its own group opens, and the folded height just before, so
    // a group that starts open fails here.
    EXPECT_EQ(group->height(), CollapsibleGroup::CaptionHeight);
    Click(group->FoldButton());
    heights.push_back(group->height());
  }
  EXPECT_EQ(heights, (std::vector<int>{311, 262, 238, 400, 400}));
}

TEST_F(TilesetsPageTest, CaptionsInEnglishAndAfterSwitchingBack) {
  Start();
  RunCommand("ENGRUS");
  for (const char* caption : {"Calc",
                              "Current sprite",
                              "CurColor",
                              "Remove current color",
                              "Mixed Colors",
                              "Randomize",
                              "TechnoDemo",
                              "Save to file",
                              "PCX to file",
                              "Sprite to Tileset",
                              "MixColors to Tileset",
                              "Color as new sprite",
                              "Add color to last sprite",
                              "Width",
                              "Height",
                              "Clear/Create",
                              "Save to current tileset",
                              "Show passability",
                              "Load picture",
                              "Calculate",
                              "Check for optimization"})
    EXPECT_TRUE(Button(caption) || Find<QLabel>(caption)) << caption;
  EXPECT_EQ(Find<QRadioButton>("Mount")->isEnabled(), false);
  RunCommand("ENGRUS");
  EXPECT_NE(Button("Цвет как новый спрайт"), nullptr);
  EXPECT_NE(Find<QLabel>("Цвет"), nullptr);
  // The wording of this button differs from what the English caption might suggest, so an old
  // caption that comes back after the switch is caught here.
  EXPECT_EQ(Button("Цвет в базу"), nullptr);
}

TEST_F(TilesetsPageTest, PickTargetRadiosAreOneGroupAcrossTheirRows) {
  Start();
  const QStringList names = {"Вода в тайлсет", "Земля в тайлсет", "Препятствие в редактор", "Берег в редактор спрайтов"};
  for (const QString& name : names) {
    // Four clicks, each followed by a count over all four radios: the count of 1 fails if a radio
    // in another row keeps its mark.
    Click(Find<QRadioButton>(name));
    int checked = 0;
    for (const QString& other : names) checked += Find<QRadioButton>(other)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1) << name.toStdString();
    EXPECT_TRUE(Find<QRadioButton>(name)->isChecked());
  }
}

TEST_F(TilesetsPageTest, ATilesetBuiltFromAPictureKeepsItsPaletteWhenSpritesAreAdded) {
  Start();
  page()->Panel().RunPopupItem(TilesetPanel::PopupItem::AddEmpty);
  ASSERT_TRUE(WriteFileAtomic(dir.File("stripes.bmp"), stripedBmp(128, 64)));
  dialogs.Files.push_back(dir.File("stripes.bmp"));
  Click(Button("Загрузить картинку"));
  press(box("externalPicture"), QPoint(10, 10));
  ASSERT_EQ(current().Water.size(), 1u);
  // A copy of the palette, so that later steps can't change what is compared.
  const ColourPalette pictures = ws().ExtPicGenerator->Palette;
  ASSERT_EQ(current().Palette, pictures);
  EXPECT_TRUE(sink.Questions.empty());  // an empty tileset takes the picture's palette unasked
  calc(1);
  Click(Button("Спрайт в базу"));
  RunCommand("ColorPackToCurCollection");
  // The sprite and the colour pack both go to Land, because calc(1) chose the land target; neither
  // may replace the palette taken from the picture.
  EXPECT_EQ(current().Land.size(), 2u);
  EXPECT_EQ(current().Palette, pictures);
  // A new tileset still takes the map's palette with its first sprite.
  ws().Tilesets->Current = nullptr;
  Click(Button("Спрайт в базу"));
  EXPECT_EQ(current().Palette, ws().CurrentMap->Palette);
}

TEST_F(TilesetsPageTest, APickInAnotherPaletteAsksForANewTilesetOrTheReplacedPalette) {
  const struct {
    int answer;
    bool newTileset;
    bool paletteReplaced;
    size_t waterAdded;
  } cases[] = {{0, true, false, 1}, {1, false, true, 1}, {2, false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Start();
    ASSERT_TRUE(WriteFileAtomic(dir.File("stripes.bmp"), stripedBmp(128, 64)));
    dialogs.Files.push_back(dir.File("stripes.bmp"));
    Click(Button("Загрузить картинку"));
    // Stays valid when answer 0 adds a tileset, as the list holds pointers. After that answer
    // current() is the new tileset, so the built-in one has to be reached through this pointer.
    Tileset* builtIn = &current();
    const ColourPalette before = builtIn->Palette;
    const size_t water = builtIn->Water.size();
    ASSERT_NE(before, ws().ExtPicGenerator->Palette);
    sink.Answers = {c.answer};
    press(box("externalPicture"), QPoint(10, 10));
    ASSERT_EQ(sink.Questions.size(), 1u);
    EXPECT_EQ(sink.QuestionButtons[0].size(), 3u);
    EXPECT_EQ(ws().Tilesets->Items.size(), c.newTileset ? 2u : 1u);
    EXPECT_EQ(builtIn->Palette == before, !c.paletteReplaced);
    // With a new tileset the sprite goes there and the built-in one gains nothing; with a replaced
    // palette it gains one; with the third answer nothing changes anywhere.
    EXPECT_EQ(builtIn->Water.size(), water + (c.newTileset ? 0 : c.waterAdded));
    if (c.newTileset) {
      EXPECT_EQ(current().Palette, ws().ExtPicGenerator->Palette);
      EXPECT_EQ(current().Water.size(), 1u);
      EXPECT_EQ(Find<ReportList>("tilesetsPageList")->topLevelItemCount(), 2);
    }
    // Ends this app so that the next Start begins anew. The sink belongs to the fixture and lives
    // on, so its questions have to be cleared by hand or the count of 1 would fail in the second
    // pass.
    window.reset();
    sink.Questions.clear();
    sink.QuestionButtons.clear();
  }
}

TEST_F(TilesetsPageTest, TheCurrentTilesetKeepsItsHighlightWhenTheListIsRefilled) {
  Start();
  ReportList* list = Find<ReportList>("tilesetsPageList");
  EXPECT_EQ(list->SelectedRow(), 0);
  page()->Panel().RunPopupItem(TilesetPanel::PopupItem::AddEmpty);
  EXPECT_EQ(list->SelectedRow(), 1);
  // Refilling rebuilds the rows, and the highlight has to be set again from the current tileset
  // rather than fall back to the first row.
  page()->Panel().FillList();
  EXPECT_EQ(list->SelectedRow(), 1);
}

TEST_F(TilesetsPageTest, DeleteAsksAndSendsTheFileToTheTrashAndSetWritesOnlyThatTileset) {
  // Must run before Start, because the app picks up the tileset files when it starts. The returned
  // bytes are what b.res has to contain as long as nobody saves it.
  const std::vector<uint8_t> bytes = WriteTwoTilesets();
  Start();
  ASSERT_EQ(ws().Tilesets->Items.size(), 2u);
  ReportList* list = Find<ReportList>("tilesetsPageList");
  // "Set" on the first: its file moves, the second's is not saved along.
  ws().Tilesets->Items[1]->Land.clear();
  ws().Tilesets->Current = ws().Tilesets->Items[0].get();
  window->ShowPath("options");
  edit("tilesetName")->setText("Forest");
  edit("tilesetFile")->setText("forest");
  Click(Button("Задать"));
  EXPECT_TRUE(FileExists(dir.File("forest.res")));
  EXPECT_EQ(GetShell().status.Text().toStdString(), "Записано: forest.res в папке " + dir.Path());
  EXPECT_TRUE(FileExists(dir.File("a.res.trash")));
  EXPECT_FALSE(FileExists(dir.File("a.res")));
  EXPECT_EQ(ReadWholeFile(dir.File("b.res")), bytes);
  // "Save Tileset" writes them all and says which.
  window->ShowPath("tilesets");
  Click(Button("saveTilesetSprites"));
  // This time b.res is written too, with the emptied Land list; from here on its bytes are no
  // longer compared.
  EXPECT_EQ(GetShell().status.Text().toStdString(), "Записано: forest.res и b.res в папке " + dir.Path());

  window->ShowPath("tilesets");
  // The refusal comes first, while the tileset is still there to be kept; answer 0 then deletes it
  // and moves its file away.
  for (const int answer : {1, 0}) {
    sink.Answers = {answer};
    list->SelectRow(1);
    page()->Panel().RunPopupItem(TilesetPanel::PopupItem::DeleteSelected);
    ASSERT_FALSE(sink.Questions.empty());
    EXPECT_NE(sink.Questions.back().Text.find(dir.File("b.res")), std::string::npos);
    EXPECT_EQ(ws().Tilesets->Items.size(), answer == 0 ? 1u : 2u);
    EXPECT_EQ(FileExists(dir.File("b.res")), answer != 0);
  }
  EXPECT_TRUE(FileExists(dir.File("b.res.trash")));
  // After a restart: the renamed tileset once, the deleted one gone.
  window.reset();
  StartApp();
  ASSERT_EQ(ws().Tilesets->Items.size(), 1u);
  EXPECT_EQ(ws().Tilesets->Items[0]->Name, "Forest");
}

TEST_F(TilesetsPageTest, TilesetFromThisMapMakesTheMapsTilesetCurrentOrSaysWhatIsMissing) {
  Start();
  // The demo map has no tile that is all water: refused, nothing added.
  const int before = ws().Tilesets->High();
  Click(Button("tilesetFromMap"));
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_TRUE(anyMessageHas("На карте \"demo.wrl\" нет воды")) << sink.Messages[0].Text;
  RunCommand("ENGRUS");
  Click(Button("tilesetFromMap"));
  RunCommand("ENGRUS");
  // The first message is still in the sink, so the English one is the second entry.
  ASSERT_EQ(sink.Messages.size(), 2u);
  EXPECT_TRUE(anyMessageHas("\"demo.wrl\" has no water")) << sink.Messages[1].Text;
  sink.Messages.clear();
  EXPECT_EQ(ws().Tilesets->High(), before);

  // A compiled map gives its tileset, current and listed, with the map's name.
  TempDir dir;
  // The map goes to a folder of its own: the local dir hides the fixture's member of the same name
  // in this block. The fixed seed and clock keep the generated map the same from run to run.
  const CliRun run = RunCliInProcess({"generate", "--mode", "islands", "--seed", "77", "--set", "map.width=40",
                                      "--set", "map.height=40", "--clock", "1", "--name", "Coast", "-o", dir.Path()},
                                     dir.Path());
  ASSERT_EQ(run.code, ExitOk) << run.err;
  ASSERT_TRUE(ReadMaxMap(*ws().CurrentMap, dir.Path(), "Coast.wrl"));
  // The map was read straight into the workspace, so the page has to be told, as Start does for
  // the demo map.
  emit GetShell().pageSignals.NewMap();
  Click(Button("tilesetFromMap"));
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_TRUE(anyMessageHas("База спрайтов \"Coast\" взята из карты")) << sink.Messages[0].Text;
  EXPECT_EQ(ws().Tilesets->High(), before + 1);
  EXPECT_EQ(current().Name, "Coast");
  EXPECT_EQ(current().Palette, ws().CurrentMap->Palette);
  EXPECT_FALSE(current().Water.empty());
  EXPECT_FALSE(current().Beach.empty());
  auto* list = Find<ReportList>("tilesetsPageList");
  ASSERT_NE(list, nullptr);
  // before is the old last index, so the new row stands at before + 1.
  EXPECT_EQ(list->topLevelItem(before + 1)->text(0), "Coast");
  // Both languages name the button.
  EXPECT_EQ(Button("tilesetFromMap")->text(), "База спрайтов из этой карты");
}

// What stops a save or a delete is said in the window's language, and again after a switch.
TEST_F(TilesetsPageTest, SaveAndDeleteProblemsReachTheWindowInItsLanguage) {
  Start();
  // The folder doesn't exist, so the write fails and the system's reason becomes part of the
  // message.
  current().FileName = dir.File("missing/a.res");
  for (const bool russian : {true, false}) {
    sink.Messages.clear();
    Click(Button("saveTilesetSprites"));
    ASSERT_EQ(sink.Messages.size(), 1u);
    const std::string& text = sink.Messages[0].Text;
    const std::string start = russian ? "Файл тайлсетов \"" : "Tileset file \"";
    EXPECT_EQ(text.find(start + dir.File("missing/a.res")), 0u) << text;
    EXPECT_EQ(HasCyrillic(text), russian) << text;
    if (russian)
      EXPECT_EQ(EnglishLeftIn(text), std::vector<std::string>{}) << text;  // the system's reason too
    // Switches at the end of each pass, so after two passes the window is back in Russian, which
    // the text expected at the end of the test needs.
    RunCommand("ENGRUS");
  }

  // The trash refuses the file of the tileset deleted: it stays, and the window says why.
  ASSERT_TRUE(WriteFileAtomic(dir.File("kept.res"), BuildTilesetFile({&current()})));
  current().FileName = dir.File("kept.res");
  // Replaces the step that moves a file to the trash with one that reports failure.
  GetShell().host.Dispose = [](const std::string&) { return false; };
  sink.Messages.clear();
  sink.Answers = {0};
  Find<ReportList>("tilesetsPageList")->SelectRow(ws().Tilesets->High());
  page()->Panel().RunPopupItem(TilesetPanel::PopupItem::DeleteSelected);
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_EQ(sink.Messages[0].Text,
            "Файл тайлсетов \"" + dir.File("kept.res") + "\" не удалось переместить в корзину.");
  EXPECT_TRUE(FileExists(dir.File("kept.res")));
}

// Undo and redo: Ctrl+Z and Ctrl+Shift+Z of the page, one step per edit, a stack per tileset.
class TilesetUndoTest : public TilesetsPageTest {
 protected:
  // Emits the shortcut's signal directly, so the test needs neither focus nor an active window. It
  // takes the first match among the page's children and fails when the page has no such shortcut.
  void shortcut(const QKeySequence& keys) {
    for (QShortcut* s : page()->findChildren<QShortcut*>())
      if (s->key() == keys) return void(emit s->activated());
    FAIL() << "no shortcut " << keys.toString().toStdString();
  }
  void undo(int times = 1) {
    // Asking for more steps than the stack has is allowed and changes nothing further; one test
    // depends on it.
    for (int i = 0; i < times; ++i) shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  }
  void redo(int times = 1) {
    for (int i = 0; i < times; ++i) shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  }
};

TEST_F(TilesetUndoTest, TheObstacleEditorStepsBackAndForwardAndTheViewsFollow) {
  Start();
  Click(Button("Очистить/создать"));
  // The editor's states are kept as copies, one after each edit, and compared whole when stepping
  // back and forward.
  const Obstacle cleared = current().Editor;
  PictureBox* view = box("obstacleEditor");
  edit("spriteNumber")->setText("4");
  key(view, Qt::Key_Right);
  key(view, Qt::Key_Return);
  const Obstacle placed = current().Editor;
  ASSERT_EQ(placed.Cells, (std::vector<Point>{{1, 0}}));
  Click(Button(">"));
  const Obstacle shifted = current().Editor;
  ASSERT_EQ(shifted.Cells, (std::vector<Point>{{2, 0}}));
  // Setting the text is an edit of its own, so this is the fourth step after clear, place and
  // shift.
  edit("editorWidth")->setText("3");
  const Obstacle narrow = current().Editor;
  ASSERT_EQ(narrow.Width, 3);

  undo();
  EXPECT_EQ(current().Editor, shifted);
  EXPECT_EQ(edit("editorWidth")->text(), "5");  // the size edits show the workspace again
  undo();
  EXPECT_EQ(current().Editor, placed);
  undo();
  EXPECT_EQ(current().Editor, cleared);
  EXPECT_EQ(view->Picture()->Width, 5 * TileSide);
  // Three redos replay placing, shifting and narrowing, in that order.
  redo(3);
  EXPECT_EQ(current().Editor, narrow);
  EXPECT_EQ(edit("editorWidth")->text(), "3");
  EXPECT_EQ(view->Picture()->Width, 3 * TileSide);
  // A new edit after an undo drops what could be redone.
  undo();
  // The stack stands at width 5 here. Shifting left is a new step, so the narrowing to 3 is gone
  // and the redo below leaves the width at 5.
  Click(Button("<"));
  redo();
  EXPECT_EQ(current().Editor.Width, 5);
  EXPECT_TRUE(sink.Messages.empty());
}

// The steps are named in the window's language and follow the switch.
TEST_F(TilesetUndoTest, StepsAreNamedInTheWindowsLanguage) {
  Start();
  Click(Button("Очистить/создать"));
  edit("spriteNumber")->setText("4");
  key(box("obstacleEditor"), Qt::Key_Right);
  key(box("obstacleEditor"), Qt::Key_Return);
  Click(Button(">"));
  QUndoStack* stack = GetShell().tilesetHistory.StackOf(&current());
  ASSERT_NE(stack, nullptr);
  // Reads the texts from the commands at each call, so a switch of language between two calls
  // shows up.
  const auto labels = [stack] {
    QStringList texts;
    for (int i = 0; i < stack->count(); ++i) texts << stack->command(i)->text();
    return texts;
  };
  const QStringList russian = {QString::fromUtf8("Очистка редактора"), QString::fromUtf8("Установка спрайта"),
                               QString::fromUtf8("Сдвинуть вправо")};
  EXPECT_EQ(labels(), russian);
  RunCommand("ENGRUS");
  EXPECT_EQ(labels(), QStringList({"Clear editor", "Place sprite", "Shift right"}));
  Click(Button("Clear/Create"));
  EXPECT_EQ(stack->undoText(), "Clear editor");
  RunCommand("ENGRUS");
  // The last step was made while the window was English, and must turn Russian with the others.
  EXPECT_EQ(labels(), russian + QStringList{QString::fromUtf8("Очистка редактора")});
}

TEST_F(TilesetUndoTest, AddingDeletingAndColourRemovalAreOneStepEach) {
  Start();
  calc(1);  // a land tile, the Land list
  Tileset& t = current();
  const std::vector<TileSample> land = t.Land;
  const TileRecord sprite = generator().Source;
  Click(Button("Спрайт в базу"));
  ASSERT_EQ(t.Land.size(), land.size() + 1);
  // A left click removes the pointer's colour from the sprite.
  PictureBox* enlarged = box("enlargedSprite");
  // Pixel 0x0 of tile 1 has colour 16. The sprite isn't part of the tileset, yet its change is a
  // step on the same stack as the edits of the lists.
  hover(enlarged, QPoint(1, 1));
  mouse(enlarged, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
  const TileRecord removed = generator().Source;
  ASSERT_NE(removed.Pixels, sprite.Pixels);
  // A right click adds a colour as a pack and removes it from the sprite: one step for both.
  hover(enlarged, QPoint(2 * 40, 2 * 40));
  mouse(enlarged, QEvent::MouseButtonPress, QPoint(2 * 40, 2 * 40), Qt::RightButton, Qt::RightButton);
  ASSERT_EQ(t.Land.size(), land.size() + 2);
  const std::vector<TileSample> added = t.Land;
  const TileRecord twice = generator().Source;

  // One undo has to take back both halves of the right click: the pack leaves Land, and the sprite
  // returns to its state after the left click.
  undo();
  EXPECT_EQ(t.Land.size(), land.size() + 1);
  EXPECT_EQ(generator().Source.Pixels, removed.Pixels);
  // The sprite views show the sprite as it is again.
  const Picture8* shown = enlarged->Picture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->At(40, 40), removed.At(40, 40));
  undo();
  EXPECT_EQ(generator().Source.Pixels, sprite.Pixels);
  EXPECT_EQ(t.Land.size(), land.size() + 1);
  undo();
  EXPECT_EQ(t.Land, land);
  redo(3);
  EXPECT_EQ(t.Land, added);
  EXPECT_EQ(generator().Source.Pixels, twice.Pixels);

  // Deleting from the tileset picture, and taking it back: the same sprite at the same place.
  const std::vector<TileSample> water = t.Water;
  ASSERT_FALSE(water.empty());
  page()->Panel().RepaintTilesetPicture();
  PictureBox* picture = box("tilesetPicture");
  key(picture, Qt::Key_Right);
  key(picture, Qt::Key_Delete);
  ASSERT_EQ(t.Water.size(), water.size() - 1);
  undo();
  // Compares the whole list, so a sprite put back at another place would fail too.
  EXPECT_EQ(t.Water, water);
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(TilesetUndoTest, EachTilesetKeepsItsOwnStepsAndANewOneStartsEmpty) {
  Start();
  calc(1);
  Tileset* first = &current();
  const size_t firstLand = first->Land.size();
  Click(Button("Спрайт в базу"));
  ASSERT_EQ(first->Land.size(), firstLand + 1);

  // Adds the tileset in the workspace without going through the panel, which is why the list has
  // to be refilled by hand.
  Tileset* second = AddEmptyTileset(ws());
  page()->Panel().FillList();
  Click(Button("Спрайт в базу"));
  ASSERT_EQ(second->Land.size(), 1u);
  undo();
  EXPECT_TRUE(second->Land.empty());
  undo();  // nothing more on this tileset's stack: the first one keeps its sprite
  EXPECT_EQ(first->Land.size(), firstLand + 1);
  // Undo follows the current tileset, so making the first one current again brings back its own
  // steps, untouched by what was done to the second.
  ws().Tilesets->Current = first;
  undo();
  EXPECT_EQ(first->Land.size(), firstLand);
  EXPECT_TRUE(second->Land.empty());
}

TEST_F(TilesetUndoTest, APickFromTheViewerIsAStepOfTheObstacleEditor) {
  Start();
  Click(Button("Очистить/создать"));
  const Obstacle before = current().Editor;
  window->ShowPath("viewer");
  // Gives the viewer page time to settle before the pointer is used on its box.
  Wait(150);
  Click(Button("pickCornerButton"));
  PictureBox* viewer = Find<PictureBox>("viewerBox");
  hover(viewer, QPoint(20, 20));
  press(viewer, QPoint(20, 20));
  const Obstacle picked = current().Editor;
  ASSERT_NE(picked, before);
  window->ShowPath("tilesets");
  // The pick was made on another page, but it changed this tileset's editor, so the shortcut of
  // the Tilesets page takes it back, size edits included.
  undo();
  EXPECT_EQ(current().Editor, before);
  EXPECT_EQ(edit("editorWidth")->text(), QString::number(before.Width));
  redo();
  // Redo brings the pick back without visiting the viewer again, so the step holds the picked
  // tiles itself.
  EXPECT_EQ(current().Editor, picked);
}
