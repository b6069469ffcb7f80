// Reads PNG bytes back with libpng's reading side, as an ordinary image viewer would.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, paletteSize = 0;
  bool hasTransparency = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;  // row-major, one byte per pixel for 8-bit paletted images
};

// Width and height stay 0 when libpng rejects the bytes.
DecodedPng DecodePng(const std::vector<uint8_t>& bytes);
