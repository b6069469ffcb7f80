// The generator page: start-up state, captions, preview timer, hand painting, seed and map
// code, and the compile command with STOP and busy mode.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "ShellFixture.h"
#include "TestMaps.h"
#include "common/Workspace.h"
#include "frame/BusyMode.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "generator/MapGenerator.h"
#include "mapfiles/MaxMap.h"
#include "pages/generator/GeneratorPage.h"
#include "pages/viewer/ViewerPage.h"
#include "platform/Files.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"
#include "widgets/SliderRow.h"

namespace {
// The stream is a temporary, so the one-byte file is written and closed by the end of the
// statement and a StartApp() that follows already finds it. The content is no valid map; it serves
// tests where only the presence of a name counts.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

// A button's caption as shown ("&&" is a literal "&").
QString shown(const QAbstractButton* button) { return QString(button->text()).replace("&&", "&"); }
}  // namespace

// Fixture for the generator page. Tests drive the real controls and then read the result from the
// controls, the generator, the status line or the test folder. Two kinds of reaction have to be
// kept apart: a rebuild put off by the preview timer needs WaitForPreview() before pixels or
// counts are read, while an immediate one, such as Enter in the seed edit, can be checked on the
// next line. Files that the page should notice at start must exist before StartApp().
class GeneratorPageTest : public ShellTest {
 protected:
  // Looks the page up again on each call, so it stays right after window.reset() and a second
  // start. The cast is unchecked and needs a living window, so call it only after StartApp().
  GeneratorPage& Page() { return *static_cast<GeneratorPage*>(window->PageAt(PageSlot::Generator)); }
  GeneratorControls& C() { return Page().Controls(); }
  MapGenerator& G() { return *GetShell().ws.Generator; }

  // Counts the preview rebuilds from now on.
  int* CountRebuilds() {
    // The counter lives on the heap because the connected lambda and the test both keep its
    // address after this method returns. The test reads it through the pointer and must not delete
    // it; counters_ owns it.
    auto* count = new int(0);
    counters_.emplace_back(count);
    // Captures the pointer by value; a reference to the local variable would dangle once the
    // method returns.
    QObject::connect(&Page(), &GeneratorPage::PreviewRebuilt, [count] { ++*count; });
    return count;
  }
  // Delivers one mouse move straight to the preview. sendEvent() runs the handler before it
  // returns, so a test can count stroke points on the next line.
  void SendMove(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // A move is caused by no button, hence NoButton in the third place; the buttons held down
    // during the move go in the argument after it, and those decide whether the page paints.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), C().preview->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     modifiers);
    QApplication::sendEvent(C().preview, &move);
  }
  // Plays a whole drag: press at the first point, a move to each point including the first,
  // release at the last. The list must not be empty, since its front and back are read. A single
  // point gives press, one move and release on the same spot.
  void Stroke(std::vector<QPoint> points, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(points[0]), C().preview->mapToGlobal(QPointF(points[0])),
                      button, button, Qt::NoModifier);
    QApplication::sendEvent(C().preview, &press);
    for (QPoint p : points) SendMove(p, button, Qt::NoModifier);
    // At the release the button is named as the cause but no longer counted as held, which is why
    // the held state is NoButton here and not in the press.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(points.back()),
                        C().preview->mapToGlobal(QPointF(points.back())), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(C().preview, &release);
  }
  // The page's Ctrl+Z and Ctrl+Shift+Z.
  std::pair<QShortcut*, QShortcut*> UndoShortcuts() {
    // Value-initialised to two null pointers, so a shortcut that is not found stays null and the
    // callers can assert on both before they use them.
    std::pair<QShortcut*, QShortcut*> found{};
    for (QShortcut* s : Page().findChildren<QShortcut*>()) {
      if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_Z)) found.first = s;
      if (s->key() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) found.second = s;
    }
    return found;
  }
  // Runs the event loop until the preview timer has fired and its rebuild is done. On a busy
  // machine the loop reaches the timer late, so this waits for that, not for a fixed time.
  bool WaitForPreview() {
    // Returns false after 10 seconds, so wrap it in ASSERT_TRUE. With the timer idle it returns
    // true at once, which means it proves that nothing is pending, not that a rebuild took place;
    // tests that need the latter also use CountRebuilds().
    return QTest::qWaitFor([this] { return !Page().PreviewTimer().isActive(); }, 10000);
  }
  // Returns a copy, so a picture saved before a change can be compared with the one after it. With
  // no picture the result is an empty vector.
  std::vector<uint8_t> PreviewPixels() { return Page().PreviewPicture() ? Page().PreviewPicture()->Pixels : std::vector<uint8_t>{}; }

 private:
  // Owns the counters given out by CountRebuilds(). Growing the vector moves only the smart
  // pointers, so addresses handed out earlier stay valid.
  std::vector<std::unique_ptr<int>> counters_;
};

// Each case fills a new folder with maps 0 to taken - 1 and expects the next number. With 10
// taken, the names random_00 to random_09 exist and the result must be random_10, which covers the
// step from a padded digit to two digits.
TEST_F(GeneratorPageTest, FirstFreeNameSkipsTheMapsAlreadyThere) {
  const struct {
    int taken;
    const char* expected;
  } cases[] = {{0, "random_00"}, {5, "random_05"}, {10, "random_10"}};
  for (const auto& c : cases) {
    TempDir folder;
    for (int i = 0; i < c.taken; ++i) touch(folder.File((i < 10 ? "random_0" : "random_") + std::to_string(i) + ".wrl"));
    // The files have to be there first, because the name is read straight after the start, with no
    // further action on the page.
    StartAppIn(folder.Path());
    EXPECT_EQ(C().fileName->text(), c.expected) << c.taken;
    // Ends this run of the app before its folder goes out of scope and before the next case starts
    // another window.
    window.reset();
  }
}

TEST_F(GeneratorPageTest, StartsWithOnlyOrvoWaterTickedAndGivesTheOptionsBackWhenUnticked) {
  StartApp();
  EXPECT_EQ(window->Tabs()->currentIndex(), 0);
  EXPECT_TRUE(GetShell().captions.RussianUi());
  EXPECT_EQ(C().subPages->currentIndex(), 0);
  EXPECT_TRUE(C().onlyCloneWater->isChecked());
  // The order matters: the checks after the click use the indices, and only the first two boxes
  // are expected to come back ticked.
  const std::array<QCheckBox*, 3> options = {C().highQualityGraphic, C().animateWater, C().highQualityAnimation};
  for (QCheckBox* box : options) {
    EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    EXPECT_FALSE(box->isEnabled());
  }
  EXPECT_TRUE(C().waterList->isEnabled());
  // Unticking swaps the two sides: the three option boxes become usable and the water list is
  // disabled. High-quality animation becomes available but stays off.
  C().onlyCloneWater->click();
  EXPECT_TRUE(options[0]->isChecked());
  EXPECT_TRUE(options[1]->isChecked());
  EXPECT_FALSE(options[2]->isChecked());
  for (QCheckBox* box : options) EXPECT_TRUE(box->isEnabled());
  EXPECT_FALSE(C().waterList->isEnabled());
  // Start values of the other controls.
  EXPECT_TRUE(C().modes[static_cast<int>(GeneratorMode::Stripes)]->isChecked());
  EXPECT_TRUE(C().quality[static_cast<int>(BeachQuality::Normal)]->isChecked());
  EXPECT_TRUE(C().colouredPreview->isChecked());
  EXPECT_TRUE(C().ring->isChecked());
  EXPECT_EQ(C().density->Value(), 50);
  EXPECT_EQ(C().zoom->Value(), 1);
  EXPECT_EQ(C().text->text(), "Зенит - чемпион!");
  // 16 is the height of a folded group, the same value the language test finds after it expands
  // and folds one, so both groups start folded.
  EXPECT_EQ(C().cloneGroup->GroupHeight(), 16);
  EXPECT_EQ(C().obstacleGroup->GroupHeight(), 16);
  EXPECT_EQ(C().nameGroup->GroupHeight(), NameGroupHeight);
  // Ties the start values of the controls to the defaults of the settings struct. Changing a
  // default on one side only makes this fail.
  EXPECT_EQ(ReadSettings(C()), GeneratorSettings());
  // Before any click on a mode radio the Stripes group is the one shown.
  EXPECT_FALSE(C().modeGroups[static_cast<int>(GeneratorMode::Stripes)]->isHidden());
  EXPECT_TRUE(C().modeGroups[static_cast<int>(GeneratorMode::Islands)]->isHidden());
  ASSERT_NE(Page().PreviewPicture(), nullptr);
  EXPECT_TRUE(sink.Messages.empty());
}

// Finds the help buttons by their caption, so a new one is covered without being listed here, as
// long as it reads like the others.
TEST_F(GeneratorPageTest, EveryHelpButtonOfThePageShowsExactlyOneMessage) {
  StartApp();
  int buttons = 0;
  for (QPushButton* button : Page().findChildren<QPushButton*>()) {
    const QString text = button->text();
    if (text != "?" && text != QString::fromUtf8("Инфо")) continue;
    ++buttons;
    // Cleared for each button, so that the size of 1 below belongs to this click alone and two
    // messages from one button cannot hide behind none from another.
    sink.Messages.clear();
    button->click();
    ASSERT_EQ(sink.Messages.size(), 1u) << text.toStdString();
    EXPECT_EQ(sink.Messages[0].Caption, "M.A.X. map generator");
  }
  // HSelectMT, HOrvomap, Orvoopts, TSts, BQ, HSwamp, HHandM, HMirror, InvMap, Zenit, HComile
  EXPECT_EQ(buttons, 11);
}

TEST_F(GeneratorPageTest, LanguageSwitchTwiceGivesTheCaptionsOfTheSwitchBack) {
  StartApp();
  QTabWidget* sub = C().subPages;
  const auto radio = [&](GeneratorMode mode) { return C().modes[static_cast<int>(mode)]; };
  C().cloneGroup->FoldButton()->click();  // expand, then fold again: collapsed across the switch
  C().cloneGroup->FoldButton()->click();
  // The app starts in Russian, so the first run of the command gives English and the second one
  // Russian again.
  RunCommand("ENGRUS");
  EXPECT_EQ(sub->tabText(0), "Map");
  EXPECT_EQ(sub->tabText(1), "Generator");
  EXPECT_EQ(sub->tabText(2), "Effects");
  EXPECT_EQ(shown(C().compile), "Compile&Save Map");
  EXPECT_EQ(shown(C().genPreview), "Gen Preview");
  EXPECT_EQ(C().mirrorGroup->Title(), "Mirror Effects");
  EXPECT_EQ(shown(radio(GeneratorMode::Lakes)), "Islands & Lakes");
  EXPECT_EQ(shown(C().stop), "STOP");
  EXPECT_EQ(C().cloneGroup->Title(), "Orvo map options");
  // Changing the title must not unfold the group or alter its fold button; the same two checks are
  // repeated after the switch back.
  EXPECT_EQ(C().cloneGroup->GroupHeight(), 16);
  EXPECT_EQ(C().cloneGroup->FoldButton()->text(), "V");
  RunCommand("ENGRUS");
  EXPECT_EQ(sub->tabText(0), "Карта");
  EXPECT_EQ(C().mirrorGroup->Title(), "Эффекты \"Калейдоскоп\"");
  EXPECT_EQ(shown(radio(GeneratorMode::Stripes)), "Ленты");
  EXPECT_EQ(shown(C().highQualityAnimation), "Качественная анимация");
  EXPECT_EQ(C().modeGroups[static_cast<int>(GeneratorMode::Savefile)]->Title(), "Карта из MAX Savefile");
  EXPECT_EQ(shown(C().compile), "Сохранить карту");
  EXPECT_EQ(C().cloneGroup->GroupHeight(), 16);
  EXPECT_EQ(C().cloneGroup->FoldButton()->text(), "V");
  // Searches all slider rows for one with the Russian caption; a single match is enough, wherever
  // the row sits on the page.
  bool islandsCaption = false;
  for (SliderRow* row : Page().findChildren<SliderRow*>())
    islandsCaption = islandsCaption || row->Caption()->text() == "Максимальный размер";
  EXPECT_TRUE(islandsCaption);
  // The status line follows the language too.
  EXPECT_TRUE(C().status->text().startsWith("Земля"));
}

TEST_F(GeneratorPageTest, ABurstOfSliderMovesRebuildsThePreviewOnce) {
  StartApp();
  int* rebuilds = CountRebuilds();
  QSlider* count = C().sliders.front().second->Slider();
  // Five changes without a return to the event loop: the timer cannot fire in between, so the
  // count is still 0 right after. The first slider must start at least five steps below its
  // maximum, or some of the calls would change nothing.
  for (int i = 0; i < 5; ++i) count->setValue(count->value() + 1);
  EXPECT_EQ(*rebuilds, 0);
  ASSERT_TRUE(WaitForPreview());
  EXPECT_EQ(*rebuilds, 1);
  // A mode radio shows its group at its height and hides the others.
  C().modes[static_cast<int>(GeneratorMode::Islands)]->click();
  EXPECT_FALSE(C().modeGroups[static_cast<int>(GeneratorMode::Islands)]->isHidden());
  EXPECT_EQ(C().modeGroups[static_cast<int>(GeneratorMode::Islands)]->height(), 94);
  EXPECT_TRUE(C().modeGroups[static_cast<int>(GeneratorMode::Stripes)]->isHidden());
  // The mode click goes through the same timer as the sliders, so the total is 2 only after the
  // wait.
  ASSERT_TRUE(WaitForPreview());
  EXPECT_EQ(*rebuilds, 2);
  // "Tileset colored preview" rebuilds at once.
  C().colouredPreview->click();
  // No wait before this check: the third rebuild has to happen inside the click itself.
  EXPECT_EQ(*rebuilds, 3);
  EXPECT_FALSE(G().ColouredPreview);
}

TEST_F(GeneratorPageTest, HandPaintingTakesExactlyOneButtonWithoutModifiers) {
  StartApp();
  C().manualPaint->click();
  // Here `added` is the number of stroke points one move should leave, and `mode` is looked at
  // only where that number is 1. The moves come without a press, so the held buttons and modifiers
  // alone decide.
  const struct {
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int added;
    uint8_t mode;
  } cases[] = {{Qt::LeftButton, Qt::NoModifier, 1, ModeLand},
               {Qt::RightButton, Qt::NoModifier, 1, ModeWater},
               {Qt::LeftButton, Qt::ControlModifier, 0, 0},
               {Qt::RightButton, Qt::ShiftModifier, 0, 0},
               {Qt::LeftButton | Qt::RightButton, Qt::NoModifier, 0, 0},
               {Qt::NoButton, Qt::NoModifier, 0, 0}};
  for (const auto& c : cases) {
    // Points pile up over the cases, so each is measured against the size just before it. The
    // first two cases add one point each and the other four none, which is where the 2 expected
    // after the loop comes from.
    const size_t before = G().StrokePoints.size();
    SendMove(QPoint(40, 60), c.buttons, c.modifiers);
    // An ASSERT, so the loop ends before back() could be called on an empty list.
    ASSERT_EQ(G().StrokePoints.size(), before + c.added);
    if (c.added) {
      EXPECT_EQ(G().StrokeModes.back(), c.mode);
    }
  }
  // Unticked, nothing paints; "Reset" forgets every stroke.
  C().manualPaint->click();
  SendMove(QPoint(40, 60), Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(G().StrokePoints.size(), 2u);
  // Clears the strokes even though painting has just been unticked.
  C().resetStrokes->click();
  EXPECT_TRUE(G().StrokePoints.empty());
}

TEST_F(GeneratorPageTest, UndoAndRedoTakeBackAndRestoreAWholeStroke) {
  StartApp();
  window->ShowPath("generator");
  C().manualPaint->click();
  Stroke({{20, 20}, {30, 20}, {40, 20}});
  // The size is remembered instead of assuming 3, because the page fills in points between those
  // of the drag.
  const size_t first = G().StrokePoints.size();
  Stroke({{80, 80}, {90, 90}}, Qt::RightButton);
  ASSERT_GT(G().StrokePoints.size(), first);
  const auto [undo, redo] = UndoShortcuts();
  ASSERT_TRUE(undo && redo);
  int* rebuilds = CountRebuilds();
  // The signal is emitted directly, so the test depends neither on keyboard focus nor on the
  // window being active.
  emit undo->activated();
  EXPECT_EQ(G().StrokePoints.size(), first);
  emit undo->activated();
  EXPECT_TRUE(G().StrokePoints.empty());
  // After two undos, one redo brings back only the earlier stroke, so the size is that of the
  // first stroke and not of both.
  emit redo->activated();
  EXPECT_EQ(G().StrokePoints.size(), first);
  ASSERT_TRUE(WaitForPreview());
  // Neither the strokes nor the three undo and redo steps return to the event loop. The timer is
  // still pending when the counter is connected, and everything ends in a single rebuild.
  EXPECT_EQ(*rebuilds, 1);
}

TEST_F(GeneratorPageTest, SeedEditAndMapCodeReproduceTheSamePreview) {
  StartApp();
  C().seed->setText("4242");
  // Enter applies the seed and rebuilds at once, so the pixels and the code can be read without a
  // wait.
  QTest::keyClick(C().seed, Qt::Key_Return);
  EXPECT_EQ(G().SeedIndex, 4242);
  const std::vector<uint8_t> first = PreviewPixels();
  const QString code = C().code->text();
  EXPECT_TRUE(code.contains("s4242"));
  // Other settings and another seed, then the code brings everything back.
  C().modes[static_cast<int>(GeneratorMode::Islands)]->click();
  C().negative->click();
  C().genPreview->click();
  // Makes sure the picture really changed; otherwise the later match with the first picture would
  // prove nothing.
  EXPECT_NE(PreviewPixels(), first);
  C().code->setText(code);
  QTest::keyClick(C().code, Qt::Key_Return);
  EXPECT_EQ(G().SeedIndex, 4242);
  EXPECT_TRUE(C().modes[static_cast<int>(GeneratorMode::Stripes)]->isChecked());
  EXPECT_FALSE(C().negative->isChecked());
  EXPECT_EQ(PreviewPixels(), first);
  EXPECT_TRUE(sink.Messages.empty());
  // A bad code or seed gets a message and changes nothing.
  // (A code for a map side under 16 cannot be compiled, so the page refuses it.)
  const std::pair<QLineEdit*, const char*> bad[] = {
      {C().code, "v1_s17_nosuchmode"}, {C().code, "v1_s17_map.width=8"}, {C().seed, "13333"}, {C().seed, "x"}};
  for (const auto& [edit, text] : bad) {
    sink.Messages.clear();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(sink.Messages.size(), 1u);
    // The two bad codes carry seed 17, so a seed still at 4242 shows that a code is not applied in
    // part before it is refused.
    EXPECT_EQ(G().SeedIndex, 4242);
    EXPECT_EQ(PreviewPixels(), first);
    // The edit shows the seed or code of the preview again.
    EXPECT_EQ(edit->text(), edit == C().seed ? "4242" : code) << text;
  }
  // The decoder's reason is worded in the window's language.
  for (const bool russian : {true, false}) {
    sink.Messages.clear();
    C().code->setText("v1_s17_nosuchmode");
    QTest::keyClick(C().code, Qt::Key_Return);
    ASSERT_EQ(sink.Messages.size(), 1u);
    EXPECT_EQ(sink.Messages[0].Text,
              russian ? "Неверный код карты: часть кода карты \"nosuchmode\": неизвестный режим или флаг"
                      : "Bad map code: map code part \"nosuchmode\": unknown mode or flag");
    RunCommand("ENGRUS");
  }
  // Typed and left without Enter: the same.
  C().seed->setText("99");
  // Stands for leaving the edit without pressing Enter. The typed 99 is dropped and the seed of
  // the shown preview returns.
  emit C().seed->editingFinished();
  EXPECT_EQ(C().seed->text(), "4242");
  EXPECT_EQ(G().SeedIndex, 4242);
}

TEST_F(GeneratorPageTest, TextFieldIsClearedOnlyOnItsFirstFocus) {
  StartApp();
  window->ShowPath("generator/effects");
  window->activateWindow();
  // The event is sent by hand, twice, so the test needs no real focus change from the platform.
  // The first one removes the sample text; the second must leave what the user typed.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(C().text, &in);
  EXPECT_TRUE(C().text->text().isEmpty());
  C().text->setText("GG");
  QApplication::sendEvent(C().text, &in);
  EXPECT_EQ(C().text->text(), "GG");
}

TEST_F(GeneratorPageTest, SaveFileDialogFillsTheEditOrClearsItWhenCancelled) {
  StartApp();
  // Answers for the two file dialogs in order: a chosen path, then a cancelled dialog.
  dialogs.Files = {dir.File("game.hot"), std::nullopt};
  C().browseSavefile->click();
  ASSERT_EQ(dialogs.FileCalls.size(), 1u);
  EXPECT_EQ(dialogs.FileCalls[0].Folder, dir.Path());
  EXPECT_EQ(dialogs.FileCalls[0].Filter, "*.hot HotSeat save files|*.hot");
  EXPECT_EQ(C().savefile->text().toStdString(), dir.File("game.hot"));
  // The timer has been started but cannot have fired yet, as no event loop ran since the click.
  EXPECT_TRUE(Page().PreviewTimer().isActive());
  C().browseSavefile->click();
  EXPECT_TRUE(C().savefile->text().isEmpty());
}

// The two map types look for a free name in different places. The plain type sees only
// random_02.wrl in the main folder, so random_00 is free. The clone type sees random_00.map and
// random_01.map in the folder that max.ini names, so it takes random_02, although a .wrl of that
// name exists.
TEST_F(GeneratorPageTest, CloneTypeTakesANameFreeAmongTheClonesMaps) {
  std::ofstream(dir.File("max.ini")) << "[max]\nmaps=maps\n";
  MakeDirectories(dir.File("maps"));
  touch(dir.File("maps/random_00.map"));
  touch(dir.File("maps/random_01.map"));
  touch(dir.File("random_02.wrl"));
  StartApp();
  EXPECT_EQ(C().fileName->text(), "random_00");
  C().cloneType->click();
  EXPECT_EQ(C().fileName->text(), "random_02");
}

TEST_F(GeneratorPageTest, CompileWritesTheMapAndItsPreviewThenShowsTheNextName) {
  touch(dir.File("random_00.wrl"));
  touch(dir.File("random_01.wrl"));
  touch(dir.File("random_02.wrl"));
  StartApp();
  ASSERT_EQ(C().fileName->text(), "random_03");
  C().createPreview->click();
  C().zoom->SetValue(2);
  // Lets the zoom take effect before the compile, so that the check for a grid scale of 2
  // afterwards shows a return to the zoom and not a value that had yet to arrive.
  ASSERT_TRUE(WaitForPreview());
  int newMaps = 0;
  QObject::connect(&GetShell().pageSignals, &ShellSignals::NewMap, [&] { ++newMaps; });
  std::vector<QString> captions;
  // Records the caption of the button at each progress report. This has to be done during the run,
  // because the old caption is back by the time click() returns.
  GetShell().host.OnProgress = [&](const std::string&) { captions.push_back(C().compile->text()); };
  const QString caption = C().compile->text();
  C().compile->click();
  // The compile runs inside click(), so its files can be checked right away.
  EXPECT_TRUE(FileExists(dir.File("random_03.wrl")));
  EXPECT_TRUE(FileExists(dir.File("random_03Preview.png")));
  // The status bar says what was written and where.
  EXPECT_EQ(GetShell().status.Text().toStdString(),
            "Записано: random_03.wrl и random_03Preview.png в папке " + dir.Path());
  EXPECT_EQ(GetShell().status.Folder(), dir.Path());
  EXPECT_EQ(C().fileName->text(), "random_04");
  EXPECT_EQ(newMaps, 1);
  EXPECT_TRUE(GetShell().ws.CurrentMap && GetShell().ws.CurrentMap->Loaded);
  ASSERT_FALSE(captions.empty());
  EXPECT_NE(captions.front(), caption);  // progress on the button while it ran
  EXPECT_EQ(captions.front(), QString::fromUtf8("Подготовка..."));  // in the language shown
  EXPECT_EQ(captions.back(), QString::fromUtf8("Карта 100 %"));
  EXPECT_EQ(C().compile->text(), caption);
  EXPECT_FALSE(C().stop->isEnabled());
  // Stopped is true after a run that went through normally as well as after STOP; it tells that no
  // run is under way, not that one was broken off.
  EXPECT_TRUE(G().Stopped);
  EXPECT_EQ(G().GridScale, 2);  // the preview is back at the zoom scale
  EXPECT_TRUE(sink.Messages.empty());
  // Closing the window deletes the cache file this run made.
  const std::string cache = G().CacheFilePath();
  ASSERT_FALSE(cache.empty());
  EXPECT_TRUE(FileExists(cache));
  window.reset();
  EXPECT_FALSE(FileExists(cache));
}

// Everything the user might try during a compile is tried from inside the first progress report,
// the only moment at which the test gets control while the compile is running.
TEST_F(GeneratorPageTest, StopDuringCompileWritesNothingAndRefusesEverythingElse) {
  StartApp();
  int progressDepth = 0;
  int deepest = 0;
  int steps = 0;
  int* rebuilds = CountRebuilds();
  GetShell().host.OnProgress = [&](const std::string&) {
    // Counts how deep the progress callback is nested. A second compile started from within it
    // would report progress in turn and raise the depth to 2, so a deepest value of 1 shows that
    // none ran.
    ++progressDepth;
    deepest = std::max(deepest, progressDepth);
    // Only the first report acts. Later ones just keep the depth, otherwise the attempts would be
    // repeated at each step.
    if (++steps == 1) {
      // A second compile, Gen Preview and the language switch are refused while it runs.
      RunCommand("compilemap");
      QTest::mouseClick(C().compile, Qt::LeftButton);
      QTest::mouseClick(C().genPreview, Qt::LeftButton);
      RunCommand("ENGRUS");
      // Forces the preview timer to fire while the compile is running; the short wait runs the
      // event loop so that it does.
      Page().PreviewTimer().start(0);
      Wait(20);
      // Comes last: the attempts above must meet a running compile, not one already told to stop.
      QTest::mouseClick(C().stop, Qt::LeftButton);
    }
    --progressDepth;
  };
  C().compile->click();
  EXPECT_GE(steps, 1);
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(FileExists(dir.File("random_00.wrl")));
  EXPECT_EQ(GetShell().status.Text(), "Ничего не записано: компиляция остановлена");
  EXPECT_TRUE(GetShell().status.Folder().empty());
  EXPECT_EQ(C().fileName->text(), "random_00");  // the next free name, still random_00
  EXPECT_TRUE(GetShell().captions.RussianUi());
  EXPECT_EQ(*rebuilds, 1);  // only the one after the compile: the timer did nothing meanwhile
  EXPECT_TRUE(G().Stopped);
  // Busy mode has to end after a stopped run too, or the page would go on refusing commands.
  EXPECT_FALSE(GetShell().busy.IsBusy());
}

TEST_F(GeneratorPageTest, MapNameThatIsAPathIsRefused) {
  StartApp();
  // A name that climbs out of the folder, one that goes into a subfolder, and an empty one. Each
  // must give exactly one message.
  for (const char* name : {"../outside", "sub/map", ""}) {
    sink.Messages.clear();
    C().fileName->setText(name);
    C().compile->click();
    EXPECT_EQ(sink.Messages.size(), 1u) << name;
  }
  EXPECT_TRUE(ListFiles(dir.Path(), "*.wrl").empty());
  // Looks in the parent folder as well, since the listing above would miss a file written through
  // "../".
  EXPECT_FALSE(FileExists(dir.File("../outside.wrl")));
}

TEST_F(GeneratorPageTest, ClosingTheWindowDuringACompileStopsItAndThenCloses) {
  StartApp();
  bool closedAtOnce = true;
  GetShell().host.OnProgress = [&](const std::string&) {
    // Tries to close until the first refusal, then leaves the compile to end by itself. A close()
    // that succeeded at once would leave the flag true and fail the check below.
    if (closedAtOnce) closedAtOnce = window->close();
  };
  C().compile->click();
  EXPECT_FALSE(closedAtOnce);
  EXPECT_FALSE(FileExists(dir.File("random_00.wrl")));
  // The close put off by the compile is carried out later, from the event loop, so the loop has to
  // run before the window is checked.
  Wait(50);
  EXPECT_FALSE(window->isVisible());
}

// Walks over all widgets of the page, so a control added later is checked too.
TEST_F(GeneratorPageTest, EveryControlThatTakesTheFocusHasAnAccessibleName) {
  StartApp();
  for (QWidget* widget : Page().findChildren<QWidget*>()) {
    // Popups of their own (a drop-down's list) are named by their owner.
    if (widget->window() != window.get() || widget->focusPolicy() == Qt::NoFocus || qobject_cast<QScrollBar*>(widget) ||
        qobject_cast<QTabBar*>(widget) || (widget->inherits("QAbstractScrollArea") && !widget->inherits("QAbstractItemView")))
      continue;
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    // An explicit accessible name wins, and a button may fall back on its caption. Any other
    // widget has no fallback: a line edit without an accessible name fails here.
    const QString name = !widget->accessibleName().isEmpty() ? widget->accessibleName() : button ? button->text() : QString();
    EXPECT_FALSE(name.isEmpty()) << widget->metaObject()->className() << " " << widget->objectName().toStdString();
  }
}

TEST_F(GeneratorPageTest, TilesetListShowsTheBaseWhenThePageIsShownAndAClickSelects) {
  // Written before the start, so that the library already holds both tilesets when the page is
  // shown.
  const std::vector<uint8_t> bytes = WriteTwoTilesets();
  StartApp();
  window->ShowPath("generator/map");
  TilesetLibrary& library = *GetShell().ws.Tilesets;
  ASSERT_EQ(library.Items.size(), 2u);
  ASSERT_EQ(C().tilesetList->topLevelItemCount(), 2);
  EXPECT_TRUE(C().tilesetList->isHeaderHidden());
  QTreeWidgetItem* second = C().tilesetList->topLevelItem(1);
  // The click goes to the viewport because visualItemRect() gives viewport coordinates; sent to
  // the tree widget itself it could land beside the row.
  QTest::mouseClick(C().tilesetList->viewport(), Qt::LeftButton, {},
                    C().tilesetList->visualItemRect(second).center());
  // Current is a plain pointer to an entry owned by Items, so the two addresses are compared.
  EXPECT_EQ(library.Current, library.Items[1].get());
  EXPECT_TRUE(Page().PreviewTimer().isActive());
}

TEST_F(GeneratorPageTest, ACompiledMapReplacesWhatTheViewerAndTheConverterShowed) {
  // The old map is 64 by 64 cells of a single water tile in colour 7, so whatever the viewer still
  // shows of it can be told from the compiled map.
  MaxMap old = LoadedMap({PatternTile([](int, int) { return uint8_t(7); }, PassWater)}, [](int, int) { return 0; }, 64, 64);
  ASSERT_TRUE(WriteMaxMap(old, dir.Path(), "Old"));
  StartApp({QString::fromStdString(dir.File("Old.wrl"))});
  auto* viewer = static_cast<ViewerPage*>(window->PageAt(PageSlot::Viewer));
  Find<QCheckBox>("showPassability")->click();
  Wait(150);
  ASSERT_NE(viewer->Box()->Picture(), nullptr);
  // The viewer draws 16 pixels per cell here, so 64 cells give 1024 pixels. The passability view
  // is switched on above so that the compile has something to reset.
  ASSERT_EQ(viewer->Box()->Picture()->Width, 64 * 16);

  window->ShowPath("generator");
  C().compile->click();
  const MaxMap& compiled = *GetShell().ws.CurrentMap;
  ASSERT_TRUE(compiled.Loaded);
  EXPECT_EQ(Find<CollapsibleGroup>("previewGroup")->Title(), "Карта random_00.wrl");  // the file it went to
  window->ShowPath("viewer");
  Wait(150);
  EXPECT_FALSE(Find<QCheckBox>("showPassability")->isChecked());
  const Picture8* shown = viewer->Box()->Picture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Width, compiled.Width * 16);
  EXPECT_EQ(shown->Colours, compiled.Palette);
  // Compares real content, not only the size: the first pixel of the picture has to come from the
  // tile in the first cell. At this reduced scale it is the tile's pixel (2, 2) that is shown, not
  // (0, 0).
  EXPECT_EQ(shown->At(0, 0), compiled.Tiles[compiled.CellAt(0, 0)].At(2, 2));
  // The viewer must start at the top left corner of the new map.
  EXPECT_EQ(viewer->Box()->Origin(), QPoint(0, 0));
}

TEST_F(GeneratorPageTest, TheShownNameIsFreeForTheChosenTypeAndATakenNameIsAskedAbout) {
  // The three bytes "old" also serve as a mark: a file of size 3 is the untouched one, as no
  // compiled map is that small.
  std::ofstream(dir.File("random_00.wrl")) << "old";
  StartApp();
  ASSERT_EQ(C().fileName->text(), "random_01");
  // There is no .map file in the folder, so for the clone type the number 00 is free although
  // random_00.wrl exists.
  C().cloneType->click();
  EXPECT_EQ(C().fileName->text(), "random_00");  // free among the clone's .map files
  C().maxType->click();
  EXPECT_EQ(C().fileName->text(), "random_01");
  // The typed name exists: replace (the old file to the trash), next free name, cancel.
  const struct {
    int answer;
    const char* written;  // the map file the compile wrote, or nullptr
    bool oldTrashed;
  } cases[] = {{2, nullptr, false}, {1, "random_01.wrl", false}, {0, "random_00.wrl", true}};
  for (const auto& c : cases) {
    // Removes what the case before may have left, and the next line writes the old file anew, so
    // the cases do not depend on their order.
    for (const char* name : {"random_00.wrl.trash", "random_01.wrl"}) RemoveFile(dir.File(name));
    std::ofstream(dir.File("random_00.wrl")) << "old";
    sink.Questions.clear();
    sink.Answers = {c.answer};
    // Typed again in each round, since a compile puts another suggested name into the field.
    C().fileName->setText("random_00");
    C().compile->click();
    ASSERT_EQ(sink.Questions.size(), 1u) << c.answer;
    // The question has to give the full path, so the user sees which file is at stake.
    EXPECT_NE(sink.Questions[0].Text.find(dir.File("random_00.wrl")), std::string::npos);
    EXPECT_EQ(FileExists(dir.File("random_00.wrl.trash")), c.oldTrashed) << c.answer;
    const std::optional<std::vector<uint8_t>> old = ReadWholeFile(dir.File("random_00.wrl"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->size() == 3, !c.oldTrashed) << c.answer;  // "old" stays unless replaced
    // The test for null comes first and must stay first: in the cancelled case `written` is null,
    // and building a std::string from it would be undefined. Only answer 1 expects random_01.wrl.
    EXPECT_EQ(FileExists(dir.File("random_01.wrl")), c.written && std::string(c.written) == "random_01.wrl");
  }
}

TEST_F(GeneratorPageTest, CloneTypeWithoutMaxIniSaysWhereAndHowManyFilesGoBeforeWriting) {
  StartApp();
  C().cloneType->click();
  sink.Answers = {1};  // "Отмена (Cancel)"
  C().compile->click();
  ASSERT_EQ(sink.Questions.size(), 1u);
  const std::string& question = sink.Questions[0].Text;
  EXPECT_NE(question.find("max.ini"), std::string::npos);
  EXPECT_NE(question.find(dir.Path()), std::string::npos);
  EXPECT_NE(question.find(" файлов"), std::string::npos);  // how many
  EXPECT_TRUE(ListFiles(dir.Path(), "*.pcx").empty());
  EXPECT_FALSE(FileExists(dir.File("random_00.map")));
  EXPECT_TRUE(sink.Messages.empty());
  EXPECT_EQ(GetShell().status.Text(), "Ничего не записано: отменено");
  // The same compile again, now confirmed. The cancelled one did not use up the name, so
  // random_00.map is what gets written.
  sink.Answers = {0};
  C().compile->click();
  EXPECT_TRUE(FileExists(dir.File("random_00.map")));
  // The map's own files come first in the status bar, the tiles after them.
  EXPECT_TRUE(GetShell().status.Text().startsWith("Записано: random_00.map, random_00.bmp, "))
      << GetShell().status.Text().toStdString();
  EXPECT_FALSE(ListFiles(dir.Path(), "*.pcx").empty());
  // With a max.ini the clone's own folders are used, unasked.
  std::ofstream(dir.File("max.ini")) << "[max]\nmaps=maps\nterrain=terrain\n";
  // Emptied so that the check after the compile sees only new questions. The max.ini was written
  // while the app was running, so it has to be looked up at the compile and not just at the start.
  sink.Questions.clear();
  C().compile->click();
  EXPECT_TRUE(sink.Questions.empty());
  EXPECT_EQ(ListFiles(dir.File("maps"), "*.map").size(), 1u);
}

// The clone writer's refusal of a max.ini is said in the window's language.
TEST_F(GeneratorPageTest, ARefusedMaxIniIsSaidInTheWindowsLanguage) {
  StartApp();
  std::ofstream(dir.File("max.ini")) << "[max]\nmaps=maps\nterrain=maps\\tmp\n";
  C().cloneType->click();
  // Refused twice, once in each language; the command at the end of the body switches the window
  // for the next round.
  for (const bool russian : {true, false}) {
    sink.Messages.clear();
    C().compile->click();
    ASSERT_EQ(sink.Messages.size(), 1u);
    const std::string& text = sink.Messages[0].Text;
    const std::string expected =
        russian ? "\"tmp\" папки maps, которую очищает каждое сохранение.\nНичего не записано."
                : "is the maps folder's \"tmp\" work folder, which a save empties.\nNothing was written.";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    RunCommand("ENGRUS");
  }
  // The refusal comes before any folder is made, so the maps folder named in the file does not
  // exist afterwards.
  EXPECT_FALSE(DirectoryExists(dir.File("maps")));
}

// Checks both directions, from controls to code and from code to controls. None of the steps
// waits, so the code has to be up to date as soon as a control has changed.
TEST_F(GeneratorPageTest, TheMapCodeFollowsEverySettingOfTheCompiledFileAndNothingElse) {
  StartApp();
  const QString start = C().code->text();
  EXPECT_TRUE(start.startsWith("v2_s")) << start.toStdString();
  EXPECT_TRUE(start.contains("_tileset=")) << start.toStdString();
  // Settings the preview does not show change the code at once.
  C().obstacles->click();
  EXPECT_TRUE(C().code->text().contains("_obstacles")) << C().code->text().toStdString();
  // The amount is a setting of its own within the obstacles part; 80 differs from the start value
  // of 50 and so has to appear in the code.
  C().density->SetValue(80);
  EXPECT_TRUE(C().code->text().contains("_obstacles.amount=80"));
  C().addText->click();
  C().text->setText("GG");
  EXPECT_TRUE(C().code->text().contains("_text=GG"));
  C().flatMinimap->click();
  EXPECT_TRUE(C().code->text().contains("_flat-minimap"));
  // Kept as the reference: the pen width and the preview colours are changed next and must leave
  // this text as it is.
  const QString coded = C().code->text();
  // Display preferences do not.
  C().penWidth->SetValue(33);
  C().colouredPreview->click();
  EXPECT_EQ(C().code->text(), coded);
  // A saved game goes by its file name.
  dialogs.Files = {dir.File("my game.hot")};
  C().browseSavefile->click();
  // The space in the file name is written as %20. The folder must not appear, since it would tie
  // the code to one machine.
  EXPECT_TRUE(C().code->text().contains("_savefile=my%20game.hot"));
  EXPECT_FALSE(C().code->text().contains(QString::fromStdString(dir.Path())));

  // A rejected code gives way to the code shown before, which Copy copies.
  const QString before = C().code->text();
  C().code->setText("v2_nosuchmode");
  QTest::keyClick(C().code, Qt::Key_Return);
  EXPECT_EQ(sink.Messages.size(), 1u);
  EXPECT_EQ(C().code->text(), before);
  C().code->setText("typed, not entered");
  // Copy takes the code that belongs to the current settings, not the text that happens to stand
  // in the edit.
  C().copyCode->click();
  EXPECT_EQ(QApplication::clipboard()->text(), before);

  // A code sets the compile options and the map type too.
  C().code->setText("v2_s17_chess_obstacles_no-ring_whole-land_clone");
  QTest::keyClick(C().code, Qt::Key_Return);
  EXPECT_EQ(G().SeedIndex, 17);
  EXPECT_TRUE(C().obstacles->isChecked());
  EXPECT_FALSE(C().ring->isChecked());
  EXPECT_TRUE(C().wholeMap->isChecked());
  // What a code leaves out goes back to its default instead of keeping the present value: the
  // amount was 80, the code names none, and it becomes 50. For the same reason the text and the
  // flat minimap are switched off below.
  EXPECT_EQ(C().density->Value(), 50);
  EXPECT_FALSE(C().addText->isChecked());
  EXPECT_FALSE(C().flatMinimap->isChecked());
  EXPECT_TRUE(C().cloneType->isChecked());
  EXPECT_EQ(C().penWidth->Value(), 33);  // the display stays
  EXPECT_FALSE(C().colouredPreview->isChecked());
  // The code is written out again from the settings, so the tileset is added at the end although
  // the entered code did not name one.
  EXPECT_TRUE(C().code->text().startsWith("v2_s17_chess_obstacles_no-ring_whole-land_clone_tileset="));
  // A tileset that is not loaded is named, and nothing changes.
  sink.Messages.clear();
  C().code->setText("v2_s18_islands_tileset=Nowhere");
  QTest::keyClick(C().code, Qt::Key_Return);
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_NE(sink.Messages[0].Text.find("Nowhere"), std::string::npos);
  // The refused code had seed 18. Still finding 17 shows that the code is rejected as a whole
  // before anything is set.
  EXPECT_EQ(G().SeedIndex, 17);
}

TEST_F(GeneratorPageTest, SavedGameModeFollowsTheFieldAndNamesAShortFileOnce) {
  // A saved game of land (type 1) everywhere, and one too short to hold the map.
  std::ofstream(dir.File("land.hot"), std::ios::binary) << std::string(224 + 112 * 112, '\1');
  // Ten bytes, against the 224 + 112 x 112 = 12768 bytes of the full file above.
  std::ofstream(dir.File("short.hot"), std::ios::binary) << std::string(10, '\1');
  StartApp();
  C().modes[static_cast<int>(GeneratorMode::Savefile)]->click();
  dialogs.Files = {dir.File("land.hot")};
  C().browseSavefile->click();
  ASSERT_TRUE(WaitForPreview());
  const std::vector<uint8_t> land = PreviewPixels();
  // Cancelled: the field is empty and the preview shows the all-water map a compile would make.
  C().browseSavefile->click();
  EXPECT_TRUE(C().savefile->text().isEmpty());
  ASSERT_TRUE(WaitForPreview());
  const std::vector<uint8_t> water = PreviewPixels();
  // Needed for the next step: if both pictures were alike, the later match with the land picture
  // would say nothing about the field being read again.
  EXPECT_NE(water, land);
  // Enter in the field rebuilds.
  C().savefile->setText(QString::fromStdString(dir.File("land.hot")));
  QTest::keyClick(C().savefile, Qt::Key_Return);
  EXPECT_EQ(PreviewPixels(), land);
  // A file too short: its message once, however often the preview is rebuilt.
  C().savefile->setText(QString::fromStdString(dir.File("short.hot")));
  // Three times Enter and then the preview button make four rebuilds with the same bad file, yet
  // only one message may come.
  for (int i = 0; i < 3; ++i) QTest::keyClick(C().savefile, Qt::Key_Return);
  C().genPreview->click();
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_NE(sink.Messages[0].Text.find("short.hot"), std::string::npos);
}

TEST_F(GeneratorPageTest, AQuickDragPaintsALineOfDiscsNotDots) {
  StartApp();
  C().manualPaint->click();
  C().penWidth->SetValue(10);
  // Two long jumps, one along x and one along y. The first covers 90 preview pixels, or 45 cells,
  // so with steps of at most 3 cells the page has to add many points by itself.
  Stroke({{10, 10}, {100, 10}, {100, 60}});
  // A reference to the live list, so it also shows the points of the second stroke; `before` below
  // therefore has to be a copied number.
  const std::vector<Point>& points = G().StrokePoints;
  ASSERT_GE(points.size(), 3u);
  // The context keeps layout cells, two preview pixels each.
  EXPECT_EQ(points.front(), MakePoint(5, 5));
  EXPECT_EQ(points.back(), MakePoint(50, 30));
  // No two discs of the line more than half the pen width (5 pixels) apart.
  for (size_t i = 1; i < points.size(); ++i)
    EXPECT_LE(std::abs(points[i].x - points[i - 1].x) + std::abs(points[i].y - points[i - 1].y), 3) << i;
  // A new press starts afresh: nothing joins it to the last stroke.
  const size_t before = points.size();
  // One point only, far from the end of the first stroke. If the page still remembered the last
  // position, it would draw a line there and add more than one point.
  Stroke({{200, 200}});
  EXPECT_EQ(points.size(), before + 1);
}

TEST_F(GeneratorPageTest, ATilesetWithoutWaterOrLandSamplesIsAskedAboutBeforeTheCompile) {
  StartApp();
  Tileset& tileset = *GetShell().ws.Tilesets->PaintTileset();
  // Empties the samples in the loaded tileset itself, the one the compile will paint with, so no
  // faulty file is needed.
  tileset.Water.clear();
  sink.Answers = {1};
  C().compile->click();
  ASSERT_EQ(sink.Questions.size(), 1u);
  EXPECT_NE(sink.Questions[0].Text.find("нет спрайтов воды"), std::string::npos) << sink.Questions[0].Text;
  EXPECT_FALSE(FileExists(dir.File("random_00.wrl")));
  EXPECT_EQ(GetShell().status.Text(), "Ничего не записано: отменено");
}

TEST_F(GeneratorPageTest, ThePreviewTakesTheColoursOfATilesetChosenElsewhere) {
  const std::vector<uint8_t> bytes = WriteTwoTilesets();
  StartApp();
  window->ShowPath("generator");
  ASSERT_TRUE(WaitForPreview());
  TilesetLibrary& library = *GetShell().ws.Tilesets;
  ASSERT_EQ(library.Current, library.Items[0].get());
  ASSERT_NE(Page().PreviewPicture(), nullptr);
  // A copy, because the picture is replaced by the next rebuild.
  const ColourPalette before = Page().PreviewPicture()->Colours;
  // The Tilesets page makes the other one current, with its own colours.
  window->ShowPath("tilesets");
  // 255 - r is never equal to r for a whole number, so each entry is certain to change, whatever
  // red value it had.
  for (PaletteEntry& entry : library.Items[1]->Palette) entry.Red = static_cast<uint8_t>(255 - entry.Red);
  // Set directly, without a click or signal the generator page could react to. The page has to
  // notice the change when it is shown again.
  library.Current = library.Items[1].get();
  window->ShowPath("generator");
  ASSERT_TRUE(WaitForPreview());
  ASSERT_NE(Page().PreviewPicture(), nullptr);
  EXPECT_NE(Page().PreviewPicture()->Colours, before);
  EXPECT_TRUE(C().code->text().contains("_tileset="));
}

TEST_F(GeneratorPageTest, ResetOfTheHandPaintingIsOneStepThatCtrlZTakesBack) {
  StartApp();
  window->ShowPath("generator");
  C().manualPaint->click();
  // Lets the rebuild still pending finish, so the picture saved next is a settled one without
  // strokes.
  ASSERT_TRUE(WaitForPreview());
  const std::vector<uint8_t> unpainted = PreviewPixels();
  Stroke({{20, 20}, {60, 20}, {100, 20}});
  Stroke({{80, 80}, {90, 90}}, Qt::RightButton);
  ASSERT_TRUE(WaitForPreview());
  // Copied, because the reset empties the original list.
  const std::vector<Point> points = G().StrokePoints;
  const std::vector<uint8_t> painted = PreviewPixels();
  ASSERT_NE(painted, unpainted);
  C().resetStrokes->click();
  ASSERT_TRUE(WaitForPreview());
  EXPECT_TRUE(G().StrokePoints.empty());
  EXPECT_EQ(PreviewPixels(), unpainted);
  const auto [undo, redo] = UndoShortcuts();
  ASSERT_TRUE(undo && redo);
  // A single undo has to restore both strokes, in their old order, although they were painted as
  // two steps.
  emit undo->activated();
  ASSERT_TRUE(WaitForPreview());
  EXPECT_EQ(G().StrokePoints, points);
  EXPECT_EQ(PreviewPixels(), painted);
  emit redo->activated();
  EXPECT_TRUE(G().StrokePoints.empty());
}

TEST_F(GeneratorPageTest, TheSharesAreThoseOfTheCompiledMapAtAnyZoom) {
  StartApp();
  // Both halves are needed: the shares are measured apart from the preview, so an idle timer alone
  // does not mean that the status line is final.
  const auto settled = [this] { return !Page().PreviewTimer().isActive() && !Page().MeasuringShares(); };
  int measured = 0;
  QObject::connect(&Page(), &GeneratorPage::SharesMeasured, [&measured] { ++measured; });
  C().modes[static_cast<int>(GeneratorMode::Islands)]->click();
  // Waits for at least one finished measurement as well, as settled() could be true before the new
  // one has even begun.
  QTRY_VERIFY_WITH_TIMEOUT(measured > 0 && settled(), 30000);
  const QString atOne = C().status->text();
  EXPECT_EQ(G().GridScale, C().zoom->Value());  // measured without leaving the preview's scale
  // Picks a zoom that is sure to differ from the present one; setting the same value would start
  // nothing and the wait below would run out.
  C().zoom->SetValue(C().zoom->Value() == 4 ? 2 : 4);
  measured = 0;
  QTRY_VERIFY_WITH_TIMEOUT(measured > 0 && settled(), 30000);
  EXPECT_EQ(C().status->text(), atOne);
  // Within one point of the map written.
  C().compile->click();
  const MaxMap& map = *GetShell().ws.CurrentMap;
  ASSERT_TRUE(map.Loaded);
  std::array<long, 4> cells{};
  // Counts the cells of the compiled map by their passability. Values above PassBlocked are
  // counted as blocked, which also keeps the index within the four counters.
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x)
      ++cells[std::min<int>(map.PassTable[map.MapDataAt(x, y)], PassBlocked)];
  const double total = double(map.Width) * map.Height;
  // Cuts the status text at everything that is not a digit, so "12 %, 34 %" would give 12 and 34.
  // This works in either language but relies on whole percentages: a decimal point would split one
  // number into two and fail the size check.
  const QStringList numbers = atOne.split(QRegularExpression("[^0-9]+"), Qt::SkipEmptyParts);
  ASSERT_EQ(numbers.size(), 3);  // land, water, coast
  // Blocked cells belong to the land share, so the three shares together cover the whole map. The
  // tolerance of one point allows for the rounding in the status line.
  EXPECT_NEAR(numbers[0].toInt(), 100.0 * (cells[PassLand] + cells[PassBlocked]) / total, 1.0);
  EXPECT_NEAR(numbers[1].toInt(), 100.0 * cells[PassWater] / total, 1.0);
  EXPECT_NEAR(numbers[2].toInt(), 100.0 * cells[PassCoast] / total, 1.0);
}

TEST_F(GeneratorPageTest, TheMapCodeHoldsTheClonesLookWithTheCloneType) {
  StartApp();
  C().cloneType->click();
  // At start only the clone's own blue water is ticked.
  EXPECT_TRUE(C().code->text().contains("_clone_clone-water=blue")) << C().code->text().toStdString();
  C().waterList->setCurrentIndex(CloneWaterBrown);
  EXPECT_TRUE(C().code->text().contains("_clone-water=brown"));
  // Unticking brings back the other options, with high-quality animation still off; the next click
  // adds it. From here on the water colour has no meaning and must vanish from the code.
  C().onlyCloneWater->click();
  C().highQualityAnimation->click();
  const QString own = C().code->text();
  EXPECT_FALSE(own.contains("clone-water")) << own.toStdString();
  EXPECT_TRUE(own.contains("_clone-hq-animation")) << own.toStdString();
  // A code sets the four options as it gives them; the M.A.X. type leaves them out.
  C().code->setText("v2_s9_chess_clone_clone-water=light-blue");
  QTest::keyClick(C().code, Qt::Key_Return);
  EXPECT_TRUE(C().onlyCloneWater->isChecked());
  EXPECT_EQ(C().waterList->currentIndex(), CloneWaterLightBlue);
  // The option was on just before. The code does not name it, so it has to go off rather than stay
  // as it was.
  EXPECT_FALSE(C().highQualityAnimation->isChecked());
  C().code->setText("v2_s9_chess_clone_clone-hq-graphics_clone-animate-water");
  QTest::keyClick(C().code, Qt::Key_Return);
  EXPECT_FALSE(C().onlyCloneWater->isChecked());
  EXPECT_TRUE(C().highQualityGraphic->isChecked() && C().highQualityGraphic->isEnabled());
  EXPECT_TRUE(C().animateWater->isChecked());
  EXPECT_FALSE(C().highQualityAnimation->isChecked());
  EXPECT_TRUE(C().code->text().contains("_clone_clone-hq-graphics_clone-animate-water_tileset="));
  // With the other map type nothing of the clone may remain in the code, neither the type nor its
  // options, though the boxes were set a moment ago.
  C().maxType->click();
  EXPECT_FALSE(C().code->text().contains("clone"));
}
