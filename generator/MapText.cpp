// The line of text written into the bottom-right tiles of the compiled map.
#include <algorithm>

#include "MapGenerator.h"
#include "common/Workspace.h"
#include "platform/Host.h"
#include "platform/TextRaster.h"

namespace {
enum : uint8_t { White = 0, Black = 1, Red = 2 };

// The entry of palette nearest to colour among those every engine takes from the map and
// none animates: 64..159 without 96..128 (the cycled range and the entry its cycling
// overwrites). Ties go to the lower index.
uint8_t nearestStillEntry(const ColourPalette& palette, int red, int green, int blue) {
  int best = 64, bestDistance = -1;
  for (int i = 64; i <= 159; ++i) {
    if (i >= 96 && i <= 128) continue;
    const PaletteEntry e = palette[i];
    const int dr = e.Red - red, dg = e.Green - green, db = e.Blue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
  }
  return static_cast<uint8_t>(best);
}
}  // namespace

void MapGenerator::WriteMapText(Workspace& ws) {
  TextBitmap text;
  Message error;
  if (!RenderText(MapText, TextStyle{20, true}, text, &error)) {
    ws.host.Say(Message("Текст не удаётся вписать в карту: ", "The text cannot be written onto the map: ") +
                error);
    return;
  }
  const int tw = text.Width, th = text.Height;
  int wt = (tw / TileSide + 1) * TileSide;
  wt = std::min(wt, (MapWidth - 1) * TileSide);
  wt = std::min(wt, (MapHeight - 1) * TileSide);
  const int tiles = wt / TileSide;
  if (tiles <= 0 || TileIndexGrid.size() != static_cast<size_t>(MapWidth) * MapHeight) return;

  // The strip: white, the text in black, then a red outline around it.
  std::vector<uint8_t> picture(static_cast<size_t>(wt) * TileSide, White);
  auto at = [&](int x, int y) -> uint8_t& { return picture[static_cast<size_t>(y) * wt + x]; };
  const int left = wt / 2 - tw / 2, top = 32 - th / 2;
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      const int px = left + x, py = top + y;
      if (px >= 0 && py >= 0 && px < wt && py < TileSide && text.At(x, y)) at(px, py) = Black;
    }
  for (int x = 1; x <= wt - 1; ++x)
    for (int y = 1; y <= TileSide - 2; ++y) {
      if (at(x, y) != White) continue;
      bool nearInk = false;
      for (int dx = -1; dx <= 1 && !nearInk; ++dx)
        for (int dy = -1; dy <= 1 && !nearInk; ++dy) {
          const int nx = x + dx, ny = y + dy;
          nearInk = nx < wt && ny < TileSide && at(nx, ny) == Black;
        }
      if (nearInk) at(x, y) = Red;
    }

  TextBufferWidth = wt;
  TextBufferHeight = TileSide;
  TextBuffer.assign(static_cast<size_t>(wt) * TileSide, 0);
  const int row = MapHeight - 1, firstColumn = MapWidth - tiles;
  for (int t = 0; t < tiles; ++t)
    if (TileIndexAt(row, firstColumn + t) >= pictureCount()) return;
  for (int t = 0; t < tiles; ++t) {
    const TileRecord& bitmap = pictureOf(TileIndexAt(row, firstColumn + t));
    for (int y = 0; y < TileSide; ++y)
      for (int x = 0; x < TileSide; ++x) TextAt(TileSide * t + x, y) = bitmap.At(y, x);
  }
  // Letters and outline in still colours, so that they neither shimmer nor change with the
  // engine's own palette.
  const uint8_t ink = nearestStillEntry(MapPalette, 0, 0, 0);
  const uint8_t outline = nearestStillEntry(MapPalette, 255, 0, 0);
  for (int x = 0; x < wt; ++x)
    for (int y = 0; y < TileSide; ++y) {
      if (at(x, y) == Red) TextAt(x, y) = outline;
      if (at(x, y) == Black) TextAt(x, y) = ink;
    }
  for (int t = 0; t < tiles; ++t) {
    uint16_t& entry = TileIndexAt(row, firstColumn + t);
    ScratchTile = pictureOf(entry);
    for (int y = 0; y < TileSide; ++y)
      for (int x = 0; x < TileSide; ++x) ScratchTile.At(y, x) = TextAt(TileSide * t + x, y);
    entry = static_cast<uint16_t>(FindOrAddBitmap(ScratchTile));
  }
  TextBuffer.clear();
  TextBufferWidth = TextBufferHeight = 0;
}
