// The commands of the tool pages that add to the current tileset, save the tilesets and edit
// obstacles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Point.h"
#include "common/ReportTable.h"
#include "platform/Host.h"

class TilesetLibrary;
class Tileset;
struct Workspace;

// The tileset commands of the tool pages, on the current tileset of the workspace's library.
// Their shared precondition: with no current tileset an empty one is added; with no loaded
// map the command stops (nullptr); otherwise a current tileset that holds nothing yet takes
// the map's palette, which the added sprites index (one with sprites keeps its own).
Tileset* PrepareCurrentTileset(Workspace& workspace);
// The main sprite generator's Source (Animate 0 with noAnimate, else 1), or its colours as a
// pack, into list: the keys "SpriteToCurCollection" and "ColorPackToCurCollection".
bool AddSpriteToCurrentTileset(Workspace& workspace, uint8_t list, bool noAnimate);
bool AddColourPackToCurrentTileset(Workspace& workspace, uint8_t list);
// The colour as a new pack, or appended to the list's last item; then the colour is removed
// from the main sprite generator's sprite. The returned rows are the refreshed colour list.
// The keys "ColorToCurCollection" and "ColorToCurCollectionLastSpr".
std::optional<ReportTable> AddColourToCurrentTileset(Workspace& workspace, uint8_t list, int colour);
std::optional<ReportTable> AddColourToLastSample(Workspace& workspace, uint8_t list, int colour);

// The tileset list's "Добавить(Add) Empty Tileset": a new empty current tileset with the loaded
// map's palette (a library is made when there is none).
Tileset* AddEmptyTileset(Workspace& workspace);

// "Tileset from this map": a tileset taken from the loaded map (named after its file) is
// added to the library (one is made when there is none) and made current. The text to show:
// what the tileset holds, or what the map lacks (nothing is added then).
Message AddTilesetFromMap(Workspace& workspace);

// The "Save Tileset" buttons: SaveAll, then the message to show; empty when every tileset was
// written. It lists the files that failed and the tilesets that have no file yet, with how to
// give them one.
// written, when given, gets the path of every file written.
Message SaveTilesets(const TilesetLibrary& library, std::vector<std::string>* written = nullptr);

// Why a compile with tileset would paint areas black (no water or no land samples); empty when
// it has both.
std::string MissingSamplesWarning(const Tileset& tileset, UiLanguage language);

// The one-shot boxes of an obstacle editor click.
struct EditorClickMarks {
  bool NonPassable = false;     // 'Set "non passable"'
  bool PassableAsLand = false;  // 'Set "passable as land"'
};
// A click on the obstacle editor view at pointer: with no box ticked the map's tile
// spriteNumber is placed there; each ticked box sets the passability of that cell (blocked,
// then land) and is unticked. Nothing without a current tileset. The key "PlaceSprToObt".
void ClickObstacleEditor(Workspace& workspace, Point pointer, int spriteNumber, EditorClickMarks& marks);

// The targets of a pick on the external picture.
enum class PickTarget { Water, Land, Obstacle, Beach };

// The window last cut from the external picture goes to target (a block of obstacleWidth x
// obstacleHeight windows for the obstacle editor). A current tileset with sprites in another
// palette is not recoloured unasked: the host chooses a new current tileset in the picture's
// palette (the default) or the palette's replacement. False when the precondition of the
// tileset commands stops it, there is no external picture or the question was cancelled.
// The key "ProcessSprite2".
bool TakePictureWindow(Workspace& workspace, PickTarget target, int obstacleWidth = 2, int obstacleHeight = 2);
