// The window's keys: Ctrl+S compiles, F5 makes a new preview, Ctrl+O opens a map in the viewer,
// F1 shows the current page's help, Ctrl+Q quits; a busy window refuses them as it refuses clicks.
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "ShellFixture.h"
#include "TestMaps.h"
#include "common/Workspace.h"
#include "frame/BusyMode.h"
#include "frame/HelpTexts.h"
#include "frame/Shell.h"
#include "generator/MapGenerator.h"
#include "mapfiles/MaxMap.h"

class KeysTest : public ShellTest {
 protected:
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
    Wait(20);
  }
  void startActive() {
    StartApp();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
};

TEST_F(KeysTest, CtrlSCompilesTheMapOfTheGeneratorPage) {
  startActive();
  // A name that is a path is refused by the compile command: one message says the key ran it.
  window->findChild<QLineEdit*>("mapFileName")->setText("../outside");
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(sink.Messages.size(), 1u);
}

TEST_F(KeysTest, F5MakesANewPreviewWithANewSeed) {
  startActive();
  auto* seed = window->findChild<QLineEdit*>("seed");
  seed->setText("4242");
  QTest::keyClick(seed, Qt::Key_Return);
  ASSERT_EQ(GetShell().ws.Generator->SeedIndex, 4242);
  press(Qt::Key_F5);
  // The test's fixed clock draws the same new seed each time; not the one typed.
  EXPECT_NE(GetShell().ws.Generator->SeedIndex, 4242);
  EXPECT_EQ(seed->text().toInt(), GetShell().ws.Generator->SeedIndex);
}

TEST_F(KeysTest, CtrlOOpensAMapAndShowsItInTheViewer) {
  MaxMap map = NumberedMap();
  ASSERT_TRUE(WriteMaxMap(map, dir.Path(), "Numbered"));
  startActive();
  dialogs.Files.push_back(dir.File("Numbered.wrl"));
  press(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(dialogs.FileCalls.size(), 1u);
  EXPECT_EQ(dialogs.FileCalls[0].Filter, "*.wrl M.A.X. map|*.wrl");
  EXPECT_TRUE(GetShell().ws.CurrentMap->Loaded);
  EXPECT_EQ(GetShell().ws.CurrentMap->FileName, "Numbered.wrl");
  EXPECT_EQ(window->Tabs()->currentIndex(), static_cast<int>(PageSlot::Viewer));
  // Cancelled: nothing changes.
  window->Tabs()->setCurrentIndex(0);
  press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(window->Tabs()->currentIndex(), 0);
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(KeysTest, F1ShowsTheHelpOfTheCurrentPageInTheLanguageShown) {
  startActive();
  const struct {
    PageSlot page;
    const char* key;
  } cases[] = {{PageSlot::Greetings, "HKeys"}, {PageSlot::Generator, "HComile"}, {PageSlot::Viewer, "HMView"},
               {PageSlot::Converter, "HKeys"}, {PageSlot::Tilesets, "HSprStat"}, {PageSlot::Options, "TsetRnm"}};
  for (bool russian : {true, false}) {
    for (const auto& c : cases) {
      window->Tabs()->setCurrentIndex(static_cast<int>(c.page));
      sink.Messages.clear();
      press(Qt::Key_F1);
      ASSERT_EQ(sink.Messages.size(), 1u) << c.key;
      const HelpTopic* topic = FindHelpTopic(c.key);
      ASSERT_NE(topic, nullptr) << c.key;
      EXPECT_EQ(sink.Messages[0].Text, PlainLineBreaks(russian ? topic->Ru : topic->En)) << c.key;
    }
    RunCommand("ENGRUS");
  }
}

TEST_F(KeysTest, CtrlQQuitsAndABusyWindowRefusesTheKeys) {
  startActive();
  {
    BusyMode::Scope busy(GetShell().busy, nullptr, {});
    press(Qt::Key_F1);
    EXPECT_TRUE(sink.Messages.empty());
  }
  press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
}
