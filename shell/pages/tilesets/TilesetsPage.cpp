/*
 * Assembles the page and does its wiring: tool groups on the left, the tileset panel on the right,
 * and a manager group placed on the Options page. Work flows through signals: a group that changes
 * a tileset makes the panel render its picture again, and a pick in the panel makes the editor and
 * the sprite statistics refresh. The shell's signals for a new map and a changed obstacle come in
 * here too, as do the history's steps. The tileset library is created when the page is first
 * shown, so code that can run earlier has to test for it.
 */
#include "TilesetsPage.h"

#include <QHBoxLayout>
#include <QShortcut>

#include "ExtPictureGroup.h"
#include "MaketGroup.h"
#include "MapColoursGroup.h"
#include "ObstacleEditorGroup.h"
#include "SpriteStatsGroup.h"
#include "TilesetManagerGroup.h"
#include "TilesetPanel.h"
#include "common/Workspace.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "frame/TilesetHistory.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/GroupStack.h"

TilesetsPage::TilesetsPage(Shell& shell) : Page(shell, PageSlot::Tilesets) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  stack_ = new GroupStack(this);
  shell_.captions.AddName(stack_, "Инструменты тайлсетов", "Tileset tools");
  layout->addWidget(stack_, 1);

  // The groups stack up in the order they are made.
  sprites_ = new SpriteStatsGroup(shell, *stack_, this);
  maket_ = new MaketGroup(shell, *stack_, this);
  mapColours_ = new MapColoursGroup(shell, *stack_, this);
  // The editor places the sprite whose number the statistics group shows.
  const auto spriteNumber = [this] { return sprites_->SpriteNumber(); };
  // The editor gets a function rather than a number, so each call reads the number the statistics
  // group shows at that moment.
  editor_ = new ObstacleEditorGroup(shell, *stack_, spriteNumber, this);
  pictures_ = new ExtPictureGroup(shell, *stack_, this);

  panel_ = new TilesetPanel(shell, this);
  panel_->Widget()->setFixedWidth(TilesetPanel::PanelWidth);
  layout->addWidget(panel_->Widget());

  // Its parent is the Options page's slot, not this page, so it lives and dies with that slot.
  manager_ = new TilesetManagerGroup(shell, shell.OptionsSlot(OptionsSlotId::TilesetManager));

  connect(sprites_, &SpriteStatsGroup::TilesetChanged, panel_, &TilesetPanel::TilesetChanged);
  connect(sprites_, &SpriteStatsGroup::TilesetListChanged, panel_, &TilesetPanel::FillList);
  connect(sprites_, &SpriteStatsGroup::SaveTilesetsRequested, panel_, &TilesetPanel::SaveTilesets);
  connect(editor_, &ObstacleEditorGroup::TilesetChanged, panel_, &TilesetPanel::TilesetChanged);
  connect(editor_, &ObstacleEditorGroup::SaveTilesetsRequested, panel_, &TilesetPanel::SaveTilesets);
  connect(pictures_, &ExtPictureGroup::TilesetChanged, panel_, &TilesetPanel::TilesetChanged);
  connect(pictures_, &ExtPictureGroup::TilesetListChanged, panel_, &TilesetPanel::FillList);
  connect(pictures_, &ExtPictureGroup::SpritePicked, sprites_,
          [this](const ReportTable& colours, uint8_t passability) {
            sprites_->ShowSpriteViews(colours);
            sprites_->SelectTarget(passability);
          });
  connect(pictures_, &ExtPictureGroup::EditorChanged, editor_, &ObstacleEditorGroup::ShowEditor);
  connect(panel_, &TilesetPanel::SpriteChosen, sprites_, &SpriteStatsGroup::SetSpriteNumber);
  connect(panel_, &TilesetPanel::EditorChanged, editor_, &ObstacleEditorGroup::ShowEditor);
  connect(panel_, &TilesetPanel::SpriteGeneratorChanged, sprites_,
          [this] { sprites_->RefreshSpriteViews(false); });

  // This connection is made for the page's whole life, so the sheet and the tile count follow a
  // new map even while another page is in front.
  connect(&shell.pageSignals, &ShellSignals::NewMap, this, [this] {
    panel_->MapChanged();
    sprites_->ShowTileCount();
  });
  connect(&shell.pageSignals, &ShellSignals::ObstacleEditorChanged, this,
          [this] { editor_->ShowEditor(true); });
  connectHistory();
}

void TilesetsPage::connectHistory() {
  // Ctrl+Z and Ctrl+Shift+Z on this page take the current tileset's steps back and forward.
  TilesetHistory& history = shell_.tilesetHistory;
  auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this, this, [this] { shell_.tilesetHistory.Undo(); });
  auto* redo =
      new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, this, [this] { shell_.tilesetHistory.Redo(); });
  // Limits the keys to times when the focus is in this page or a widget inside it; a shortcut's
  // default context is the whole window.
  undo->setContext(Qt::WidgetWithChildrenShortcut);
  redo->setContext(Qt::WidgetWithChildrenShortcut);
  // A step may change the content and size of what is being edited, so the picture and the editor
  // are always refreshed, the sprite views only when the step touched the sprite.
  connect(&history, &TilesetHistory::Applied, this, [this](bool spriteToo) {
    panel_->TilesetChanged();
    editor_->ShowEditor(true);
    if (spriteToo) sprites_->RefreshSpriteViews(false);
  });
}

TilesetsPage::~TilesetsPage() = default;

// Waits for the step that sets group heights, then folds the five left groups down to their
// captions. The panel's own groups keep their height; only their titles are fitted.
void TilesetsPage::OnStartup(StartupStep step) {
  if (step != StartupStep::GroupHeights) return;
  panel_->FitTitles();
  for (CollapsibleGroup* group :
       {pictures_->Group(), sprites_->Group(), maket_->Group(), mapColours_->Group(), editor_->Group()})
    group->SetGroupHeight(CollapsibleGroup::CaptionHeight);
}

// The library must exist before FillList, which returns at once without one. The rest brings the
// page in line with whatever changed while it was hidden.
void TilesetsPage::OnPageShown() {
  Workspace& ws = shell_.ws;
  if (!ws.Tilesets) ws.Tilesets = std::make_unique<TilesetLibrary>();
  panel_->FillList();
  panel_->RepaintTilesetPicture();
  panel_->ShowSheet();
  sprites_->ShowTileCount();
}

void TilesetsPage::OnShutdown() {
  sprites_->DropPictures();
  pictures_->DropPicture();
  panel_->DropPictures();
  editor_->DropPicture();
}

Page* MakeTilesetsPage(Shell& shell) {
  return new TilesetsPage(shell);
}
