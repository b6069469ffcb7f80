// The tool-page commands that add to the current tileset, with their shared precondition, and
// the saving and obstacle editor actions of the pages.
#include "TilesetCommands.h"

#include "Tileset.h"
#include "TilesetFromMap.h"
#include "TilesetLibrary.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "platform/Host.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

namespace {
// Nothing in it indexes its palette yet.
bool holdsNothing(const Tileset& tileset) {
  // Only the four lists count. A tileset that already has a palette, or tiles in its obstacle
  // editor, still counts as holding nothing, so its palette may be replaced.
  return tileset.Land.empty() && tileset.Water.empty() && tileset.Beach.empty() && tileset.Obstacles.empty();
}
}  // namespace

// Works in two stages: first it makes sure there is a library with a current tileset, then it
// checks the map. A nullptr result can therefore still leave a new empty tileset behind. The
// returned pointer is borrowed from the library.
Tileset* PrepareCurrentTileset(Workspace& workspace) {
  if (!workspace.Tilesets) workspace.Tilesets = std::make_unique<TilesetLibrary>();
  TilesetLibrary& library = *workspace.Tilesets;
  // AddTileset has to set Current, which is dereferenced below without another test.
  if (library.Current == nullptr) library.AddTileset();
  if (!workspace.CurrentMap || !workspace.CurrentMap->Loaded) return nullptr;
  // A new tileset takes the colours the map's sprites index; one that holds sprites keeps the
  // palette they index.
  if (holdsNothing(*library.Current)) library.Current->CopyMapPalette(*workspace.CurrentMap);
  return library.Current;
}

bool AddSpriteToCurrentTileset(Workspace& workspace, uint8_t list, bool noAnimate) {
  Tileset* tileset = PrepareCurrentTileset(workspace);
  if (!tileset) return false;
  SpriteGenerator& generator = MainGenerator(workspace);
  // The flag is written into the generator's own Source, not into a copy, so it stays set after
  // the command. It has to be set before AddSprite, which takes that same record.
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

// Shared body of the two colour commands; newPack is their only difference. The colour goes into
// the tileset before it is removed from the sprite, and nullopt means neither step ran. A colour
// that AddColour ignores, such as 0, is still passed to RemoveColourFromSprite.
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

// Adds a tileset even when the current one is still empty, unlike PrepareCurrentTileset.
// Precondition: workspace.CurrentMap is set.
Tileset* AddEmptyTileset(Workspace& workspace) {
  if (!workspace.Tilesets) workspace.Tilesets = std::make_unique<TilesetLibrary>();
  Tileset* tileset = workspace.Tilesets->AddTileset();
  tileset->CopyMapPalette(*workspace.CurrentMap);
  return tileset;
}

Message AddTilesetFromMap(Workspace& workspace) {
  // An empty map stands in when the workspace has none, so that case too is answered by
  // MakeTilesetFromMap with its own problem text. It is declared before the reference because map
  // may refer to it until the function returns.
  const MaxMap none;
  const MaxMap& map = workspace.CurrentMap ? *workspace.CurrentMap : none;
  Message problem;
  std::unique_ptr<Tileset> tileset = MakeTilesetFromMap(map, "", &problem);
  if (!tileset) return problem;
  // The library is made only after the tileset was built, so a failure leaves the workspace as it
  // was.
  if (!workspace.Tilesets) workspace.Tilesets = std::make_unique<TilesetLibrary>();
  TilesetLibrary& library = *workspace.Tilesets;
  library.Items.push_back(std::move(tileset));
  const Tileset& added = *library.Items.back();
  // Items owns the tileset and Current only points at it. The local tileset is empty after the
  // move above, so both the pointer and the counts are taken from Items.back().
  library.Current = library.Items.back().get();
  const std::string counts[] = {std::to_string(added.Land.size()), std::to_string(added.Water.size()),
                                 std::to_string(added.Beach.size()), std::to_string(added.Obstacles.size())};
  return Message("База спрайтов \"" + added.Name + "\" взята из карты: спрайтов суши " + counts[0] +
                     ", воды " + counts[1] + ", пляжа " + counts[2] + ", препятствий " + counts[3] +
                     ". Файла у неё пока нет: его задаёт менеджер тайлсетов (вкладка \"Настройки\").",
                 "Tileset \"" + added.Name + "\" taken from the map: " + counts[0] + " land, " + counts[1] +
                     " water and " + counts[2] + " beach samples, " + counts[3] +
                     " obstacles. It has no file yet: the Tileset manager (Options) gives it one.");
}

Message SaveTilesets(const TilesetLibrary& library, std::vector<std::string>* written) {
  std::vector<Message> parts;
  // SaveAll fills parts first, so the note on tilesets without a file comes after its messages.
  library.SaveAll(&parts, written);
  const std::vector<std::string> unnamed = library.TilesetsWithoutFile();
  if (!unnamed.empty()) {
    std::string names;
    // Quotes each name and puts a comma before all but the first: A and B become "A", "B".
    for (const std::string& name : unnamed) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    parts.push_back(
        Message("Не записаны, у них ещё нет файла: " + names +
                    ". Задайте файл в менеджере тайлсетов (вкладка \"Настройки\", кнопка \"Задать\").",
                "Not written, they have no file yet: " + names +
                    ". Give each a file in the Tileset manager (\"Options\" tab, \"Set\" button)."));
  }
  return JoinLines(parts);
}

// Beach samples are not considered. The inner choice tests "both missing" first, so a tileset with
// only water samples falls through to the word for land.
std::string MissingSamplesWarning(const Tileset& tileset, UiLanguage language) {
  const bool water = !tileset.Water.empty(), land = !tileset.Land.empty();
  if (water && land) return {};
  const std::string name = "\"" + tileset.Name + "\"";
  if (language == UiLanguage::Russian)
    return "В тайлсете " + name + " нет спрайтов " + (!water && !land ? "ни воды, ни земли" : !water ? "воды" : "земли") +
           ": эти места карты будут чёрными.";
  return "The tileset " + name + " has no " + (!water && !land ? "water and land" : !water ? "water" : "land") +
         " sprites: those parts of the map will be black.";
}

void ClickObstacleEditor(Workspace& workspace, Point pointer, int spriteNumber, EditorClickMarks& marks) {
  if (!workspace.Tilesets || !workspace.Tilesets->Current) return;
  Tileset& tileset = *workspace.Tilesets->Current;
  // Tested before the marks are cleared below. Placed after them, this test would see both boxes
  // unticked and a passability click would also put down a tile.
  if (!marks.NonPassable && !marks.PassableAsLand)
    tileset.PlaceMapTile(*workspace.CurrentMap, pointer.x, pointer.y, spriteNumber);
  if (marks.NonPassable) {
    tileset.SetCellPassability(pointer.x, pointer.y, PassBlocked);
    marks.NonPassable = false;
  }
  // Not an else: with both boxes ticked the same cell is written twice and PassLand is what stays.
  if (marks.PassableAsLand) {
    tileset.SetCellPassability(pointer.x, pointer.y, PassLand);
    marks.PassableAsLand = false;
  }
}

namespace {
// The tileset a pick in the picture's palette goes into: the current one when it holds nothing
// in another palette; else, as the user answers, a new tileset (the default) or the current
// one with its palette replaced. nullptr when cancelled.
Tileset* pickTileset(Workspace& workspace, Tileset& current, const ColourPalette& palette) {
  // No question is needed when there are no samples to recolour or the two palettes are equal.
  if (holdsNothing(current) || current.Palette == palette) return &current;
  Host& host = workspace.host;
  const std::string name = "\"" + current.Name + "\"";
  // The answer is the position of the chosen label in the "/"-separated list: 0 new tileset, 1
  // replace, anything else cancels. The final 0 is the default.
  const int answer = host.Ask(
      host.Pick("В тайлсете " + name +
                    " уже есть спрайты в другой палитре. Положить взятое в новый тайлсет с палитрой картинки или "
                    "заменить палитру (спрайты тайлсета сменят цвета)?",
                "The tileset " + name +
                    " has sprites in another palette. Put the pick into a new tileset with the picture's palette, or "
                    "replace the palette (the tileset's sprites change colour)?"),
      host.Pick("Новый тайлсет/Заменить палитру/Отмена", "New tileset/Replace palette/Cancel"), 0);
  if (answer == 0) return workspace.Tilesets->AddTileset();
  return answer == 1 ? &current : nullptr;
}
}  // namespace

bool TakePictureWindow(Workspace& workspace, PickTarget target, int obstacleWidth, int obstacleHeight) {
  Tileset* current = PrepareCurrentTileset(workspace);
  if (!current || !workspace.ExtPicGenerator) return false;
  SpriteGenerator& picture = *workspace.ExtPicGenerator;
  // A beach pick goes to the sprite generator: the tileset's sprites keep their palette.
  Tileset* tileset = current;
  // From here tileset may differ from current: a new tileset when the user asked for one, or
  // nullptr after a cancel, which ends the command before anything is copied.
  if (target != PickTarget::Beach) tileset = pickTileset(workspace, *current, picture.Palette);
  if (!tileset) return false;
  // For a target other than Beach, the tileset is now empty, already in this palette, or released
  // for recolouring by the user. A beach pick writes the palette only when the tileset is empty.
  if (target != PickTarget::Beach || holdsNothing(*tileset)) tileset->Palette = picture.Palette;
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
      // Refreshed last, once both the tile and the palette its pixels index have been replaced.
      RefreshSpriteViews(workspace);
      break;
    }
    // Fills the tileset's Editor; nothing joins Obstacles until StoreObstacle. CurrentMap is known
    // to be set, because PrepareCurrentTileset returned a tileset.
    case PickTarget::Obstacle:
      tileset->CopyPictureBlock(*workspace.CurrentMap, picture, obstacleWidth, obstacleHeight,
                                workspace.host);
      break;
  }
  // True says the pick was handed to its target, not that every window of an obstacle block
  // fitted.
  return true;
}
