// The layout preview: an 8-bit BMP with 2 x 2 pixels per layout cell.
#include <algorithm>

#include "MapGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

// A single sample stands for the whole sprite. A colour pack with fewer than two colours, or a
// sprite of another kind, takes the fallback.
static uint8_t spriteColour(const TileSample& sprite, uint8_t fallback) {
  if (sprite.Kind == SpriteKindPicture) return sprite.Tile.At(32, 32);
  if (sprite.Kind == SpriteKindColourPack && sprite.Colours.size() > 1) return sprite.Colours[1];
  return fallback;
}

// PreviewBitmap indexes the result by layout code 0 to 3, so the order of the four colours is
// fixed.
std::array<uint8_t, 4> TilesetClassColours(const Tileset& tileset) {
  // Lists the tileset lacks fall back to the class code's own palette index.
  const uint8_t land = tileset.Land.empty() ? uint8_t{CodeLand} : spriteColour(tileset.Land[0], CodeLand);
  const uint8_t water =
      tileset.Water.empty() ? uint8_t{CodeWater} : spriteColour(tileset.Water[0], CodeWater);
  // The first beach sprite colours the coast and the second the blocked cells. Missing ones borrow
  // the land and water colours worked out above, so those must come first.
  const uint8_t coast = tileset.Beach.empty() ? land : spriteColour(tileset.Beach[0], land);
  const uint8_t blocked = tileset.Beach.size() < 2 ? water : spriteColour(tileset.Beach[1], water);
  return {land, water, coast, blocked};
}

// The result points into PreviewPicture, which the next successful call replaces. Without a
// library, paint tileset or layout it is null, and the earlier picture stays.
const Picture8* MapGenerator::PreviewBitmap(const TilesetLibrary* library) {
  const Tileset* tileset = library ? library->PaintTileset() : nullptr;
  if (!tileset || LayoutGrid.empty()) return nullptr;
  const int s = GridScale;
  const int w = s * MapWidth, h = s * MapHeight;
  const int width = 2 * w;

  ColourPalette palette = tileset->Palette;
  std::array<uint8_t, 256> colourOf{};
  // Starts as the identity, so codes above 3 keep their own number as palette index in both modes.
  for (int c = 0; c < 256; ++c) colourOf[c] = static_cast<uint8_t>(c);
  if (ColouredPreview) {
    const auto classes = TilesetClassColours(*tileset);
    for (int c = 0; c < 4; ++c) colourOf[c] = classes[c];
  } else {
    // Here the pixels keep the codes 0 to 3 and the palette changes instead, in the local palette
    // only.
    palette[0] = {50, 150, 50, 0};
    palette[1] = {200, 80, 80, 0};
    palette[2] = {100, 100, 100, 0};
    palette[3] = {50, 50, 50, 0};
  }

  Picture8 picture(width, 2 * h);
  picture.Colours = palette;
  // Cell row y is picture rows 2(y - 2) and 2(y - 2) + 1.
  for (int y = 2; y <= h + 1; ++y) {
    uint8_t* row = &picture.Pixels[static_cast<size_t>(2 * (y - 2)) * width];
    for (int x = 2; x <= w + 1; ++x) {
      const uint8_t c = colourOf[Cell(x, y)];
      row[2 * (x - 2)] = c;
      row[2 * (x - 2) + 1] = c;
    }
    // Doubles the finished row downwards; the picture has 2 * h rows, so the copy below the last
    // cell row still fits.
    std::copy(row, row + width, row + width);
  }
  PreviewPicture = std::move(picture);
  return &*PreviewPicture;
}

std::vector<uint8_t> MapGenerator::PreviewBmpBytes(const TilesetLibrary* library) {
  const Picture8* picture = PreviewBitmap(library);
  return picture ? EncodeBmp8(*picture) : std::vector<uint8_t>{};
}
