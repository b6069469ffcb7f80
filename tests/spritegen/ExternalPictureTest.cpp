// External pictures: reading 256-colour BMPs, fitting them into a map palette, cutting windows,
// and the commands that load and pick them.
#include <gtest/gtest.h>

#include "SpriteFixtures.h"
#include "TestSupport.h"
#include "common/Workspace.h"
#include "mapfiles/MaxMap.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetCommands.h"

namespace {

// The defaults describe a readable picture: 4 x 2 pixels, 8 bits, uncompressed, with a row width
// that needs no fill bytes. A test changes the fields it is about and leaves the rest.
struct BmpSpec {
  int32_t width = 4;
  int32_t height = 2;
  uint16_t bits = 8;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;  // 0: 256 entries
  uint32_t infoSize = 40;
  const char* type = "BM";
};

// Stored rows as given (bottom row first), palette entry i = (i, 2i, 255 - i) as blue, green, red.
std::vector<uint8_t> makeBmp(const BmpSpec& s, const std::vector<uint8_t>& rows) {
  const uint32_t entries = s.coloursUsed ? s.coloursUsed : 256;
  ByteWriter w;
  w.U8(static_cast<uint8_t>(s.type[0]));
  w.U8(static_cast<uint8_t>(s.type[1]));
  // The pixels follow the 14-byte file header, the info header and 4 bytes per palette entry: 14 +
  // 40 + 1024 = 1078 by default. The lower limit of 40 is needed because the fields below take 40
  // bytes even when infoSize claims fewer.
  const uint32_t offset = 14 + std::max<uint32_t>(s.infoSize, 40) + 4 * entries;
  w.U32(offset + static_cast<uint32_t>(rows.size()));
  w.U32(0);
  w.U32(offset);
  // The size is written as the spec states it, even if it disagrees with the bytes that follow;
  // the rejection test uses this for a header that claims 12 bytes.
  w.U32(s.infoSize);
  w.I32(s.width);
  w.I32(s.height);
  w.U16(1);
  w.U16(s.bits);
  w.U32(s.compression);
  w.U32(static_cast<uint32_t>(rows.size()));
  w.I32(2835);
  w.I32(2835);
  w.U32(s.coloursUsed);
  w.U32(0);
  // The extra header bytes are not zero, so a reader that looks for the palette straight after the
  // first 40 bytes gets visibly wrong colours.
  if (s.infoSize > 40) w.Fill(s.infoSize - 40, 0xAB);
  for (uint32_t i = 0; i < entries; ++i) {
    w.U8(static_cast<uint8_t>(i));
    // The doubled green value wraps above entry 127: entry 200 gets 400 - 256 = 144. Blue alone
    // keeps the entries distinct.
    w.U8(static_cast<uint8_t>(2 * i));
    w.U8(static_cast<uint8_t>(255 - i));
    w.U8(0);
  }
  w.Bytes(rows);
  return std::move(w.Buffer());
}

// A square picture of side pixels whose pixel (x, y) is colour(x, y), bottom-up.
std::vector<uint8_t> squareBmp(int side, uint8_t (*colour)(int, int)) {
  // No fill bytes are added to the rows, so side must be a multiple of 4, as BMP rows are stored
  // in units of 4 bytes. The callers pass 64.
  std::vector<uint8_t> rows;
  for (int y = side - 1; y >= 0; --y)
    for (int x = 0; x < side; ++x) rows.push_back(colour(x, y));
  BmpSpec spec;
  spec.width = spec.height = side;
  return makeBmp(spec, rows);
}

// A picture generator holding width x height pixels (x, y) of colour(x, y) with the given palette.
void holdPicture(SpriteGenerator& g, int width, int height, const std::function<uint8_t(int, int)>& colour) {
  // This fills the fields directly and bypasses the loader. The palette is not touched, so a test
  // that depends on colours sets g.Palette itself.
  g.PictureWidth = width;
  g.PictureHeight = height;
  // The array gets its full size here, before PictureAt writes into it in the loop.
  g.PicturePixels.assign(static_cast<size_t>(width) * height, 0);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) g.PictureAt(x, y) = colour(x, y);
  g.PictureLoaded = true;
}

// Makes the smallest map that the commands accept as open: size, one tile, palette, cells and the
// Loaded flag. Without this call they refuse to work.
void loadMap(MaxMap& map) {
  map.SetSize(ClassicMapSide, ClassicMapSide);
  AddTile(map, TileRecord{});
  for (int i = 0; i < 256; ++i)
    map.Palette[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 1, 0};
  map.BuildCells();
  map.Loaded = true;
}

}  // namespace

TEST(ExternalPicture, LoadPictureReadsRowsAndPadding) {
  RecordingHost host;
  SpriteGenerator g;
  BmpSpec spec;
  spec.width = 5;
  spec.height = 2;
  // Just 12 palette entries are stored, so the pixels start at 14 + 40 + 48 = 102 instead of 1078,
  // and the loader has to follow the count.
  spec.coloursUsed = 12;
  // Stored rows are 8 bytes: the 3 fill bytes become columns 5..7.
  const std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0, 0};
  ASSERT_TRUE(g.LoadPictureBytes(makeBmp(spec, rows), "odd.bmp", host));
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_TRUE(g.PictureLoaded);
  // The width held is the stored row length, 5 rounded up to 8, and not the 5 of the header, which
  // PictureHeader still reports below.
  EXPECT_EQ(g.PictureWidth, 8);
  EXPECT_EQ(g.PictureHeight, 2);
  EXPECT_EQ(g.PictureAt(0, 1), 1);  // the first stored row is the bottom one
  EXPECT_EQ(g.PictureAt(7, 1), 8);
  EXPECT_EQ(g.PictureAt(0, 0), 9);
  EXPECT_EQ(g.PictureAt(2, 0), 11);
  EXPECT_EQ(g.PicturePalette[11], (PaletteEntry{11, 22, 244, 0}));
  // Entries beyond the stored 12 are left empty; they must not be filled from the pixel bytes that
  // follow the palette.
  EXPECT_EQ(g.PicturePalette[12], PaletteEntry{});
  EXPECT_EQ(g.Palette, g.PicturePalette);
  // The kept header is not a plain copy. The file's own offset was 102, while the header held in
  // memory says 1078, the offset for a full palette of 256 entries. Width and ColoursUsed keep the
  // file's values.
  EXPECT_EQ(g.PictureHeader.DataOffset, 1078u);
  EXPECT_EQ(g.PictureHeader.Width, 5);
  EXPECT_EQ(g.PictureHeader.ColoursUsed, 12u);
}

TEST(ExternalPicture, LoadPictureReadsTopDownAndLargerHeaders) {
  RecordingHost host;
  SpriteGenerator g;
  BmpSpec spec;
  // A negative height means that the top row is stored first, so the first byte belongs to (0, 0),
  // and the height held is the positive 2.
  spec.height = -2;
  spec.infoSize = 124;
  ASSERT_TRUE(g.LoadPictureBytes(makeBmp(spec, {1, 2, 3, 4, 5, 6, 7, 8}), "v5.bmp", host));
  EXPECT_EQ(g.PictureHeight, 2);
  EXPECT_EQ(g.PictureAt(0, 0), 1);
  EXPECT_EQ(g.PictureAt(3, 1), 8);
  // The longer header puts 84 more bytes before the palette. Had they been read as colours, entry
  // 1 would be 0xAB in its components.
  EXPECT_EQ(g.PicturePalette[1], (PaletteEntry{1, 2, 254, 0}));
}

TEST(ExternalPicture, LoadPictureRejectsWhatItCannotRead) {
  const std::vector<uint8_t> rows(8, 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;  // expected start of the message
  };
  // Each of these specs departs from the readable default in one field, so the refusal can be put
  // down to that field.
  BmpSpec bits24, rle, notBm, core, tooManyColours, empty;
  bits24.bits = 24;
  rle.compression = 1;
  notBm.type = "BA";
  core.infoSize = 12;
  tooManyColours.coloursUsed = 257;
  empty.width = 0;
  std::vector<uint8_t> truncatedRows = makeBmp(BmpSpec{}, rows);
  // One byte is missing from the 4 * 2 = 8 needed, which gives the "8 bytes but only 7" of the
  // message.
  truncatedRows.pop_back();
  std::vector<uint8_t> truncatedPalette = makeBmp(BmpSpec{}, rows);
  // The headers take 54 bytes and a full palette 1024, so keeping 1000 ends the file inside the
  // palette.
  truncatedPalette.resize(54 + 1000);
  std::vector<uint8_t> shortHeaders = makeBmp(BmpSpec{}, rows);
  // Thirty bytes still hold the mark, the sizes and the bit depth, but the compression field is
  // cut off. The file looks like a 256-colour BMP and must be reported as damaged, not as the
  // wrong kind.
  shortHeaders.resize(30);
  BmpSpec huge;
  huge.width = 1 << 30;
  // The picture would need 2^60 bytes. In 32 bits that product wraps to 0 and any file would seem
  // long enough, so the size has to be worked out in a wider type and checked before memory is
  // taken.
  huge.height = 1 << 30;
  // The exact text, and the file on the next line.
  const char* const notBmp256 = "File must be 256 color BMP\r\nx.bmp";
  // Formats that are not supported share one message, while a supported format with missing or
  // senseless data gets a message that says which part is wrong.
  const Case cases[] = {
      {"24 bits", makeBmp(bits24, rows), notBmp256},
      {"RLE8", makeBmp(rle, rows), notBmp256},
      {"not BM", makeBmp(notBm, rows), notBmp256},
      {"core header", makeBmp(core, rows), notBmp256},
      {"257 colours", makeBmp(tooManyColours, rows), notBmp256},
      {"one byte", {0x42}, notBmp256},
      {"no size", makeBmp(empty, rows), "Picture \"x.bmp\" is damaged: its size 0 x 2"},
      {"short headers", shortHeaders, "Picture \"x.bmp\" is damaged: it ends inside its headers"},
      {"short palette", truncatedPalette, "Picture \"x.bmp\" is damaged: its palette"},
      {"short rows", truncatedRows, "Picture \"x.bmp\" is damaged: its pixel rows need 8 bytes but only 7"},
      {"huge", makeBmp(huge, rows), "Picture \"x.bmp\" is damaged: its pixel rows need"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    SpriteGenerator g;
    // The generator starts with a loaded picture and a marked palette entry. This shows that a
    // failed load clears PictureLoaded but keeps the old size, pixels and palette.
    holdPicture(g, 4, 4, [](int, int) { return uint8_t{77}; });
    g.Palette[1] = PaletteEntry{5, 5, 5, 0};
    EXPECT_FALSE(g.LoadPictureBytes(c.bytes, "x.bmp", host));
    EXPECT_FALSE(g.PictureLoaded);
    ASSERT_EQ(host.Messages.size(), 1u);
    // A search from the end limited to position 0 can match just at the start, so this tests how
    // the message begins.
    EXPECT_EQ(host.Messages[0].rfind(c.message, 0), 0u) << host.Messages[0];
    // Nothing else of the generator changed.
    EXPECT_EQ(g.PictureWidth, 4);
    EXPECT_EQ(g.PicturePixels, std::vector<uint8_t>(16, 77));
    EXPECT_EQ(g.Palette[1], (PaletteEntry{5, 5, 5, 0}));
  }
}

TEST(ExternalPicture, LoadPictureFromAFile) {
  TempDir dir;
  RecordingHost host;
  SpriteGenerator g;
  EXPECT_FALSE(g.LoadPicture(dir.File("none.bmp"), host));
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_NE(host.Messages[0].find("none.bmp"), std::string::npos);
  // The file is stored as Pic.BMP and asked for below as pic.bmp, which on a case-sensitive file
  // system needs a search of the folder.
  ASSERT_TRUE(WriteFileAtomic(dir.File("Pic.BMP"), squareBmp(64, [](int x, int) { return uint8_t(x); })));
  // A name differing in letter case finds the file.
  ASSERT_TRUE(g.LoadPicture(dir.File("pic.bmp"), host));
  EXPECT_EQ(g.PictureAt(63, 0), 63);
}

TEST(ExternalPicture, ColoursSimilar) {
  struct Case {
    uint8_t a, b;
    bool similar;
  };
  // The limits are tested from both sides. Next to 100 a difference of 5 passes and 6 does not;
  // next to 255, 12 passes and 13 does not, in line with 5 % of 255 = 12.75. Zero, where a share
  // of the value would allow nothing, also accepts 12 and refuses 13. Swapping 95 and 100 changes
  // nothing.
  const Case cases[] = {{0, 0, true},     {0, 12, true},    {13, 0, false},  {100, 95, true},
                        {95, 100, true},  {100, 94, false}, {98, 100, true}, {102, 100, true},
                        {255, 243, true}, {255, 242, false}};
  for (const Case& c : cases)
    EXPECT_EQ(ColoursSimilar(c.a, c.b, 0.05), c.similar) << int(c.a) << ", " << int(c.b);
}

TEST(ExternalPicture, FitToPaletteExactNearAndFree) {
  RecordingHost host;
  ColourPalette map{};
  for (int i = 0; i < 256; ++i) map[i] = PaletteEntry{static_cast<uint8_t>(i), 1, 2, 0};
  map[40] = PaletteEntry{10, 20, 30, 0};
  map[20] = PaletteEntry{11, 21, 31, 0};   // 9..31 are never matched
  map[120] = PaletteEntry{12, 22, 32, 0};  // nor is 96..127
  map[230] = PaletteEntry{50, 60, 70, 0};
  map[235] = PaletteEntry{50, 60, 70, 0};
  // Green and red are each 2 away from the picture's 100, within the 5 % allowed, so this entry is
  // a near match but not an exact one.
  map[170] = PaletteEntry{100, 102, 98, 0};  // blue, green, red

  SpriteGenerator g;
  g.Palette = ColourPalette{};
  g.Palette[1] = PaletteEntry{10, 20, 30, 0};     // exactly 40
  g.Palette[2] = PaletteEntry{50, 60, 70, 0};     // exactly 230 and 235: the highest wins
  g.Palette[3] = PaletteEntry{100, 100, 100, 0};  // near 170
  g.Palette[4] = PaletteEntry{11, 21, 31, 0};     // only in 20: a free entry
  g.Palette[5] = PaletteEntry{12, 22, 32, 0};     // only in 120: the next free entry
  // Column x holds colour x + 1, so the five columns use palette entries 1 to 5 in the order in
  // which they were set.
  holdPicture(g, 5, 2, [](int x, int) { return static_cast<uint8_t>(x + 1); });
  // The fit works from the statistics made here, so this has to run after the pixels are in place
  // and before FitToPalette.
  g.PrepareFitStatistics();
  ASSERT_TRUE(g.FitToPalette(map, host));
  EXPECT_TRUE(host.Messages.empty());
  // Columns 0 and 1 are exact matches, with 235 preferred to 230, and column 2 is the near match.
  // The last two find no usable entry and take free ones, handed out downwards from 159.
  const uint8_t expected[5] = {40, 235, 170, 159, 158};
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(g.PictureAt(x, y), expected[x]) << x;
  // The new palette: the picture's colours at their entries, 9..31 and 96..127 from the map.
  EXPECT_EQ(g.Palette[170], (PaletteEntry{100, 100, 100, 0}));
  EXPECT_EQ(g.Palette[159], (PaletteEntry{11, 21, 31, 0}));
  EXPECT_EQ(g.Palette[40], map[40]);
  EXPECT_EQ(g.Palette[20], map[20]);
  EXPECT_EQ(g.Palette[120], map[120]);
  // No pixel uses entry 200 and it is outside the two ranges copied from the map, so it is emptied
  // and does not keep the map's colour.
  EXPECT_EQ(g.Palette[200], PaletteEntry{});
  // Both palettes are replaced together, so the remapped pixels mean the same colours through
  // either one.
  EXPECT_EQ(g.PicturePalette, g.Palette);
}

TEST(ExternalPicture, ExactMatchesTakeTheHighestEntryOfTheirRanges) {
  const PaletteEntry colour{10, 20, 30, 0};
  struct Case {
    std::vector<int> equalEntries;  // map entries holding the picture's colour
    int expected;
  };
  // Entries 33, 63, 160 and 255 can be matched, 32 and 100 cannot. When the colour stands just in
  // one of those two, it counts as new and goes to the first free entry, 159.
  const Case cases[] = {
      {{40}, 40},  {{40, 200}, 200}, {{33, 63}, 63}, {{33}, 33},
      {{32}, 159}, {{100}, 159},     {{160}, 160},   {{255, 34}, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RecordingHost host;
    ColourPalette map{};
    // The filler has 200 where the picture's colour has 10 and 20, too far apart for a near match,
    // so the result depends on the equal entries alone.
    for (int i = 0; i < 256; ++i) map[i] = PaletteEntry{200, 200, static_cast<uint8_t>(i), 0};
    for (int i : c.equalEntries) map[i] = colour;
    SpriteGenerator g;
    g.Palette[7] = colour;
    holdPicture(g, 1, 1, [](int, int) { return uint8_t{7}; });
    g.PrepareFitStatistics();
    ASSERT_TRUE(g.FitToPalette(map, host));
    EXPECT_EQ(g.PictureAt(0, 0), c.expected);
  }
}

TEST(ExternalPicture, FitFailsWithMoreColoursThanFreeEntries) {
  RecordingHost host;
  ColourPalette map{};
  // The map is white throughout and the picture's colours have zero green and red, so nothing
  // matches and every colour asks for a free entry.
  for (int i = 0; i < 256; ++i) map[i] = PaletteEntry{255, 255, 255, 0};
  SpriteGenerator g;
  for (int i = 0; i < 256; ++i) g.Palette[i] = PaletteEntry{static_cast<uint8_t>(i), 0, 0, 0};
  // Colours 160..224: 65 new colours whose own indices never block a free entry.
  holdPicture(g, 65, 1, [](int x, int) { return static_cast<uint8_t>(160 + x); });
  g.PrepareFitStatistics();
  // The copy is taken after the statistics and before the first fit, because even a failed fit
  // changes pixels. Both fits therefore start from the same state.
  SpriteGenerator named = g;
  EXPECT_FALSE(g.FitToPalette(map, host));
  EXPECT_EQ(host.Messages, std::vector<std::string>{TooManyColoursMessage.En});
  RecordingHost namedHost;
  EXPECT_FALSE(named.FitToPalette(map, namedHost, "sky.bmp"));
  // With a file name given, the same message is followed by that name on a line of its own.
  EXPECT_EQ(namedHost.Messages, std::vector<std::string>{std::string(TooManyColoursMessage.En) + "\r\nsky.bmp"});
  EXPECT_EQ(std::string(TooManyColoursMessage.Ru).rfind("Не получается. В картинке больше цветов", 0), 0u);
  EXPECT_EQ(std::string(TooManyColoursMessage.En).rfind("Not possible.", 0), 0u);
  // The first 64 colours were remapped before the fit ran out.
  EXPECT_EQ(g.PictureAt(0, 0), 159);
  // The last column held 160 + 64 = 224, the 65th colour. No entry was left for it, so its pixel
  // keeps the old number although the others have changed.
  EXPECT_EQ(g.PictureAt(64, 0), 224);

  RecordingHost again;
  // One colour fewer and the fit succeeds, which together with the failure above sets the limit at
  // 64 new colours.
  holdPicture(g, 64, 1, [](int x, int) { return static_cast<uint8_t>(160 + x); });
  g.PrepareFitStatistics();
  EXPECT_TRUE(g.FitToPalette(map, again));
}

TEST(ExternalPicture, CutWindow) {
  RecordingHost host;
  SpriteGenerator g;
  // The picture is exactly one window in size, so (0, 0) is the one position that fits. Weighing y
  // double makes swapped rows and columns visible.
  holdPicture(g, 64, 64, [](int x, int y) { return static_cast<uint8_t>(x + 2 * y); });
  // A cut replaces the pixels of Source but must keep the passability set beforehand.
  g.Source.Passability = PassWater;
  ASSERT_TRUE(g.CutWindow(0, 0, host));
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_EQ(g.Source.At(0, 5), 5);  // row 0, column 5: pixel (5, 0)
  EXPECT_EQ(g.Source.At(3, 0), 6);  // row 3, column 0: pixel (0, 3)
  EXPECT_EQ(g.Source.Passability, PassWater);
  const TileRecord cut = g.Source;
  // The first three positions miss by a single pixel, to the right, below and to the left; the
  // last lies wholly above the picture. A failed cut still records the position asked for in
  // WindowX and WindowY, but leaves Source alone.
  for (const Point at : {MakePoint(1, 0), MakePoint(0, 1), MakePoint(-1, 0), MakePoint(0, -64)}) {
    EXPECT_FALSE(g.CutWindow(at.x, at.y, host));
    EXPECT_EQ(g.WindowX, at.x);
    EXPECT_EQ(g.WindowY, at.y);
  }
  EXPECT_EQ(host.Messages, std::vector<std::string>(4, "Out of range"));
  EXPECT_EQ(g.Source, cut);
}

TEST(ExternalPicture, PickCutsTheGridSquareUnderThePointer) {
  RecordingHost host;
  Workspace ws(host, "/nonexistent");
  loadMap(*ws.CurrentMap);
  // A map is open but no picture generator exists yet: the pick returns false without a message.
  EXPECT_FALSE(CutExternalPictureAt(ws, MakePoint(10, 10), MakePoint(0, 0)));
  EXPECT_TRUE(host.Messages.empty());

  ws.ExtPicGenerator = std::make_unique<SpriteGenerator>();
  SpriteGenerator& picture = *ws.ExtPicGenerator;
  // The four 64 x 64 quarters have the constant colours 1 and 2 above, 3 and 4 below, so one pixel
  // tells which window was cut.
  holdPicture(picture, 128, 128, [](int x, int y) { return static_cast<uint8_t>(1 + x / 64 + 2 * (y / 64)); });
  // The picture dragged 64 pixels right: the square at view x 64..127 shows picture x 0..63.
  EXPECT_EQ(ExternalPictureWindowAt(MakePoint(100, 70), MakePoint(64, 0)), MakePoint(0, 64));
  // The pointer (100, 70) is in the grid square that starts at (64, 64). Less the drag of (64, 0)
  // this is picture position (0, 64), the lower left quarter, colour 3.
  ASSERT_TRUE(CutExternalPictureAt(ws, MakePoint(100, 70), MakePoint(64, 0)));
  EXPECT_EQ(picture.Source.At(0, 0), 3);
  // Dragged by 30: the grid square no longer lines up with the picture's left edge.
  EXPECT_FALSE(CutExternalPictureAt(ws, MakePoint(10, 10), MakePoint(30, 0)));
  // The grid square under x = 200 starts at 192, beyond the picture's width of 128. In the call
  // before, square 0 less the drag of 30 gives -30, which is off the left edge.
  EXPECT_FALSE(CutExternalPictureAt(ws, MakePoint(200, 0), MakePoint(0, 0)));
  EXPECT_EQ(host.Messages, std::vector<std::string>(2, "Out of range"));
  EXPECT_EQ(picture.Source.At(0, 0), 3);
  // A picture that failed to load leaves nothing to cut, though the old pixels are still held.
  picture.PictureLoaded = false;
  EXPECT_FALSE(CutExternalPictureAt(ws, MakePoint(0, 0), MakePoint(0, 0)));
  // The count is still two: with no loaded picture the pick is refused silently, not reported as
  // out of range.
  EXPECT_EQ(host.Messages.size(), 2u);
  picture.PictureLoaded = true;

  // An obstacle block whose lower windows do not fit is reported once.
  host.Messages.clear();
  // This selects the lower left quarter, so the second row of the 2 x 2 block below would begin at
  // y = 128, just past the picture.
  ASSERT_TRUE(CutExternalPictureAt(ws, MakePoint(0, 64), MakePoint(0, 0)));
  ASSERT_TRUE(TakePictureWindow(ws, PickTarget::Obstacle, 2, 2));
  EXPECT_EQ(host.Messages, std::vector<std::string>{"Out of range"});
  // Two windows failed but one message was given, and the call still succeeds with the two upper
  // cells that fitted.
  EXPECT_EQ(ws.Tilesets->Current->Editor.Cells, (std::vector<Point>{{0, 0}, {1, 0}}));
}

TEST(ExternalPicture, LoadExternalPictureNeedsAMapAndDropsAFailedFit) {
  TempDir dir;
  RecordingHost host;
  Workspace ws(host, dir.Path());
  // Eight colours are few enough to fit. The second picture runs through x + 64 * (y % 4), which
  // reaches all 256 values and so exceeds the free entries.
  ASSERT_TRUE(WriteFileAtomic(dir.File("few.bmp"), squareBmp(64, [](int x, int) { return uint8_t(x % 8); })));
  ASSERT_TRUE(WriteFileAtomic(dir.File("many.bmp"),
                              squareBmp(64, [](int x, int y) { return uint8_t(x + 64 * (y % 4)); })));
  EXPECT_FALSE(LoadExternalPicture(ws, dir.File("few.bmp")));
  EXPECT_EQ(host.Messages, std::vector<std::string>{OpenMapFirstMessage.En});
  // The refusal comes before a generator is made, so nothing is left behind to clean up.
  EXPECT_FALSE(ws.ExtPicGenerator);

  loadMap(*ws.CurrentMap);
  host.Messages.clear();
  ASSERT_TRUE(LoadExternalPicture(ws, dir.File("few.bmp")));
  ASSERT_TRUE(ws.ExtPicGenerator);
  EXPECT_TRUE(ws.ExtPicGenerator->PictureLoaded);
  // Colour 0 of the BMP is pure red, which the map lacks, so it moves to the first free entry,
  // 159.
  EXPECT_EQ(ws.ExtPicGenerator->PictureAt(0, 0), 159);

  // A picture that does not load keeps the generator; a failed fit destroys it.
  EXPECT_FALSE(LoadExternalPicture(ws, dir.File("none.bmp")));
  ASSERT_TRUE(ws.ExtPicGenerator);
  // The generator from the earlier load is still there, but its picture no longer counts as
  // loaded. Code using it has to check the flag as well as the pointer.
  EXPECT_FALSE(ws.ExtPicGenerator->PictureLoaded);
  host.Messages.clear();
  EXPECT_FALSE(LoadExternalPicture(ws, dir.File("many.bmp")));
  // By the time a fit fails, some pixels may already be remapped, so the generator is dropped as a
  // whole. Pointers or references to it must not be kept across this call.
  EXPECT_FALSE(ws.ExtPicGenerator);
  EXPECT_EQ(host.Messages,
            std::vector<std::string>{WithFileName(TooManyColoursMessage.En, dir.File("many.bmp"))});
}

TEST(ExternalPicture, TakePictureWindowPutsTheWindowIntoItsTarget) {
  RecordingHost host;
  Workspace ws(host, "/nonexistent");
  ws.Tilesets = std::make_unique<TilesetLibrary>();
  ws.ExtPicGenerator = std::make_unique<SpriteGenerator>();
  SpriteGenerator& picture = *ws.ExtPicGenerator;
  holdPicture(picture, 128, 128,
              [](int x, int y) { return static_cast<uint8_t>(1 + x / 64 + 2 * (y / 64)); });
  // This marked entry sets the picture's palette apart from an empty one in the comparisons below.
  picture.Palette[1] = PaletteEntry{9, 9, 9, 0};
  // Position (64, 0) is the upper right quarter, so the window to be taken has colour 2
  // throughout.
  ASSERT_TRUE(picture.CutWindow(64, 0, host));

  // No map: a tileset is made, nothing taken.
  EXPECT_FALSE(TakePictureWindow(ws, PickTarget::Water));
  ASSERT_NE(ws.Tilesets->Current, nullptr);
  EXPECT_TRUE(ws.Tilesets->Current->Water.empty());

  loadMap(*ws.CurrentMap);
  // The reference can be bound just now: the refused call above is what created the current
  // tileset.
  Tileset& t = *ws.Tilesets->Current;
  ASSERT_TRUE(TakePictureWindow(ws, PickTarget::Water));
  ASSERT_TRUE(TakePictureWindow(ws, PickTarget::Land));
  ASSERT_EQ(t.Water.size(), 1u);
  ASSERT_EQ(t.Land.size(), 1u);
  EXPECT_EQ(t.Water[0].Tile.At(0, 0), 2);
  // Taking pictures into the tileset also brings the picture's palette along, since the pixel
  // numbers mean nothing without it.
  EXPECT_EQ(t.Palette, picture.Palette);

  ASSERT_TRUE(TakePictureWindow(ws, PickTarget::Beach));
  // Beach does not go to the tileset's lists here but to the main generator, which must end up
  // with the sprite, its palette and fresh colour statistics.
  ASSERT_TRUE(ws.MainSpriteGenerator);
  EXPECT_TRUE(ws.MainSpriteGenerator->SpriteLoaded);
  EXPECT_EQ(ws.MainSpriteGenerator->Source, picture.Source);
  EXPECT_EQ(ws.MainSpriteGenerator->Palette, picture.Palette);
  EXPECT_EQ(ws.MainSpriteGenerator->StatColours, (std::vector<uint16_t>{2}));

  // Back at (0, 0), a 2 x 2 block covers the four quarters exactly. Tile 3 is then the lower right
  // one, colour 4, and is marked as blocked.
  ASSERT_TRUE(picture.CutWindow(0, 0, host));
  ASSERT_TRUE(TakePictureWindow(ws, PickTarget::Obstacle, 2, 2));
  EXPECT_EQ(t.Editor.Width, 2);
  ASSERT_EQ(t.Editor.Tiles.size(), 4u);
  EXPECT_EQ(t.Editor.Tiles[3].At(0, 0), 4);
  EXPECT_EQ(t.Editor.Tiles[3].Passability, PassBlocked);
  EXPECT_TRUE(host.Messages.empty());
}
