/*
 * Checks the byte layout of tilesets in both directions: tilesets built in memory are written to a
 * buffer, the bytes are compared at known offsets, and the buffer is read back and compared with
 * what went in. Later tests cut or forge such buffers and expect the reader to refuse them with a
 * reason. List lengths are stored as the highest index, so -1 stands for an empty list and 1 for
 * two entries. The work is done on buffers in memory, without files on disk.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TilesetTestKit.h"

namespace {

// Also checks that reading stops exactly at the end of the bytes, so a field of the wrong length
// fails here even when the values look right. A failed read is recorded and comes back as null, so
// callers assert the result before they use it.
std::unique_ptr<Tileset> readBack(const std::vector<uint8_t>& bytes) {
  ByteReader in(bytes);
  Message problem;
  auto tileset = ReadTileset(in, &problem);
  EXPECT_TRUE(tileset) << problem.En;
  if (tileset) {
    EXPECT_EQ(in.Position(), bytes.size());
  }
  return tileset;
}

// One bare tileset, without the magic and the tileset count that a whole file has in front;
// offsets into these bytes therefore start at the name.
std::vector<uint8_t> tilesetBytes(const Tileset& tileset) {
  ByteWriter out;
  WriteTileset(tileset, out);
  return out.Buffer();
}

// Reads little-endian. Each byte is widened to uint32_t before the shift, because 0xFF shifted by
// 24 as a plain int would run into the sign bit. FF FF FF FF gives -1. The caller must leave four
// bytes from the offset on.
int32_t int32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// Overwrites four bytes in place, so the offsets behind them stay valid. Going through uint32_t
// lets a negative value shift as a bit pattern: -2 becomes FE FF FF FF.
void putInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

}  // namespace

// The name takes 5 letters and a zero, the four counts follow at offsets 6, 10, 14 and 18, and the
// palette of 256 entries of 4 bytes fills the rest from offset 22.
TEST(TilesetFile, EmptyListsWriteNameFourMinusOnesAndPalette) {
  Tileset tileset;
  tileset.Name = "Empty";
  tileset.Palette[3] = PaletteEntry{1, 2, 3, 0};
  const std::vector<uint8_t> bytes = tilesetBytes(tileset);
  ASSERT_EQ(bytes.size(), 6u + 16 + 1024);
  EXPECT_EQ(std::memcmp(bytes.data(), "Empty\0", 6), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(int32At(bytes, 6 + 4 * i), -1);
  EXPECT_EQ(bytes[6 + 16 + 12], 1);  // entry 3: blue, green, red, 0
  EXPECT_EQ(bytes[6 + 16 + 13], 2);
  EXPECT_EQ(bytes[6 + 16 + 14], 3);

  auto back = readBack(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->LandHigh(), -1);
  EXPECT_EQ(back->WaterHigh(), -1);
  EXPECT_EQ(back->BeachHigh(), -1);
  EXPECT_EQ(back->ObstacleHigh(), -1);
  ExpectSameTileset(tileset, *back);
}

// The path is not part of the stored bytes, so FileName comes back empty; it is the library that
// fills it in after loading.
TEST(TilesetFile, RoundTripKeepsEveryStoredField) {
  auto tileset = MakeSmallTileset("Small");
  auto back = readBack(tilesetBytes(*tileset));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->FileName.empty());
  ExpectSameTileset(*tileset, *back);
}

// The five Cyrillic letters take ten bytes in UTF-8 but one each in the file, which makes six with
// the closing zero.
TEST(TilesetFile, NamesAreWindows1251InTheFileAndUtf8InMemory) {
  Tileset tileset;
  tileset.Name = "Берег";
  const std::vector<uint8_t> bytes = tilesetBytes(tileset);
  const std::vector<uint8_t> expected = {0xC1, 0xE5, 0xF0, 0xE5, 0xE3, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), expected);
  auto back = readBack(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name, "Берег");
}

TEST(TilesetFile, KindByteCarriesAnimate) {
  struct Case {
    uint8_t kind, animate, byte;
  };
  // Without animation the stored byte is the kind plus 100, with it the kind itself. Both kinds
  // are tried both ways, since the reader has to get two fields back out of one byte.
  for (const Case c : {Case{1, 0, 101}, Case{1, 1, 1}, Case{2, 1, 2}, Case{2, 0, 102}}) {
    SCOPED_TRACE(int(c.byte));
    TileSample sprite = c.kind == SpriteKindPicture ? MakePicture(ListWater, 99, c.animate)
                                                    : MakeColourPack(ListWater, {5}, {7}, c.animate);
    ByteWriter out;
    WriteSprite(sprite, out);
    ASSERT_GE(out.Size(), 2u);
    EXPECT_EQ(out.Buffer()[0], c.byte);
    EXPECT_EQ(out.Buffer()[1], ListWater);
    // A picture is kind, list and 4096 pixels. A pack is kind, list, a four-byte count and then
    // two bytes for its single colour: the colour and its weight.
    EXPECT_EQ(out.Size(), c.kind == SpriteKindPicture ? 2u + 4096 : 2u + 4 + 2);
    ByteReader in(out.Buffer());
    auto back = ReadSprite(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind, c.kind);
    EXPECT_EQ(back->Tile.Animate, c.animate);
    EXPECT_EQ(back->Tile.Pixels, sprite.Tile.Pixels);
  }
}

// Marker, Passability and Purity are set to nonzero values, and the pack's pixels to 7, so that
// zeros after reading prove these were not stored. Both sprites share one buffer: the second reads
// correctly only if the first consumed exactly its own bytes.
TEST(TilesetFile, SpriteTrailerAndColourPackPixelsReadAsZero) {
  TileSample sprite = MakePicture(ListLand, 80);
  sprite.Tile.Marker = 1;
  sprite.Tile.Passability = 2;
  sprite.Tile.Purity = 2;
  ByteWriter out;
  WriteSprite(sprite, out);
  TileSample pack = MakeColourPack(ListLand, {9}, {1});
  pack.Tile.Pixels.fill(7);
  WriteSprite(pack, out);
  ByteReader in(out.Buffer());
  auto a = ReadSprite(in);
  auto b = ReadSprite(in);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Tile.Marker, 0);
  EXPECT_EQ(a->Tile.Passability, 0);
  EXPECT_EQ(a->Tile.Purity, 0);
  EXPECT_EQ(b->Tile.Pixels, TileRecord{}.Pixels);
}

TEST(TilesetFile, WeightKeepsItsLowByte) {
  TileSample pack = MakeColourPack(ListLand, {0, 70, 71}, {1, 4000, 255});
  ByteWriter out;
  WriteSprite(pack, out);
  // Kind 2, list 0, highest index 2 in four bytes, then pairs of colour and weight. The weight
  // 4000 is 15 * 256 + 160, so 160 is what remains of it.
  const std::vector<uint8_t> expected = {2, 0, 2, 0, 0, 0, 0, 1, 70, 160, 71, 255};
  EXPECT_EQ(out.Buffer(), expected);
  ByteReader in(out.Buffer());
  auto back = ReadSprite(in);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ColourHigh(), 2);
  EXPECT_EQ(back->Counts, (std::vector<uint16_t>{1, 160, 255}));
  EXPECT_EQ(back->Colours, (std::vector<uint8_t>{0, 70, 71}));
}

// Cell (0, 0) is listed with pictures 10 and 12, cell (1, 0) with 11, 13 and 14. The last of each
// survives, 12 and 14, and the survivors keep their order in the list.
TEST(TilesetFile, DuplicateCellsKeepOnlyTheLastListedTile) {
  Obstacle obstacle =
      MakeObstacle(2, 1, {{{0, 0}, 10}, {{1, 0}, 11}, {{0, 0}, 12}, {{1, 0}, 13}, {{1, 0}, 14}});
  obstacle.Tiles[2].Passability = PassWater;
  ByteWriter out;
  WriteObstacle(obstacle, out);
  ByteReader in(out.Buffer());
  // Starting at 7 instead of 0 shows that numbering continues from the caller's counter. The five
  // tiles get 7 to 11, so picture 12 in third place has 9 and picture 14 in fifth has 11.
  int32_t counter = 7;
  auto back = ReadObstacle(in, counter);
  ASSERT_TRUE(back);
  EXPECT_EQ(counter, 12);  // every tile read is numbered, survivors or not
  ASSERT_EQ(back->TileHigh(), 1);
  EXPECT_EQ(back->Tiles[0].Pixels[0], 12);
  EXPECT_EQ(back->Tiles[0].SpriteNumber, 9);
  EXPECT_EQ(back->Tiles[1].Pixels[0], 14);
  EXPECT_EQ(back->Tiles[1].SpriteNumber, 11);
  EXPECT_EQ(back->Cells, (std::vector<Point>{{0, 0}, {1, 0}}));
  EXPECT_EQ(back->GridAt(0, 0), PassWater);
  EXPECT_EQ(back->GridAt(1, 0), PassBlocked);
}

// In a rectangle of 2 x 1, column 3 and row 1 both lie outside. Writing their passability into the
// grid would land outside its two entries, so both entries keep the value 5 while the tiles and
// cells survive.
TEST(TilesetFile, CellOutsideTheRectangleKeepsItsTileButLeavesTheGrid) {
  Obstacle obstacle = MakeObstacle(2, 1, {{{3, 0}, 10}, {{0, 1}, 11}});
  ByteWriter out;
  WriteObstacle(obstacle, out);
  ByteReader in(out.Buffer());
  int32_t counter = 0;
  auto back = ReadObstacle(in, counter);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->TileHigh(), 1);
  EXPECT_EQ(back->Cells, (std::vector<Point>{{3, 0}, {0, 1}}));
  EXPECT_EQ(back->Grid, (std::vector<uint8_t>{5, 5}));
}

// The return value is the sprite number of the first tile, or 0 when there is none. An obstacle
// without tiles is six bytes: width, height and the highest index -1.
TEST(TilesetFile, WriteObstacleReturnsFirstSpriteNumberAndKeepsLowBits) {
  Obstacle none;
  ByteWriter empty;
  EXPECT_EQ(WriteObstacle(none, empty), 0);
  EXPECT_EQ(empty.Buffer(), (std::vector<uint8_t>{0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

  // Width and cell coordinates have one byte each in the file: a width of 300 is stored as 44 and
  // column 258 as 2.
  Obstacle obstacle = MakeObstacle(1, 1, {{{256 + 2, 1}, 10}});
  obstacle.Width = 300;
  obstacle.Tiles[0].SpriteNumber = 42;
  ByteWriter out;
  EXPECT_EQ(WriteObstacle(obstacle, out), 42);
  // Six bytes of header, then per tile 4096 pixels, the passability, the column and the row. The
  // checks below read these last three at 4096, 4097 and 4098 behind the header.
  ASSERT_EQ(out.Size(), 6u + 4097 + 2);
  EXPECT_EQ(out.Buffer()[0], 300 & 0xFF);
  EXPECT_EQ(out.Buffer()[6 + 4096], PassBlocked);
  EXPECT_EQ(out.Buffer()[6 + 4097], 2);
  EXPECT_EQ(out.Buffer()[6 + 4098], 1);
}

TEST(TilesetFile, EachTilesetOfAFileIsNumberedFromZero) {
  auto a = MakeSmallTileset("A", 70), b = MakeSmallTileset("B", 71), c = MakeSmallTileset("C", 72);
  for (auto* t : {a.get(), b.get(), c.get()}) t->Land[0].Tile.SpriteNumber = 99;  // overwritten on reading
  std::vector<std::unique_ptr<Tileset>> read;
  Message problem;
  ASSERT_EQ(ReadTilesetFile(BuildTilesetFile({a.get(), b.get(), c.get()}), read, &problem),
            TilesetFileStatus::Loaded)
      << problem.En;
  ASSERT_EQ(read.size(), 3u);
  for (const auto& t : read) {
    SCOPED_TRACE(t->Name);
    // The numbers are collected in the order the reader hands them out: land, water, beach, then
    // the tiles of the obstacles. Any other order here would fail against the expected 0 to 8.
    std::vector<int32_t> numbers;
    for (auto* list : {&t->Land, &t->Water, &t->Beach})
      for (const TileSample& sprite : *list) numbers.push_back(sprite.Tile.SpriteNumber);
    for (const Obstacle& obstacle : t->Obstacles)
      for (const TileRecord& tile : obstacle.Tiles) numbers.push_back(tile.SpriteNumber);
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  }
  EXPECT_EQ(read[1]->Name, "B");
}

// The magic is 20 letters and a zero, so the count starts at offset 21. Two tilesets are stored as
// 1, no tilesets as -1.
TEST(TilesetFile, FileImageStartsWithMagicAndCount) {
  auto a = MakeSmallTileset("A"), b = MakeSmallTileset("B");
  const std::vector<uint8_t> bytes = BuildTilesetFile({a.get(), b.get()});
  ASSERT_GT(bytes.size(), 25u);
  EXPECT_EQ(std::memcmp(bytes.data(), "KelpwrighteryTileset\0", 21), 0);
  EXPECT_EQ(int32At(bytes, 21), 1);
  EXPECT_EQ(int32At(BuildTilesetFile({}), 21), -1);
}

TEST(TilesetFile, WithoutTheMagicItIsNoTilesetFile) {
  std::vector<std::unique_ptr<Tileset>> read;
  // Empty, one letter short, complete but without the closing zero, another kind of file, and a
  // lower-case first letter: the zero belongs to the magic, and case matters.
  for (std::string text :
       {std::string(""), std::string("KelpwrighteryTilese"), std::string("KelpwrighteryTileset"),
        std::string("GenCache\0\1\2\3", 12), std::string("kelpwrighteryTileset\0\0\0\0\0", 25)}) {
    SCOPED_TRACE(text);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(ReadTilesetFile(bytes, read), TilesetFileStatus::NotTileset);
    EXPECT_TRUE(read.empty());
  }
}

// Every cut of a valid file is rejected, none reads past its end (the sanitizers watch).
TEST(TilesetFile, EveryTruncationIsRejected) {
  auto a = MakeSmallTileset("A"), b = MakeSmallTileset("B");
  const std::vector<uint8_t> whole = BuildTilesetFile({a.get(), b.get()});
  std::vector<size_t> cuts;
  // Cuts start at 21 because anything shorter lacks the whole magic and counts as no tileset file
  // rather than a corrupt one. The first bytes and the last 39 are cut one by one, the long middle
  // in steps of 61 to keep the test quick.
  for (size_t n = 21; n < 200; ++n) cuts.push_back(n);
  for (size_t n = 200; n < whole.size(); n += 61) cuts.push_back(n);
  for (size_t back = 1; back < 40; ++back) cuts.push_back(whole.size() - back);
  for (size_t n : cuts) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + n);
    std::vector<std::unique_ptr<Tileset>> read;
    Message problem;
    EXPECT_EQ(ReadTilesetFile(bytes, read, &problem), TilesetFileStatus::Corrupt);
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(problem.En.empty());
    EXPECT_FALSE(problem.Ru.empty());
  }
  std::vector<std::unique_ptr<Tileset>> read;
  EXPECT_EQ(ReadTilesetFile(whole, read), TilesetFileStatus::Loaded);
}

TEST(TilesetFile, AbsurdCountsAreRejectedBeforeAnythingIsAllocated) {
  // A file with one empty tileset named "T": magic 21, high 4, name 2, then four counts.
  Tileset empty;
  empty.Name = "T";
  const std::vector<uint8_t> base = BuildTilesetFile({&empty});
  const size_t landAt = 21 + 4 + 2;
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
    const char* mentions;
    const char* russian;
  };
  // The stored value is the highest index, so 0x7FFFFFFF means a count one above what int32_t
  // holds. -1 is the valid empty list, hence -2 is the first negative value to refuse. The beach
  // count lies at 27 + 8 = 35, the offset its message names.
  const Case cases[] = {
      {"tilesets", 21, 0x7FFFFFFF, "tilesets", "счётчик тайлсетов"},
      {"tilesets negative", 21, -2, "negative", "отрицателен"},
      {"land", landAt, 0x7FFFFFFF, "land sprites", "тайлсет 0: счётчик спрайтов суши"},
      {"water", landAt + 4, 1000000, "water sprites", "счётчик спрайтов воды"},
      {"beach", landAt + 8, -7, "negative", "счётчик спрайтов пляжа отрицателен (-7 по смещению 35)"},
      {"obstacles", landAt + 12, 200000000, "obstacles", "счётчик препятствий"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = base;
    putInt32(bytes, c.at, c.value);
    std::vector<std::unique_ptr<Tileset>> read;
    Message problem;
    EXPECT_EQ(ReadTilesetFile(bytes, read, &problem), TilesetFileStatus::Corrupt);
    EXPECT_NE(problem.En.find(c.mentions), std::string::npos) << problem.En;
    EXPECT_NE(problem.Ru.find(c.russian), std::string::npos) << problem.Ru;
  }
  // The whole reason, as the window shows it.
  std::vector<uint8_t> bytes = base;
  // 199 stored means 200 sprites. The file has 21 + 4 + 2 + 16 + 1024 = 1067 bytes, and 1036 are
  // left behind this count, which ends at 31. Even packs without colours take 6 bytes each, 1200
  // in total.
  putInt32(bytes, landAt, 199);
  std::vector<std::unique_ptr<Tileset>> read;
  Message problem;
  ASSERT_EQ(ReadTilesetFile(bytes, read, &problem), TilesetFileStatus::Corrupt);
  EXPECT_EQ(problem.En,
            "tileset 0: the count of land sprites (200 at offset 27) does not fit the 1036 bytes left");
  EXPECT_EQ(
      problem.Ru,
      "тайлсет 0: счётчик спрайтов суши (200 по смещению 27) не помещается в остаток данных: 1036 байт");
}

TEST(TilesetFile, AbsurdColourAndTileCountsAreRejected) {
  ByteWriter pack;
  pack.U8(2);
  pack.U8(0);
  // Over a billion colours at two bytes each, with 100 bytes following. The count has to be
  // checked against the bytes left before memory is reserved for it.
  pack.I32(0x40000000);
  pack.Fill(100, 1);
  ByteReader packIn(pack.Buffer());
  Message problem;
  EXPECT_FALSE(ReadSprite(packIn, &problem));
  EXPECT_NE(problem.En.find("colours"), std::string::npos) << problem.En;

  ByteWriter obstacle;
  obstacle.U8(2);
  obstacle.U8(2);
  obstacle.I32(3);  // four tiles of 4099 bytes, but only one there
  obstacle.Fill(4099, 1);
  ByteReader obstacleIn(obstacle.Buffer());
  int32_t counter = 0;
  EXPECT_FALSE(ReadObstacle(obstacleIn, counter, &problem));
  EXPECT_NE(problem.En.find("tiles"), std::string::npos) << problem.En;
}

TEST(TilesetFile, TinyBlocksThatWouldNeedHugeMemoryAreRejected) {
  // Obstacles of 255 x 255 empty cells: 6 bytes each in the file, 64 KiB each in memory.
  ByteWriter out;
  out.ZString(TilesetMagic);
  out.I32(0);
  out.ZString("Huge");
  for (int i = 0; i < 3; ++i) out.I32(-1);
  // The counts here match the bytes that follow, so a check against the remaining data lets them
  // pass. 1100 grids of 65025 bytes would need about 71 MB for 6600 bytes of file, which is why
  // memory is limited separately.
  const int count = 1100;
  out.I32(count - 1);
  for (int i = 0; i < count; ++i) {
    out.U8(255);
    out.U8(255);
    out.I32(-1);
  }
  out.Fill(1024, 0);
  std::vector<std::unique_ptr<Tileset>> read;
  Message problem;
  EXPECT_EQ(ReadTilesetFile(out.Buffer(), read, &problem), TilesetFileStatus::Corrupt);
  EXPECT_NE(problem.En.find("absurd"), std::string::npos) << problem.En;
}
