/*
 * Builds a collapsible panel that loads one map tile into the shared main sprite generator, shows
 * its pixels and colour counts, and registers the commands that strip colours from it or add it to
 * the current tileset. Most buttons run a command by name through the shell, and the command
 * handlers read their input back from the panel's edits, list and radio buttons. A change of the
 * sprite or tileset goes through the tileset history and is followed by a redraw or a signal. The
 * widgets must therefore exist before a command or a language change can reach them.
 */
#include "SpriteStatsGroup.h"

#include <utility>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "common/ReportTable.h"
#include "common/Workspace.h"
#include "frame/BusyMode.h"
#include "frame/Captions.h"
#include "frame/Commands.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "frame/TilesetHistory.h"
#include "mapfiles/MapConverter.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/PageFields.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"
#include "widgets/ToolWidgets.h"

namespace {
constexpr int FullHeight = 311;
// The factor 2 is repeated in the key cursor step in build() and in the division in showPixelAt();
// all three have to change together, or the pointer names the wrong pixel.
constexpr int EnlargedSide = 2 * TileSide;
constexpr int MixedSide = TileSide + 1;

const char* const HelpTooltip =
    "Это статистика цветов, используемых в выбранном в текущей карте спрайта. Какие цвета и сколько их. "
    "Здесь создаются наборы цветов для генерации недостающих спрайтов. Также можно сохранить спрайт в файл.";
const char* const HelpTooltipEn =
    "The statistics of the colours used in the sprite chosen in the current map: which colours and how many. "
    "Here the colour packs for making the missing sprites are made. The sprite can also be saved to a file.";

// The pointer is tested first because there may be no current map at all; a map object that exists
// but is not Loaded counts as no map.
bool mapLoaded(const Workspace& ws) {
  return ws.CurrentMap && ws.CurrentMap->Loaded;
}

}  // namespace

// build() comes before the other two steps because the command handlers and the caption callback
// use the widget members, which are null until then.
SpriteStatsGroup::SpriteStatsGroup(Shell& shell, GroupStack& stack, QObject* parent)
    : QObject(parent), shell_(shell) {
  group_ = AddGroup(shell_, stack, "Статистика. Количество цветов в спрайтах", "Color statistics in sprite",
                    FullHeight, "HSprStat", true);
  SetTip(shell_, group_->HelpButton(), HelpTooltip, HelpTooltipEn);
  build();
  registerCommands();
  shell_.captions.Follow(this, [this] { remakeTexts(); });
}

// Remakes the texts that the captions object cannot switch by itself. The Latin letter x is what
// tells a position from the tile count, so neither translation of the count in ShowTileCount() may
// contain one. An empty readout counts as "no position" and gets the tile count if a map is
// loaded.
void SpriteStatsGroup::remakeTexts() {
  // The read-out shows either the tile count or a pointer position ("35x20").
  if (!readout_->text().contains('x')) ShowTileCount();
  const SpriteGenerator* generator = shell_.ws.MainSpriteGenerator.get();
  // Without a generator or a loaded sprite there are no statistics to translate, so the list stays
  // as it is.
  if (!generator || !generator->SpriteLoaded) return;
  // Show() fills the list anew, so the selected row is remembered by its index and selected again.
  // A negative row means that nothing was selected.
  const int row = colours_->SelectedRow();
  colours_->Show(MainGenerator(shell_.ws).ShowColourStatistics(shell_.host.Language()), false);
  if (row >= 0) colours_->SelectRow(row);
}

void SpriteStatsGroup::build() {
  Shell& shell = shell_;
  QWidget* body = group_->Body();

  // The sprite number, Calc and the readout.
  QLabel* numberLabel = MakeLabel(shell, body, "Номер спрайта", "Sprite #");
  numberLabel->setGeometry(2, 2, 100, 22);
  spriteNumber_ = MakeEdit(shell, body, "0", "Номер спрайта", "Sprite number", numberLabel);
  spriteNumber_->setObjectName("spriteNumber");
  spriteNumber_->setGeometry(104, 2, 40, 22);
  // The key releases of this edit arrive in eventFilter(), which is why the edit needs no
  // connection of its own.
  spriteNumber_->installEventFilter(this);
  QPushButton* calc = MakeButton(shell, body, "Считать", "Calc");
  SetTip(shell, calc, "Загрузить спрайт с этим номером и посчитать его цвета",
         "Load the sprite of this number and count its colours");
  calc->setObjectName("calcSprite");
  calc->setGeometry(148, 2, 72, 22);
  connect(calc, &QPushButton::clicked, this, &SpriteStatsGroup::Calc);
  readout_ = new QLabel(body);
  readout_->setObjectName("spriteReadout");
  readout_->setGeometry(224, 2, 168, 22);

  // The enlarged sprite, the colour under the pointer.
  QLabel* sourceCaption = MakeLabel(shell, body, "Исходный спрайт", "Current sprite");
  sourceCaption->setGeometry(2, 24, 130, 18);
  enlarged_ = new PictureBox(body);
  enlarged_->setObjectName("enlargedSprite");
  SetName(shell, enlarged_, "Исходный спрайт, вдвое крупнее", "Current sprite, twice its size");
  enlarged_->setGeometry(2, 42, EnlargedSide, EnlargedSide);
  enlarged_->SetStretch(true);
  // Without tracking, Qt reports moves only while a button is held, and the readout and colour
  // edit would not follow a hovering pointer.
  enlarged_->setMouseTracking(true);
  // The box has to be able to take the keyboard focus, by Tab or by a click, for the arrow keys
  // and Enter to work on it.
  enlarged_->setFocusPolicy(Qt::StrongFocus);
  // One step of the key cursor is 2 x 2 widget pixels, which is one pixel of the sprite.
  enlarged_->SetKeyCursor(QSizeF(2, 2));
  SetKeysHelp(
      shell, enlarged_,
      "Стрелки ведут курсор по пикселям; Enter или пробел убирают его цвет (как левая кнопка), "
      "Shift+Enter или клавиша меню добавляют цвет в базу новым набором (как правая кнопка)",
      "Arrow keys move a pixel cursor; Enter or Space removes its colour (as the left button), "
      "Shift+Enter or the menu key adds the colour to the tileset as a new pack (as the right button)");
  connect(enlarged_, &PictureBox::MousePressed, this, &SpriteStatsGroup::onSpriteMouse);
  connect(enlarged_, &PictureBox::MouseMoved, this, &SpriteStatsGroup::onSpriteMouse);
  connect(enlarged_, &PictureBox::CursorMoved, this, &SpriteStatsGroup::showPixelAt);
  // The position is dropped because the commands take their colour from the colour edit, which
  // CursorMoved fills through showPixelAt().
  connect(enlarged_, &PictureBox::KeyPressedAt, this,
          [this](PictureBox::KeyAction action, QPoint) { spriteAction(action); });
  QLabel* colourLabel = MakeLabel(shell, body, "Текущий цвет", "CurColor", "Цвет");
  colourLabel->setGeometry(2, 172, 89, 22);
  colour_ = MakeEdit(shell, body, "", "Текущий цвет", "Current colour", colourLabel);
  shell.captions.AddHint(colour_, "номер", "index");
  colour_->setObjectName("spriteColour");
  colour_->setGeometry(92, 172, 40, 22);
  QPushButton* pcxToFile = MakeButton(shell, body, "Pcx в файл", "PCX to file");
  SetTip(shell, pcxToFile, "Сохранить спрайт картинкой PCX", "Save the sprite as a PCX picture");
  pcxToFile->setGeometry(2, 196, 130, 22);
  connect(pcxToFile, &QPushButton::clicked, this, [this] { singleSprite(true); });

  // The target list: four radio buttons in one untitled frame.
  auto* frame = new QFrame(body);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(136, 22, 258, 22);
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->setContentsMargins(3, 0, 3, 0);
  frameLayout->setSpacing(2);
  targets_ = new QButtonGroup(this);
  water_ = MakeRadio(shell, frame, "Вода", "Water");
  beach_ = MakeRadio(shell, frame, "Берег", "Beach");
  land_ = MakeRadio(shell, frame, "Земля", "Land");
  mount_ = MakeRadio(shell, frame, "Гора", "Mount");
  // Only the user is kept from choosing Mount: SelectTarget() can still check the disabled button
  // for a tile that is neither land, water nor coast.
  mount_->setEnabled(false);
  for (QRadioButton* radio : {water_, beach_, land_, mount_}) {
    frameLayout->addWidget(radio);
    targets_->addButton(radio);
  }

  // The colour list and the palette group.
  colours_ = new ReportList(body);
  colours_->setObjectName("spriteColours");
  SetName(shell, colours_, "Цвета спрайта", "Colours of the sprite");
  colours_->setHeaderHidden(true);
  colours_->setGeometry(136, 46, 137, 102);
  auto* palette = new QGroupBox(body);
  shell.captions.Add(palette, "Палитра", "Palette");
  palette->setObjectName("palette");
  palette->setGeometry(136, 150, 137, 64);
  paletteFrom_ = MakeEdit(shell, palette, "0", "Заменяемый цвет", "Colour to replace");
  paletteFrom_->setGeometry(6, 17, 40, 20);
  auto* arrow = new QLabel("->", palette);
  arrow->setGeometry(50, 17, 16, 20);
  paletteTo_ = MakeEdit(shell, palette, "0", "Новый цвет", "Replacement colour");
  paletteTo_->setGeometry(68, 17, 40, 20);
  auto* change = MakeButton(shell, palette, "Заменить цвет", "Change color");
  SetTip(shell, change, "Заменить в спрайте левый цвет правым", "Replace the left colour by the right one in the sprite");
  change->setGeometry(6, 39, 125, 21);
  // Both numbers are read when the recorded change runs. The sprite's colours differ afterwards,
  // so the statistics are counted again; the argument false leaves the mixed picture on screen as
  // it was.
  connect(change, &QPushButton::clicked, this, [this] {
    shell_.tilesetHistory.Record(
        {"Замена цвета", "Change colour"},
        [this] { ChangeColour(shell_.ws, FieldNumber(paletteFrom_), FieldNumber(paletteTo_)); }, true);
    colour_->setText("0");
    RefreshSpriteViews(false);
  });

  // The mixed colours, the generator's buttons and saving.
  noAnimate_ = MakeCheckBox(shell, body, "Без анимации", "No animation");
  SetTip(shell, noAnimate_, "Спрайт, который добавит \"Спрайт в базу\", не анимируется в игре",
         "The sprite that \"Sprite to Tileset\" adds is not animated in the game");
  noAnimate_->setGeometry(277, 46, 117, 18);
  mixed_ = new PictureBox(body);
  mixed_->setObjectName("mixedColours");
  SetName(shell, mixed_, "Набор цветов", "Mixed colours");
  mixed_->setGeometry(277, 66, MixedSide, MixedSide);
  QLabel* mixedCaption = MakeLabel(shell, body, "Набор цветов", "Mixed Colors");
  mixedCaption->setWordWrap(true);
  mixedCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mixedCaption->setGeometry(345, 66, 50, 40);
  QPushButton* randomize = MakeButton(shell, body, "Генерить", "Randomize");
  SetTip(shell, randomize, "Новая случайная картинка из набора цветов", "A new random picture from the colour mix");
  randomize->setGeometry(277, 134, 117, 22);
  connect(randomize, &QPushButton::clicked, this, [this] { shell_.RunCommand("RegenerateGenSprite"); });
  technoDemo_ = MakeButton(shell, body, "Технодемо", "TechnoDemo");
  technoDemo_->setObjectName("technoDemo");
  SetTip(shell, technoDemo_, "Записать карту M.A.X., чтобы посмотреть спрайт в игре",
         "Write a M.A.X. map to look at the sprite in the game");
  technoDemo_->setGeometry(277, 158, 117, 22);
  connect(technoDemo_, &QPushButton::clicked, this, &SpriteStatsGroup::technoDemo);
  QPushButton* saveTileset = MakeButton(shell, body, "Сохранить базу", "Save Tileset");
  saveTileset->setObjectName("saveTilesetSprites");
  saveTileset->setGeometry(277, 182, 117, 22);
  // Signal to signal: the group saves nothing itself and leaves that to whoever is connected.
  connect(saveTileset, &QPushButton::clicked, this, &SpriteStatsGroup::SaveTilesetsRequested);

  // Removing colours, and adding to the current tileset.
  const auto command = [this](QPushButton* button, const char* key, const char* tipRu, const char* tipEn) {
    // The handler keeps the key as a bare pointer for as long as the button lives, so pass a
    // string literal, not the buffer of a temporary string.
    connect(button, &QPushButton::clicked, this, [this, key] { shell_.RunCommand(key); });
    SetTip(shell_, button, tipRu, tipEn);
    // Handing the button back lets a call stand directly inside the lists given to MakeRow().
    return button;
  };
  // Rows start at x = 2 and so end at 394, the same right edge as the column of buttons above them
  // (277 + 117). Their tops are 24 apart for a height of 22, which leaves a gap of 2.
  const int rowWidth = 392;
  // Made ahead of its row because it calls singleSprite() directly instead of running a named
  // command.
  QPushButton* spriteToFile = MakeButton(shell, body, "Спрайт в файл", "Save to file");
  spriteToFile->setObjectName("spriteToFile");
  connect(spriteToFile, &QPushButton::clicked, this, [this] { singleSprite(false); });
  MakeRow(body, QRect(2, 222, rowWidth, 22),
          {command(MakeButton(shell, body, "Удалить воду", "Remove water"), "DeleteWaterFromGenerator",
                   "Убрать из спрайта цвета водяных спрайтов тайлсета", "Remove the colours of the tileset's water sprites"),
           command(MakeButton(shell, body, "Удалить землю", "Remove land"), "DeleteLandFromGenerator",
                   "Убрать из спрайта цвета земляных спрайтов тайлсета", "Remove the colours of the tileset's land sprites"),
           command(MakeButton(shell, body, "Удалить цвет из списка", "Remove current color"),
                   "DeleteColorFromGenerator", "Убрать из спрайта цвет, выбранный в списке",
                   "Remove the colour chosen in the list from the sprite")});
  MakeRow(body, QRect(2, 246, rowWidth, 22),
          {command(MakeButton(shell, body, "Спрайт в базу", "Sprite to Tileset"), "SpriteToCurCollection",
                   "Добавить спрайт в выбранный список текущего тайлсета",
                   "Add the sprite to the chosen list of the current tileset"),
           command(MakeButton(shell, body, "Набор цветов в базу", "MixColors to Tileset"),
                   "ColorPackToCurCollection", "Добавить цвета спрайта в тайлсет одним набором",
                   "Add the sprite's colours to the tileset as one pack"),
           spriteToFile});
  QPushButton* toLast = MakeButton(shell, body, "Цвет вдогонку к последнему", "Add color to last sprite");
  toLast->setStyleSheet("text-align: left; padding-left: 4px; padding-right: 4px;");
  MakeRow(body, QRect(2, 270, rowWidth, 22),
          {command(MakeButton(shell, body, "Цвет в базу", "Color as new sprite", "Цвет как новый спрайт"),
                   "ColorToCurCollection", "Добавить текущий цвет в тайлсет новым набором",
                   "Add the current colour to the tileset as a new pack"),
           command(toLast, "ColorToCurCollectionLastSpr", "Добавить текущий цвет к последнему набору тайлсета",
                   "Add the current colour to the tileset's last pack")});
}

// Registers the handlers behind the buttons and the sprite's mouse and key actions. A handler made
// as CommandTable::Handler returns a result that can stop the command, let it continue or go on
// under another name; the plain lambdas at the end return nothing. The handlers hold this and a
// reference to the workspace, so both must still exist whenever a command runs.
void SpriteStatsGroup::registerCommands() {
  CommandTable& commands = shell_.commands;
  Workspace& ws = shell_.ws;
  // The colour removals change the generator's sprite: undoable on the current tileset's stack.
  const auto removal = [this](Wording label, auto remove) {
    return CommandTable::Handler([this, label, remove] {
      // Filled inside the recorded change and read right after it, which relies on Record()
      // running the change before it returns. If it stays empty the command stops and the views
      // are not redrawn.
      std::optional<ReportTable> colours;
      shell_.tilesetHistory.Record(label, [&] { colours = remove(); }, true);
      if (!colours) return CommandResult::Stopped();
      ShowSpriteViews(*colours);
      return CommandResult::Continue();
    });
  };
  commands.Register("DeleteLandFromGenerator", removal({"Удаление цветов суши", "Remove land"},
                                                       [&ws] { return RemoveLandColoursFromSprite(ws); }));
  commands.Register("DeleteWaterFromGenerator", removal({"Удаление цветов воды", "Remove water"},
                                                        [&ws] { return RemoveWaterColoursFromSprite(ws); }));
  // The adding commands, each one undoable step (with the tileset it may create).
  const auto adding = [this](const Wording& label, auto add) {
    // Tells the caller whether the addition took place. The tileset is prepared first because the
    // additions use ws.Tilesets->Current without a test; if preparing fails, add() is skipped and
    // the calling command stops.
    bool prepared = false;
    shell_.tilesetHistory.Record(label, [&] {
      prepared = prepareTileset();
      if (prepared) add();
    });
    return prepared;
  };
  // The helper adding is a local of registerCommands(), so the handler copies it; a reference
  // would dangle once registration has returned. The inner lambda may capture by reference because
  // it runs during the call.
  commands.Register("ColorPackToCurCollection", CommandTable::Handler([this, &ws, adding] {
                      if (!adding({"Набор цветов в тайлсет", "Colour pack to tileset"}, [&] {
                            ws.Tilesets->Current->AddColourPack(TargetList(), MainGenerator(ws));
                          }))
                        return CommandResult::Stopped();
                      emit TilesetChanged();
                      return CommandResult::Continue();
                    }));
  // Both colour commands go on as "DeleteColorFromPaintBox2" in the same call.
  const auto addColour = [this, &ws, adding](bool newPack) {
    // Adds the number in the colour edit, then removes that colour from the sprite. With 37 in the
    // edit, 37 goes into the tileset, the command continues as the removal, which reads 37 again,
    // and the edit ends at 0. A slot of TilesetChanged runs between the two, so it must not alter
    // the colour edit, or another colour would be removed.
    return CommandTable::Handler([this, &ws, adding, newPack] {
      if (!adding({"Цвет в тайлсет", "Colour to tileset"},
                  [&] { ws.Tilesets->Current->AddColour(TargetList(), FieldNumber(colour_), newPack); }))
        return CommandResult::Stopped();
      emit TilesetChanged();
      // The removal that follows is part of this step.
      joinRemoval_ = true;
      return CommandResult::ContinueAs("DeleteColorFromPaintBox2");
    });
  };
  commands.Register("ColorToCurCollectionLastSpr", addColour(false));
  commands.Register("ColorToCurCollection", addColour(true));
  commands.Register("SpriteToCurCollection", CommandTable::Handler([this, &ws, adding] {
                      if (!adding({"Спрайт в тайлсет", "Sprite to tileset"}, [&] {
                            SpriteGenerator& generator = MainGenerator(ws);
                            // Set before AddSprite(), which is handed Source, so that the added
                            // sprite carries the flag: 0 with "No animation" ticked, otherwise 1.
                            generator.Source.Animate = noAnimate_->isChecked() ? 0 : 1;
                            ws.Tilesets->Current->AddSprite(generator.Source, TargetList());
                          }))
                        return CommandResult::Stopped();
                      emit TilesetChanged();
                      return CommandResult::Continue();
                    }));
  commands.Register("DeleteColorFromPaintBox2", [this, &ws] {
    // Reads and clears the flag in one go. If it stayed set, the next plain removal, such as a
    // left click on the sprite, would be merged into an earlier undo step.
    const bool join = std::exchange(joinRemoval_, false);
    ReportTable colours;
    shell_.tilesetHistory.Record(
        {"Удаление цвета", "Remove colour"},
        [&] { colours = RemoveColourFromSprite(ws, FieldNumber(colour_)); }, true, join);
    ShowSpriteViews(colours);
    // The removed colour must not stay in the edit as the input of the next command.
    colour_->setText("0");
  });
  // Passes the selected row and not a colour number, so the list has to show the statistics of the
  // sprite now in the generator. The row is read inside the change, before ShowSpriteViews()
  // refills the list.
  commands.Register("DeleteColorFromGenerator", [this, &ws] {
    ReportTable colours;
    shell_.tilesetHistory.Record(
        {"Удаление цвета", "Remove colour"},
        [&] { colours = RemoveListedColourFromSprite(ws, colours_->SelectedRow()); }, true);
    ShowSpriteViews(colours);
  });
  // Not recorded in the history: a new random mix is no undoable step.
  commands.Register("RegenerateGenSprite", [this, &ws] {
    mixedPicture_ = ResynthesiseMix(ws);
    mixed_->SetPicture(&*mixedPicture_);
  });
}

// Finds out whether preparing changed the current tileset by comparing the pointer before and
// after. With no library yet the old value counts as null, so a first tileset is seen as a change
// and signalled; if the same tileset stays current, there is no signal.
bool SpriteStatsGroup::prepareTileset() {
  const bool hadBase = shell_.ws.Tilesets != nullptr;
  const Tileset* current = hadBase ? shell_.ws.Tilesets->Current : nullptr;
  Tileset* tileset = PrepareCurrentTileset(shell_.ws);
  // A tileset made here shows in the list at once, also when the command stops.
  if (shell_.ws.Tilesets->Current != current) emit TilesetListChanged();
  return tileset != nullptr;
}

// Acts on the release because the edit has taken in the typed character by then: typing 12 loads
// tile 1 and then tile 12. The event is passed on to the base class, so the edit goes on handling
// its keys as usual.
bool SpriteStatsGroup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == spriteNumber_ && event->type() == QEvent::KeyRelease) Calc();
  return QObject::eventFilter(watched, event);
}

int SpriteStatsGroup::SpriteNumber() const {
  return FieldNumber(spriteNumber_);
}

// Setting the text causes no key event, so the sprite is not loaded by this; a caller who wants it
// loaded calls Calc() afterwards.
void SpriteStatsGroup::SetSpriteNumber(int n) {
  spriteNumber_->setText(QString::number(n));
}

uint8_t SpriteStatsGroup::TargetList() const {
  if (water_->isChecked()) return ListWater;
  if (beach_->isChecked()) return ListBeach;
  return ListLand;
}

// Any value other than the land, water and coast ones selects Mount. The way back is not
// symmetrical: after a mountain tile TargetList() gives the land list, as it tests only Water and
// Beach.
void SpriteStatsGroup::SelectTarget(uint8_t passability) {
  QRadioButton* chosen = passability == PassLand    ? land_
                         : passability == PassWater ? water_
                         : passability == PassCoast ? beach_
                                                    : mount_;
  chosen->setChecked(true);
}

// Without a loaded map the readout keeps its last text; it is not cleared.
void SpriteStatsGroup::ShowTileCount() {
  const Workspace& ws = shell_.ws;
  if (mapLoaded(ws))
    readout_->setText(shell_.captions.Pick("В карте %1 спрайтов", "%1 sprites in the map").arg(ws.CurrentMap->TileCount()));
}

// The tile goes into the generator before the views are refreshed, since they are drawn from the
// generator. The number is handed over unchecked, and only the choice of the target depends on its
// range.
void SpriteStatsGroup::Calc() {
  Workspace& ws = shell_.ws;
  if (!mapLoaded(ws)) return;
  const int n = SpriteNumber();
  TileToSpriteGenerator(*ws.CurrentMap, n, MainGenerator(ws));
  RefreshSpriteViews();
  // Guards the index into Tiles: with 500 tiles, 0 to 499 pass. The test for negatives has to come
  // before the cast, which would turn -1 into a huge index. Outside the range the radio buttons
  // stay as they were.
  if (n >= 0 && n < ws.CurrentMap->TileCount())
    SelectTarget(ws.CurrentMap->Tiles[static_cast<size_t>(n)].Passability);
}

// The pictures live in the group's members and the boxes get their addresses, so each new picture
// is followed by SetPicture(). If the generator gives no picture, the box gets null and not the
// address of an empty optional.
void SpriteStatsGroup::ShowSpriteViews(const ReportTable& colours, bool mixedToo) {
  const SpriteGenerator& generator = MainGenerator(shell_.ws);
  spritePreview_ = generator.TilePicture(SelectSource);
  enlarged_->SetPicture(spritePreview_ ? &*spritePreview_ : nullptr);
  colours_->Show(colours, false);
  if (!mixedToo) return;
  mixedPicture_ = generator.TilePicture(SelectMix);
  mixed_->SetPicture(mixedPicture_ ? &*mixedPicture_ : nullptr);
}

void SpriteStatsGroup::RefreshSpriteViews(bool mixedToo) {
  // The leading :: picks the free function; the bare name would find this method. The argument is
  // evaluated before ShowSpriteViews() starts, so the pictures are taken from the generator after
  // its refresh.
  ShowSpriteViews(::RefreshSpriteViews(shell_.ws), mixedToo);
}

// The boxes let go first and the pictures are destroyed after that, so no box is left with the
// address of a picture that is gone. The generator keeps its sprite, and the next
// ShowSpriteViews() makes the pictures again.
void SpriteStatsGroup::DropPictures() {
  enlarged_->SetPicture(nullptr);
  mixed_->SetPicture(nullptr);
  spritePreview_.reset();
  mixedPicture_.reset();
}

// Serves presses and moves alike, hence buttons(), the buttons held down, since button() names
// none for a move. The comparison is exact: with left and right held together neither matches, and
// the event only updates the readout.
void SpriteStatsGroup::onSpriteMouse(QMouseEvent* event) {
  const Qt::MouseButtons buttons = event->buttons();
  if (buttons == Qt::LeftButton) return spriteAction(PictureBox::KeyAction::Primary);
  if (buttons == Qt::RightButton) return spriteAction(PictureBox::KeyAction::Secondary);
  showPixelAt(event->position().toPoint());
}

// No position is passed on: both commands use the colour edit, thus the pixel that the last hover
// or key cursor move showed.
void SpriteStatsGroup::spriteAction(PictureBox::KeyAction action) {
  if (action == PictureBox::KeyAction::Primary) shell_.RunCommand("DeleteColorFromPaintBox2");
  if (action == PictureBox::KeyAction::Secondary) shell_.RunCommand("ColorToCurCollection");
}

// Turns a position in the enlarged picture into a sprite pixel: (71, 40) becomes 35 and 20, shown
// as "35x20". Outside the sprite, or with no map or sprite loaded, the readout and the colour edit
// keep their last values, so a command still has the last colour to work on.
void SpriteStatsGroup::showPixelAt(QPoint at) {
  Workspace& ws = shell_.ws;
  const int x = at.x() / 2, y = at.y() / 2;
  if (!mapLoaded(ws) || !MainGenerator(ws).SpriteLoaded || x < 0 || y < 0 || x >= TileSide || y >= TileSide)
    return;
  readout_->setText(QString::number(x) + "x" + QString::number(y));
  // At() takes the row first, so y comes before x here.
  colour_->setText(QString::number(MainGenerator(ws).Source.At(y, x)));
}

// Does nothing while another operation is running. The button is lent to the busy mode, so its
// caption is kept beforehand and put back once that is over.
void SpriteStatsGroup::technoDemo() {
  if (shell_.busy.IsBusy()) return;
  const QString caption = technoDemo_->text();
  Message error;
  bool written = false;
  {
    // The inner block ends the busy state before any message is shown or the written file is
    // reported.
    BusyMode::Scope busy(shell_.busy, technoDemo_, nullptr);
    written = TechnoDemo(shell_.ws, SpriteNumber(), true, &error);
  }
  technoDemo_->setText(caption);
  // A failure that leaves the message empty passes silently.
  if (!written && !error.empty()) shell_.host.Say(error);
  if (written) shell_.status.Written({shell_.ws.Folders.Maps + DemoMapFileName(SpriteNumber())});
}

// The number is used as typed text and becomes the file name: 12 gives "12.Pcx" or "12.bmp" in the
// map's folder. The path is put together here only for the status report, so it has to follow the
// name under which ExportSingleSprite() writes. Nothing is reported when the export returns false.
void SpriteStatsGroup::singleSprite(bool pcx) {
  const std::string number = FieldText(spriteNumber_);
  if (ExportSingleSprite(shell_.ws, number, pcx))
    shell_.status.Written({shell_.ws.MapDir + number + (pcx ? ".Pcx" : ".bmp")});
}
