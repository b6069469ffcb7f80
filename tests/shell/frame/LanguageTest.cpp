// Every text the window shows, in the language chosen: captions, tooltips, accessible names,
// hints, column titles and report rows, with a map loaded so that every page has its rows.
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

#include "ShellFixture.h"
#include "TestMaps.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "frame/TilesetHistory.h"
#include "common/Workspace.h"
#include "tilesets/TilesetLibrary.h"
#include "mapfiles/MaxMap.h"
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
    EXPECT_TRUE(foreignWords(text).isEmpty()) << text.toStdString() << " [" << foreignWords(text).join(' ').toStdString() << "]";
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
