/*
 * Decodes a PNG from memory through libpng and hands back the header fields, palette, transparency
 * flag and pixels. A read callback feeds libpng from the byte vector, and errors from the reading
 * calls jump back to one place that frees the structures and returns an empty result.
 */
#include "PngDecode.h"

#include <algorithm>

DecodedPng DecodePng(const std::vector<uint8_t>& bytes) {
  DecodedPng out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  struct Source {
    const std::vector<uint8_t>* bytes;
    size_t at;
  } source{&bytes, 0};
  png_set_read_fn(png, &source, [](png_structp p, png_bytep data, png_size_t length) {
    auto* s = static_cast<Source*>(png_get_io_ptr(p));
    // Running past the end raises a libpng error, which does not return here but jumps to the
    // setjmp below.
    if (s->at + length > s->bytes->size()) png_error(p, "short");
    std::copy(s->bytes->begin() + s->at, s->bytes->begin() + s->at + length, data);
    s->at += length;
  });
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodedPng{};
  }
  png_read_info(png, info);
  png_get_IHDR(png, info, &out.width, &out.height, &out.bitDepth, &out.colourType, nullptr, nullptr, nullptr);
  png_colorp palette = nullptr;
  // The palette pointer belongs to libpng and dies with the read structure, so the entries are
  // copied.
  if (png_get_PLTE(png, info, &palette, &out.paletteSize) && palette)
    out.palette.assign(palette, palette + out.paletteSize);
  out.hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (png_uint_32 y = 0; y < out.height; ++y)
    png_read_row(png, out.pixels.data() + static_cast<size_t>(y) * out.width, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}
