// The demonstration map: every palette index of the loaded map as a numbered tile, the current
// sprite as a mosaic of them, and a palette chart.
#include <memory>

#include "SpriteCommands.h"
#include "SpriteGenerator.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/TextRaster.h"

namespace {

constexpr uint8_t MinimapWhite = 160;
constexpr uint8_t MinimapInk = 103;
constexpr uint16_t NumberBackground = 207;
constexpr int DemoTileCount = 256;
constexpr int SourceTile = 256;
constexpr int ChartTile = 257;
// The desktop canvas's default font is about this high.
constexpr TextStyle NumberStyle{13, false};
constexpr TextStyle TitleStyle{15, true};

}  // namespace

std::string DemoMapFileName(int n) {
  return "DemoMap" + std::to_string(n) + ".wrl";
}

bool SpriteGenerator::BuildDemoMap(int n, const ColourPalette& mapPalette, const std::string& programDir,
                                   Host* progress, Message* error) {
  std::vector<std::string> texts;
  for (int v = 0; v < DemoTileCount; ++v) texts.push_back(std::to_string(v));
  std::vector<TextBitmap> numbers;
  TextBitmap title;
  Message why;
  if (!RenderText("TechnoDemo#" + std::to_string(n), TitleStyle, title, &why) ||
      !RenderTexts(texts, NumberStyle, numbers, &why)) {
    if (error) *error = why;
    return false;
  }

  auto map = std::make_unique<MaxMap>();
  // The demonstration map has the original game's size, whatever the size of the map it shows.
  map->SetSize(ClassicMapSide, ClassicMapSide);
  // Minimap: the title in ink on white, the sprite in the middle.
  map->Minimap.assign(map->CellCount(), MinimapWhite);
  const int titleX = 66 - title.Width / 2, titleY = 16 - title.Height / 2;
  for (int y = 0; y < title.Height; ++y)
    for (int x = 0; x < title.Width; ++x) {
      const int mx = titleX + x, my = titleY + y;
      if (title.At(x, y) && mx >= 0 && my >= 0 && mx < map->Width && my < map->Height)
        map->MinimapAt(mx, my) = MinimapInk;
    }
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) map->MinimapAt(30 + c, 30 + r) = Source.At(r, c);

  map->MapData.assign(map->CellCount(), NumberBackground);
  for (int v = 0; v < DemoTileCount; ++v) {
    const TextBitmap& text = numbers[static_cast<size_t>(v)];
    const int left = 32 - text.Width / 2, top = 32 - text.Height / 2;
    for (int r = 0; r < TileSide; ++r)
      for (int c = 0; c < TileSide; ++c) {
        const int x = c - left, y = r - top;
        const bool ink = x >= 0 && y >= 0 && x < text.Width && y < text.Height && text.At(x, y);
        Mix.At(r, c) = ink ? static_cast<uint8_t>(NumberBackground) : static_cast<uint8_t>(v);
      }
    Mix.Passability = PassLand;
    AddTile(*map, Mix);
    map->MapDataAt(v % 16, v / 16) = static_cast<uint16_t>(v);
    if (progress) progress->ShowProgress(std::to_string((v + 1) * 100 / 259) + " %");
  }
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) map->MapDataAt(20 + c, 20 + r) = Source.At(r, c);

  AddTile(*map, Source);
  for (int row = 9; row <= 72; ++row) map->MapDataAt(111, row) = SourceTile;

  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) Mix.At(r, c) = static_cast<uint8_t>(16 * (r / 4) + c / 4);
  AddTile(*map, Mix);
  for (int row = 20; row <= 40; row += 2) map->MapDataAt(5, row) = ChartTile;

  map->BuildCells();
  map->Palette = mapPalette;
  const bool written =
      WriteMaxMap(*map, WithTrailingSeparator(programDir), "DemoMap" + std::to_string(n), error);
  if (progress) progress->ShowProgress("");
  return written;
}
