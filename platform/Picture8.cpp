/*
 * Converts between Picture8, whose rows run from the top without padding, and BMP bytes, whose
 * rows are padded and usually run from the bottom. EncodeBmp8 puts the output of WriteBmp8Header
 * in front of the rows. DecodeBmp8 reads the header fields first, then checks them against each
 * other and the file's length, and allocates the picture only when all of them hold.
 */
#include "Picture8.h"

#include "ByteStream.h"
#include "Host.h"

// Appends to out and writes no pixels; the rows that follow must be padded and bottom-up to match
// the positive height.
void WriteBmp8Header(std::vector<uint8_t>& out, int width, int height, const ColourPalette& palette) {
  // Padding counts: a 5 by 2 picture has rows of 8 bytes, so 16 image bytes and a file of 1094.
  const uint32_t imageSize = static_cast<uint32_t>(BmpRowStride(width)) * static_cast<uint32_t>(height);
  ByteWriter w;
  w.Text("BM");
  w.U32(BmpHeaderSize + imageSize);
  w.U16(0);
  w.U16(0);
  w.U32(BmpHeaderSize);
  w.U32(40);
  w.I32(width);
  w.I32(height);
  w.U16(1);
  w.U16(8);
  w.U32(0);
  w.U32(imageSize);
  w.I32(0);
  w.I32(0);
  w.U32(256);
  w.U32(256);
  for (const PaletteEntry& e : palette) {
    w.U8(e.Blue);
    w.U8(e.Green);
    w.U8(e.Red);
    w.U8(e.Zero);
  }
  out.insert(out.end(), w.Buffer().begin(), w.Buffer().end());
}

// Pixels must hold Width times Height bytes, since rows are copied without a check.
std::vector<uint8_t> EncodeBmp8(const Picture8& picture) {
  std::vector<uint8_t> out;
  const int stride = BmpRowStride(picture.Width);
  out.reserve(BmpHeaderSize + static_cast<size_t>(stride) * picture.Height);
  WriteBmp8Header(out, picture.Width, picture.Height, picture.Colours);
  for (int y = picture.Height - 1; y >= 0; --y) {
    const uint8_t* row = picture.Pixels.data() + static_cast<size_t>(y) * picture.Width;
    out.insert(out.end(), row, row + picture.Width);
    out.insert(out.end(), stride - picture.Width, 0);
  }
  return out;
}

static std::optional<Picture8> fail(Message* error, const Wording& why) {
  if (error) *error = why;
  return std::nullopt;
}

namespace {
constexpr Wording BadSize{"неверный размер BMP", "bad BMP size"};
}  // namespace

std::optional<Picture8> DecodeBmp8(const std::vector<uint8_t>& bytes, Message* error) {
  ByteReader r(bytes);
  // 54 bytes cover both headers, so every fixed field read below, the last at 46, lies inside the
  // data.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
    return fail(error, {"это не файл BMP", "not a BMP file"});
  r.Seek(10);
  const uint32_t dataOffset = r.U32();
  const uint32_t infoSize = r.U32();
  const int32_t width = r.I32();
  const int32_t rawHeight = r.I32();
  r.U16();
  const uint16_t bits = r.U16();
  const uint32_t compression = r.U32();
  r.Seek(46);
  uint32_t coloursUsed = r.U32();
  if (bits != 8) return fail(error, {"это не 8-битный BMP", "not an 8-bit BMP"});
  if (compression != 0) return fail(error, {"BMP сжат", "compressed BMP"});
  if (infoSize < 40) return fail(error, {"неизвестный заголовок BMP", "unknown BMP header"});
  // INT32_MIN has no positive counterpart, so it must be refused before the height is negated.
  // Other negative heights are valid and mean top-down rows.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > 65536) return fail(error, BadSize);
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (height > 65536) return fail(error, BadSize);
  // Zero stands for the full 256 in this format, and the cap keeps the copy loop inside Colours.
  // With fewer, the remaining entries keep their initial value.
  if (coloursUsed == 0 || coloursUsed > 256) coloursUsed = 256;
  // Uses the info header's stated size, so headers longer than 40 bytes are read too.
  const size_t paletteAt = 14 + static_cast<size_t>(infoSize);
  if (paletteAt + 4ull * coloursUsed > bytes.size())
    return fail(error, {"палитра BMP выходит за конец файла", "BMP palette runs past the end"});
  const size_t stride = static_cast<size_t>(BmpRowStride(width));
  // Testing dataOffset first keeps the subtraction from wrapping below zero.
  if (dataOffset > bytes.size() || stride * height > bytes.size() - dataOffset)
    return fail(error, {"точки BMP выходят за конец файла", "BMP pixel data runs past the end"});
  Picture8 picture(width, height);
  for (uint32_t i = 0; i < coloursUsed; ++i) {
    const uint8_t* e = bytes.data() + paletteAt + 4 * i;
    picture.Colours[i] = PaletteEntry{e[0], e[1], e[2], e[3]};
  }
  for (int row = 0; row < height; ++row) {
    // In a bottom-up file of height 3, file row 0 becomes picture row 2.
    const int y = rawHeight > 0 ? height - 1 - row : row;
    const uint8_t* src = bytes.data() + dataOffset + stride * row;
    std::copy(src, src + width, picture.Pixels.begin() + static_cast<size_t>(y) * width);
  }
  return picture;
}
