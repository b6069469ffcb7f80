// The generator's preview area: the bar with the preview and compile buttons, the preview box
// in its scrolling area, and under it the seed, the map code and the layout's shares.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "GeneratorTabs.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "widgets/PictureBox.h"
#include "widgets/SliderRow.h"

namespace {
// The text comes from the caption table rather than from the constructor, so both languages are
// registered at once. The button belongs to parent but is in no layout yet: the caller has to
// place it.
QPushButton* button(Shell& shell, QWidget* parent, const QString& ru, const QString& en, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  shell.captions.Add(b, ru, en);
  return b;
}

// Fills the preview, stop, compile, zoom and checkbox pointers of w.c as it goes. Apart from help,
// no control is connected here, so whoever connects them must do so after this call. The bar is
// returned without a parent; the layout it is added to adopts it.
QWidget* buildBar(GeneratorWiring& w) {
  Shell& shell = w.shell;
  GeneratorControls& c = w.c;
  auto* bar = new QWidget;
  // Two rows share this height: 47 less the margins of 1 + 1 and the spacing of 1 leaves 44
  // pixels, or 22 a row. A taller control or a third row needs a new number here.
  bar->setFixedHeight(47);
  auto* grid = new QGridLayout(bar);
  grid->setContentsMargins(2, 1, 2, 1);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);

  auto* top = new QHBoxLayout;
  c.genPreview = button(shell, bar, "Пересоздать", "Gen Preview", "genPreview");
  auto* help = new QPushButton("?", bar);
  help->setFixedSize(17, 17);
  shell.captions.AddName(help, "Справка", "Help");
  // The lambda keeps a reference to shell, so the shell has to outlive the button. The string is a
  // lookup key and must stay spelled exactly as the command is registered.
  QObject::connect(help, &QPushButton::clicked, [&shell] { shell.RunCommand("HComile"); });
  c.stop = button(shell, bar, "СТОП", "STOP", "stop");
  c.compile = button(shell, bar, "Сохранить карту", "Compile&Save Map", "compile");
  c.compile->setMinimumWidth(110);
  shell.captions.AddTip(c.genPreview, "Новая случайная раскладка суши и воды (F5)", "A new random layout of land and water (F5)");
  shell.captions.AddTip(c.stop, "Остановить создание карты", "Stop making the map");
  shell.captions.AddTip(c.compile, "Создать карту и сохранить её (Ctrl+S)", "Make the map and save it (Ctrl+S)");
  top->addWidget(c.genPreview);
  top->addWidget(help);
  top->addWidget(c.stop);
  // The stretch of 1 gives all the spare width of the row to this button; 110 is only its lower
  // limit.
  top->addWidget(c.compile, 1);
  grid->addLayout(top, 0, 0);

  auto* bottom = new QHBoxLayout;
  c.createPreview = new QCheckBox(bar);
  c.createPreview->setObjectName("createPreview");
  shell.captions.Add(c.createPreview, "Картинка карты", "Create preview");
  shell.captions.AddTip(c.createPreview, "Сохранить рядом с картой M.A.X. маленькую картинку PNG",
                        "Also save a small PNG picture beside a M.A.X. map");
  c.zoom = new SliderRow(bar, 1, 8, 1, 3, false);
  c.zoom->setObjectName("zoom");
  // A SliderRow takes its caption through SetCaption, hence the setter. It captures the pointer by
  // value, because the local reference c is gone when the setter runs after a language change.
  shell.captions.Add(c.zoom, "Масштаб", "Zoom", [zoom = c.zoom](const QString& t) { zoom->SetCaption(t); });
  shell.captions.AddTip(c.zoom, "Масштаб предпросмотра", "Scale of the preview");
  c.zoom->setMinimumWidth(90);
  c.colouredPreview = new QCheckBox(bar);
  c.colouredPreview->setObjectName("colouredPreview");
  c.colouredPreview->setChecked(true);
  shell.captions.Add(c.colouredPreview, "Цвета тайлсета", "Tileset colored preview");
  shell.captions.AddTip(c.colouredPreview, "Рисовать предпросмотр цветами тайлсета",
                        "Draw the preview in the tileset's colours");
  bottom->addWidget(c.createPreview);
  bottom->addWidget(c.zoom, 1);
  bottom->addSpacing(8);
  bottom->addWidget(c.colouredPreview);
  grid->addLayout(bottom, 1, 0);
  return bar;
}

// Builds a grid of two rows and five columns: seed and status above, map code with its two buttons
// below. As in the bar, the controls are only stored in w.c and not connected.
QWidget* buildCodeLine(GeneratorWiring& w) {
  Shell& shell = w.shell;
  GeneratorControls& c = w.c;
  auto* line = new QWidget;
  auto* grid = new QGridLayout(line);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  auto* seedLabel = new QLabel(line);
  shell.captions.Add(seedLabel, "Зерно:", "Seed:");
  c.seed = new QLineEdit(line);
  c.seed->setObjectName("seed");
  c.seed->setFixedWidth(56);
  shell.captions.AddTip(c.seed, "Число от 1 до 13332; Enter применяет его", "A number from 1 to 13332; Enter applies it");
  seedLabel->setBuddy(c.seed);
  // The caption goes to the accessible name through a setter, because the text of a line edit is
  // the user's input and a language change must not overwrite it. The code edit below does the
  // same.
  shell.captions.Add(c.seed, "Зерно", "Seed", [e = c.seed](const QString& t) { e->setAccessibleName(t); });
  auto* codeLabel = new QLabel(line);
  shell.captions.Add(codeLabel, "Код карты:", "Map code:");
  c.code = new QLineEdit(line);
  c.code->setObjectName("mapCode");
  codeLabel->setBuddy(c.code);
  shell.captions.Add(c.code, "Код карты", "Map code", [e = c.code](const QString& t) { e->setAccessibleName(t); });
  shell.captions.AddTip(c.code, "Все настройки карты одной строкой; Enter применяет код",
                        "Every setting of the map as one line; Enter applies the code");
  c.copyCode = button(shell, line, "Копировать", "Copy", "copyCode");
  c.pasteCode = button(shell, line, "Вставить", "Paste", "pasteCode");
  c.status = new QLabel(line);
  c.status->setObjectName("layoutStatus");
  grid->addWidget(seedLabel, 0, 0);
  grid->addWidget(c.seed, 0, 1);
  // The status spans columns 2 to 4, above the end of the code edit and both buttons.
  grid->addWidget(c.status, 0, 2, 1, 3);
  grid->addWidget(codeLabel, 1, 0);
  grid->addWidget(c.code, 1, 1, 1, 2);
  grid->addWidget(c.copyCode, 1, 3);
  grid->addWidget(c.pasteCode, 1, 4);
  // Only column 2 grows. The code edit spans columns 1 and 2 and so widens with the window, while
  // the seed edit in column 1 keeps its 56 pixels.
  grid->setColumnStretch(2, 1);
  return line;
}
}  // namespace

// Once this returns, all the pointers of w.c that belong to the preview area are set. The caller
// receives a widget without a parent and has to place it.
QWidget* BuildPreviewArea(GeneratorWiring& w) {
  GeneratorControls& c = w.c;
  auto* area = new QWidget;
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildBar(w));
  c.previewArea = new QScrollArea(area);
  // The scroll area must leave the preview at the size it was given: a resizable widget would be
  // fitted to the viewport and a large picture could not be scrolled.
  c.previewArea->setWidgetResizable(false);
  c.previewArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  c.preview = new PictureBox;
  c.preview->setObjectName("preview");
  w.shell.captions.AddName(c.preview, "Предпросмотр", "Preview");
  // With resizing off the box shows at its own size, so it needs one before the first picture
  // arrives.
  c.preview->resize(223, 223);
  // The box was made without a parent; setWidget passes its ownership to the scroll area.
  c.previewArea->setWidget(c.preview);
  column->addWidget(c.previewArea, 1);
  column->addWidget(buildCodeLine(w));
  return area;
}
