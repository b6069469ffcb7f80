// The tool-page commands that add to the current tileset, with their shared precondition, and
// the saving and obstacle editor actions of the pages.
#include "Tileset.h"
#include "TilesetCommands.h"
#include "TilesetLibrary.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

TKVSSpriteCollection* PrepareCurrentTileset(Workspace& workspace) {
  if (!workspace.TilesetBase) workspace.TilesetBase = std::make_unique<TKVSSpriteBase>();
  TKVSSpriteBase& base = *workspace.TilesetBase;
  if (base.Current == nullptr) base.AddTileset();
  if (!workspace.CurrentMap || !workspace.CurrentMap->Loaded) return nullptr;
  // The sprites come from the loaded map, so the tileset takes the colours they index.
  base.Current->CopyMapPalette(*workspace.CurrentMap);
  return base.Current;
}

bool SpriteToCurCollection(Workspace& workspace, uint8_t list, bool noAnimate) {
  TKVSSpriteCollection* tileset = PrepareCurrentTileset(workspace);
  if (!tileset) return false;
  TSprGenerator& generator = MainGenerator(workspace);
  generator.Source.Animate = noAnimate ? 0 : 1;
  tileset->AddSprite(generator.Source, list);
  return true;
}

bool ColorPackToCurCollection(Workspace& workspace, uint8_t list) {
  TKVSSpriteCollection* tileset = PrepareCurrentTileset(workspace);
  if (!tileset) return false;
  tileset->AddColourPack(list, MainGenerator(workspace));
  return true;
}

namespace {

std::optional<ReportTable> addColour(Workspace& workspace, uint8_t list, int colour, bool newPack) {
  TKVSSpriteCollection* tileset = PrepareCurrentTileset(workspace);
  if (!tileset) return std::nullopt;
  tileset->AddColour(list, colour, newPack);
  return DeleteColorFromPaintBox2(workspace, colour);
}

}  // namespace

std::optional<ReportTable> ColorToCurCollection(Workspace& workspace, uint8_t list, int colour) {
  return addColour(workspace, list, colour, true);
}

std::optional<ReportTable> ColorToCurCollectionLastSpr(Workspace& workspace, uint8_t list, int colour) {
  return addColour(workspace, list, colour, false);
}

TKVSSpriteCollection* AddEmptyTileset(Workspace& workspace) {
  if (!workspace.TilesetBase) workspace.TilesetBase = std::make_unique<TKVSSpriteBase>();
  TKVSSpriteCollection* tileset = workspace.TilesetBase->AddTileset();
  tileset->CopyMapPalette(*workspace.CurrentMap);
  return tileset;
}

std::string SaveTilesets(const TKVSSpriteBase& base) {
  std::vector<std::string> parts;
  base.SaveAll(&parts);
  const std::vector<std::string> unnamed = base.TilesetsWithoutFile();
  if (!unnamed.empty()) {
    std::string names;
    for (const std::string& name : unnamed) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    parts.push_back("Не записаны, у них ещё нет файла: " + names +
                    ". Задайте файл в менеджере тайлсетов (вкладка \"Настройки\", кнопка \"Set\").\r\n"
                    "Not written, they have no file yet: " +
                    names + ". Give each a file in the Tileset manager (\"Options\" tab, \"Set\" button).");
  }
  std::string message;
  for (const std::string& part : parts) message += (message.empty() ? "" : "\r\n") + part;
  return message;
}

void PlaceSprToObt(Workspace& workspace, TPoint pointer, int spriteNumber, EditorClickMarks& marks) {
  if (!workspace.TilesetBase || !workspace.TilesetBase->Current) return;
  TKVSSpriteCollection& tileset = *workspace.TilesetBase->Current;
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
