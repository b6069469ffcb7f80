/*
 * Encodes a generator's tiles and loaded picture as 8-bit PCX or BMP bytes, or as in-memory
 * pictures. The Write methods append to a caller's stream, and the PCX Save methods fill a fresh
 * buffer through them and hand it to one file-writing helper. Water movement is done by remapping
 * pixel indexes through a table that advances between frames; the palette stays the same.
 */
#include "SpriteGenerator.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"

std::array<uint8_t, 256> WaterAnimationStart(bool highQuality) {
  std::array<uint8_t, 256> t;
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
  if (!highQuality) {
    // Pairs are merged so that 7 frames close every cycle.
    for (int i : {97, 99, 101, 103, 105, 107, 109, 118, 120, 122, 124, 126})
      t[i] = static_cast<uint8_t>(i - 1);
    // 126 already starts as 125, so 125, 126 and 127 form a group of three; i - 1 would have given
    // 126 here.
    t[127] = 125;
  }
  return t;
}

// Rotates each cycled range one place down in place: entries 5, 6, 7 become 6, 7, 5. A range of n
// entries is back at its start after n steps.
void WaterAnimationStep(std::array<uint8_t, 256>& table) {
  for (const WaterAnimationRange& r : WaterAnimationRanges) {
    if (!r.Cycled) continue;
    const uint8_t first = table[r.First];
    for (int i = r.First; i < r.Last; ++i) table[i] = table[i + 1];
    table[r.Last] = first;
  }
}

namespace {

// Every pixel is written as a run of one, and no marker byte precedes the palette: the clone
// game reads exactly this layout.
void writePcx(std::vector<uint8_t>& stream, const uint8_t* pixels, int width, const ColourPalette& palette) {
  ByteWriter w;
  // The PCX header, 128 bytes up to the end of the 58-byte fill. The corner coordinates are
  // inclusive, hence the - 1 on both sides.
  w.U8(10);
  w.U8(5);
  w.U8(1);
  w.U8(8);
  w.U16(0);
  w.U16(0);
  w.U16(static_cast<uint16_t>(width - 1));
  w.U16(TileSide - 1);
  w.U16(144);
  w.U16(144);
  w.Fill(48, 0);
  w.U8(0);
  w.U8(1);
  w.U16(static_cast<uint16_t>(width));
  w.U16(1);
  w.Fill(58, 0);
  std::vector<uint8_t>& out = w.Buffer();
  const size_t count = static_cast<size_t>(width) * TileSide;
  out.reserve(out.size() + 2 * count + 768);
  for (size_t i = 0; i < count; ++i) {
    // The top two bits mark a run and the low six hold its length, here 1. Index 200 becomes C1
    // C8, so indexes from 0xC0 up need no special case.
    out.push_back(0xC1);
    out.push_back(pixels[i]);
  }
  for (const PaletteEntry& e : palette) {
    out.push_back(e.Red);
    out.push_back(e.Green);
    out.push_back(e.Blue);
  }
  stream.insert(stream.end(), out.begin(), out.end());
}

// Fills error only on failure; it may be null.
bool save(const std::string& path, const std::vector<uint8_t>& bytes, Message* error) {
  Message why;
  if (WriteFileAtomic(path, bytes, &why)) return true;
  if (error) *error = why;  // it names the file
  return false;
}

}  // namespace

void SpriteGenerator::WriteAnimatedStrip(std::vector<uint8_t>& stream, int selector, bool highQuality) const {
  const TileRecord& tile = Selected(selector);
  const int frames = WaterAnimationFrames(highQuality);
  const int width = TileSide * frames;
  std::vector<uint8_t> strip(static_cast<size_t>(width) * TileSide);
  auto t = WaterAnimationStart(highQuality);
  for (int f = 0; f < frames; ++f) {
    for (int r = 0; r < TileSide; ++r)
      for (int c = 0; c < TileSide; ++c)
        strip[static_cast<size_t>(r) * width + TileSide * f + c] = t[tile.At(r, c)];
    // Stepping after the copy lets frame 0 show the starting table.
    WaterAnimationStep(t);
  }
  writePcx(stream, strip.data(), width, Palette);
}

void SpriteGenerator::WriteTilePcx(std::vector<uint8_t>& stream, int selector) const {
  writePcx(stream, Selected(selector).Pixels.data(), TileSide, Palette);
}

void SpriteGenerator::WriteTileBmp(std::vector<uint8_t>& stream, int selector) const {
  const TileRecord& tile = Selected(selector);
  WriteBmp8Header(stream, TileSide, TileSide, Palette);
  // BMP stores the bottom row first. Rows get no padding, so TileSide has to be a multiple of
  // four.
  for (int r = TileSide - 1; r >= 0; --r)
    stream.insert(stream.end(), tile.Pixels.begin() + r * TileSide, tile.Pixels.begin() + (r + 1) * TileSide);
}

// Appends nothing unless a picture is loaded and its pixel count matches its dimensions, which the
// PictureAt loop relies on.
void SpriteGenerator::WritePictureBmp(std::vector<uint8_t>& stream) const {
  if (!PictureLoaded || PictureWidth <= 0 || PictureHeight <= 0 ||
      PicturePixels.size() != static_cast<size_t>(PictureWidth) * PictureHeight)
    return;
  const BmpHeader& h = PictureHeader;
  ByteWriter w;
  w.U16(h.Type);
  w.U32(h.FileSize);
  w.U16(h.Reserved1);
  w.U16(h.Reserved2);
  w.U32(BmpHeaderSize);
  // The fields that describe the layout follow what is written here (40-byte info header,
  // raw bottom-up rows of PictureWidth bytes, the whole palette: a fitted picture uses
  // entries above a smaller stored count); the others are kept as stored.
  w.U32(40);
  // Keeps a stored width whose padded row is as long as PictureWidth: 638 stays 638 when
  // PictureWidth is 640. Otherwise PictureWidth itself is written.
  w.I32(h.Width > 0 && BmpRowStride(h.Width) == PictureWidth ? h.Width : PictureWidth);
  w.I32(PictureHeight);
  w.U16(1);
  w.U16(8);
  w.U32(0);
  w.U32(h.ImageSize);
  w.I32(h.XPelsPerMeter);
  w.I32(h.YPelsPerMeter);
  w.U32(256);
  w.U32(h.ColoursImportant);
  for (const PaletteEntry& e : Palette) {
    // BMP palette entries run blue, green, red, the reverse of the PCX palette.
    w.U8(e.Blue);
    w.U8(e.Green);
    w.U8(e.Red);
    w.U8(e.Zero);
  }
  for (int y = PictureHeight - 1; y >= 0; --y)
    for (int x = 0; x < PictureWidth; ++x) w.U8(PictureAt(x, y));
  stream.insert(stream.end(), w.Buffer().begin(), w.Buffer().end());
}

bool SpriteGenerator::SaveAnimatedStrip(const std::string& path, int selector, bool highQuality,
                                        Message* error) const {
  std::vector<uint8_t> bytes;
  WriteAnimatedStrip(bytes, selector, highQuality);
  return save(path, bytes, error);
}

bool SpriteGenerator::SaveTilePcx(const std::string& path, int selector, Message* error) const {
  std::vector<uint8_t> bytes;
  WriteTilePcx(bytes, selector);
  return save(path, bytes, error);
}

std::optional<Picture8> SpriteGenerator::SpritePicture(int selector, SystemRandom& random) {
  // Checked first so that an unloaded sprite draws nothing from random.
  if (!SpriteLoaded) return std::nullopt;
  SynthesiseMix(random);
  return TilePicture(selector);
}

std::optional<Picture8> SpriteGenerator::TilePicture(int selector) const {
  if (!SpriteLoaded) return std::nullopt;
  return TileRecordPicture(Selected(selector), Palette);
}

// Picture8 is addressed column first and TileRecord row first; using one order for both would
// transpose the tile.
Picture8 TileRecordPicture(const TileRecord& tile, const ColourPalette& palette) {
  Picture8 picture(TileSide, TileSide);
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) picture.At(c, r) = tile.At(r, c);
  picture.Colours = palette;
  return picture;
}

// Goes through the BMP encoding, so the result has the same width choice and palette as the
// written file.
std::optional<Picture8> SpriteGenerator::PicturePicture() const {
  if (!PictureLoaded) return std::nullopt;
  std::vector<uint8_t> bytes;
  WritePictureBmp(bytes);
  return DecodeBmp8(bytes);
}
