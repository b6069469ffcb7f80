// The window frame: start-up state, pages, captions, commands, help and busy mode.
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <fstream>

#include <QUrl>
#include "ShellFixture.h"
#include "common/Workspace.h"
#include "frame/BusyMode.h"
#include "frame/Captions.h"
#include "frame/Commands.h"
#include "frame/HelpTexts.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "generator/MapGenerator.h"
#include "platform/Files.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"

namespace {
QStringList tabCaptions(QTabWidget* tabs) {
  QStringList captions;
  for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
  return captions;
}

// One letter is enough for a match. The range does not hold ё, which lies outside А-я in Unicode.
bool hasCyrillic(const std::string& text) { return QString::fromStdString(text).contains(QRegularExpression("[А-Яа-я]")); }
// Four Latin letters in a row are needed, so a short file extension such as "bmp" does not count
// as a word.
bool hasLatinWord(const std::string& text) { return QString::fromStdString(text).contains(QRegularExpression("[A-Za-z]{4}")); }
}  // namespace

using FrameTest = ShellTest;

TEST_F(FrameTest, StartsWithTitleSizeAndGreetingsInRussian) {
  MainWindow& w = StartApp();
  EXPECT_EQ(w.windowTitle(), "M.A.X. map generator");
  // The size is that of the central widget, which holds the pages; the window itself is larger by
  // its status bar.
  EXPECT_EQ(w.centralWidget()->size(), QSize(650, 513));
  EXPECT_EQ(w.Tabs()->currentIndex(), 0);
  EXPECT_TRUE(GetShell().captions.RussianUi());
  EXPECT_EQ(tabCaptions(w.Tabs()), QStringList({"Приветствие", "Генератор карт", "Просмотр карт", "Конвертер карт",
                                                "Базы спрайтов", "Настройки"}));
  // The start-up handler made the process-wide objects.
  EXPECT_NE(GetShell().ws.Tilesets, nullptr);
  EXPECT_NE(GetShell().ws.MainSpriteGenerator, nullptr);
  EXPECT_NE(GetShell().ws.Generator, nullptr);
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(FrameTest, LanguageButtonSwitchesEveryPageCaptionAndBack) {
  MainWindow& w = StartApp();
  QAbstractButton* language = Button("languageButton");
  ASSERT_NE(language, nullptr);
  Click(language);
  EXPECT_FALSE(GetShell().captions.RussianUi());
  // The button names the language it would switch to, written in that language, so its caption is
  // always the opposite of the one shown.
  EXPECT_EQ(language->text(), "Переключить на Русский");
  EXPECT_EQ(tabCaptions(w.Tabs()),
            QStringList({"Greetings", "Map generator", "Map Viewer", "Map Converter", "Tilesets", "Options"}));
  Click(language);
  EXPECT_TRUE(GetShell().captions.RussianUi());
  EXPECT_EQ(language->text(), "Switch to English");
  EXPECT_EQ(w.Tabs()->tabText(0), "Приветствие");
}

TEST_F(FrameTest, CommandKeysAreCaseSensitiveAndUnknownKeysDoNothing) {
  StartApp();
  // Near misses of real keys. If one were taken, either the language would flip or a help message
  // would reach the sink, and both are checked.
  for (const char* key : {"engrus", "Engrus", "ENGRUs", "", "nosuchkey", "hswamp"}) {
    RunCommand(key);
    EXPECT_TRUE(GetShell().captions.RussianUi()) << key;
  }
  EXPECT_TRUE(sink.Messages.empty());
  // The exact key does work, which shows that the loop did not pass merely because commands were
  // dead.
  RunCommand("ENGRUS");
  EXPECT_FALSE(GetShell().captions.RussianUi());
}

TEST_F(FrameTest, EveryHelpKeyShowsOneMessageUnderTheWindowTitleInTheLanguageShown) {
  StartApp();
  // The number is pinned: whoever adds or removes a help topic has to change it here too.
  ASSERT_EQ(HelpTopics().size(), 23u);
  // The window starts in Russian and the ENGRUS at the end of each pass flips it, so this order of
  // values has to match the language shown.
  for (bool russian : {true, false}) {
    for (const HelpTopic& topic : HelpTopics()) {
      // Cleared for each key, so that a count of one means this key showed exactly one message.
      sink.Messages.clear();
      RunCommand(topic.Key);
      ASSERT_EQ(sink.Messages.size(), 1u) << topic.Key;
      EXPECT_EQ(sink.Messages[0].Caption, "M.A.X. map generator");
      const std::string& text = sink.Messages[0].Text;
      EXPECT_EQ(text, PlainLineBreaks(russian ? topic.Ru : topic.En)) << topic.Key;
      EXPECT_EQ(text.find('\r'), std::string::npos) << topic.Key;
      // The English text holds no Russian word; the Russian one is Russian.
      EXPECT_EQ(hasCyrillic(text), russian) << topic.Key << ": " << text;
      // Having no Cyrillic letter would also be true of an empty text, so the English one must
      // hold a real word as well.
      EXPECT_TRUE(hasLatinWord(topic.En)) << topic.Key;
    }
    RunCommand("ENGRUS");
  }
}

TEST_F(FrameTest, PagesWithoutTheirOwnFilesShowPlaceholdersAndOptionsHoldsBothSlots) {
  MainWindow& w = StartApp();
  for (PageSlot slot : {PageSlot::Greetings, PageSlot::Generator, PageSlot::Viewer, PageSlot::Converter,
                        PageSlot::Tilesets, PageSlot::Options}) {
    ASSERT_NE(w.PageAt(slot), nullptr);
    EXPECT_EQ(w.PageAt(slot)->Slot(), slot);
    // A page's tab index equals the number of its PageSlot. Tests cast between the two, so tabs
    // and enum values must keep the same order.
    EXPECT_EQ(w.Tabs()->indexOf(w.PageAt(slot)), static_cast<int>(slot));
  }
  Shell& shell = GetShell();
  for (OptionsSlotId id : {OptionsSlotId::FileNameFormats, OptionsSlotId::TilesetManager}) {
    QWidget* slot = shell.OptionsSlot(id);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(w.PageAt(PageSlot::Options)->isAncestorOf(slot));
    // The slot needs a layout of its own, or widgets put into it would not be arranged.
    ASSERT_NE(slot->layout(), nullptr);
  }
  EXPECT_TRUE(w.ShowPath("options"));
  EXPECT_EQ(w.Tabs()->currentIndex(), 5);
  EXPECT_FALSE(w.ShowPath("nosuchpage"));
}

TEST_F(FrameTest, BusyModeRefusesCommandsAndInputButLetsStopAndPageSwitchingThrough) {
  MainWindow& w = StartApp();
  Shell& shell = GetShell();
  auto* page = w.PageAt(PageSlot::Options);
  // The page is the parent of the three buttons and deletes them together with the window.
  auto* progress = new QPushButton("Compile", page);
  auto* stop = new QPushButton("STOP", page);
  auto* other = new QPushButton("Other", page);
  int otherClicks = 0;
  int stops = 0;
  QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
  // The button only asks for a stop; the count goes up in the callback given to the scope, so the
  // test covers the way from RequestStop to that callback.
  QObject::connect(stop, &QPushButton::clicked, [&] { shell.busy.RequestStop(); });
  w.ShowPath("options");
  // Qt keeps a child added to an already visible widget hidden until it is shown, and a hidden
  // button cannot be clicked as a user would.
  progress->show();
  stop->show();
  other->show();
  {
    // The scope is given the control that shows progress, the callback for a stop request and the
    // widgets that still take clicks. Busy mode lasts until the closing brace.
    BusyMode::Scope scope(shell.busy, progress, [&] { ++stops; }, {stop});
    EXPECT_TRUE(shell.busy.IsBusy());
    // Busy mode does not nest. The failed second scope must leave the first one in force, which
    // the refused commands and clicks below depend on.
    EXPECT_THROW(BusyMode::Scope(shell.busy, progress, [] {}), std::logic_error);
    shell.host.ShowProgress("Wait... 10%");
    EXPECT_EQ(progress->text(), "Wait... 10%");
    // Accepted, the first key would switch to English and the second would show a help message;
    // neither effect may be seen.
    RunCommand("ENGRUS");
    RunCommand("HSwamp");
    EXPECT_TRUE(shell.captions.RussianUi());
    EXPECT_TRUE(sink.Messages.empty());
    Click(other);
    EXPECT_EQ(otherClicks, 0);
    Click(stop);
    EXPECT_EQ(stops, 1);
    QTabBar* bar = w.Tabs()->tabBar();
    // The tab bar takes clicks although it is not in the scope's list. The point is the middle of
    // the second tab, hence index 1 below.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(w.Tabs()->currentIndex(), 1);
  }
  EXPECT_FALSE(shell.busy.IsBusy());
  // The scope has let go of its progress control, so this text must not reach the button, which
  // keeps the last one it was given.
  shell.host.ShowProgress("after");
  EXPECT_EQ(progress->text(), "Wait... 10%");  // no progress control once the command ended
  // The tab click above left another page in front, so the options page is brought back before its
  // button is clicked.
  w.ShowPath("options");
  Click(other);
  // The same button now counts its click, so it was busy mode that held the earlier one back.
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(FrameTest, ClosingWhileBusyStopsTheCommandFirstAndClosesWhenItEnds) {
  MainWindow& w = StartApp();
  Shell& shell = GetShell();
  int stops = 0;
  {
    // A command may have no progress control, which is passed as null.
    BusyMode::Scope scope(shell.busy, nullptr, [&] { ++stops; });
    // close() returns false because the window refuses the event while busy; the same call makes
    // the one stop request.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(w.isVisible());
  }
  // The put-off close goes through the event loop after the scope has ended, so events have to run
  // before the window is seen to be gone.
  Wait(20);
  EXPECT_FALSE(w.isVisible());
}

// Dispatch rules on a table of its own: every comparison is made, a branch may continue under
// another key (only later entries see it) or end the call.
TEST(CommandTableTest, ChainsAndStopsInDispatchOrder) {
  struct Case {
    const char* Name;
    CommandResult ColourResult;
    const char* Key;
    std::vector<std::string> Expected;
  };
  // The handler's result decides what the rest of the pass compares with.
  // ContinueAs("DeleteColorFromPaintBox2") names a key still ahead, so both handlers run;
  // CheckForOrvo has been passed by then, so naming it runs nothing more.
  const std::vector<Case> cases = {
      {"chains into the later key", CommandResult::ContinueAs("DeleteColorFromPaintBox2"), "ColorToCurCollection",
       {"ColorToCurCollection", "DeleteColorFromPaintBox2"}},
      {"stops early", CommandResult::Stopped(), "ColorToCurCollection", {"ColorToCurCollection"}},
      {"an earlier key is not run again", CommandResult::ContinueAs("CheckForOrvo"), "ColorToCurCollection",
       {"ColorToCurCollection"}},
      {"the chained key alone", CommandResult::Continue(), "DeleteColorFromPaintBox2", {"DeleteColorFromPaintBox2"}},
  };
  for (const Case& c : cases) {
    CommandTable table;
    std::vector<std::string> ran;
    // This handler returns a CommandResult, so it is wrapped as a Handler; the two below return
    // nothing and are registered as plain functions.
    table.Register("ColorToCurCollection", CommandTable::Handler([&] {
                     ran.push_back("ColorToCurCollection");
                     return c.ColourResult;
                   }));
    // CheckForOrvo is registered after ColorToCurCollection yet counts as earlier, so the fixed
    // dispatch order decides and not the order of registration.
    for (const char* key : {"DeleteColorFromPaintBox2", "CheckForOrvo"})
      table.Register(key, [&ran, key] { ran.push_back(key); });
    table.RunCommand(c.Key);
    EXPECT_EQ(ran, c.Expected) << c.Name;
  }
  CommandTable table;
  // A key that the dispatch order does not know is refused at registration. HSwamp is refused as
  // well, although nothing was registered for it in this new table.
  EXPECT_THROW(table.Register("NoSuchKey", [] {}), std::logic_error);
  EXPECT_THROW(table.Register("HSwamp", [] {}), std::logic_error);
}

TEST(CommandTableTest, OrderPutsHelpKeysBetweenPlaceSprToObtAndEngrus) {
  const auto& order = CommandTable::DispatchOrder();
  // Keeps the indexes below in range: the highest is 7 + topics + 12. With 23 topics ENGRUS stands
  // at 30 and RegenerateGenSprite at 42, so at least 43 entries are needed.
  ASSERT_GE(order.size(), 7u + HelpTopics().size() + 13u);
  EXPECT_EQ(order.front(), "ProcessSprite2");
  EXPECT_EQ(order[6], "PlaceSprToObt");
  EXPECT_EQ(order[7], "HLoadBMP");
  EXPECT_EQ(order[7 + HelpTopics().size()], "ENGRUS");
  EXPECT_EQ(order[7 + HelpTopics().size() + 12], "RegenerateGenSprite");
}

TEST_F(FrameTest, FilesDroppedOnTheWindowReachThePagesUnlessBusy) {
  MainWindow& w = StartApp();
  QStringList received;
  QObject::connect(&GetShell().pageSignals, &ShellSignals::FilesDropped, [&](const QStringList& paths) { received = paths; });
  // Both events only point to the mime data, so it has to outlive the two sends. The file is never
  // created: the window passes on the path without it being there.
  const auto drop = [&] {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("a.wrl")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
  };
  {
    BusyMode::Scope scope(GetShell().busy, nullptr, [] {});
    drop();
    EXPECT_TRUE(received.isEmpty());
  }
  drop();
  EXPECT_EQ(received, QStringList({QString::fromStdString(dir.File("a.wrl"))}));
}

TEST_F(FrameTest, TilesetFilesThatCannotBeReadAreNamedInOneMessageAtStartUp) {
  // The built-in tileset's file, cut short.
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(BinDir() + "/DefaultTileset.res");
  // The size is checked first because resize would pad a shorter file with zeros instead of
  // cutting it.
  ASSERT_TRUE(bytes && bytes->size() > 5000);
  bytes->resize(5000);
  ASSERT_TRUE(WriteFileAtomic(dir.File("broken.res"), *bytes));
  StartApp();
  // The start-up handler reports the file and goes on; the message has to name it, so that the
  // user knows which one was left out.
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_NE(sink.Messages[0].Text.find("broken.res"), std::string::npos);
  // The app still came up with a tileset to paint with.
  EXPECT_NE(GetShell().ws.Tilesets->PaintTileset(), nullptr);
}

TEST_F(FrameTest, TabMeetsEachGroupsSmallButtonsLeftToRightAndEveryFieldHasAName) {
  StartApp();
  for (PageSlot slot : {PageSlot::Generator, PageSlot::Viewer, PageSlot::Converter, PageSlot::Options}) {
    QWidget* page = window->PageAt(slot);
    // Counts the groups really compared, so that the check on the generator page cannot pass by
    // finding none. Other pages may have no such group.
    int pairs = 0;
    for (CollapsibleGroup* group : page->findChildren<CollapsibleGroup*>()) {
      if (!group->HelpButton() || !group->FoldButton()) continue;
      ++pairs;
      // The focus chain is the Tab order: the fold button has to be the very next widget after the
      // help button.
      EXPECT_EQ(group->HelpButton()->nextInFocusChain(), group->FoldButton()) << group->Title().toStdString();
    }
    if (slot == PageSlot::Generator) EXPECT_GT(pairs, 0);
    // A screen reader names every field, from its label or its own name.
    for (QWidget* field : page->findChildren<QWidget*>()) {
      // findChildren searches at every depth, so this also meets line edits nested inside other
      // controls. Widgets other than line edits and sliders are skipped.
      if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QSlider*>(field)) continue;
      EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString() << " on page " << int(slot);
    }
  }
}

TEST(StatusReportText, NamesTheFilesOfEachFolderAndCountsPastThree) {
  // Files are grouped by folder, in the order in which each folder first appears: x.map, q.pcx,
  // x.bmp gives /m/ with two names, then /t/ with one. At most three names are written out, so
  // five files give three names and "2 more".
  const struct {
    std::vector<std::string> paths;
    const char* en;
    const char* ru;
  } cases[] = {
      {{"/m/random_03.wrl"}, "Saved random_03.wrl in /m/", "Записано: random_03.wrl в папке /m/"},
      {{"/m/a.wrl", "/m/aPreview.png"}, "Saved a.wrl and aPreview.png in /m/",
       "Записано: a.wrl и aPreview.png в папке /m/"},
      {{"/m/1", "/m/2", "/m/3", "/m/4", "/m/5"}, "Saved 1, 2, 3 and 2 more in /m/",
       "Записано: 1, 2, 3 и ещё файлов: 2 в папке /m/"},
      {{"/m/x.map", "/t/q.pcx", "/m/x.bmp"}, "Saved x.map and x.bmp in /m/; q.pcx in /t/",
       "Записано: x.map и x.bmp в папке /m/; q.pcx в папке /t/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrittenFilesText(c.paths, false).toStdString(), c.en);
    EXPECT_EQ(WrittenFilesText(c.paths, true).toStdString(), c.ru);
  }
}

TEST_F(FrameTest, TheStatusBarFollowsTheLanguageAndShowsTheFolder) {
  MainWindow& w = StartApp();
  EXPECT_EQ(w.centralWidget()->size(), QSize(650, 513));  // the bar comes below the pages
  StatusReport& status = GetShell().status;
  QAbstractButton* show = Button("showInFolder");
  ASSERT_NE(show, nullptr);
  // With nothing written yet there is no folder to open, so the button stays hidden until a
  // command reports its files.
  EXPECT_FALSE(show->isVisible());
  status.Written({dir.File("a.wrl")});
  EXPECT_EQ(status.Text().toStdString(), "Записано: a.wrl в папке " + dir.Path());
  EXPECT_TRUE(show->isVisible());
  EXPECT_EQ(show->text(), "Показать в папке");
  // The report is not made again: the text already shown has to be rebuilt in the new language,
  // and the button's caption with it.
  RunCommand("ENGRUS");
  EXPECT_EQ(status.Text().toStdString(), "Saved a.wrl in " + dir.Path());
  EXPECT_EQ(show->text(), "Show in folder");
  Click(show);
  // The fixture records the folder instead of opening a file manager.
  EXPECT_EQ(openedFolders, std::vector<std::string>{dir.Path()});
  // The reason is passed in both languages, Russian first, so that the switch below can show it
  // again in the other one.
  status.NothingWritten("отменено", "cancelled");
  EXPECT_EQ(status.Text(), "Nothing was written: cancelled");
  EXPECT_FALSE(show->isVisible());
  RunCommand("ENGRUS");
  EXPECT_EQ(status.Text(), "Ничего не записано: отменено");
}

TEST_F(FrameTest, ADropIsACopyAndTheWindowIsNoSmallerThanAtTheStart) {
  MainWindow& w = StartApp();
  EXPECT_EQ(w.minimumSize(), w.size());
  // Qt holds a resize to the minimum size, so asking for 300 by 200 leaves the window at least 650
  // wide.
  w.resize(300, 200);
  EXPECT_GE(w.width(), 650);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("x.wrl")))});
  // Both events offer copy and move. The window has to pick copy, since after a move the program
  // the drag came from may delete its file.
  for (const QEvent::Type type : {QEvent::DragEnter, QEvent::Drop}) {
    std::unique_ptr<QDropEvent> event;
    if (type == QEvent::DragEnter)
      event = std::make_unique<QDragEnterEvent>(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                                                Qt::NoModifier);
    else
      event = std::make_unique<QDropEvent>(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                                           Qt::NoModifier);
    // sendEvent does not take the event over, so its accepted state and drop action can still be
    // read afterwards and the unique_ptr frees it.
    QApplication::sendEvent(&w, event.get());
    EXPECT_TRUE(event->isAccepted()) << type;
    EXPECT_EQ(event->dropAction(), Qt::CopyAction) << type;
  }
}
