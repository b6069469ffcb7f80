// The Map Converter page and the file-name formats group through their controls.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ShellFixture.h"
#include "TestMaps.h"
#include "common/Workspace.h"
#include "frame/HelpTexts.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"

// Tests find the widgets by object name and then read the files, the messages and the workspace to
// see what happened. Expected captions are Russian, the start-up language, unless a test switches
// it.
class ConverterPageTest : public ShellTest {
 protected:
  // The app over a program folder holding Green.wrl, on the converter page.
  void StartWithGreen() {
    // The map is on disk before the app starts, so its row is there without a refresh. Files a
    // test writes later appear after a refresh.
    MaxMap green = NumberedMap();
    ASSERT_TRUE(WriteMaxMap(green, dir.Path(), "Green"));
    StartApp();
    window->ShowPath("converter");
    list = Find<ReportList>("mapFileList");
  }
  // Column 0 holds the file name, so the result shows both which files are listed and their order.
  QStringList rows() const {
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0);
    return names;
  }
  void clickRow(int row) {
    // Item views take mouse events on their viewport, and visualItemRect gives viewport
    // coordinates. The row must exist, as topLevelItem gives null for one out of range.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
  }
  QString text(const char* edit) const { return Find<QLineEdit>(edit)->text(); }

  // Null until StartWithGreen or the test itself finds the list; rows and clickRow need it set
  // first.
  ReportList* list = nullptr;
};

TEST_F(ConverterPageTest, TheListIsInNameOrderRegardlessOfCaseAndAClickOnThePanelRefreshesIt) {
  // The content is no map at all: listing goes by the name, in either case of the extension, and
  // notes.txt must stay out.
  for (const char* name : {"b.wrl", "A.wrl", "c.WRL", "Zulu.wrl", "a2.wrl", "notes.txt"})
    ASSERT_TRUE(WriteFileAtomic(dir.File(name), std::string("x")));
  StartApp();
  window->ShowPath("converter");
  list = Find<ReportList>("mapFileList");
  EXPECT_EQ(list->headerItem()->text(0), "Файл");
  // Compared without case, A.wrl comes before a2.wrl because the dot sorts before the digit 2.
  // Plain byte order would put Zulu.wrl ahead of a2.wrl.
  EXPECT_EQ(rows(), QStringList({"A.wrl", "a2.wrl", "b.wrl", "c.WRL", "Zulu.wrl"}));
  auto* panel = Find<QLabel>("folderPanel");
  EXPECT_EQ(panel->text().toStdString(), dir.Path());
  ASSERT_TRUE(WriteFileAtomic(dir.File("B2.wrl"), std::string("x")));
  QTest::mouseClick(panel, Qt::LeftButton);
  EXPECT_EQ(rows(), QStringList({"A.wrl", "a2.wrl", "b.wrl", "B2.wrl", "c.WRL", "Zulu.wrl"}));
  // From the keyboard: Tab reaches the panel, Enter refreshes.
  ASSERT_TRUE(WriteFileAtomic(dir.File("B3.wrl"), std::string("x")));
  // A QLabel takes no focus by default; without this policy the Enter below would have no way to
  // reach the panel for a keyboard user.
  EXPECT_EQ(panel->focusPolicy(), Qt::StrongFocus);
  QTest::keyClick(panel, Qt::Key_Return);
  EXPECT_EQ(rows(), QStringList({"A.wrl", "a2.wrl", "b.wrl", "B2.wrl", "B3.wrl", "c.WRL", "Zulu.wrl"}));
}

TEST_F(ConverterPageTest, BrowseShowsTheChosenFolderWithASeparatorAtOnce) {
  StartWithGreen();
  TempDir other;
  ASSERT_TRUE(WriteFileAtomic(other.File("Other.wrl"), std::string("x")));
  // Path ends with a separator, and the expected MapDir below is that full form, so the page must
  // add back what is cut off here.
  std::string chosen = other.Path();
  chosen.pop_back();  // as a folder dialog gives it: no separator at the end
  dialogs.Folders.push_back(chosen);
  Click(Button("browseButton"));
  ASSERT_EQ(dialogs.FolderCalls.size(), 1u);
  // The dialog opens at the folder shown so far.
  EXPECT_EQ(dialogs.FolderCalls[0].Folder, dir.Path());
  EXPECT_EQ(GetShell().ws.MapDir, other.Path());
  EXPECT_EQ(Find<QLabel>("folderPanel")->text().toStdString(), other.Path());
  EXPECT_EQ(rows(), QStringList({"Other.wrl"}));
  // The one scripted folder is used up, and an empty queue answers as a cancelled dialog.
  Click(Button("browseButton"));  // cancelled: nothing changes
  EXPECT_EQ(GetShell().ws.MapDir, other.Path());
}

TEST_F(ConverterPageTest, SelectingAFileFillsTheNamesFromTheModifiersAndShowsItsMinimap) {
  StartWithGreen();
  EXPECT_EQ(text("headerName"), "");  // empty, with a grey hint
  EXPECT_EQ(Find<QLineEdit>("headerName")->placeholderText(), QString::fromUtf8("имя файла"));
  // Set before the row is clicked, because the names are filled from the modifiers at selection.
  Find<QLineEdit>("headerModifier")->setText(".head");  // on the Options page
  int newMaps = 0;
  // Counts how often the rest of the window is told of a new map: one click must give one signal.
  QObject::connect(&GetShell().pageSignals, &ShellSignals::NewMap, [&] { ++newMaps; });
  clickRow(0);
  EXPECT_EQ(newMaps, 1);
  EXPECT_TRUE(GetShell().ws.CurrentMap->Loaded);
  const std::vector<std::pair<const char*, const char*>> names = {
      {"headerName", "Green.wrl.head"},        {"minimapName", "Green.wrl.minimap"},
      {"mapDataName", "Green.wrl.map"},        {"passTableName", "Green.wrl.passtable"},
      {"spritesName", "Green.wrl.sprites"},    {"svaName", "Green.wrl"},
  };
  // A name is the file name plus its modifier: Green.wrl and .head give Green.wrl.head. The SVA
  // name takes no modifier, and the four modifiers left alone show their start values.
  for (const auto& [edit, expected] : names) EXPECT_EQ(text(edit), expected) << edit;
  auto* preview = Find<PictureBox>("converterPreview");
  ASSERT_NE(preview->Picture(), nullptr);
  // The preview must hold the very pixels of the loaded map's minimap.
  EXPECT_EQ(preview->Picture()->Pixels, GetShell().ws.CurrentMap->Minimap);
  EXPECT_EQ(Find<CollapsibleGroup>("previewGroup")->Title(), "Карта Green.wrl");
  clickRow(0);  // a click on the selected row reads it again
  EXPECT_EQ(newMaps, 2);
}

TEST_F(ConverterPageTest, ConvertRunsCustomThenSvaEachWithWaitAndRefreshesTheList) {
  StartWithGreen();
  clickRow(0);
  // The custom direction is ticked from the start, so ticking this one makes both run.
  Find<QCheckBox>("svaDirection")->setChecked(true);
  Find<QCheckBox>("headerDat")->setChecked(true);
  QAbstractButton* convert = Button("convertButton");
  struct Step {
    QString caption;
    bool customWritten, svaWritten;
  };
  std::vector<Step> steps;
  // Called while the conversion is under way, so it can record the waiting caption and which
  // outputs exist at that moment. Checks after the click could not show the order of the two
  // directions.
  GetShell().host.OnProgress = [&](const std::string&) {
    steps.push_back({convert->text(), FileExists(dir.File("Green.wrl.header.dat")), FileExists(dir.File("Green.wrl.cfg"))});
  };
  // Written after the list was filled, so its row can appear only if the conversion refreshes the
  // list.
  ASSERT_TRUE(WriteFileAtomic(dir.File("Later.wrl"), std::string("x")));
  Click(convert);
  // One progress report for each direction. The first comes before the custom header is written,
  // the second between that and the SVA cfg.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].caption, "Ждите...");
  EXPECT_FALSE(steps[0].customWritten);
  EXPECT_EQ(steps[1].caption, "Ждите...");
  EXPECT_TRUE(steps[1].customWritten);  // custom first
  EXPECT_FALSE(steps[1].svaWritten);    // SVA second
  EXPECT_TRUE(FileExists(dir.File("Green.wrl.cfg")));
  // Comes from the custom direction, whose sprites PNG box is ticked from the start.
  EXPECT_TRUE(FileExists(dir.File("Green.wrl.sprites.png")));
  EXPECT_EQ(convert->text(), "Конвертировать карту");
  EXPECT_EQ(rows(), QStringList({"Green.wrl", "Later.wrl"}));
  EXPECT_EQ(list->SelectedRow(), 0);  // the loaded map stays marked
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(ConverterPageTest, WithoutAMapConvertOnlyRefreshesTheList) {
  StartWithGreen();
  ASSERT_TRUE(WriteFileAtomic(dir.File("Later.wrl"), std::string("x")));
  Find<QCheckBox>("svaDirection")->setChecked(true);
  // Stays false if neither direction begins; a missing output alone would not prove that.
  bool progressed = false;
  GetShell().host.OnProgress = [&](const std::string&) { progressed = true; };
  Click(Button("convertButton"));
  EXPECT_FALSE(progressed);
  // The cfg file is named after the SVA name, as in Green.wrl.cfg, so an empty name would leave a
  // file called just .cfg.
  EXPECT_FALSE(FileExists(dir.File(".cfg")));
  EXPECT_EQ(rows(), QStringList({"Green.wrl", "Later.wrl"}));
}

TEST_F(ConverterPageTest, OutputsThatCannotBeWrittenByEitherDirectionAreListedInOneMessage) {
  StartWithGreen();
  clickRow(0);
  // The folders in this name do not exist and are not created, so the write fails without any
  // change of permissions.
  Find<QLineEdit>("headerName")->setText("no/such/folder/h");
  Find<QLineEdit>("minimapName")->setText("no/such/folder/m");
  Find<QCheckBox>("headerDat")->setChecked(true);
  Find<QCheckBox>("minimapDat")->setChecked(true);
  Find<QCheckBox>("svaDirection")->setChecked(true);  // its minimap BMP cannot be written either
  Click(Button("convertButton"));
  // Failures of both directions are gathered into a single message, not shown one by one as they
  // occur.
  ASSERT_EQ(sink.Messages.size(), 1u);
  const std::string& message = sink.Messages[0].Text;
  // A starts-with check; the paths that follow are looked for separately, so their order does not
  // matter.
  EXPECT_EQ(message.rfind("Не удалось записать:", 0), 0u) << message;
  EXPECT_NE(message.find("no/such/folder/h.dat"), std::string::npos) << message;
  EXPECT_NE(message.find("no/such/folder/m.dat"), std::string::npos) << message;
  EXPECT_NE(message.find("no/such/folder/m.bmp"), std::string::npos) << message;
  EXPECT_TRUE(FileExists(dir.File("Green.wrl.sprites.png")));  // the rest is still written
}

TEST_F(ConverterPageTest, TheSubFolderMoveAsksBeforeReplacingAndTrashesTheOldFile) {
  StartWithGreen();
  ASSERT_TRUE(MakeDirectories(dir.File("Old")));
  // Five bytes that are easy to tell from a real map, both in the trash and by size.
  ASSERT_TRUE(WriteFileAtomic(dir.File("Old/Green.wrl"), std::string("older")));
  clickRow(0);
  Find<QCheckBox>("moveToSubFolder")->setChecked(true);
  Find<QLineEdit>("subFolder")->setText("Old");
  // Answers are button indexes in the order shown, so 0 is the first button. It must be queued
  // before the click, since an empty queue gives the question's default.
  sink.Answers.push_back(0);  // yes, replace
  Click(Button("convertButton"));
  ASSERT_EQ(sink.Questions.size(), 1u);
  EXPECT_NE(sink.Questions[0].Text.find(dir.File("Old/Green.wrl")), std::string::npos);
  // The field held Old without a separator; the conversion completes it, and the page shows the
  // completed form.
  EXPECT_EQ(text("subFolder").toStdString(), std::string("Old") + PathSeparator);
  // With the fixture's trash the replaced file ends up beside its old place with .trash added, so
  // its content can be compared.
  EXPECT_EQ(ReadWholeFile(dir.File("Old/Green.wrl.trash")), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r'}));
  // More than the five bytes of the old content means the map itself arrived; a missing file
  // counts as 0 and fails too.
  EXPECT_GT(FileSize(dir.File("Old/Green.wrl")).value_or(0), 5u);
  EXPECT_FALSE(FileExists(dir.File("Green.wrl")));
  // The list was refreshed after the move, and maps in sub-folders are not listed.
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ConverterPageTest, ADroppedMapIsSelectedWithItsFolderAndShownInTheViewer) {
  StartApp();
  // A folder other than the program's, so that MapDir has to change for the map to be listed.
  TempDir maps;
  MaxMap green = NumberedMap();
  ASSERT_TRUE(WriteMaxMap(green, maps.Path(), "Dropped"));
  window->ShowPath("converter");
  // The signal is sent directly, in place of a real drag, so what is tested is the handling of the
  // paths and not the drop event.
  emit GetShell().pageSignals.FilesDropped({QString::fromStdString(maps.File("Dropped.wrl"))});
  EXPECT_EQ(GetShell().ws.MapDir, maps.Path());
  EXPECT_TRUE(GetShell().ws.CurrentMap->Loaded);
  EXPECT_EQ(window->Tabs()->currentIndex(), static_cast<int>(PageSlot::Viewer));
  window->ShowPath("converter");
  list = Find<ReportList>("mapFileList");
  EXPECT_EQ(rows(), QStringList({"Dropped.wrl"}));
  EXPECT_EQ(list->SelectedRow(), 0);
  EXPECT_EQ(text("svaName"), "Dropped.wrl");

  // No such file was written. The drop must give one message with its name, and must not unload
  // the map.
  emit GetShell().pageSignals.FilesDropped({QString::fromStdString(maps.File("notes.txt"))});
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_NE(sink.Messages[0].Text.find("notes.txt"), std::string::npos);
  EXPECT_TRUE(GetShell().ws.CurrentMap->Loaded);  // the loaded map stays
}

// Every caption of both pages and the Options group: English after one switch, and the Russian
// of the switch back (which differs from the start-up one for the cfg group).
TEST_F(ConverterPageTest, CaptionsInEnglishAndAfterSwitchingBack) {
  StartApp();
  // One widget's caption in the three states checked. A null ruAgain means that the text after
  // switching back equals ru; of the rows below only svaCfgGroup differs.
  struct Caption {
    const char* name;
    const char* ru;
    const char* en;
    const char* ruAgain;
  };
  const std::vector<Caption> captions = {
      // Viewer
      {"scaleGroup", "Масштаб", "Scale", nullptr},
      {"maxScaleButton", "Максимальный масштаб", "Maximum scale", nullptr},
      {"obstacleFromMapGroup", "Создать препятствие", "Load obstacle", nullptr},
      {"pickCornerButton", "Указать левый верх", "Set Left Up Corner", nullptr},
      {"showPassability", "Показать проходимость", "Show passability", nullptr},
      // Converter
      {"browseButton", "Обзор...", "Browse...", nullptr},
      {"directionGroup", "Направление преобразования", "Convert", nullptr},
      {"svaDirection", "M.A.X. -> SVA карта", "M.A.X. -> SVA map", nullptr},
      {"customDirection", "M.A.X. -> Ручные настройки", "M.A.X. -> Custom format", nullptr},
      {"convertButton", "Конвертировать карту", "Convert map", nullptr},
      {"previewGroup", "Карта", "Preview", nullptr},
      {"extraGroup", "Дополнительно", "Additional", nullptr},
      {"moveToSubFolder", "Переложить файлы карт в ПОДдиректорию", "Move processed maps to a subdirectory", nullptr},
      {"customFormatGroup", "Ручные настройки", "Custom format", nullptr},
      {"headerGroup", "Заголовок", "Process Map Header", nullptr},
      {"minimapGroup", "Миникарта", "Process Minimap", nullptr},
      {"mapDataGroup", "Индексы клеток (сама карта)", "Process Map Data", nullptr},
      {"passTableGroup", "Таблица проходимости", "Process Passtable", nullptr},
      {"spritesGroup", "Спрайты", "Process Sprites", nullptr},
      {"svaCfgGroup", "cfg - файл", "SVA cfg file", "SVA cfg - файл"},
      {"mapDataTxt", "Сохранять как TXT", "Save as TXT", nullptr},
      {"spritesGrid", "Разделить спрайты сеткой", "Split sprites by grid", nullptr},
      {"spritesSingleBmp", "Сохранять как единый битмап", "Save as Single Bitmap", nullptr},
      {"spritesSinglePng", "Сохранять как единый PNG", "Save as Single PNG", nullptr},
      {"svaCfg", "Создавать", "Generate", nullptr},
      // The shared captions: every "Save as Dat" follows the header's, the sprites' BMP the
      // minimap's, and both PNG boxes one caption.
      {"headerDat", "Сохранять как Dat", "Save as Dat", nullptr},
      {"minimapDat", "Сохранять как Dat", "Save as Dat", nullptr},
      {"mapDataDat", "Сохранять как Dat", "Save as Dat", nullptr},
      {"passTableDat", "Сохранять как Dat", "Save as Dat", nullptr},
      {"spritesDat", "Сохранять как Dat", "Save as Dat", nullptr},
      {"minimapBmp", "Сохранять как BMP", "Save as BMP", nullptr},
      {"spritesBmp", "Сохранять как BMP", "Save as BMP", nullptr},
      {"minimapPng", "Сохранять как PNG", "Save as PNG", nullptr},
      {"spritesPng", "Сохранять как PNG", "Save as PNG", nullptr},
      // Options
      {"fileNameFormatsGroup", "Конвертер карт. Форматы имен", "Map converter. Filename modifiers", nullptr},
  };
  // Captions sit in different properties, so the type of widget decides which is read. A name that
  // is not found passes through the casts as null and gives (missing), which fails the comparison
  // with the name printed.
  const auto textOf = [this](const char* name) -> QString {
    QObject* object = window->findChild<QObject*>(name);
    if (auto* group = qobject_cast<CollapsibleGroup*>(object)) return group->Title();
    if (auto* box = qobject_cast<QGroupBox*>(object)) return box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    return "(missing)";
  };
  // Labels are found through their edits: the label whose buddy the edit is.
  const auto labelOf = [this](const char* edit) -> QString {
    QWidget* buddy = window->findChild<QWidget*>(edit);
    // The test for a null buddy matters: without it a misspelt edit name would match the first
    // label that has no buddy at all.
    for (QLabel* label : window->findChildren<QLabel*>())
      if (buddy && label->buddy() == buddy) return label->text();
    return "(no label)";
  };
  // The same idea for labels, with no third text: they must return to exactly the Russian they
  // started with.
  struct Label {
    const char* edit;
    const char* ru;
    const char* en;
  };
  const std::vector<Label> labels = {
      {"folderPanel", "Местонахождение карт МАХ1", "Map directory"},
      {"mapFileList", "Список файлов", "Map files"},
      {"headerName", "Имя файла", "Filename"},
      {"minimapName", "Имя файла", "Filename"},
      {"mapDataName", "Имя файла", "Filename"},
      {"passTableName", "Имя файла", "Filename"},
      {"spritesName", "Имя файла", "Filename"},
      {"svaName", "Имя файла", "Filename"},
      {"spriteColumns", "Ширина картинки", "Width"},
      {"blockWidth", "Размер", "Size"},
      {"minimapModifier", "Миникарта. <Имя карты>", "Minimap. <Map name>"},
      {"headerModifier", "Заголовок. <Имя карты>", "Header. <Map name>"},
      {"mapDataModifier", "Индексы. <Имя карты>", "Map data. <Map name>"},
      {"passTableModifier", "Проходимости. <Имя карты>", "Passtable. <Map name>"},
      {"spritesModifier", "Спрайты карты. <Имя карты>", "Map tiles. <Map name>"},
  };
  // language counts the states, not the languages: 0 is Russian at start, 1 English, 2 Russian
  // after switching back.
  const auto expectAll = [&](int language) {
    for (const Caption& c : captions) {
      // For svaCfgGroup the three states give "cfg - файл", "SVA cfg file" and "SVA cfg - файл";
      // for browseButton state 2 falls back to the text of state 0.
      const char* expected = language == 0 ? c.ru : language == 1 ? c.en : (c.ruAgain ? c.ruAgain : c.ru);
      EXPECT_EQ(textOf(c.name), QString::fromUtf8(expected)) << c.name << " in language " << language;
    }
    for (const Label& l : labels) {
      const char* expected = language == 1 ? l.en : l.ru;
      EXPECT_EQ(labelOf(l.edit), QString::fromUtf8(expected)) << l.edit << " in language " << language;
    }
  };
  expectAll(0);
  RunCommand("ENGRUS");
  expectAll(1);
  RunCommand("ENGRUS");
  expectAll(2);

  // The name fields and the modifiers start as they should.
  const std::vector<std::pair<const char*, std::string>> starts = {
      {"headerName", ""},   {"spriteColumns", "10"},      {"subFolder", std::string("MaxMaps") + PathSeparator},
      {"minimapModifier", ".minimap"}, {"headerModifier", ".header"}, {"mapDataModifier", ".map"},
      {"passTableModifier", ".passtable"}, {"spritesModifier", ".sprites"}, {"blockWidth", "2"}, {"blockHeight", "2"},
  };
  // Read after two language switches, so this also shows that switching leaves the contents of the
  // fields alone.
  for (const auto& [edit, expected] : starts) EXPECT_EQ(text(edit).toStdString(), expected) << edit;
  // Other tests here lean on these: the custom direction and the sprites PNG are on, which is why
  // a sprites.png appears without being asked for, and moving to a sub-folder is off.
  const std::vector<std::pair<const char*, bool>> ticks = {
      {"customDirection", true}, {"svaDirection", false}, {"spritesPng", true}, {"headerDat", false},
      {"moveToSubFolder", false}, {"showPassability", false},
  };
  for (const auto& [box, ticked] : ticks) EXPECT_EQ(Find<QCheckBox>(box)->isChecked(), ticked) << box;
}

TEST_F(ConverterPageTest, ABrokenMapFileGetsAMessageNamingItAndNothingIsShown) {
  StartWithGreen();
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  // The 14 bytes stop just before the final t.
  ASSERT_TRUE(WriteFileAtomic(dir.File("Broken.wrl"), std::string("WRX\x01\x00 too short", 14)));
  QTest::mouseClick(Find<QLabel>("folderPanel"), Qt::LeftButton);
  // Broken.wrl sorts first, so row 0 is the damaged file and row 1 the good one.
  ASSERT_EQ(rows(), QStringList({"Broken.wrl", "Green.wrl"}));
  // A good map is loaded first, so that the checks below show it being cleared and not merely
  // never loaded.
  clickRow(1);
  ASSERT_TRUE(GetShell().ws.CurrentMap->Loaded);
  clickRow(0);
  ASSERT_EQ(sink.Messages.size(), 1u);
  // The odd size is read from the text itself, low byte first: the space and t after the zero byte
  // are 0x20 and 0x74, giving 0x7420 = 29728, and the two letters o give 0x6F6F = 28527. Both
  // faults, length and size, go into one message.
  EXPECT_EQ(
      sink.Messages[0].Text,
      "Broken.wrl: в файле 14 байт, а карте нужно не меньше 38411 байт; размер из заголовка, 29728 × 28527, "
      "не годится: сторона карты бывает от 1 до 256");
  EXPECT_FALSE(GetShell().ws.CurrentMap->Loaded);
  EXPECT_EQ(Find<PictureBox>("converterPreview")->Picture(), nullptr);
  EXPECT_EQ(Find<CollapsibleGroup>("previewGroup")->Title(), "Карта");
  window->ShowPath("viewer");
  // Lets timers and posted events run first, so that a picture set with a delay would be caught.
  Wait(150);
  EXPECT_EQ(Find<PictureBox>("viewerBox")->Picture(), nullptr);
  Click(Button("convertButton"));  // nothing to convert: no message, no file
  // Still the one message from the failed load.
  EXPECT_EQ(sink.Messages.size(), 1u);
  EXPECT_FALSE(FileExists(dir.File("Broken.wrl.sprites.png")));
}

TEST_F(ConverterPageTest, TheHelpButtonsOfBothPagesAndTheOptionsGroupShowTheirTopics) {
  StartApp();
  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"scaleGroup", "HMView"}, {"obstacleFromMapGroup", "MakeOB"}, {"fileNameFormatsGroup", "HRenaming"}};
  for (const auto& [group, key] : buttons) {
    // The sink keeps what it recorded, so it is emptied for each group before counting.
    sink.Messages.clear();
    // group is a pointer to characters; making one side a std::string compares the text and not
    // the addresses. The page holding the group is brought up before its button is clicked.
    window->ShowPath(group == std::string("fileNameFormatsGroup") ? "options" : "viewer");
    auto* found = window->findChild<CollapsibleGroup*>(group);
    ASSERT_NE(found, nullptr) << group;
    ASSERT_NE(found->HelpButton(), nullptr) << group;
    Click(found->HelpButton());
    ASSERT_EQ(sink.Messages.size(), 1u) << group;
    EXPECT_EQ(sink.Messages[0].Text, PlainLineBreaks(FindHelpTopic(key)->Ru)) << group;
  }
}

TEST_F(ConverterPageTest, AfterACompileTheSelectionAndTheNamesFollowTheCompiledMapsFile) {
  StartWithGreen();
  clickRow(0);
  // Shows that the names were Green's before the compile, so the change below is a real one.
  ASSERT_EQ(text("headerName"), "Green.wrl.header");
  Find<QCheckBox>("moveToSubFolder")->setChecked(true);
  Find<QCheckBox>("headerDat")->setChecked(true);
  window->ShowPath("generator");
  // The button is found by its caption, which works while the window is in Russian.
  Click(Button("Сохранить карту"));
  ASSERT_TRUE(FileExists(dir.File("random_00.wrl")));
  window->ShowPath("converter");
  // The names change without a click in the list: the compiled map has become the current one, and
  // its file is random_00.wrl.
  EXPECT_EQ(text("headerName"), "random_00.wrl.header");
  EXPECT_EQ(text("svaName"), "random_00.wrl");
  // The expected row is looked up in the list, where Green.wrl comes first. If the name were
  // missing, indexOf would give -1, but the ASSERT on the file above makes that unlikely to go
  // unnoticed.
  ASSERT_EQ(list->SelectedRow(), rows().indexOf("random_00.wrl"));
  Click(Button("convertButton"));
  // The outputs stay in the program folder even though the map itself moves on to MaxMaps.
  EXPECT_TRUE(FileExists(dir.File("random_00.wrl.header.dat")));
  EXPECT_FALSE(FileExists(dir.File("Green.wrl.header.dat")));
  // Only the converted map moves into the sub-folder.
  EXPECT_TRUE(FileExists(dir.File("MaxMaps/random_00.wrl")));
  EXPECT_TRUE(FileExists(dir.File("Green.wrl")));
  // The report groups files by folder: first the two outputs, then the map under the folder it was
  // moved to.
  EXPECT_EQ(GetShell().status.Text().toStdString(), "Записано: random_00.wrl.header.dat и random_00.wrl.sprites.png в папке " + dir.Path() +
                                                         "; random_00.wrl в папке " + dir.File("MaxMaps/"));
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(ConverterPageTest, AMapWithoutAFileIsNotConvertedUnderTheOldNames) {
  StartWithGreen();
  clickRow(0);
  window->ShowPath("generator");
  // Puts a map without a .wrl file in place of Green, whose names were filled in by the click
  // above.
  Click(Button("Карта Orvo's MAX Clone"));
  sink.Answers = {0};  // the clone's folder question, when asked
  Click(Button("Сохранить карту"));
  window->ShowPath("converter");
  ASSERT_TRUE(GetShell().ws.CurrentMap->Loaded);
  // -1 means that no row is marked: Green.wrl is still listed but is no longer the loaded map.
  EXPECT_EQ(list->SelectedRow(), -1);
  // Drops whatever the steps before it reported, so the count below belongs to the conversion.
  sink.Messages.clear();
  Click(Button("convertButton"));
  EXPECT_EQ(sink.Messages.size(), 1u);
  // The pattern needs a dot after wrl, so it matches outputs such as Green.wrl.sprites.png but not
  // Green.wrl itself, which is still there.
  EXPECT_TRUE(ListFiles(dir.Path(), "Green.wrl.*").empty());
  EXPECT_EQ(GetShell().status.Text(), "Ничего не записано: у карты нет файла .wrl");
}
