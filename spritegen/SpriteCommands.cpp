// The sprite tool commands of the tool pages on the workspace: colour removal and replacement,
// regeneration, the external picture and the demonstration map.
#include "SpriteCommands.h"

#include "SpriteGenerator.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "platform/Host.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

// Carries out the sprite tool commands on two generators held by the workspace: the main one,
// created on first use, and a separate one for the external picture. Commands that recolour the
// main Source finish with RefreshSpriteViews, which renews Mix and returns the recounted colour
// list. The external picture must be loaded and fitted to the open map's palette before a window
// can be cut from it.
SpriteGenerator& MainGenerator(Workspace& workspace) {
  if (!workspace.MainSpriteGenerator) workspace.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  return *workspace.MainSpriteGenerator;
}

// The recount happens inside ShowColourStatistics, which returns a table without rows while no
// sprite is loaded.
ReportTable RefreshSpriteViews(Workspace& workspace) {
  SpriteGenerator& generator = MainGenerator(workspace);
  generator.SynthesiseMix(workspace.Random.System);
  return generator.ShowColourStatistics(workspace.host.Language());
}

// A number outside 0..255 replaces nothing, but the views are still refreshed.
ReportTable RemoveColourFromSprite(Workspace& workspace, int colour) {
  MainGenerator(workspace).ReplaceColour(colour, false, 0);
  return RefreshSpriteViews(workspace);
}

// The row is looked up in the statistics of the last count, so it must come from the list returned
// last. With no row selected (-1) nothing is replaced.
ReportTable RemoveListedColourFromSprite(Workspace& workspace, int selectedRow) {
  MainGenerator(workspace).ReplaceColour(selectedRow, true, 0);
  return RefreshSpriteViews(workspace);
}

namespace {

std::optional<ReportTable> removeListColours(Workspace& workspace, uint8_t list) {
  if (!workspace.Tilesets || !workspace.Tilesets->Current) return std::nullopt;
  SpriteGenerator& generator = MainGenerator(workspace);
  // Removal adds up over the list: Source loses each colour that occurs in at least one picture
  // sample. Samples of other kinds are skipped.
  for (const TileSample& sprite : *workspace.Tilesets->Current->SpriteList(list))
    if (sprite.Kind == SpriteKindPicture) generator.RemoveSpriteColours(sprite.Tile, 0);
  return RefreshSpriteViews(workspace);
}

}  // namespace

std::optional<ReportTable> RemoveLandColoursFromSprite(Workspace& workspace) {
  return removeListColours(workspace, ListLand);
}

std::optional<ReportTable> RemoveWaterColoursFromSprite(Workspace& workspace) {
  return removeListColours(workspace, ListWater);
}

Picture8 ResynthesiseMix(Workspace& workspace) {
  SpriteGenerator& generator = MainGenerator(workspace);
  generator.SynthesiseMix(workspace.Random.System);
  return TileRecordPicture(generator.Mix, generator.Palette);
}

// The target is checked before it is narrowed to a byte, where 256 would turn into 0. The source
// colour needs no check here, because ReplaceColour ignores one out of range.
ReportTable ChangeColour(Workspace& workspace, int from, int to) {
  // The palette fields hold any number; only palette indices name a colour.
  if (to >= 0 && to <= 255) MainGenerator(workspace).ReplaceColour(from, false, static_cast<uint8_t>(to));
  return RefreshSpriteViews(workspace);
}

bool LoadExternalPicture(Workspace& workspace, const std::string& path) {
  if (!workspace.CurrentMap || !workspace.CurrentMap->Loaded) {
    workspace.host.Say(OpenMapFirstMessage);
    return false;
  }
  if (!workspace.ExtPicGenerator) workspace.ExtPicGenerator = std::make_unique<SpriteGenerator>();
  SpriteGenerator& picture = *workspace.ExtPicGenerator;
  // The generator is kept after a failed load, with PictureLoaded false, which is what
  // CutExternalPictureAt tests.
  if (!picture.LoadPicture(path, workspace.host)) return false;
  // The generator is reused between pictures, so the colour mapping of the one before has to be
  // cleared first.
  picture.PrepareFitStatistics();
  if (!picture.FitToPalette(workspace.CurrentMap->Palette, workspace.host, path)) {
    // The failed fit may have converted part of the pixels already, so the whole picture is
    // dropped.
    workspace.ExtPicGenerator.reset();
    return false;
  }
  return true;
}

// The point is snapped to the grid of the view before the offset is taken off. With offset 64, x =
// 130 snaps to 128 and gives picture column 64.
Point ExternalPictureWindowAt(Point viewPoint, Point offset) {
  return MakePoint(viewPoint.x / TileSide * TileSide - offset.x,
                   viewPoint.y / TileSide * TileSide - offset.y);
}

bool CutExternalPictureAt(Workspace& workspace, Point viewPoint, Point offset) {
  // After a picture that did not load, the pixels of the one before are no longer shown.
  if (!workspace.ExtPicGenerator || !workspace.ExtPicGenerator->PictureLoaded) return false;
  const Point origin = ExternalPictureWindowAt(viewPoint, offset);
  return workspace.ExtPicGenerator->CutWindow(origin.x, origin.y, workspace.host);
}

// A view 240 wide has cells of 20 pixels, so px = 150 gives 12 * 150 / 240 = 7. An empty view
// gives (-1, -1), which ToggleMaketCell ignores.
Point MaketCellAt(int px, int py, int width, int height) {
  if (width <= 0 || height <= 0) return MakePoint(-1, -1);
  return MakePoint(static_cast<int>(int64_t{MaketSide} * px / width),
                   static_cast<int>(int64_t{MaketSide} * py / height));
}

void MaketClick(Workspace& workspace, int px, int py, int width, int height) {
  SpriteGenerator& generator = MainGenerator(workspace);
  const Point cell = MaketCellAt(px, py, width, height);
  // Toggled before generating, since the maket is what the sprite is built from.
  generator.ToggleMaketCell(cell.x, cell.y);
  const Tileset* tileset =
      workspace.Tilesets ? workspace.Tilesets->PaintTileset() : nullptr;
  generator.GenerateSprite(tileset, workspace.Random.System, workspace.host);
}

// BuildDemoMap draws its tiles in the main generator's Mix, so after a successful run Mix holds
// the palette chart instead of the sprite.
bool TechnoDemo(Workspace& workspace, int n, bool showProgress, Message* error) {
  const ColourPalette palette = workspace.CurrentMap ? workspace.CurrentMap->Palette : ColourPalette{};
  return MainGenerator(workspace).BuildDemoMap(n, palette, workspace.Folders.Maps,
                                               showProgress ? &workspace.host : nullptr, error);
}
