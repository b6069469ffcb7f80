#include <gtest/gtest.h>
#include <png.h>

#include "TestSupport.h"
#include "platform/Files.h"
#include "platform/Png8.h"
#include "platform/TextRaster.h"

namespace {
struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, paletteSize = 0;
  bool hasTransparency = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;
};

// Decodes with libpng's reading side, as an ordinary image viewer would.
DecodedPng decode(const std::vector<uint8_t>& bytes) {
  DecodedPng out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  struct Source {
    const std::vector<uint8_t>* bytes;
    size_t at;
  } source{&bytes, 0};
  png_set_read_fn(png, &source, [](png_structp p, png_bytep data, png_size_t length) {
    auto* s = static_cast<Source*>(png_get_io_ptr(p));
    if (s->at + length > s->bytes->size()) png_error(p, "short");
    std::copy(s->bytes->begin() + s->at, s->bytes->begin() + s->at + length, data);
    s->at += length;
  });
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
  }
  png_read_info(png, info);
  png_get_IHDR(png, info, &out.width, &out.height, &out.bitDepth, &out.colourType, nullptr, nullptr, nullptr);
  png_colorp palette = nullptr;
  png_get_PLTE(png, info, &palette, &out.paletteSize);
  out.palette.assign(palette, palette + out.paletteSize);
  out.hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  out.pixels.resize(out.width * out.height);
  for (png_uint_32 y = 0; y < out.height; ++y) png_read_row(png, out.pixels.data() + y * out.width, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}
}  // namespace

TEST(Png8, WritesAPalettedPngThatAnImageLibraryReadsBack) {
  Picture8 picture(37, 5);
  for (size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = static_cast<uint8_t>(i * 3);
  picture.Colours[3] = PaletteEntry{10, 20, 30, 0};  // blue, green, red
  TempDir dir;
  ASSERT_TRUE(WritePng8File(dir.File("p.png"), picture));
  const DecodedPng png = decode(*ReadWholeFile(dir.File("p.png")));
  EXPECT_EQ(png.width, 37u);
  EXPECT_EQ(png.height, 5u);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.paletteSize, 256);
  EXPECT_FALSE(png.hasTransparency);
  EXPECT_EQ(png.palette[3].red, 30);
  EXPECT_EQ(png.palette[3].blue, 10);
  EXPECT_EQ(png.pixels, picture.Pixels);
}

TEST(Png8, UnwritableFileIsReportedWithItsName) {
  std::string error;
  EXPECT_FALSE(WritePng8File("/nonexistent-folder/p.png", Picture8(2, 2), &error));
  EXPECT_NE(error.find("/nonexistent-folder/p.png"), std::string::npos);
}

TEST(TextRaster, BoldTwentyPixelTextHasInkInsideItsBox) {
  TextBitmap text;
  std::string error;
  ASSERT_TRUE(RenderText("MAX 1996", TextStyle{20, true}, text, &error)) << error;
  EXPECT_GT(text.Width, 40);
  EXPECT_GE(text.Height, 20);
  EXPECT_LE(text.Height, 26);
  int ink = 0;
  for (uint8_t v : text.Ink) ink += v;
  EXPECT_GT(ink, 50);
  TextBitmap wider;
  ASSERT_TRUE(RenderText("MAX 1996 MAX 1996", TextStyle{20, true}, wider));
  EXPECT_GT(wider.Width, text.Width * 2 - 10);
}

TEST(TextRaster, EmptyAndCyrillicText) {
  TextBitmap text;
  ASSERT_TRUE(RenderText("", TextStyle{}, text));
  EXPECT_EQ(text.Width, 0);
  ASSERT_TRUE(RenderText("Карта", TextStyle{}, text));
  EXPECT_GT(text.Width, 30);
}
