// The external picture: an uncompressed 256-colour BMP, fitted into a map's palette and cut
// into 64 x 64 windows.
#include <algorithm>
#include <cstdlib>

#include "SpriteGenerator.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "platform/Host.h"

namespace {

// Turns an uncompressed 8-bit BMP into pixels that use a map's palette, then copies 64 x 64
// windows of it into Source. The steps run in order on one generator: load, PrepareFitStatistics,
// FitToPalette, then CutWindow. Loading fills PicturePixels and Palette, and fitting rewrites both
// in place. During the fit the statistics vectors change meaning: StatColours maps a picture
// colour to its map entry, and StatCounts marks the entries still free.
constexpr uint16_t BmpType = 0x4D42;  // "BM"
constexpr uint32_t BmpInfoSize = 40;
constexpr uint32_t BmpUncompressed = 0;

}  // namespace

bool SpriteGenerator::LoadPicture(const std::string& path, Host& host) {
  // Cleared before the first check, so a missing or unreadable file also leaves the generator
  // marked as having no picture.
  PictureLoaded = false;
  const std::string file = ResolveCaseInsensitive(path);
  if (!FileExists(file)) {
    host.Say("Картинки \"" + path + "\" нет.", "Picture \"" + path + "\" does not exist.");
    return false;
  }
  Message why;
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, PictureLargestFileSize, &why);
  if (!bytes) {
    host.Say(Message("Картинку \"", "Picture \"") + Message::Verbatim(ShortForMessage(path)) +
             Message("\" не удаётся прочитать: ", "\" cannot be read: ") + why + Message::Verbatim("."));
    return false;
  }
  return LoadPictureBytes(*bytes, path, host);
}

bool SpriteGenerator::LoadPictureBytes(const std::vector<uint8_t>& bytes, const std::string& fileName,
                                     Host& host) {
  PictureLoaded = false;
  auto damaged = [&](const std::string& whatRu, const std::string& what) {
    host.Say("Картинка \"" + fileName + "\" повреждена: " + whatRu + ".",
             "Picture \"" + fileName + "\" is damaged: " + what + ".");
    return false;
  };
  auto notBmp256 = [&]() {
    host.ShowMessage(WithFileName(host.Pick(NotBmp256Message), fileName));
    return false;
  };
  ByteReader in(bytes);
  BmpHeader h;
  h.Type = in.U16();
  // Tested before the other fields, so an empty file or one of another type is reported as not
  // being a BMP rather than as damaged.
  if (in.Failed() || h.Type != BmpType) return notBmp256();
  h.FileSize = in.U32();
  h.Reserved1 = in.U16();
  h.Reserved2 = in.U16();
  h.DataOffset = in.U32();
  h.InfoSize = in.U32();
  h.Width = in.I32();
  h.Height = in.I32();
  h.Planes = in.U16();
  h.BitCount = in.U16();
  h.Compression = in.U32();
  h.ImageSize = in.U32();
  h.XPelsPerMeter = in.I32();
  h.YPelsPerMeter = in.I32();
  h.ColoursUsed = in.U32();
  h.ColoursImportant = in.U32();
  const std::string size = std::to_string(bytes.size());
  if (in.Failed())
    return damaged("файл кончается внутри заголовков (" + size + " байт)", "it ends inside its headers (" + size + " bytes)");
  // Run-length and other compressed data are not rows of indices; an older or a larger
  // palette layout is not the 256-colour form either.
  if (h.BitCount != 8 || h.Compression != BmpUncompressed || h.InfoSize < BmpInfoSize || h.ColoursUsed > 256)
    return notBmp256();
  // A negative height is valid and means the rows are stored top row first; only zero is refused.
  if (h.Width <= 0 || h.Height == 0) {
    const std::string sides = std::to_string(h.Width) + " x " + std::to_string(h.Height);
    return damaged("в размере " + sides + " нет точек", "its size " + sides + " holds no pixels");
  }
  h.DataOffset = BmpHeaderSize;

  // The palette follows the info header, whatever version it is.
  in.Seek(14 + static_cast<size_t>(h.InfoSize));
  if (in.Failed()) return damaged("заголовок выходит за конец файла", "its info header runs past the end of the file");
  // In a BMP, 0 colours used stands for the full 256. Larger counts were refused above, so the
  // loop below stays inside the palette array.
  const uint32_t entries = h.ColoursUsed == 0 ? 256 : h.ColoursUsed;
  if (!in.Has(4 * static_cast<size_t>(entries)))
    return damaged("палитра из " + std::to_string(entries) + " цветов выходит за конец файла",
                   "its palette of " + std::to_string(entries) + " colours runs past the end of the file");
  ColourPalette palette{};
  for (uint32_t i = 0; i < entries; ++i) {
    palette[i].Blue = in.U8();
    palette[i].Green = in.U8();
    palette[i].Red = in.U8();
    palette[i].Zero = in.U8();
  }

  // The fill bytes of each stored row become extra columns.
  const uint64_t width = (static_cast<uint64_t>(h.Width) + 3) / 4 * 4;
  // Widened before the absolute value is taken, since the lowest 32-bit height has no positive
  // 32-bit counterpart. A width of 5 is stored as 8 bytes a row, so 5 x -3 needs 24 bytes.
  const uint64_t height = static_cast<uint64_t>(std::llabs(static_cast<long long>(h.Height)));
  const uint64_t needed = width * height;
  // Checked before the allocation, so a header claiming huge sides cannot request more memory than
  // the file has bytes. It also keeps both sides within int32_t for the casts below.
  if (width > INT32_MAX || height > INT32_MAX || needed > in.Remaining())
    return damaged("строкам точек нужно " + std::to_string(needed) + " байт, а после палитры только " +
                       std::to_string(in.Remaining()),
                   "its pixel rows need " + std::to_string(needed) + " bytes but only " +
                       std::to_string(in.Remaining()) + " follow the palette");
  std::vector<uint8_t> pixels(static_cast<size_t>(needed));
  const bool bottomUp = h.Height > 0;
  const uint8_t* rows = in.Peek();
  for (uint64_t row = 0; row < height; ++row) {
    const uint64_t y = bottomUp ? height - 1 - row : row;
    const uint8_t* line = rows + row * width;
    // Turns stored rows into columns, the layout PictureAt expects. In a bottom-up 4 x 2 picture,
    // the last byte of the first stored row has x = 3 and y = 1 and lands at 3 * 2 + 1 = 7.
    for (uint64_t x = 0; x < width; ++x) pixels[static_cast<size_t>(x * height + y)] = line[x];
  }

  // Members change only from here on, after every check has passed, so a refused file leaves the
  // previous header, palettes and pixels intact.
  PictureHeader = h;
  PicturePalette = palette;
  Palette = palette;
  PicturePixels = std::move(pixels);
  PictureWidth = static_cast<int32_t>(width);
  PictureHeight = static_cast<int32_t>(height);
  PictureLoaded = true;
  return true;
}

// The difference is relative to the larger value. Against 0 that ratio would be 1 for any other
// value, so the distance is measured on the full scale instead: at 0.05, 0 and 12 match (12 / 255
// = 0.047) but 0 and 13 do not.
bool ColoursSimilar(uint8_t a, uint8_t b, double tolerance) {
  const double lo = std::min(a, b), hi = std::max(a, b);
  double d = 0;
  if (lo != 0 && hi != 0)
    d = 1 - lo / hi;
  else if (hi != 0)
    d = hi / 255;
  // 95 of 100 is within 5 %, although 1 - 0.95 is a hair above 0.05 in binary.
  return d <= tolerance + 1e-9;
}

// FitUnmapped is 300, outside the palette range, so it cannot be mistaken for a mapped entry. For
// the counts only zero or non-zero matters.
void SpriteGenerator::PrepareFitStatistics() {
  StatColours.assign(256, FitUnmapped);
  StatCounts.assign(256, 0);
  for (int i = 64; i <= 95; ++i) StatCounts[i] = 100;
  for (int i = 128; i <= 159; ++i) StatCounts[i] = 100;
}

bool SpriteGenerator::FitToPalette(const ColourPalette& mapPalette, Host& host, const std::string& fileName) {
  // Only the sizes are checked, so a mapping left by an earlier fit would be reused. Call
  // PrepareFitStatistics for each new picture.
  if (StatColours.size() != 256 || StatCounts.size() != 256) PrepareFitStatistics();
  auto sameColour = [&](const PaletteEntry& a, const PaletteEntry& b) {
    return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red;
  };
  auto nearColour = [&](const PaletteEntry& a, const PaletteEntry& b) {
    return ColoursSimilar(a.Blue, b.Blue, FitTolerance) && ColoursSimilar(a.Green, b.Green, FitTolerance) &&
           ColoursSimilar(a.Red, b.Red, FitTolerance);
  };
  // Exact matches come first, then near ones, and a free entry is spent only when neither exists.
  // Several picture colours may share a matched entry.
  auto choose = [&](const PaletteEntry& q) {
    for (int i = 255; i >= 160; --i)
      if (sameColour(mapPalette[i], q)) return i;
    for (int i = 63; i >= 33; --i)
      if (sameColour(mapPalette[i], q)) return i;
    for (int i = 255; i >= 160; --i)
      if (nearColour(mapPalette[i], q)) return i;
    for (int i = 159; i >= 64; --i)
      if (StatCounts[i] != 0 && StatColours[i] == FitUnmapped) return i;
    return -1;
  };
  const size_t count = std::min(PicturePixels.size(), static_cast<size_t>(std::max(PictureWidth, 0)) *
                                                          static_cast<size_t>(std::max(PictureHeight, 0)));
  // Colours get their entries in order of first appearance, column by column. Pixels are rewritten
  // on the way, so a failure part way leaves some already converted.
  for (size_t p = 0; p < count; ++p) {
    const uint8_t c = PicturePixels[p];
    if (StatColours[c] == FitUnmapped) {
      const int i = choose(Palette[c]);
      if (i < 0) {
        host.ShowMessage(WithFileName(host.Pick(TooManyColoursMessage), fileName));
        return false;
      }
      StatColours[c] = static_cast<uint16_t>(i);
      // Takes the entry off the free list, so no later colour is given it as a free one.
      StatCounts[static_cast<size_t>(i)] = 0;
    }
    PicturePixels[p] = static_cast<uint8_t>(StatColours[c]);
  }
  ColourPalette fitted{};
  for (int c = 0; c < 256; ++c)
    if (StatColours[c] != FitUnmapped) fitted[StatColours[c] & 0xFF] = Palette[c];
  // These two ranges keep the map's own colours. The search above returns no index inside them, so
  // no picture colour is overwritten.
  for (int i = 9; i <= 31; ++i) fitted[i] = mapPalette[i];
  for (int i = 96; i <= 127; ++i) fitted[i] = mapPalette[i];
  PicturePalette = fitted;
  Palette = fitted;
  return true;
}

bool SpriteGenerator::WindowFits(int x, int y) const {
  const bool pixelsComplete = PicturePixels.size() >= static_cast<size_t>(std::max(PictureWidth, 0)) *
                                                          static_cast<size_t>(std::max(PictureHeight, 0));
  // The sums are 64 bits wide so that a large x or y cannot overflow. In a picture 640 wide the
  // last valid x is 576, as 576 + 63 = 639.
  return pixelsComplete && x >= 0 && y >= 0 && int64_t{x} + 63 < PictureWidth &&
         int64_t{y} + 63 < PictureHeight;
}

bool SpriteGenerator::CutWindow(int x, int y, Host& host) {
  // The requested position is recorded even when the window is then refused.
  WindowX = x;
  WindowY = y;
  if (!WindowFits(x, y)) {
    host.Say(OutOfRangeMessage);
    return false;
  }
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) Source.At(r, c) = PictureAt(x + c, y + r);
  return true;
}
