/*
 * Checks the pictures a sprite generator writes or hands to the screen: single-tile PCX and BMP,
 * the animated water strip and the loaded external picture. Most tests write into a byte vector,
 * check header fields at fixed offsets, then decode the bytes and compare pixels and palette with
 * the generator's own. PCX goes through the small decoder here, BMP through a shared helper. The
 * fixture gives each test a fresh generator with patterned tiles and palette, so a test may change
 * it freely.
 */
#include <gtest/gtest.h>

#include "SpriteFixtures.h"
#include "TestSupport.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// A small reader of 8-bit run-length PCX files, as an ordinary viewer decodes them: the
// palette is the last 768 bytes, with or without a 0x0C marker before it.
struct Pcx {
  int xMax = 0, yMax = 0, bytesPerLine = 0, planes = 0, bits = 0, version = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row-major
  ColourPalette palette{};
};

std::optional<Pcx> decodePcx(const std::vector<uint8_t>& bytes) {
  // 128 header bytes and 768 palette bytes are the least a file can hold, so the reads below need
  // no further size checks until the image data.
  if (bytes.size() < 128 + 768 || bytes[0] != 10 || bytes[2] != 1) return std::nullopt;
  ByteReader r(bytes);
  Pcx p;
  r.Skip(1);
  p.version = r.U8();
  r.Skip(1);
  p.bits = r.U8();
  const int xMin = r.U16(), yMin = r.U16();
  p.xMax = r.U16();
  p.yMax = r.U16();
  r.Seek(65);
  p.planes = r.U8();
  p.bytesPerLine = r.U16();
  // Corners are inclusive: 0 to 63 makes 64 pixels.
  p.width = p.xMax - xMin + 1;
  p.height = p.yMax - yMin + 1;
  if (p.bits != 8 || p.planes != 1 || p.width <= 0 || p.height <= 0 || p.bytesPerLine < p.width)
    return std::nullopt;
  // Image data must stop before the palette; a run that would read into it fails the decode. A
  // marker byte before the palette is simply left unread.
  const size_t end = bytes.size() - 768;
  size_t at = 128;
  std::vector<uint8_t> line;
  for (int y = 0; y < p.height; ++y) {
    line.clear();
    while (static_cast<int>(line.size()) < p.bytesPerLine) {
      if (at >= end) return std::nullopt;
      uint8_t b = bytes[at++];
      int run = 1;
      // Two set top bits make a count byte, with the length in the low six: 0xC1 0xC8 is one pixel
      // of colour 200. A count of zero adds nothing but still uses two bytes, so the loop ends.
      if ((b & 0xC0) == 0xC0) {
        run = b & 0x3F;
        if (at >= end) return std::nullopt;
        b = bytes[at++];
      }
      line.insert(line.end(), run, b);
    }
    // Bytes past the width are row padding, or a run that overshot the row, and are dropped.
    p.pixels.insert(p.pixels.end(), line.begin(), line.begin() + p.width);
  }
  // The file stores red, green, blue, while PaletteEntry is filled in the reverse order.
  for (int i = 0; i < 256; ++i)
    p.palette[i] = PaletteEntry{bytes[end + 3 * i + 2], bytes[end + 3 * i + 1], bytes[end + 3 * i], 0};
  return p;
}

// Low byte first; the caller makes sure that at + 1 is inside the vector.
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

class SpriteImagesTest : public ::testing::Test {
 protected:
  SpriteImagesTest() {
    // The first component differs in every entry and never equals the third, so shifted entries or
    // swapped channels show up in a comparison.
    for (int i = 0; i < 256; ++i)
      g.Palette[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7),
                                  static_cast<uint8_t>(255 - i), 0};
    g.LoadTile(MakePatternTile([](int r, int c) { return static_cast<uint8_t>(r * 64 + c); }));
    // Sums wrap at 256 and land both in and out of the water colours: (0, 0) is 90, (2, 0) is 96.
    g.Source = MakePatternTile([](int r, int c) { return static_cast<uint8_t>(r * 3 + c * 5 + 90); });
  }
  SpriteGenerator g;
};

}  // namespace

TEST_F(SpriteImagesTest, TilePcxIs9088BytesOfSingleRunsAndDecodesBack) {
  for (int selector : {SelectMix, SelectSource}) {
    std::vector<uint8_t> bytes;
    g.WriteTilePcx(bytes, selector);
    // 128 header + 4096 pixels of two bytes + 768 palette. The size is fixed because equal
    // neighbours are not joined into longer runs.
    ASSERT_EQ(bytes.size(), 9088u);
    const uint8_t head[] = {10, 5, 1, 8, 0, 0, 0, 0, 63, 0, 63, 0, 144, 0, 144, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], head[i]) << i;
    for (int i = 16; i < 65; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[65], 1);
    EXPECT_EQ(le16(bytes, 66), 64);
    EXPECT_EQ(le16(bytes, 68), 1);
    for (int i = 70; i < 128; ++i) EXPECT_EQ(bytes[i], 0) << i;
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(bytes[128 + 2 * i], 0xC1) << i;
    EXPECT_NE(bytes[128 + 8192], 0x0C);  // the palette follows the image data directly

    const auto pcx = decodePcx(bytes);
    ASSERT_TRUE(pcx);
    EXPECT_EQ(pcx->width, 64);
    EXPECT_EQ(pcx->height, 64);
    const TileRecord& tile = g.Selected(selector);
    EXPECT_TRUE(std::equal(tile.Pixels.begin(), tile.Pixels.end(), pcx->pixels.begin()));
    EXPECT_EQ(pcx->palette, g.Palette);
  }
}

TEST_F(SpriteImagesTest, AnimatedStripHeaderFitsBothFrameCounts) {
  for (bool high : {true, false}) {
    std::vector<uint8_t> bytes;
    g.WriteAnimatedStrip(bytes, SelectSource, high);
    // 14 frames of 64 pixels, or 7 at low quality, side by side in one picture.
    const int width = high ? 896 : 448;
    EXPECT_EQ(bytes.size(), 128u + 64u * width * 2 + 768);
    EXPECT_EQ(le16(bytes, 8), width - 1);
    EXPECT_EQ(le16(bytes, 10), 63);
    EXPECT_EQ(le16(bytes, 66), width);
    const auto pcx = decodePcx(bytes);
    ASSERT_TRUE(pcx);
    ASSERT_EQ(pcx->width, width);
    // Colours outside the water ranges are the same in every frame.
    for (int f = 0; f < width / 64; ++f)
      for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
          const uint8_t v = g.Source.At(r, c);
          // The cycling ranges are 96-109, 114-116, 117-122 and 123-127; 110-113 lie between them
          // but stay still.
          if (v < 96 || v > 127 || (v >= 110 && v <= 113)) {
            ASSERT_EQ(pcx->pixels[r * width + 64 * f + c], v);
          }
        }
  }
}

TEST_F(SpriteImagesTest, WaterColoursCycleThroughTheFrames) {
  // Row r holds colour 96 + r in its first column, for r = 0..31.
  g.Mix = MakePatternTile([](int r, int) { return static_cast<uint8_t>(r < 32 ? 96 + r : 5); });
  std::vector<uint8_t> hq, lq;
  g.WriteAnimatedStrip(hq, SelectMix, true);
  g.WriteAnimatedStrip(lq, SelectMix, false);
  const auto high = decodePcx(hq), low = decodePcx(lq);
  ASSERT_TRUE(high && low);
  // The row picks the colour and 64 * f the frame, so this reads what one source colour has become
  // in frame f.
  auto frame = [](const Pcx& p, int f, int colour) { return p.pixels[(colour - 96) * p.width + 64 * f]; };
  for (int f = 0; f < 14; ++f) {
    EXPECT_EQ(frame(*high, f, 96), 96 + f);
    EXPECT_EQ(frame(*high, f, 110), 110);
    EXPECT_EQ(frame(*high, f, 114), 114 + f % 3);
    EXPECT_EQ(frame(*high, f, 117), 117 + f % 6);
    // 127 is the last of the five colours 123-127, at offset 4: frame 0 shows 127, frame 1 wraps
    // to 123.
    EXPECT_EQ(frame(*high, f, 127), 123 + (4 + f) % 5);
  }
  EXPECT_EQ(frame(*low, 0, 96), 96);
  EXPECT_EQ(frame(*low, 0, 97), 96);
  EXPECT_EQ(frame(*low, 1, 96), 96);  // merged pairs hold each colour for two entries
  EXPECT_EQ(frame(*low, 1, 97), 98);
  EXPECT_EQ(frame(*low, 0, 127), 125);
}

TEST(WaterAnimation, OnlyTheCycledRangesMove) {
  for (bool high : {true, false}) {
    const auto start = WaterAnimationStart(high);
    auto t = start;
    // 14 steps are one full turn only for the 14-entry range. Ranges of 3, 6 and 5 entries end 2,
    // 2 and 4 places on, so they are not compared with the start.
    for (int f = 0; f < 14; ++f) {
      WaterAnimationStep(t);
      for (int i = 0; i < 256; ++i) {
        if (i < 96 || i > 127 || (i >= 110 && i <= 113)) {
          ASSERT_EQ(t[i], i);
        }
      }
    }
    // The 14 entries of the long range have gone round once.
    for (int i = 96; i <= 109; ++i) EXPECT_EQ(t[i], start[i]);
  }
}

TEST_F(SpriteImagesTest, TileBmpIs5174BytesAndDecodesBack) {
  std::vector<uint8_t> bytes;
  g.WriteTileBmp(bytes, SelectSource);
  // 54 header bytes + 256 palette entries of four bytes + 4096 pixels; the pixels therefore start
  // at 1078.
  ASSERT_EQ(bytes.size(), 5174u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(le16(bytes, 2), 5174);
  EXPECT_EQ(le16(bytes, 10), 1078);
  EXPECT_EQ(le16(bytes, 46), 256);
  // BMP rows run bottom to top, so the first stored pixel is row 63, column 0.
  EXPECT_EQ(bytes[1078], g.Source.At(63, 0));
  const auto picture = DecodeBmp8(bytes);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(std::equal(g.Source.Pixels.begin(), g.Source.Pixels.end(), picture->Pixels.begin()));
  EXPECT_EQ(picture->Colours, g.Palette);
}

TEST_F(SpriteImagesTest, SpritePictureNeedsASpriteAndResynthesisesMix) {
  SystemRandom random;
  SpriteGenerator empty;
  EXPECT_FALSE(empty.SpritePicture(SelectSource, random));

  // With these statistics every synthesised pixel comes out as 42 whatever the random draws, which
  // makes the result predictable.
  g.StatColours = {0, 42};
  g.StatCounts = {1, 1};
  const auto mix = g.SpritePicture(SelectMix, random);
  ASSERT_TRUE(mix);
  for (uint8_t v : mix->Pixels) EXPECT_EQ(v, 42);
  const auto source = g.SpritePicture(SelectSource, random);
  ASSERT_TRUE(source);
  EXPECT_TRUE(std::equal(g.Source.Pixels.begin(), g.Source.Pixels.end(), source->Pixels.begin()));
}

TEST_F(SpriteImagesTest, TilePictureRedrawsWithoutSynthesisingAgain) {
  SpriteGenerator empty;
  EXPECT_FALSE(empty.TilePicture(SelectMix));

  // Statistics that a synthesis would paint over the whole Mix.
  g.StatColours = {0, 42};
  g.StatCounts = {1, 1};
  // A marker pixel: a synthesis would turn it into 42. Tiles are addressed by row and column,
  // pictures by x and y, hence At(4, 3) below.
  g.Mix.At(3, 4) = 7;
  const TileRecord mix = g.Mix;
  for (int redraw = 0; redraw < 2; ++redraw) {
    const auto picture = g.TilePicture(SelectMix);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->At(4, 3), 7);
    EXPECT_EQ(g.Mix, mix);
  }
  const auto source = g.TilePicture(SelectSource);
  ASSERT_TRUE(source);
  EXPECT_TRUE(std::equal(g.Source.Pixels.begin(), g.Source.Pixels.end(), source->Pixels.begin()));
}

TEST_F(SpriteImagesTest, PictureBmpShowsTheExternalPictureOnlyWhenLoaded) {
  std::vector<uint8_t> bytes;
  g.WritePictureBmp(bytes);
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(g.PicturePicture());

  // A 6 x 3 picture as loaded: its rows are 8 bytes, its stored palette counted 16 colours.
  g.PictureHeader.Type = 0x4D42;
  g.PictureHeader.Width = 6;
  g.PictureHeader.Height = 3;
  g.PictureHeader.BitCount = 8;
  g.PictureHeader.Planes = 1;
  g.PictureHeader.ColoursUsed = 16;
  g.PictureHeader.DataOffset = 118;
  // Six pixels are padded to a multiple of four bytes, and the pixel buffer keeps that padding: 8
  // x 3 = 24.
  g.PictureWidth = 8;
  g.PictureHeight = 3;
  g.PicturePixels.resize(24);
  // Gives 24 different values, 200 to 223, so a swapped axis or a shifted row cannot go unnoticed.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 3; ++y) g.PictureAt(x, y) = static_cast<uint8_t>(200 + x * 3 + y);
  g.PictureLoaded = true;
  g.WritePictureBmp(bytes);
  // The full 256-colour palette is written although the loaded header counts 16, so the data
  // offset moves from 118 to 1078.
  ASSERT_EQ(bytes.size(), 1078u + 24);
  EXPECT_EQ(le16(bytes, 10), 1078);
  EXPECT_EQ(bytes[1078], 202);  // bottom row first: x 0, y 2
  EXPECT_EQ(bytes[1078], g.PictureAt(0, 2));
  const auto picture = g.PicturePicture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width, 6);
  EXPECT_EQ(picture->Height, 3);
  // Only the six real columns are compared; the two padding columns are not part of the picture.
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(picture->At(x, y), g.PictureAt(x, y));
      EXPECT_EQ(picture->Colours[picture->At(x, y)], g.Palette[g.PictureAt(x, y)]);
    }

  // Pixels that do not match the stated size are not written.
  g.PicturePixels.pop_back();
  // Clears the earlier output, so that an empty vector proves this call wrote nothing.
  bytes.clear();
  g.WritePictureBmp(bytes);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(SpriteImagesTest, SavedPcxFilesAreWholeAndUnwritableOnesReported) {
  TempDir dir;
  Message error;
  ASSERT_TRUE(g.SaveTilePcx(dir.File("tile.pcx"), SelectSource, &error)) << error.En;
  ASSERT_TRUE(g.SaveAnimatedStrip(dir.File("water.pcx"), SelectSource, false, &error)) << error.En;
  std::vector<uint8_t> tile, strip;
  g.WriteTilePcx(tile, SelectSource);
  g.WriteAnimatedStrip(strip, SelectSource, false);
  // The saved files must match the in-memory writers byte for byte, so the format tests above hold
  // for them too.
  EXPECT_EQ(ReadWholeFile(dir.File("tile.pcx")), tile);
  EXPECT_EQ(ReadWholeFile(dir.File("water.pcx")), strip);

  // The parent folder does not exist; the message must name the full path in both languages.
  EXPECT_FALSE(g.SaveTilePcx(dir.File("missing/tile.pcx"), SelectSource, &error));
  EXPECT_EQ(error.En, dir.File("missing/tile.pcx") + ": no such file or folder");
  EXPECT_EQ(error.Ru, dir.File("missing/tile.pcx") + ": нет такого файла или папки");
}
