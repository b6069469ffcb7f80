// The "Базы спрайтов" (Tilesets) page: five collapsible groups on the left (sprite colour
// statistics, the sprite generator's mock-up, map colour statistics, the obstacle editor,
// external pictures) and the current map's sprites and the tilesets on the right. The groups
// live in files of their own and know nothing of each other: the page owns them and connects
// each group's signals to the group that answers them.
#pragma once

#include "frame/Page.h"

class CollapsibleGroup;
class ExtPictureGroup;
class GroupStack;
class MaketGroup;
class MapColoursGroup;
class ObstacleEditorGroup;
class SpriteStatsGroup;
class TilesetManagerGroup;
class TilesetPanel;

class TilesetsPage : public Page {
  Q_OBJECT
 public:
  std::string HelpKey() const override { return "HSprStat"; }
  explicit TilesetsPage(Shell& shell);
  ~TilesetsPage() override;

  void OnPageShown() override;
  void OnStartup(StartupStep step) override;
  void OnShutdown() override;

  TilesetPanel& Panel() const { return *panel_; }

 private:
  void connectHistory();

  GroupStack* stack_;  // the scrolling left side; each group adds itself at its bottom
  SpriteStatsGroup* sprites_;
  MaketGroup* maket_;
  MapColoursGroup* mapColours_;
  ObstacleEditorGroup* editor_;
  ExtPictureGroup* pictures_;
  TilesetPanel* panel_;
  TilesetManagerGroup* manager_;
};
