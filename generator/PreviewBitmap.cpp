// The layout preview: an 8-bit BMP with 2 x 2 pixels per layout cell.
#include "TolmMapGenerator.h"
#include "platform/ByteStream.h"
#include "tilesets/KVSSpriteCollection.h"

static uint8_t spriteColour(const TSRCBitmap& sprite, uint8_t fallback) {
  if (sprite.Kind == SpriteKindPicture) return sprite.Tile.At(32, 32);
  if (sprite.Kind == SpriteKindColourPack && sprite.Colours.size() > 1) return sprite.Colours[1];
  return fallback;
}

std::array<uint8_t, 4> TilesetClassColours(const TKVSSpriteCollection& tileset) {
  // Lists the tileset lacks fall back to the class code's own palette index.
  const uint8_t land = tileset.Land.empty() ? uint8_t{CodeLand} : spriteColour(tileset.Land[0], CodeLand);
  const uint8_t water =
      tileset.Water.empty() ? uint8_t{CodeWater} : spriteColour(tileset.Water[0], CodeWater);
  const uint8_t coast = tileset.Beach.empty() ? land : spriteColour(tileset.Beach[0], land);
  const uint8_t blocked = tileset.Beach.size() < 2 ? water : spriteColour(tileset.Beach[1], water);
  return {land, water, coast, blocked};
}

std::vector<uint8_t> TMapGenerator::PreviewBmpBytes(const TKVSSpriteBase* base) {
  const TKVSSpriteCollection* tileset = base ? base->PaintTileset() : nullptr;
  if (!tileset || LayoutGrid.empty()) return {};
  const int s = GridScale;
  const int w = s * MapWidth, h = s * MapHeight;
  const int width = 2 * w, height = 2 * h;
  // Rows are a multiple of 4 bytes already for even map widths; pad the others to stay a BMP.
  const int stride = BmpRowStride(width);
  const uint32_t imageSize = static_cast<uint32_t>(stride) * height;

  TPalette palette = tileset->Palette;
  std::array<uint8_t, 256> colourOf{};
  for (int c = 0; c < 256; ++c) colourOf[c] = static_cast<uint8_t>(c);
  if (ColouredPreview) {
    const auto classes = TilesetClassColours(*tileset);
    for (int c = 0; c < 4; ++c) colourOf[c] = classes[c];
  } else {
    palette[0] = {50, 150, 50, 0};
    palette[1] = {200, 80, 80, 0};
    palette[2] = {100, 100, 100, 0};
    palette[3] = {50, 50, 50, 0};
  }

  ByteWriter out;
  out.Buffer().reserve(BmpHeaderSize + imageSize);
  WriteBmp8Header(out.Buffer(), width, height, palette);

  Picture8 picture(width, height);
  picture.Colours = palette;
  std::vector<uint8_t> row(stride, 0);
  for (int y = h + 1; y >= 2; --y) {
    for (int x = 2; x <= w + 1; ++x) {
      const uint8_t c = colourOf[Cell(x, y)];
      row[2 * (x - 2)] = c;
      row[2 * (x - 2) + 1] = c;
    }
    out.Bytes(row.data(), row.size());
    out.Bytes(row.data(), row.size());
    // Bottom-up file rows: cell row y is picture rows 2(y - 2) and 2(y - 2) + 1 from the top.
    std::copy(row.begin(), row.begin() + width,
              picture.Pixels.begin() + static_cast<size_t>(2 * (y - 2)) * width);
    std::copy(row.begin(), row.begin() + width,
              picture.Pixels.begin() + static_cast<size_t>(2 * (y - 2) + 1) * width);
  }
  PreviewPicture = std::move(picture);
  return std::move(out.Buffer());
}

const Picture8* TMapGenerator::PreviewBitmap(const TKVSSpriteBase* base) {
  if (PreviewBmpBytes(base).empty()) return nullptr;
  return &*PreviewPicture;
}
