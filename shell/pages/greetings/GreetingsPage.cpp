// The first page: the introduction, the About box and the language button.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "common/ProgramVersion.h"
#include "frame/Captions.h"
#include "frame/Commands.h"
#include "frame/Page.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"

namespace {
// The text is UTF-8 and is converted when the caption is registered. A line break stands only
// between paragraphs, since the text box wraps the lines itself. A paragraph changed here needs
// the same change in the English text below.
const char* IntroductionRu =
    "Генератор карт для M.A.X.\n\n"
    "Программа делает берега чисто и аккуратно: недостающие спрайты берега она рисует сама "
    "из спрайтов воды, земли и песка выбранного тайлсета.\n\n"
    "Препятствия разбрасываются двумя способами: кольцом по краям карты или по всей карте.\n\n"
    "Калейдоскоп зеркальных эффектов делает карту честной для нескольких игроков: каждому "
    "достаётся такой же кусок, как и соседу.\n\n"
    "В правый нижний угол карты можно вписать строчку текста.\n\n"
    "Карты можно сохранять и для игры Orvo's MAX Clone. Рекомендуется опция \"Только вода "
    "Orvo\". Не перезаписывайте файлы карт этой игры - сделайте резервную копию.\n\n"
    "Готовые карты можно разобрать на части (картинки BMP и PNG, сырые данные). Сырые части "
    ".Dat можно снова склеить в один файл карты в таком порядке: заголовок + миникарта + "
    "карта + спрайты + палитра + таблица проходимости.\n";

const char* IntroductionEn =
    "Map generator for M.A.X.\n\n"
    "The program makes clean coasts: it paints the missing coast sprites itself from the water, "
    "land and sand sprites of the chosen tileset.\n\n"
    "Obstacles are scattered in two ways: as a ring along the map edges, or over the whole map.\n\n"
    "A kaleidoscope of mirror effects makes a map fair for several players: each one gets the "
    "same piece of land as the neighbour.\n\n"
    "A line of text can be written into the lower right corner of the map.\n\n"
    "Maps can also be saved for the game Orvo's MAX Clone. The option \"Use only Orvo water\" is "
    "recommended. Do not overwrite that game's map files - keep a backup.\n\n"
    "Existing maps can be taken apart into their components (BMP and PNG pictures, raw data). "
    "The raw .Dat parts can be joined into one map file again in this order: header + minimap + "
    "map + sprites + palette + passability table.\n";

// The About box in the language the window shows: version, licence and the Qt in use.
std::string aboutText(bool russian) {
  // qVersion gives the version of the Qt library loaded at run time, which can differ from the one
  // the program was built with.
  const std::string qt = std::string("Qt ") + qVersion();
  // The line ends are \r\n here, unlike the plain \n of the introduction: this text goes to the
  // host's message box, the other to a text widget.
  if (russian)
    return ProgramVersionLine() + "\r\nГенератор карт для M.A.X.\r\n\r\nЛицензия: " + ProgramLicense() +
           " (GNU GPL версии 3 или более поздней).\r\nЭто свободная программа без каких-либо гарантий.\r\n\r\n" + qt;
  return ProgramVersionLine() + "\r\nMap generator for M.A.X.\r\n\r\nLicense: " + ProgramLicense() +
         " (GNU GPL version 3 or later).\r\nThis is free software with no warranty.\r\n\r\n" + qt;
}

// Stacks a bar of fixed height over a read-only text that takes the rest of the page. Both buttons
// merely run commands by name, so the work lies in the command handlers and not in the click.
class GreetingsPage : public Page {
 public:
  explicit GreetingsPage(Shell& shell) : Page(shell, PageSlot::Greetings) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(39);
    auto* about = new QPushButton(bar);
    about->setObjectName("aboutButton");
    // The bar has no layout, so its buttons are placed by hand. The language button ends at 445 +
    // 177 = 622, the least width that shows it whole; a longer caption does not widen either
    // button.
    about->setGeometry(5, 5, 120, 25);
    shell.captions.Add(about, "О программе", "About");
    // The language is asked for when the command runs, not when it is registered, so the box
    // follows a switch made in between. The command has to be registered before a click can find
    // it.
    shell.commands.Register("About", [&shell] { shell.host.ShowMessage(aboutText(shell.captions.RussianUi())); });
    connect(about, &QPushButton::clicked, this, [&shell] { shell.RunCommand("About"); });
    auto* language = new QPushButton(bar);
    language->setObjectName("languageButton");
    language->setGeometry(445, 5, 177, 25);
    // The captions look swapped on purpose: the Russian slot holds the English text and the other
    // way round, so the button names the language a click leads to.
    shell.captions.Add(language, "Switch to English", "Переключить на Русский");
    connect(language, &QPushButton::clicked, this, [&shell] { shell.RunCommand("ENGRUS"); });
    layout->addWidget(bar);

    auto* text = new QPlainTextEdit(this);
    text->setObjectName("introduction");
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines wrap at the width of the widget, so there is nothing to scroll sideways.
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A language change replaces the whole text through this setter, which also takes the reader
    // back to the start. Nothing is lost by that, as the text is read-only.
    shell.captions.Add(text, QString::fromUtf8(IntroductionRu), QString::fromUtf8(IntroductionEn),
                       [text](const QString& introduction) { text->setPlainText(introduction); });
    // The accessible name is registered apart from the text, so that a screen reader announces a
    // short title for the box.
    shell.captions.AddName(text, "Введение", "Introduction");
    layout->addWidget(text);
  }
};
}  // namespace

// The class stays private to this file: callers know the page only through its base.
Page* MakeGreetingsPage(Shell& shell) { return new GreetingsPage(shell); }
