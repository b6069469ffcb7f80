// The tool-page commands that add to the current tileset, with their shared precondition, and
// the saving and obstacle editor actions of the pages.
#include "TilesetCommands.h"

#include "Tileset.h"
#include "TilesetFromMap.h"
#include "TilesetLibrary.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

Tileset* PrepareCurrentTileset(Workspace& workspace) {
  if (!workspace.Tilesets) workspace.Tilesets = std::make_unique<TilesetLibrary>();
  TilesetLibrary& library = *workspace.Tilesets;
  if (library.Current == nullptr) library.AddTileset();
  if (!workspace.CurrentMap || !workspace.CurrentMap->Loaded) return nullptr;
  // The sprites come from the loaded map, so the tileset takes the colours they index.
  library.Current->CopyMapPalette(*workspace.CurrentMap);
  return library.Current;
}

bool AddSpriteToCurrentTileset(Workspace& workspace, uint8_t list, bool noAnimate) {
  Tileset* tileset = PrepareCurrentTileset(workspace);
  if (!tileset) return false;
  SpriteGenerator& generator = MainGenerator(workspace);
  generator.Source.Animate = noAnimate ? 0 : 1;
  tileset->AddSprite(generator.Source, list);
  return true;
}

bool AddColourPackToCurrentTileset(Workspace& workspace, uint8_t list) {
  Tileset* tileset = PrepareCurrentTileset(workspace);
  if (!tileset) return false;
  tileset->AddColourPack(list, MainGenerator(workspace));
  return true;
}

namespace {

std::optional<ReportTable> addColour(Workspace& workspace, uint8_t list, int colour, bool newPack) {
  Tileset* tileset = PrepareCurrentTileset(workspace);
  if (!tileset) return std::nullopt;
  tileset->AddColour(list, colour, newPack);
  return RemoveColourFromSprite(workspace, colour);
}

}  // namespace

std::optional<ReportTable> AddColourToCurrentTileset(Workspace& workspace, uint8_t list, int colour) {
  return addColour(workspace, list, colour, true);
}

std::optional<ReportTable> AddColourToLastSample(Workspace& workspace, uint8_t list, int colour) {
  return addColour(workspace, list, colour, false);
}

Tileset* AddEmptyTileset(Workspace& workspace) {
  if (!workspace.Tilesets) workspace.Tilesets = std::make_unique<TilesetLibrary>();
  Tileset* tileset = workspace.Tilesets->AddTileset();
  tileset->CopyMapPalette(*workspace.CurrentMap);
  return tileset;
}

std::string AddTilesetFromMap(Workspace& workspace, UiLanguage language) {
  const MaxMap none;
  const MaxMap& map = workspace.CurrentMap ? *workspace.CurrentMap : none;
  std::string problem;
  std::unique_ptr<Tileset> tileset = MakeTilesetFromMap(map, "", &problem);
  if (!tileset) return problem;
  if (!workspace.Tilesets) workspace.Tilesets = std::make_unique<TilesetLibrary>();
  TilesetLibrary& library = *workspace.Tilesets;
  library.Items.push_back(std::move(tileset));
  const Tileset& added = *library.Items.back();
  library.Current = library.Items.back().get();
  const std::string counts[] = {std::to_string(added.Land.size()), std::to_string(added.Water.size()),
                                 std::to_string(added.Beach.size()), std::to_string(added.Obstacles.size())};
  if (language == UiLanguage::Russian)
    return "База спрайтов \"" + added.Name + "\" взята из карты: спрайтов суши " + counts[0] + ", воды " + counts[1] +
           ", пляжа " + counts[2] + ", препятствий " + counts[3] +
           ". Файла у неё пока нет: его задаёт менеджер тайлсетов (вкладка \"Настройки\").";
  return "Tileset \"" + added.Name + "\" taken from the map: " + counts[0] + " land, " + counts[1] + " water and " +
         counts[2] + " beach samples, " + counts[3] + " obstacles. It has no file yet: the Tileset manager (Options) gives it one.";
}

std::string SaveTilesets(const TilesetLibrary& library, UiLanguage language) {
  std::vector<std::string> parts;
  library.SaveAll(&parts);
  const std::vector<std::string> unnamed = library.TilesetsWithoutFile();
  if (!unnamed.empty()) {
    std::string names;
    for (const std::string& name : unnamed) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    parts.push_back(language == UiLanguage::Russian
                        ? "Не записаны, у них ещё нет файла: " + names +
                              ". Задайте файл в менеджере тайлсетов (вкладка \"Настройки\", кнопка \"Задать\")."
                        : "Not written, they have no file yet: " + names +
                              ". Give each a file in the Tileset manager (\"Options\" tab, \"Set\" button).");
  }
  std::string message;
  for (const std::string& part : parts) message += (message.empty() ? "" : "\r\n") + part;
  return message;
}

void ClickObstacleEditor(Workspace& workspace, Point pointer, int spriteNumber, EditorClickMarks& marks) {
  if (!workspace.Tilesets || !workspace.Tilesets->Current) return;
  Tileset& tileset = *workspace.Tilesets->Current;
  if (!marks.NonPassable && !marks.PassableAsLand)
    tileset.PlaceMapTile(*workspace.CurrentMap, pointer.x, pointer.y, spriteNumber);
  if (marks.NonPassable) {
    tileset.SetCellPassability(pointer.x, pointer.y, PassBlocked);
    marks.NonPassable = false;
  }
  if (marks.PassableAsLand) {
    tileset.SetCellPassability(pointer.x, pointer.y, PassLand);
    marks.PassableAsLand = false;
  }
}

bool TakePictureWindow(Workspace& workspace, PickTarget target, int obstacleWidth, int obstacleHeight) {
  Tileset* tileset = PrepareCurrentTileset(workspace);
  if (!tileset || !workspace.ExtPicGenerator) return false;
  SpriteGenerator& picture = *workspace.ExtPicGenerator;
  tileset->Palette = picture.Palette;
  switch (target) {
    case PickTarget::Water:
      tileset->AddSprite(picture.Source, ListWater);
      break;
    case PickTarget::Land:
      tileset->AddSprite(picture.Source, ListLand);
      break;
    case PickTarget::Beach: {
      SpriteGenerator& main = MainGenerator(workspace);
      main.LoadTile(picture.Source);
      main.Palette = picture.Palette;
      RefreshSpriteViews(workspace);
      break;
    }
    case PickTarget::Obstacle:
      tileset->CopyPictureBlock(*workspace.CurrentMap, picture, obstacleWidth, obstacleHeight,
                                workspace.host);
      break;
  }
  return true;
}
