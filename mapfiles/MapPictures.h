// Pictures of a map: the minimap, the tile sheet, single tiles and the whole map at a scale,
// optionally tinted by passability. Every picture is the system's one 8-bit BMP variant
// (platform/Picture8.h); "streams" are byte buffers that each operation fills from position 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Picture8.h"

class Host;
class MaxMap;
class SpriteGenerator;

// Tint marks of the passability overlay.
constexpr uint8_t MarkNone = 0;  // land
constexpr uint8_t MarkGrey = 1;  // coast, through GreyRemap
constexpr uint8_t MarkRed = 2;   // blocked, through RedRemap
constexpr uint8_t MarkBlue = 3;  // water, through BlueRemap

// The passability overlay: one tint mark per map cell, indexed [x][y], all 0 when created.
struct PassabilityGrid {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Marks;  // cell (x, y) is byte x * Height + y

  PassabilityGrid() = default;
  PassabilityGrid(int width, int height)
      : Width(width), Height(height), Marks(static_cast<size_t>(width) * height, MarkNone) {}
  uint8_t& At(int x, int y) { return Marks[static_cast<size_t>(x) * Height + y]; }
  uint8_t At(int x, int y) const { return Marks[static_cast<size_t>(x) * Height + y]; }
  // MarkNone for cells outside the grid.
  uint8_t MarkAt(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height ? At(x, y) : MarkNone;
  }
};

// The tint mark of a passability code: water blue, coast grey, blocked red, anything else none.
uint8_t PassabilityMark(uint8_t passability);
// The viewer's overlay for a map: CellsWidth x CellsHeight marks from the
// passability of each cell's tile.
PassabilityGrid BuildPassGrid(const MaxMap& map);

// The minimap as a Width x Height BMP (13622 bytes for 112 x 112) with the map's palette; a
// model that never held a map gives a blank 112 x 112 one.
void WriteMinimapBmp(const MaxMap& map, std::vector<uint8_t>& stream);
// The model's cached MinimapPicture, built from the minimap BMP when missing.
const Picture8& GetMinimapPicture(MaxMap& map);

// All tiles in a grid of columns (below 1 counts as 1, above 65535 as 65535), cells of
// 64 + gap pixels with gap pixels (0 or 1; other values count as 1) of palette index 0 above
// every sheet row and right of every tile; one row more than tiles / columns.
void WriteTileSheetBmp(const MaxMap& map, int columns, int gap, std::vector<uint8_t>& stream);
// The tile sheet as a picture; nullopt when the model is not loaded.
std::optional<Picture8> TileSheetPicture(const MaxMap& map, int columns, int gap);

// The tile index shown at point (x, y) of a tile sheet of columns whose cells are 64 + gap
// pixels (the index may lie beyond the map's tiles).
int TileSheetIndexAt(int x, int y, int columns, int gap);

// Selectors of WriteMapTileBmp beside the map's own tile indices.
constexpr int TileSelectMix = -1;     // the Mix tile of the sprite generator
constexpr int TileSelectSource = -2;  // the Source tile of the sprite generator

// One tile as a 64 x 64 BMP (5174 bytes) with the map's palette: a tile of the map for
// 0 <= tileIndex < TileCount, the generator's Mix for -1 and Source for -2 (when a generator is
// given). False with the stream left empty for any other index.
bool WriteMapTileBmp(const MaxMap& map, int tileIndex, const SpriteGenerator* spriteGenerator,
                     std::vector<uint8_t>& stream);

// The step as the renderer uses it: 0 becomes 1, 64 and above become 64.
int ClampRenderStep(int step);
// Pixels per cell side at a step: 64 div the clamped step.
int RenderCellSize(int step);

// The whole map, each cell drawn from every step-th pixel of its tile (starting at step div 2)
// as 64 div step pixels square. With an overlay the palette analysis runs first (its message
// goes through host) and marked cells go through the remaps, and the BMP carries TintPalette.
// False with the stream empty when the model is not loaded, has no tiles or the analysis fails.
bool RenderMapBmp(MaxMap& map, std::vector<uint8_t>& stream, int step, const PassabilityGrid* overlay, Host& host);
// The same rendered straight into a picture; nullopt whenever RenderMapBmp writes nothing.
std::optional<Picture8> MapPicture(MaxMap& map, int step, const PassabilityGrid* overlay, Host& host);

// The map rendered without overlay, written to fileName as BMP or PNG in one step. False when
// nothing was rendered or the file could not be written (error names the file and says why).
bool SaveMapBmp(MaxMap& map, const std::string& fileName, int step, Message* error = nullptr);
bool SaveMapPng(MaxMap& map, const std::string& fileName, int step, Message* error = nullptr);
// The PNG bytes SaveMapPng writes; empty (error set) when there is nothing to render.
std::vector<uint8_t> MapPngBytes(MaxMap& map, int step, Message* error = nullptr);
