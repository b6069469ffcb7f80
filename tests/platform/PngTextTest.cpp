/*
 * Writes paletted pictures to PNG and reads them back through a separate decoder, so an error
 * shared by a writer and its own reader cannot hide. The text tests render strings into ink
 * bitmaps and check sizes within ranges rather than exact pixels.
 */
#include <gtest/gtest.h>

#include "PngDecode.h"
#include "TestSupport.h"
#include "platform/Files.h"
#include "platform/Png8.h"
#include "platform/TextRaster.h"

TEST(Png8, WritesAPalettedPngThatAnImageLibraryReadsBack) {
  // The big picture is deflated at the fast level, and must read back just the same.
  for (const auto& [width, height] : {std::pair{37, 5}, std::pair{2100, 2000}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    Picture8 picture(width, height);
    // The i / 997 term shifts the repeating pattern every 997 pixels, so misplaced rows or lost
    // blocks would show in the comparison.
    for (size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = static_cast<uint8_t>(i * 3 + i / 997);
    picture.Colours[3] = PaletteEntry{10, 20, 30, 0};  // blue, green, red
    TempDir dir;
    ASSERT_TRUE(WritePng8File(dir.File("p.png"), picture));
    const DecodedPng png = DecodePng(*ReadWholeFile(dir.File("p.png")));
    EXPECT_EQ(png.width, static_cast<png_uint_32>(width));
    EXPECT_EQ(png.height, static_cast<png_uint_32>(height));
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.paletteSize, 256);
    EXPECT_FALSE(png.hasTransparency);
    // PaletteEntry starts with blue and PNG stores red first, so 10, 20, 30 must come back with
    // red 30 and blue 10.
    EXPECT_EQ(png.palette[3].red, 30);
    EXPECT_EQ(png.palette[3].blue, 10);
    EXPECT_TRUE(png.pixels == picture.Pixels);
  }
}

TEST(Png8, UnwritableFileIsReportedWithItsName) {
  Message error;
  EXPECT_FALSE(WritePng8File("/nonexistent-folder/p.png", Picture8(2, 2), &error));
  EXPECT_NE(error.En.find("/nonexistent-folder/p.png"), std::string::npos);
}

TEST(TextRaster, BoldTwentyPixelTextHasInkInsideItsBox) {
  TextBitmap text;
  Message error;
  ASSERT_TRUE(RenderText("MAX 1996", TextStyle{20, true}, text, &error)) << error.En;
  EXPECT_GT(text.Width, 40);
  EXPECT_GE(text.Height, 20);
  EXPECT_LE(text.Height, 26);
  int ink = 0;
  for (uint8_t v : text.Ink) ink += v;
  EXPECT_GT(ink, 50);
  TextBitmap wider;
  ASSERT_TRUE(RenderText("MAX 1996 MAX 1996", TextStyle{20, true}, wider));
  // The longer string holds the text twice plus a blank, so its width must come near double; 10
  // pixels are allowed for differences at the edges.
  EXPECT_GT(wider.Width, text.Width * 2 - 10);
}

TEST(TextRaster, EmptyAndCyrillicText) {
  TextBitmap text;
  // Empty text is a success with zero width, not an error, so callers must cope with an empty
  // bitmap.
  ASSERT_TRUE(RenderText("", TextStyle{}, text));
  EXPECT_EQ(text.Width, 0);
  ASSERT_TRUE(RenderText("Карта", TextStyle{}, text));
  EXPECT_GT(text.Width, 30);
}
