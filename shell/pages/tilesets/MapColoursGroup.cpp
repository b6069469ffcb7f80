/*
 * Offers two reports on the map and its tilesets in one list, and a third answer as a message.
 * Both reports go through table_, which keeps the last one made so that it can be built again when
 * the language changes. The equal-sprites report runs as a named command, while the other two work
 * straight from their buttons.
 */
#include "MapColoursGroup.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "SpriteGeneratorTooltip.h"
#include "common/Workspace.h"
#include "frame/Captions.h"
#include "frame/Commands.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MaxMap.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/ReportList.h"
#include "widgets/ToolWidgets.h"

namespace {
constexpr int FullHeight = 238;
}

// Puts the buttons in a row above the list, then connects them. The handlers hold a reference to
// the workspace, which has to outlive the group.
MapColoursGroup::MapColoursGroup(Shell& shell, GroupStack& stack, QObject* parent)
    : QObject(parent), shell_(shell) {
  group_ = AddGroup(shell_, stack, "Статистика. Цвета в карте", "Map palette color statistics", FullHeight,
                    "HSprStatt", true);
  SetTip(shell_, group_->FoldButton(), SpriteGeneratorTooltip, SpriteGeneratorTooltipEn);
  auto* layout = new QVBoxLayout(group_->Body());
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  QPushButton* calculate = MakeButton(shell_, group_->Body(), "Считать", "Calculate");
  calculate->setObjectName("calcMapColours");
  QPushButton* freeColours =
      MakeButton(shell_, group_->Body(), "Сколько палитр влезет?", "Check for optimization");
  QPushButton* equal = MakeButton(shell_, group_->Body(), "Одинаковые", "Equal sprites");
  SetTip(shell_, calculate, "Сколько раз каждый цвет палитры встречается в спрайтах карты",
         "How often each palette colour appears in the map's sprites");
  SetTip(shell_, freeColours, "Сколько цветов палитры свободно до и после оттенков проходимости",
         "How many palette colours are free before and after the passability tints");
  SetTip(shell_, equal, "Одинаковые спрайты в разных тайлсетах", "Equal sprites in different tilesets");
  for (QPushButton* button : {calculate, freeColours, equal}) bar->addWidget(button);
  bar->addStretch(1);
  layout->addLayout(bar);
  list_ = new ReportList(group_->Body());
  list_->setObjectName("mapColours");
  SetName(shell_, list_, "Статистика цветов карты", "Map colour statistics");
  // The list takes all the height that the row of buttons leaves.
  layout->addWidget(list_, 1);

  Workspace& ws = shell_.ws;
  // Fills table_ anew and shows it, replacing an equal-sprites report if one was there.
  // ws.CurrentMap is dereferenced unchecked, so it has to point to a map object here.
  connect(calculate, &QPushButton::clicked, this, [this, &ws] {
    ColourReport(*ws.CurrentMap, table_, shell_.host.Language());
    list_->Show(table_);
  });
  // The statistics shown are made again in the new language.
  shell_.captions.Follow(this, [this, &ws] {
    // An empty list means that no report has been shown yet, so a language change has nothing to
    // redo.
    if (list_->topLevelItemCount() == 0 || !ws.CurrentMap) return;
    // The number of rows tells which report is on show: 258 marks the colour statistics, anything
    // else the equal sprites. If ColourReport ever gives another number of rows, both tests here
    // have to follow.
    if (table_.Rows.size() == 258) ColourReport(*ws.CurrentMap, table_, shell_.host.Language());
    // When no report can be made, table_ keeps its old rows and they are shown again in the old
    // language.
    if (ws.Tilesets && table_.Rows.size() != 258)
      if (std::optional<ReportTable> report = ws.Tilesets->EqualSpritesReport(shell_.host.Language())) table_ = *report;
    list_->Show(table_);
  });
  // The answer goes to the host as a message; table_ and the list keep the report they had.
  connect(freeColours, &QPushButton::clicked, this,
          [this, &ws] { FreeColoursMessage(*ws.CurrentMap, shell_.host); });
  connect(equal, &QPushButton::clicked, this, [this] { shell_.RunCommand("CalcEQCol"); });
  // Without a tileset library, or when it yields no report, the command ends as stopped and the
  // list stays as it was. The new report replaces table_ only after that test.
  shell_.commands.Register("CalcEQCol", CommandTable::Handler([this, &ws] {
                             std::optional<ReportTable> report =
                                 ws.Tilesets ? ws.Tilesets->EqualSpritesReport(shell_.host.Language()) : std::nullopt;
                             if (!report) return CommandResult::Stopped();
                             table_ = std::move(*report);
                             list_->Show(table_);
                             return CommandResult::Continue();
                           }));
}
