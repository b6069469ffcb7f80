// The shared widgets and the app's Host.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ShellFixture.h"
#include "common/ReportTable.h"
#include "frame/BusyMode.h"
#include "frame/Captions.h"
#include "frame/QtHost.h"
#include "platform/Picture8.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"

class WidgetsTest : public ::testing::Test {
 protected:
  // A QWidget can only be built once a QApplication exists, so the suite makes sure of one before
  // its first test runs.
  static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(WidgetsTest, CaptionsTakeEnglishAndTheRussianOfTheSwitchBack) {
  Captions captions;
  QLabel same, again, english;
  captions.Add(&same, "Zoom", "");
  // The four-argument form gives the switch back its own Russian text, so the starting caption is
  // not seen again: "Симметричное отражение", then "Mirror Effects", then "Эффекты "Калейдоскоп"".
  // With three arguments, as for the next label, the starting text returns.
  captions.Add(&again, "Симметричное отражение", "Mirror Effects", "Эффекты \"Калейдоскоп\"");
  captions.Add(&english, "Сбросить", "Reset");
  EXPECT_EQ(again.text(), "Симметричное отражение");
  captions.Switch();
  EXPECT_EQ(same.text(), "Zoom");
  EXPECT_EQ(again.text(), "Mirror Effects");
  EXPECT_EQ(english.text(), "Reset");
  captions.Switch();
  EXPECT_EQ(again.text(), "Эффекты \"Калейдоскоп\"");
  EXPECT_EQ(english.text(), "Сбросить");
  {
    // This label dies at the end of the block while captions still has its entry, so the Switch
    // that follows meets a control that no longer exists.
    QLabel gone;
    captions.Add(&gone, "a", "b");
  }
  captions.Switch();  // an entry whose control is gone is skipped
  EXPECT_EQ(english.text(), "Reset");
}

TEST_F(WidgetsTest, GroupFoldsToItsCaptionLineAndStaysFoldedAcrossTheLanguageSwitch) {
  Captions captions;
  CollapsibleGroup group;
  group.resize(240, 200);
  // The full height is what unfolding goes back to; the group height is the one in force now. They
  // start equal here and are set apart at the end of the test.
  group.SetFullHeight(180);
  group.SetGroupHeight(180);
  QPushButton* fold = group.AddFoldButton();
  captions.Add(&group, "Ручная правка", "Manual paint");
  EXPECT_EQ(fold->text(), "^");
  fold->click();
  EXPECT_EQ(group.height(), 16);
  EXPECT_EQ(fold->text(), "V");
  // The group is never shown, so isVisible() would be false whatever the fold state. isVisibleTo()
  // asks whether the body would appear if the group did.
  EXPECT_FALSE(group.Body()->isVisibleTo(&group));
  // The language changes while the group is folded: the new title must arrive without changing the
  // height or the button's mark.
  captions.Switch();
  EXPECT_EQ(group.Title(), "Manual paint");
  EXPECT_EQ(group.height(), 16);
  EXPECT_EQ(fold->text(), "V");
  fold->click();
  EXPECT_EQ(group.height(), 180);
  EXPECT_EQ(fold->text(), "^");
  // A start height other than the full one expands on the first click.
  group.SetGroupHeight(97);
  // At 97 the group is neither folded (16) nor full (180), and the click must take it up to 180,
  // not down to 16.
  fold->click();
  EXPECT_EQ(group.height(), 180);
}

TEST_F(WidgetsTest, PictureBoxDrawsThePictureAtItsOriginAndFillsTheRest) {
  Picture8 picture(8, 4, 1);
  picture.Colours[1] = {10, 20, 30, 0};  // blue, green, red
  picture.Colours[2] = {200, 0, 0, 0};
  // This is the picture's last pixel. With the origin at (5, 2) it lands on (12, 5), so the
  // picture covers x 5 to 12 and y 2 to 5. The white checks at x 4, x 13 and y 6 lie one pixel
  // outside that area.
  picture.At(7, 3) = 2;
  PictureBox box;
  box.resize(20, 10);
  box.SetFill(Qt::white);
  box.SetPicture(&picture);
  box.SetOrigin(QPoint(5, 2));
  const QImage shot = box.grab().toImage();
  EXPECT_EQ(shot.pixelColor(5, 2), QColor(30, 20, 10));
  EXPECT_EQ(shot.pixelColor(12, 5), QColor(0, 0, 200));
  EXPECT_EQ(shot.pixelColor(4, 2), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(13, 5), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(5, 6), QColor(Qt::white));
  // A picture whose pixels do not match its size is not read.
  Picture8 broken;
  // Only the size fields change, so no pixels back the claimed 100 by 100. The pixel checked
  // below, (6, 3), lies where such a picture would be drawn from the origin (5, 2).
  broken.Width = 100;
  broken.Height = 100;
  box.SetPicture(&broken);
  EXPECT_EQ(box.grab().toImage().pixelColor(6, 3), QColor(Qt::white));
}

TEST_F(WidgetsTest, PictureBoxKeyCursorStaysOnThePictureActsAtItsCellAndShowsWithTheFocus) {
  Picture8 picture(25, 20, 1);  // cells of 10: three columns (the last cut short), two rows
  picture.Colours[1] = {128, 128, 128, 0};
  PictureBox box;
  box.resize(100, 100);
  box.SetFill(Qt::white);
  box.SetPicture(&picture);
  box.SetKeyCursor(QSizeF(10, 10));
  std::vector<QPoint> moves;
  std::vector<std::pair<PictureBox::KeyAction, QPoint>> actions;
  QObject::connect(&box, &PictureBox::CursorMoved, [&](QPoint at) { moves.push_back(at); });
  QObject::connect(&box, &PictureBox::KeyPressedAt,
                   [&](PictureBox::KeyAction action, QPoint at) { actions.emplace_back(action, at); });

  // There are more key presses than cells: five steps right stop at column 2 and three steps down
  // stop at row 1.
  for (int i = 0; i < 5; ++i) QTest::keyClick(&box, Qt::Key_Right);
  for (int i = 0; i < 3; ++i) QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.CursorCell(), QPoint(2, 1));
  // All eight presses are reported, including those that leave the cursor at the edge.
  ASSERT_EQ(moves.size(), 8u);
  // The second step right reaches column 2, whose reported point is 2 * 10 + 5 = 25. The middle is
  // reckoned from the full cell size, though this last column is only 5 pixels wide.
  EXPECT_EQ(moves[1], QPoint(25, 5));
  EXPECT_EQ(moves.back(), QPoint(25, 15));

  using Action = PictureBox::KeyAction;
  // The keypad's Enter arrives with KeypadModifier, which must not turn it into the secondary
  // action as Shift does for Return.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Action action;
  } keys[] = {{Qt::Key_Return, Qt::NoModifier, Action::Primary},
              {Qt::Key_Enter, Qt::KeypadModifier, Action::Primary},
              {Qt::Key_Space, Qt::NoModifier, Action::Primary},
              {Qt::Key_Return, Qt::ShiftModifier, Action::Secondary},
              {Qt::Key_Menu, Qt::NoModifier, Action::Secondary},
              {Qt::Key_Delete, Qt::NoModifier, Action::Remove}};
  for (const auto& k : keys) {
    // Emptying the list first lets the size check prove that one key press gives exactly one
    // action.
    actions.clear();
    QTest::keyClick(&box, k.key, k.modifiers);
    ASSERT_EQ(actions.size(), 1u) << k.key;
    EXPECT_EQ(actions[0].first, k.action) << k.key;
    EXPECT_EQ(actions[0].second, QPoint(25, 15)) << k.key;
  }
  // Other keys go on to the parent (Tab, shortcuts).
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  // The event is built and sent by hand so that its accepted flag can be read afterwards. Qt
  // passes a key event on to the parent only if the widget leaves it ignored.
  QApplication::sendEvent(&box, &other);
  EXPECT_FALSE(other.isAccepted());

  // A click moves the cursor to the clicked cell.
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(3, 13));
  // With cells of 10 the click at (3, 13) falls in column 3 / 10 = 0 and row 13 / 10 = 1.
  EXPECT_EQ(box.CursorCell(), QPoint(0, 1));

  // The cursor's frame is drawn only while the box has the focus.
  const QColor grey(128, 128, 128);
  // Pixel (0, 10) is the top left corner of the cursor's cell (0, 1), where its frame would run.
  // Without the focus it still has the picture's grey.
  EXPECT_EQ(box.grab().toImage().pixelColor(0, 10), grey);
  box.show();
  box.activateWindow();
  // A widget gets the keyboard focus only in an active window, and activation may arrive later
  // through the event loop, so the test waits before it relies on hasFocus().
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  box.setFocus();
  ASSERT_TRUE(box.hasFocus());
  EXPECT_EQ(moves.back(), QPoint(5, 15));  // the focus shows where the keys will act
  const QImage focused = box.grab().toImage();
  EXPECT_NE(focused.pixelColor(0, 10), grey);
  // Pixel (5, 5) belongs to cell (0, 0), outside the frame, and keeps the picture's colour.
  EXPECT_EQ(focused.pixelColor(5, 5), grey);

  // A panning box asks to pan and keeps its cursor.
  std::vector<QPoint> pans;
  QObject::connect(&box, &PictureBox::PanKeyPressed, [&](QPoint direction) { pans.push_back(direction); });
  // The cursor was in cell (0, 1), at (5, 15). Reading (5, 5) at the end shows that this call puts
  // it back in the first cell and that the arrow keys then leave it there.
  box.SetKeyCursor(QSizeF(10, 10), true);
  QTest::keyClick(&box, Qt::Key_Left);
  QTest::keyClick(&box, Qt::Key_Down);
  // Pan directions are unit steps with y growing downwards, so Left is (-1, 0) and Down is (0, 1).
  EXPECT_EQ(pans, (std::vector<QPoint>{{-1, 0}, {0, 1}}));
  EXPECT_EQ(box.CursorPoint(), QPoint(5, 5));
}

TEST_F(WidgetsTest, AStretchedPictureKeepsItsProportionsWhenAsked) {
  struct Case {
    QSize picture;
    QRect box, expected;
  };
  // The smaller of the two scales wins and the spare room is halved. For 60x80 in 240x240 the
  // scale is min(4, 3) = 3, giving 180x240 with a left margin of 30. In the third case the box's
  // own offset counts too: 2 + (246 - 230) / 2 = 10. A picture without width gives an empty
  // rectangle.
  const Case cases[] = {
      {QSize(60, 80), QRect(0, 0, 240, 240), QRect(30, 0, 180, 240)},    // taller than wide
      {QSize(80, 60), QRect(0, 0, 240, 240), QRect(0, 30, 240, 180)},    // wider than tall
      {QSize(112, 112), QRect(2, 0, 246, 230), QRect(10, 0, 230, 230)},  // square in a wide box
      {QSize(64, 64), QRect(0, 0, 128, 128), QRect(0, 0, 128, 128)},
      {QSize(0, 64), QRect(0, 0, 128, 128), QRect(0, 0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(FittedRect(c.picture, c.box), c.expected) << c.picture.width() << "x" << c.picture.height();

  Picture8 picture(6, 8, 1);
  picture.Colours[1] = {10, 20, 30, 0};
  PictureBox box;
  box.resize(24, 24);
  box.SetFill(Qt::white);
  box.SetPicture(&picture);
  box.SetStretch(true);
  EXPECT_EQ(box.grab().toImage().pixelColor(1, 12), QColor(30, 20, 10));  // stretched over the box
  box.SetKeepAspect(true);
  // The 6x8 picture now grows by 3 to 18x24 and sits at x 3 to 20. The checks take its outermost
  // columns and a pixel in the white strip on either side.
  const QImage shot = box.grab().toImage();
  EXPECT_EQ(shot.pixelColor(1, 12), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(22, 12), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(3, 0), QColor(30, 20, 10));
  EXPECT_EQ(shot.pixelColor(20, 23), QColor(30, 20, 10));
}

TEST_F(WidgetsTest, ReportListShowsColumnsAndRows) {
  ReportTable table;
  table.Columns = {{"Name", 120}, {"File", 80}};
  table.Rows = {{"Green", "green.res"}, {"Desert", "desert.res"}};
  ReportList list;
  list.Show(table);
  ASSERT_EQ(list.topLevelItemCount(), 2);
  EXPECT_EQ(list.topLevelItem(1)->text(1), "desert.res");
  EXPECT_EQ(list.columnWidth(0), 120);
  // Filling the list selects nothing, and -1 stands for no selection.
  EXPECT_EQ(list.SelectedRow(), -1);
  list.SelectRow(1);
  EXPECT_EQ(list.SelectedRow(), 1);
  // A second Show replaces the earlier rows instead of adding to them, and the false argument
  // hides the header.
  list.Show(ReportTable{{{"Name", 0}}, {{"One"}}}, false);
  EXPECT_EQ(list.topLevelItemCount(), 1);
  EXPECT_TRUE(list.isHeaderHidden());
}

TEST_F(WidgetsTest, HostAsksWithTheButtonsOfTheSlashSeparatedText) {
  QWidget owner;
  QtHost host(&owner);
  QStringList seen;
  QString title;
  // Ask blocks until the box is answered, so the click must be queued beforehand. The timer fires
  // inside the box's own event loop, when it is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    for (QAbstractButton* b : box->buttons()) seen << b->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "Later") b->click();
  });
  // The answer is the button's position in the slash-separated text, counted from 0: "Later" is 1,
  // whatever order the box lays its buttons out in.
  EXPECT_EQ(host.Ask("Replace?", "Yes/Later/No", 2), 1);
  EXPECT_EQ(title, "M.A.X. map generator");
  // The order of buttons() depends on the platform's layout, so the texts are sorted before the
  // comparison.
  seen.sort();
  EXPECT_EQ(seen, QStringList({"Later", "No", "Yes"}));
}

TEST_F(WidgetsTest, HostSinkTakesMessagesWithPlainLineBreaks) {
  QWidget owner;
  QtHost host(&owner);
  RecordingSink sink;
  // With a sink set, messages and questions go to it and no box opens, so no timer is needed to
  // answer. Ask returns the value placed in Answers beforehand.
  host.SetSink(&sink);
  host.ShowMessage("one\r\ntwo");
  sink.Answers = {1};
  EXPECT_EQ(host.Ask("Sure?", "Yes/No", 0), 1);
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_EQ(sink.Messages[0].Text, "one\ntwo");
  EXPECT_EQ(sink.QuestionButtons[0], (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(WidgetsTest, AQuestionAskedDuringABusyCommandCanBeAnswered) {
  QWidget owner;
  QtHost host(&owner);
  BusyMode busy(host);
  // The scope lasts to the end of the test, so the question is asked while the busy mode is in
  // force.
  BusyMode::Scope scope(busy, nullptr, [] {});
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // A mouse event goes through the application's event delivery, which click() would bypass. If
    // the busy mode swallowed input, the box would stay open and Ask would not return.
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "No") QTest::mouseClick(b, Qt::LeftButton);
  });
  EXPECT_EQ(host.Ask("Write a very large map?", "Yes/No", 0), 1);
}
