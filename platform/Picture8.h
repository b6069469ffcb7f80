// 8-bit paletted pictures and the BMP variant the system writes everywhere: 14-byte file
// header, 40-byte info header, 256 palette entries (blue, green, red, 0), bottom-up rows
// padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Palette.h"

struct Message;

struct Picture8 {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // row-major, row 0 at the top
  ColourPalette Colours{};

  Picture8() = default;
  Picture8(int width, int height, uint8_t fill = 0)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, fill) {}
  uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
  uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

constexpr int BmpHeaderSize = 14 + 40 + 1024;  // 1078: the pixel data offset

inline int BmpRowStride(int width) { return (width + 3) / 4 * 4; }

// Writes the 1078 header bytes of an 8-bit BMP of the given size into out (file size and
// image size from the padded rows).
void WriteBmp8Header(std::vector<uint8_t>& out, int width, int height, const ColourPalette& palette);
// The whole BMP of a picture.
std::vector<uint8_t> EncodeBmp8(const Picture8& picture);

// Reads an uncompressed 8-bit BMP (bottom-up or top-down); nullopt with error set when the
// bytes are not one or do not fit.
std::optional<Picture8> DecodeBmp8(const std::vector<uint8_t>& bytes, Message* error = nullptr);
