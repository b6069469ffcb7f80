// Every text the window shows, in the language chosen: captions, tooltips, accessible names,
// hints, column titles and report rows, with a map loaded so that every page has its rows.
#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>

#include "ShellFixture.h"
#include "TestMaps.h"
#include "common/Workspace.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "frame/TilesetHistory.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"

namespace {
struct ShownText {
  QString Where;
  QString Text;
};

QString whereOf(const QWidget* widget, const char* what) {
  QString name = widget->objectName();
  if (name.isEmpty()) name = widget->metaObject()->className();
  return name + " " + what;
}

void addText(std::vector<ShownText>& out, const QWidget* widget, const char* what, const QString& text) {
  if (!text.isEmpty()) out.push_back({whereOf(widget, what), text});
}

// Every text a user sees or hears of one widget; what the user typed (an edit's text) is left out.
void collect(std::vector<ShownText>& out, const QWidget* widget) {
  addText(out, widget, "tooltip", widget->toolTip());
  addText(out, widget, "accessible name", widget->accessibleName());
  addText(out, widget, "accessible description", widget->accessibleDescription());
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) addText(out, widget, "text", button->text());
  if (auto* label = qobject_cast<const QLabel*>(widget)) addText(out, widget, "text", label->text());
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) addText(out, widget, "title", group->title());
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) addText(out, widget, "hint", edit->placeholderText());
  if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) addText(out, widget, "text", text->toPlainText());
  if (auto* text = qobject_cast<const QTextEdit*>(widget)) addText(out, widget, "text", text->toPlainText());
  if (auto* tabs = qobject_cast<const QTabWidget*>(widget))
    for (int i = 0; i < tabs->count(); ++i) {
      addText(out, widget, "tab", tabs->tabText(i));
      addText(out, widget, "tab tooltip", tabs->tabToolTip(i));
    }
  if (auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
    for (int c = 0; c < tree->columnCount(); ++c) addText(out, widget, "column", tree->headerItem()->text(c));
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      for (int c = 0; c < tree->columnCount(); ++c) addText(out, widget, "row", tree->topLevelItem(i)->text(c));
  }
  if (auto* list = qobject_cast<const QListWidget*>(widget))
    for (int i = 0; i < list->count(); ++i) addText(out, widget, "row", list->item(i)->text());
  if (auto* combo = qobject_cast<const QComboBox*>(widget))
    for (int i = 0; i < combo->count(); ++i) addText(out, widget, "item", combo->itemText(i));
}

// The window's title is the program's name, and the language button speaks the other language on
// purpose: both are left out.
std::vector<ShownText> shownTexts(QWidget* window) {
  std::vector<ShownText> out;
  collect(out, window);
  for (const QWidget* widget : window->findChildren<QWidget*>())
    if (widget->objectName() != "languageButton") collect(out, widget);
  return out;
}

const QRegularExpression cyrillic("[А-Яа-яЁё]");
const QRegularExpression latinWord("[A-Za-z]+");

// Latin words a Russian text may hold: names (of games, programs, tilesets, files, keys) and file
// formats. "Savefile" is the game's own kind of file.
bool isNameOrFormat(const QString& word) {
  static const QStringList names = {
      "M",     "A",    "X",     "MAX",   "Orvo",   "s",     "Clone",      "SVA",      "BMP",  "PNG", "PCX",
      "Pcx",   "Dat",  "TXT",   "cfg",   "wrl",    "res",   "bmp",        "png",      "pcx",  "dat", "txt",
      "Shoreline", "default", "Numbered", "CurObtacle", "Savefile", "Save", "file", "Enter", "Shift",
      "Delete", "Ctrl", "S", "F", "V", "v", "x"};
  return names.contains(word);
}

QStringList foreignWords(const QString& text) {
  QStringList words;
  for (const QRegularExpressionMatch& match : latinWord.globalMatch(text))
    if (!isNameOrFormat(match.captured())) words << match.captured();
  return words;
}
}  // namespace

class LanguageTest : public ShellTest {
 protected:
  // The app over a loaded map, so that the viewer, the converter and the Tilesets page fill
  // their lists and reports.
  void StartWithMap() {
    MaxMap map = NumberedMap();
    ASSERT_TRUE(WriteMaxMap(map, dir.Path(), "Numbered"));
    StartApp({QString::fromStdString(dir.File("Numbered.wrl"))});
    Wait(100);
  }
};

TEST_F(LanguageTest, EnglishShowsNoCyrillicOnAnyPage) {
  StartWithMap();
  RunCommand("ENGRUS");
  QStringList found;
  for (const ShownText& shown : shownTexts(window.get()))
    if (shown.Text.contains(cyrillic)) found << shown.Where + ": " + shown.Text;
  EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

TEST_F(LanguageTest, RussianShowsLatinOnlyInNamesAndFormats) {
  StartWithMap();
  for (int round = 0; round < 2; ++round) {
    QStringList found;
    for (const ShownText& shown : shownTexts(window.get())) {
      const QStringList words = foreignWords(shown.Text);
      if (!words.isEmpty()) found << shown.Where + ": " + shown.Text + " [" + words.join(' ') + "]";
    }
    EXPECT_TRUE(found.isEmpty()) << (round ? "after switching back\n" : "at start\n") << found.join("\n").toStdString();
    RunCommand("ENGRUS");
    RunCommand("ENGRUS");
  }
}

// The messages of the tools and the names of their undo steps speak the window's language:
// a pasted map code refused, a tileset taken from the map (or refused), a file name refused by
// the tileset manager, an obstacle editor edit.
TEST_F(LanguageTest, ToolMessagesAndUndoStepsSpeakTheWindowsLanguage) {
  StartWithMap();
  const auto said = [this] {
    std::vector<QString> texts;
    for (const auto& shown : sink.Messages) texts.push_back(QString::fromStdString(shown.Text));
    if (const QUndoStack* stack = GetShell().tilesetHistory.StackOf(GetShell().ws.Tilesets->Current))
      for (int i = 0; i < stack->count(); ++i) texts.push_back(stack->command(i)->text());
    sink.Messages.clear();
    return texts;
  };
  const auto act = [this](bool russian) {
    window->ShowPath("generator");
    auto* code = Find<QLineEdit>("mapCode");
    code->setText("v1_s13333");
    emit code->returnPressed();
    window->ShowPath("tilesets");
    Button("tilesetFromMap")->click();
    window->ShowPath("options");
    Find<QLineEdit>("tilesetFile")->setText("../1");
    Button(russian ? "Задать" : "Set")->click();
    window->ShowPath("tilesets");
    Button(russian ? "Очистить/создать" : "Clear/Create")->click();
  };
  act(true);
  const std::vector<QString> russian = said();
  ASSERT_GE(russian.size(), 4u);
  for (const QString& text : russian) {
    EXPECT_TRUE(text.contains(cyrillic)) << text.toStdString();
    EXPECT_TRUE(foreignWords(text).isEmpty())
        << text.toStdString() << " [" << foreignWords(text).join(' ').toStdString() << "]";
  }
  RunCommand("ENGRUS");
  act(false);
  const std::vector<QString> english = said();
  EXPECT_GE(english.size(), 4u);
  for (const QString& text : english) EXPECT_FALSE(text.contains(cyrillic)) << text.toStdString();
}

// Controls whose caption does not say what they do explain it in a tooltip, in both languages.
TEST_F(LanguageTest, CrypticCaptionsCarryATooltipInBothLanguages) {
  StartWithMap();
  const char* const captions[] = {"Сикось", "Накось", "Сикось Накось", "Накось Выкусь", "СТОП", "Инфо",
                                  "Картинка карты", "Цвета тайлсета", "Генерить", "Технодемо", "Pcx в файл",
                                  "Без анимации", "Одинаковые", "В файл", "Задать", "Загрузить", "Считать"};
  for (const char* caption : captions) {
    QAbstractButton* button = Button(QString::fromUtf8(caption));
    ASSERT_NE(button, nullptr) << caption;
    EXPECT_TRUE(button->toolTip().contains(cyrillic)) << caption;
    RunCommand("ENGRUS");
    EXPECT_FALSE(button->toolTip().isEmpty()) << caption;
    EXPECT_FALSE(button->toolTip().contains(cyrillic)) << caption;
    RunCommand("ENGRUS");
  }
  // The converter's list shows a long file name whole on hover.
  auto* files = window->findChild<QTreeWidget*>("mapFileList");
  ASSERT_NE(files, nullptr);
  ASSERT_GE(files->topLevelItemCount(), 1);
  EXPECT_EQ(files->topLevelItem(0)->toolTip(0), files->topLevelItem(0)->text(0));
}

// A damaged file is explained in the window's language: the reader's reason and the system's
// too, with nothing in Latin letters in Russian but the file's name and path.
TEST_F(LanguageTest, DamagedFilesAreExplainedInTheWindowsLanguage) {
  struct Case {
    const char* file;  // the damaged one, in the program folder
    // Writes the damaged file into folder, starts the app there with arguments and makes it
    // read the file.
    std::function<void(const std::string& folder)> run;
    // The message shown, with the path of the damaged file.
    std::function<std::string(const std::string&path)> russian, english;
  };
  bool russian = true;
  const auto start = [&](const std::string& folder, QStringList arguments = {}) {
    MainWindowOptions options;
    options.ProgramDir = folder;
    options.Arguments = std::move(arguments);
    options.SystemLocale = russian ? "ru_RU" : "en_US";
    StartAppWith(std::move(options));
  };
  const Case cases[] = {
      {"Broken.wrl",
       [&](const std::string& folder) {
         ASSERT_TRUE(WriteFileAtomic(folder + "Broken.wrl", std::string("WRX\x01\x00\x70\x00", 7)));
         start(folder, {QString::fromStdString(folder + "Broken.wrl")});
       },
       [](const std::string&) {
         return std::string("Broken.wrl: в файле 7 байт, а карте нужно не меньше 38411 байт");
       },
       [](const std::string&) { return std::string("Broken.wrl: 7 bytes, but a map needs at least 38411"); }},
      {"cut.res",
       [&](const std::string& folder) {
         std::vector<uint8_t> bytes =
             ReadWholeFile(BinDir() + "/DefaultTileset.res").value_or(std::vector<uint8_t>{});
         ASSERT_GT(bytes.size(), 100u);
         bytes.resize(bytes.size() - 100);
         ASSERT_TRUE(WriteFileAtomic(folder + "cut.res", bytes));
         start(folder);
       },
       [](const std::string& path) {
         return "Не удалось загрузить тайлсеты:\nФайл тайлсетов \"" + path +
                "\" повреждён и не загружен: тайлсет 0: палитра выходит за конец данных (в остатке 924 байта "
                "из "
                "1024).";
       },
       [](const std::string& path) {
         return "Could not load tilesets:\nTileset file \"" + path +
                "\" is damaged and was not loaded: tileset 0: the palette runs past the end of the data (924 "
                "of "
                "1024 bytes left).";
       }},
      {"huge.bmp",
       [&](const std::string& folder) {
         MaxMap map = NumberedMap();
         ASSERT_TRUE(WriteMaxMap(map, folder, "Numbered"));
         start(folder, {QString::fromStdString(folder + "Numbered.wrl")});
         ASSERT_TRUE(WriteFileAtomic(folder + "huge.bmp", std::string("BM")));
         ASSERT_EQ(::truncate((folder + "huge.bmp").c_str(), SpriteGenerator::PictureLargestFileSize + 1), 0);
         sink.Messages.clear();
         dialogs.Files.push_back(folder + "huge.bmp");
         RunCommand("LoadExtPic");
       },
       [](const std::string& path) {
         return "Картинку \"" + path +
                "\" не удаётся прочитать: в файле 268436535 байт, а файлы этого вида бывают не больше "
                "268436534 "
                "байт.";
       },
       [](const std::string& path) {
         return "Picture \"" + path +
                "\" cannot be read: the file is 268436535 bytes, more than the largest of its kind "
                "(268436534 "
                "bytes).";
       }},
  };
  for (const Case& c : cases)
    for (const bool inRussian : {true, false}) {
      russian = inRussian;
      const std::string folder = dir.File(std::string(inRussian ? "ru-" : "en-") + c.file + "/");
      SCOPED_TRACE(folder);
      ASSERT_TRUE(MakeDirectories(folder));
      sink.Messages.clear();
      c.run(folder);
      ASSERT_EQ(sink.Messages.size(), 1u);
      const std::string& shown = sink.Messages[0].Text;
      EXPECT_EQ(shown, inRussian ? c.russian(folder + c.file) : c.english(folder + c.file));
      const QString words =
          QString::fromStdString(shown).remove(QString::fromStdString(folder)).remove(c.file);
      if (inRussian)
        EXPECT_EQ(foreignWords(words), QStringList());
      else
        EXPECT_FALSE(words.contains(cyrillic));
      window.reset();
    }
}
