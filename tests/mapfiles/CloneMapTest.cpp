#include <gtest/gtest.h>

#include "CloneFixture.h"
#include "Wordings.h"
#include "mapfiles/MapPictures.h"
#include "platform/Cp1251.h"

namespace {

std::string textOf(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  // The marker keeps a missing file apart from an empty one in a failed comparison.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

std::vector<uint8_t> bytesOf(const std::string& path) {
  // A missing file gives an empty vector, so callers check the size before they index into the
  // result.
  return ReadWholeFile(path).value_or(std::vector<uint8_t>{});
}

// The PCX a generator holding tile and palette writes.
std::vector<uint8_t> expectedPcx(const TileRecord& tile, const ColourPalette& palette, bool animated = false,
                                 bool highQuality = false) {
  // The expected bytes come from the sprite generator itself. These comparisons therefore check
  // which picture, palette and form the writer chose, not whether the PCX encoding is right.
  SpriteGenerator g;
  g.LoadTile(tile);
  g.Palette = palette;
  std::vector<uint8_t> bytes;
  if (animated)
    g.WriteAnimatedStrip(bytes, SelectSource, highQuality);
  else
    g.WriteTilePcx(bytes, SelectSource);
  return bytes;
}

// The pixels of an 8-bit run-length PCX (header 128 bytes, palette the last 768).
std::vector<uint8_t> pcxPixels(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> pixels;
  for (size_t at = 128; at + 768 < bytes.size();) {
    uint8_t b = bytes[at++];
    int run = 1;
    // A byte with both top bits set carries a run length in its low six bits and is followed by
    // the colour: C5 0A stands for five pixels of index 10. Any other byte is a single pixel.
    if ((b & 0xC0) == 0xC0) {
      run = b & 0x3F;
      b = bytes[at++];
    }
    pixels.insert(pixels.end(), run, b);
  }
  return pixels;
}

class CloneMapTest : public ::testing::Test, public CloneFixture {
 protected:
  // Gives tiles and maps a folder each. A test that writes no "max.ini" gets both kinds of file in
  // the clone folder itself, sharing one "tmp" folder.
  void SeparateFolders() { WriteText("max.ini", "[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n"); }
  std::string T(const std::string& name = "") { return dir.File("Terrain/" + name); }
  std::string M(const std::string& name = "") { return dir.File("Maps/" + name); }
};

TEST_F(CloneMapTest, WritesEveryFileIntoTheFoldersNamedByMaxIni) {
  // The section name, the spaces around the equals sign, the trailing backslash and the lower case
  // folder names all differ from the plain form. They must still lead to the existing
  // "Data/Terrain" and "Maps", and the report must give those spellings.
  WriteText("max.ini", "; the clone's own settings\r\n[MAX]\r\nTerrain = data\\terrain\\\r\nmaps=maps\r\n");
  WriteText("Data/Terrain/Terrain.INI",
            "; clone terrain\r\n[water_blue]\r\nfile=water_blue.pcx\r\nwater=1\r\n");
  MakeDirectories(dir.File("Maps"));
  SetTiles({Kind::Land, Kind::Water, Kind::Mixed});
  // A loaded cache index of two entries is left in the context so that the end of the test can
  // tell whether the writer reset it.
  Context().CacheLoaded = true;
  Context().CacheIndex.resize(2);
  CloneMapOptions options;
  options.WaterAnimation = true;

  const CloneMapReport report = Write("island", options);

  ASSERT_EQ(report.Result, CloneMapResult::Written);
  const std::string terrainDir = dir.File("Data/Terrain/"), mapsDir = dir.File("Maps/");
  EXPECT_EQ(report.TerrainDir, terrainDir);
  EXPECT_EQ(report.MapsDir, mapsDir);
  EXPECT_EQ(report.NewTiles, 3);
  // The existing file keeps its spelling "Terrain.INI"; a second "terrain.ini" beside it would
  // show up in this list.
  EXPECT_EQ(Files("Data/Terrain/"),
            (std::vector<std::string>{"Qmzt0001.pcx", "Qmzt0001.sps", "Qmzt0002.pcx", "Qmzt0002.sps",
                                      "Qmzt0003.pcx", "Qmzt0003.sps", "Terrain.INI", "Terrain.INI.trash"}));
  EXPECT_EQ(Files("Maps/"), (std::vector<std::string>{"island.bmp", "island.map"}));
  EXPECT_FALSE(DirectoryExists(terrainDir + "tmp"));
  EXPECT_FALSE(DirectoryExists(mapsDir + "tmp"));

  // terrain.ini: the old lines, then one section per new tile; the old file was put aside.
  EXPECT_EQ(textOf(terrainDir + "Terrain.INI"),
            "; clone terrain\r\n[water_blue]\r\nfile=water_blue.pcx\r\nwater=1\r\n"
            "[Qmzt0001]\r\nfile=Qmzt0001.pcx\r\n"
            "[Qmzt0002]\r\nfile=Qmzt0002.pcx\r\nwater=1\r\n"
            "[Qmzt0003]\r\nfile=Qmzt0003.pcx\r\ncoast=1\r\noverlay=1\r\n");
  EXPECT_EQ(textOf(terrainDir + "Terrain.INI.trash"),
            "; clone terrain\r\n[water_blue]\r\nfile=water_blue.pcx\r\nwater=1\r\n");
  EXPECT_EQ(host.Replaced, std::vector<std::string>{terrainDir + "Terrain.INI"});
  EXPECT_TRUE(host.Messages.empty());

  // Descriptors, byte by byte.
  const std::string name1251 = Utf8ToCp1251("Остров");
  for (int t = 0; t < 3; ++t) {
    const CompiledTile& tile = Context().MapTiles[t];
    const auto sps = bytesOf(terrainDir + tile.name + ".sps");
    // A descriptor is the 5-byte magic, the 256-byte key, the 4104-byte shape, the tileset name
    // with a closing zero, and three option bytes. The name takes 6 bytes in code page 1251, so
    // the file has 4375 bytes.
    ASSERT_EQ(sps.size(), 5 + 256 + 4104 + name1251.size() + 1 + 3) << t;
    EXPECT_EQ(std::memcmp(sps.data(), "QmSp\0", 5), 0);
    EXPECT_EQ(std::memcmp(sps.data() + 5, tile.key.data(), 256), 0);
    // The shape starts at 5 + 256 = 261 and the name at 261 + 4104 = 4365.
    EXPECT_EQ(std::vector<uint8_t>(sps.begin() + 261, sps.begin() + 261 + 4104),
              TileRecordToBytes(tile.shape.Unpack()));
    EXPECT_EQ(std::string(sps.begin() + 4365, sps.begin() + 4365 + name1251.size()), name1251);
    // The first of these four bytes closes the name. The rest are the options, and as only water
    // animation was asked for, the middle one is set.
    EXPECT_EQ(std::vector<uint8_t>(sps.end() - 4, sps.end()), (std::vector<uint8_t>{0, 0, 1, 0}));
  }

  // Pictures: land as one tile, water as a 7-frame strip, the mixed tile repainted over index 10.
  EXPECT_EQ(bytesOf(terrainDir + "Qmzt0001.pcx"), expectedPcx(MakeMapBitmap(0, Kind::Land), CloneTileset().Palette));
  EXPECT_EQ(bytesOf(terrainDir + "Qmzt0002.pcx"),
            expectedPcx(MakeMapBitmap(1, Kind::Water), CloneTileset().Palette, true));
  // The repainted picture goes to the clone only; the map model keeps the one the map shows.
  EXPECT_EQ(ws.CurrentMap->Tiles[2], MakeMapBitmap(2, Kind::Mixed));
  ColourPalette magenta = CloneTileset().Palette;
  magenta[10] = PaletteEntry{255, 0, 255, 0};
  const auto mixedPcx = bytesOf(terrainDir + "Qmzt0003.pcx");
  const auto pixels = pcxPixels(mixedPcx);
  // The size is checked before the copy, because mixed has room for exactly one tile.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(TilePixelCount));
  TileRecord mixed;
  std::copy(pixels.begin(), pixels.end(), mixed.Pixels.begin());
  // Encoding the decoded pixels again with the changed palette has to give the same file, so the
  // palette and the layout are checked without knowing the picture. The loop below then checks the
  // picture itself.
  EXPECT_EQ(mixedPcx, expectedPcx(mixed, magenta));
  // The land half holds the tileset's own pixels and not those of MakeMapBitmap, so the writer
  // must have painted this tile afresh instead of just masking the water in the map's picture.
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c)
      ASSERT_EQ(pixels[r * TileSide + c], c >= 32 ? 10 : LandPixel(r, c)) << r << "," << c;
  ASSERT_GE(mixedPcx.size(), 768u);
  // A palette entry takes three bytes, so index 10 lies 30 bytes into the last 768.
  EXPECT_EQ(std::vector<uint8_t>(mixedPcx.end() - 768 + 30, mixedPcx.end() - 768 + 33),
            (std::vector<uint8_t>{255, 0, 255}));

  // The map file and the minimap.
  const auto map = ReadCloneMapFile(mapsDir + "island.map");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->magic, "[Orvos M.A.X.-Map-File]");
  EXPECT_EQ(map->width, 112);
  // Tile 1 is the only tile that is water throughout, so its index is the map's water index; the
  // mixed tile does not qualify.
  EXPECT_EQ(map->water, 1);
  for (int i = 0; i < ClassicMapCellCount; ++i) ASSERT_EQ(map->cells[i], i % 3) << i;
  EXPECT_EQ(map->table, (std::vector<std::pair<int32_t, std::string>>{
                            {0, "Qmzt0001"}, {1, "Qmzt0002"}, {2, "Qmzt0003"}}));
  // The minimap is compared with what WriteMinimapBmp makes of the same map, which checks that the
  // right map was written and not the bitmap format.
  std::vector<uint8_t> minimap;
  WriteMinimapBmp(*ws.CurrentMap, minimap);
  EXPECT_EQ(bytesOf(mapsDir + "island.bmp"), minimap);

  // The borrowed cache index is left empty and unloaded for the next compilation.
  EXPECT_TRUE(Context().CacheIndex.empty());
  EXPECT_FALSE(Context().CacheLoaded);
}

TEST_F(CloneMapTest, SavingTheSameMapTwiceWritesNoNewTiles) {
  SeparateFolders();
  // The first and last tile are both land, but their seeds 0 and 3 give them different keys and
  // pictures, so the map has four distinct tiles.
  SetTiles({Kind::Land, Kind::Water, Kind::Mixed, Kind::Land});
  ASSERT_EQ(Write("first").Result, CloneMapResult::Written);
  const auto terrainFiles = Files("Terrain/");
  const std::string terrainText = textOf(T("terrain.ini"));
  host.Replaced.clear();

  // The second save starts from the same compiled tiles.
  SetTiles({Kind::Land, Kind::Water, Kind::Mixed, Kind::Land});
  const CloneMapReport second = Write("second");
  ASSERT_EQ(second.Result, CloneMapResult::Written);
  // The context's tiles are new and unnamed here, so the old names can only have been found
  // through the descriptors in the terrain folder.
  EXPECT_EQ(second.NewTiles, 0);
  EXPECT_EQ(Files("Terrain/"), terrainFiles);
  EXPECT_EQ(textOf(T("terrain.ini")), terrainText);
  EXPECT_TRUE(host.Replaced.empty());  // the unchanged terrain.ini is not offered as a replacement
  const auto a = ReadCloneMapFile(M("first.map")), b = ReadCloneMapFile(M("second.map"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->table, b->table);
  EXPECT_EQ(a->cells, b->cells);
}

// Each case saves one land tile with default options, sets the same tile again, changes a single
// thing and saves once more. The unchanged case must reuse the first name; each of the others must
// add exactly one tile under the next name.
TEST_F(CloneMapTest, ADescriptorMatchesOnlyWithEverythingEqual) {
  struct Case {
    const char* what;
    void (*change)(CloneFixture&, CloneMapOptions&);
  };
  const Case cases[] = {
      {"same tile", [](CloneFixture&, CloneMapOptions&) {}},
      {"high-quality graphic", [](CloneFixture&, CloneMapOptions& o) { o.HighQualityGraphic = true; }},
      {"water animation", [](CloneFixture&, CloneMapOptions& o) { o.WaterAnimation = true; }},
      {"high-quality animation", [](CloneFixture&, CloneMapOptions& o) { o.HighQualityAnimation = true; }},
      {"tileset name", [](CloneFixture& f, CloneMapOptions&) { f.CloneTileset().Name = "Other"; }},
      {"sprite number",
       [](CloneFixture& f, CloneMapOptions&) { f.Context().MapTiles[0].shape.SpriteNumber++; }},
      {"key", [](CloneFixture& f, CloneMapOptions&) { f.Context().MapTiles[0].key[200] ^= 1; }},
      {"shape pixel",
       [](CloneFixture& f, CloneMapOptions&) {
         // The shape has to be unpacked to change a pixel and is packed again by the assignment.
         // The last pixel is used, so a comparison that stopped early would miss the change.
         TileRecord shape = f.Context().MapTiles[0].shape.Unpack();
         shape.At(63, 63) = 2;
         f.Context().MapTiles[0].shape = shape;
       }},
  };
  for (const Case& c : cases) {
    CloneFixture f;
    f.WriteText("max.ini", "[max]\r\nterrain=T\r\nmaps=M\r\n");
    f.SetTiles({Kind::Land});
    ASSERT_EQ(f.Write("a").Result, CloneMapResult::Written) << c.what;
    // The first save has already named the context's tile, so a fresh one is set before the
    // change.
    f.SetTiles({Kind::Land});
    CloneMapOptions options;
    c.change(f, options);
    const CloneMapReport report = f.Write("b", options);
    ASSERT_EQ(report.Result, CloneMapResult::Written) << c.what;
    const bool same = std::string(c.what) == "same tile";
    EXPECT_EQ(report.NewTiles, same ? 0 : 1) << c.what;
    EXPECT_EQ(f.Context().MapTiles[0].name, same ? "Qmzt0001" : "Qmzt0002") << c.what;
  }
}

TEST_F(CloneMapTest, NewNamesSkipPicturesAlreadyInTheTerrainFolder) {
  SeparateFolders();
  // These pictures have no descriptors, so they cannot match a tile; they only occupy numbers. The
  // second is spelled in another case and must still block its number, which makes 4 the first
  // free one.
  WriteText("Terrain/Qmzt0001.pcx", "a");
  WriteText("Terrain/qmzt0002.PCX", "b");
  WriteText("Terrain/Qmzt0003.pcx", "c");
  SetTiles({Kind::Land, Kind::Water});
  const CloneMapReport report = Write("x");
  ASSERT_EQ(report.Result, CloneMapResult::Written);
  EXPECT_EQ(Context().MapTiles[0].name, "Qmzt0004");
  EXPECT_EQ(Context().MapTiles[1].name, "Qmzt0005");
  EXPECT_EQ(textOf(T("Qmzt0001.pcx")), "a");
  EXPECT_EQ(textOf(T("qmzt0002.PCX")), "b");
}

TEST_F(CloneMapTest, ShortAndForeignDescriptorsNeverMatch) {
  SeparateFolders();
  SetTiles({Kind::Land});
  ASSERT_EQ(Write("a").Result, CloneMapResult::Written);
  auto sps = bytesOf(T("Qmzt0001.sps"));
  // The same contents under another magic, and the own file cut short by its last byte.
  auto foreign = sps;
  foreign[0] = 'X';
  ASSERT_TRUE(WriteFileAtomic(T("Alien.sps"), foreign));
  sps.pop_back();
  ASSERT_TRUE(WriteFileAtomic(T("Qmzt0001.sps"), sps));
  SetTiles({Kind::Land});
  const CloneMapReport report = Write("b");
  ASSERT_EQ(report.Result, CloneMapResult::Written);
  EXPECT_EQ(report.NewTiles, 1);
  // Number 1 is still taken by the first save's picture, so the tile that found no match becomes
  // number 2.
  EXPECT_EQ(Context().MapTiles[0].name, "Qmzt0002");
}

TEST(CloneDescriptor, ReadsItsOwnLayoutAndTreatsEveryShortPrefixAsForeign) {
  std::array<uint8_t, 256> key{};
  // Multiplying by 3 gives all 256 positions different values (position 100 holds 300 - 256 = 44),
  // so a key read from a shifted position cannot compare equal.
  for (int i = 0; i < 256; ++i) key[i] = static_cast<uint8_t>(i * 3);
  TileRecord shape = MakeMapTile(9, Kind::Mixed).shape.Unpack();
  const auto bytes = CloneDescriptorBytes(key, shape, "Остров", {1, 0, 1});
  // The minimum size is that of a descriptor with an empty name. The name adds its length after
  // conversion, 6 bytes here and not the 12 of its UTF-8 form.
  ASSERT_EQ(bytes.size(), CloneDescriptorMinimumSize + Utf8ToCp1251("Остров").size());
  const CloneDescriptor full = ReadCloneDescriptor(bytes.data(), bytes.size());
  ASSERT_TRUE(full.Own);
  EXPECT_EQ(full.Key, key);
  EXPECT_EQ(full.Shape, shape);
  EXPECT_EQ(full.TilesetName, "Остров");
  EXPECT_EQ(full.Options, (std::array<uint8_t, 3>{1, 0, 1}));
  // Exact-size copies, so a read past the end shows under the sanitizer.
  for (size_t size = 0; size < bytes.size(); ++size) {
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + size);
    EXPECT_FALSE(ReadCloneDescriptor(prefix.data(), prefix.size()).Own) << size;
  }
  // The three variants are a wrong letter, a wrong fifth byte, and a 4-byte text that overwrites
  // only the first four bytes and so turns the "p" into a zero.
  for (const std::string& other :
       {std::string("QmSq\0", 5), std::string("QmSpX", 5), std::string("QmS\0", 4)}) {
    std::vector<uint8_t> changed = bytes;
    std::copy(other.begin(), other.end(), changed.begin());
    EXPECT_FALSE(ReadCloneDescriptor(changed.data(), changed.size()).Own) << other;
  }
}

// With no tile that is water throughout, the water index is one past the last tile, 2 for two
// tiles, and the table gets an extra entry for it. That entry names a tile from an earlier save
// only if its descriptor is for pure water and the same tileset; otherwise it names "water_blue".
TEST_F(CloneMapTest, OwnWaterWithoutAWaterTileEndsTheTableWithAWaterName) {
  struct Case {
    const char* what;
    const char* descriptorTileset;  // null: no descriptor
    Kind descriptorKind;
    const char* expected;
  };
  const Case cases[] = {
      {"no own water descriptor", nullptr, Kind::Water, "water_blue"},
      {"own water descriptor of the tileset", "Остров", Kind::Water, "Qmzt0007"},
      {"own water descriptor of another tileset", "Other", Kind::Water, "water_blue"},
      {"own land descriptor of the tileset", "Остров", Kind::Land, "water_blue"},
  };
  for (const Case& c : cases) {
    CloneFixture f;
    f.WriteText("max.ini", "[max]\r\nterrain=T\r\nmaps=M\r\n");
    // Only the descriptor is written, without a picture. Seed 77 keeps it from matching the map's
    // own tiles, whose seeds are 0 and 1.
    if (c.descriptorTileset) {
      const CompiledTile tile = MakeMapTile(77, c.descriptorKind);
      MakeDirectories(f.dir.File("T"));
      ASSERT_TRUE(
          WriteFileAtomic(f.dir.File("T/Qmzt0007.sps"),
                          CloneDescriptorBytes(tile.key, tile.shape.Unpack(), c.descriptorTileset, {0, 0, 0})));
    }
    f.SetTiles({Kind::Land, Kind::Mixed});
    ASSERT_EQ(f.Write("w").Result, CloneMapResult::Written) << c.what;
    const auto map = ReadCloneMapFile(f.dir.File("M/w.map"));
    ASSERT_TRUE(map) << c.what;
    EXPECT_EQ(map->water, 2) << c.what;
    ASSERT_EQ(map->table.size(), 3u) << c.what;
    // The water entry comes last, after the map's own tiles 0 and 1.
    EXPECT_EQ(map->table.back(), (std::pair<int32_t, std::string>{2, c.expected})) << c.what;
    EXPECT_EQ(map->cells[1], 1) << c.what;
  }
}

// When one of the clone's waters is chosen, its number 0, 1 or 2 becomes the water index and
// replaces each water-only tile in the cells. The map's other tiles are numbered from 100, which
// keeps them clear of those numbers.
TEST_F(CloneMapTest, TheClonesOwnWaterTakesEveryWaterOnlyCell) {
  for (const auto& [choice, waterName] : std::vector<std::pair<uint8_t, std::string>>{
           {0, "water_blue"}, {1, "water_lblue"}, {2, "water_brown"}}) {
    CloneFixture f;
    f.WriteText("max.ini", "[max]\r\nterrain=T\r\nmaps=M\r\n");
    f.SetTiles({Kind::Land, Kind::Water, Kind::Mixed, Kind::Water});
    CloneMapOptions options;
    options.WaterChoice = choice;
    const CloneMapReport report = f.Write("c", options);
    ASSERT_EQ(report.Result, CloneMapResult::Written);
    EXPECT_EQ(report.NewTiles, 4);  // water tiles are written all the same
    const auto map = ReadCloneMapFile(f.dir.File("M/c.map"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->water, choice);
    // Tiles 0 and 2 become 100 and 102, while tiles 1 and 3 are pure water and take the choice.
    // The numbers keep their gaps, so the table goes from 100 straight to 102.
    const int32_t expected[] = {100, choice, 102, choice};
    for (int i = 0; i < ClassicMapCellCount; ++i) ASSERT_EQ(map->cells[i], expected[i % 4]) << i;
    EXPECT_EQ(map->table, (std::vector<std::pair<int32_t, std::string>>{
                              {100, "Qmzt0001"}, {102, "Qmzt0003"}, {choice, waterName}}));
  }
}

TEST_F(CloneMapTest, ShowsItsProgressAsSavingOrvoAndAPercentage) {
  SeparateFolders();
  SetTiles({Kind::Land});
  // A single tile is both first and last, and the display stays at 0 %. With three tiles below,
  // the steps are 0, 50 and 100, so the last tile shows 100.
  ASSERT_EQ(Write("one").Result, CloneMapResult::Written);
  EXPECT_EQ(host.Progress, (std::vector<std::string>{"Saving Orvo...", "Saving Orvo...0 %"}));

  host.Progress.clear();
  // Seeds from 10 make these tiles different from the one the first save left in the terrain
  // folder.
  SetTiles({Kind::Land, Kind::Water, Kind::Mixed}, 10);
  ASSERT_EQ(Write("three").Result, CloneMapResult::Written);
  EXPECT_EQ(host.Progress, (std::vector<std::string>{"Saving Orvo...", "Saving Orvo...0 %",
                                                     "Saving Orvo...50 %", "Saving Orvo...100 %"}));

  host.Progress.clear();
  CloneMapOptions quiet;
  quiet.StatusControl = false;
  ASSERT_EQ(Write("quiet", quiet).Result, CloneMapResult::Written);
  EXPECT_TRUE(host.Progress.empty());
}

TEST_F(CloneMapTest, LargeMapsAskBeforeWriting) {
  const std::string attention =
      "Attention!\r\nMap file is big. Orvo's MAX clone may be unstable when process it. Make sure to backup "
      "original game files!.\r\nProceed creating map? [Yes make map/No. Stop]";
  const std::string warning =
      "Warning!\r\nMap file is BERY BIG. Orvo's MAX clone may crush when process it.(And this mapgenerator "
      "too).Make sure to backup original game files!.\r\nI recommend you to regenerate this map with "
      "decreased "
      "beachline quality.\r\n\r\nProceed creating map? [Yes i want to make this map/No.(Strongly "
      "recommended)]";
  // A refused max.ini stops the writer right after the questions, so no case writes 1000 tiles.
  WriteText("max.ini", "[max]\r\nterrain=..\\elsewhere\r\n");
  // The counts sit on both sides of the limits: up to 500 tiles no question, from 501 to 1000 the
  // first text, above 1000 the second.
  const std::vector<std::pair<int, std::string>> cases = {
      {500, ""}, {501, attention}, {1000, attention}, {1001, warning}};
  for (const auto& [tiles, question] : cases) {
    SetTiles(std::vector<Kind>(tiles, Kind::Land));
    host.Questions.clear();
    host.Messages.clear();
    // The default answer is the safe one: no.
    const CloneMapReport declined = Write("big");
    if (question.empty()) {
      EXPECT_TRUE(host.Questions.empty()) << tiles;
      // With no question to stop it, the save goes on to the folder check and is refused there.
      // Declined below therefore means that the question was asked before "max.ini" was judged.
      EXPECT_EQ(declined.Result, CloneMapResult::Refused) << tiles;
      continue;
    }
    EXPECT_EQ(host.Questions, std::vector<std::string>{question}) << tiles;
    EXPECT_EQ(declined.Result, CloneMapResult::Declined) << tiles;
    EXPECT_TRUE(host.Messages.empty()) << tiles;
    // Answer 0 is the first choice, yes. The save then continues and meets the same refusal as the
    // small map.
    host.Answers = {0};
    EXPECT_EQ(Write("big").Result, CloneMapResult::Refused) << tiles;
  }
  EXPECT_EQ(Files(""), std::vector<std::string>{"max.ini"});
}

TEST_F(CloneMapTest, DecliningAReplacementKeepsTheOldFileAndSaysWhereTheNewOneIs) {
  SeparateFolders();
  WriteText("Terrain/terrain.ini", "[old]\r\nfile=old.pcx\r\n");
  SetTiles({Kind::Land});
  host.ReplaceAnswer = false;
  const CloneMapReport report = Write("x");
  // Incomplete lies between Written and Refused: the new files are in place, but the file whose
  // replacement was declined stays in "tmp", and the report and the message both give its path.
  EXPECT_EQ(report.Result, CloneMapResult::Incomplete);
  EXPECT_EQ(textOf(T("terrain.ini")), "[old]\r\nfile=old.pcx\r\n");
  const std::string kept = T("tmp/terrain.ini");
  EXPECT_EQ(textOf(kept), "[old]\r\nfile=old.pcx\r\n[Qmzt0001]\r\nfile=Qmzt0001.pcx\r\n");
  EXPECT_EQ(report.KeptInTmp, std::vector<std::string>{kept});
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_NE(host.Messages[0].find(kept), std::string::npos) << host.Messages[0];
  EXPECT_TRUE(host.Disposed.empty());
  // What did not need replacing was moved.
  EXPECT_TRUE(FileExists(T("Qmzt0001.pcx")));
  EXPECT_TRUE(FileExists(M("x.map")));
  // The maps folder has nothing left waiting, so its work folder is removed; the terrain folder's
  // has to stay, as it holds the kept file.
  EXPECT_FALSE(DirectoryExists(M("tmp")));
}

TEST_F(CloneMapTest, FoldersOutsideTheCloneFolderAreRefused) {
  // This folder lies inside the clone folder and already has a "tmp" with a file. If a value
  // leading back into it were accepted, emptying that work folder would lose the file.
  WriteText("outside/tmp/keep.txt", "keep");
  // The path ends in a separator, which is cut off to get the folder's own name. One value uses it
  // to climb out and come straight back in, and is refused although it ends inside.
  const std::string self = FileNameOf(dir.Path().substr(0, dir.Path().size() - 1));
  const std::vector<std::string> values = {
      "/tmp/terrain", "\\\\server\\share", "..",       "..\\" + self + "\\outside",
      "a\\..\\..\\b", "C:\\MAX\\terrain",  "c:terrain", std::string("tmp\0x", 5)};
  // Each value is tried for either key while the other key is absent, so a check made for only one
  // of the two folders would fail here.
  for (const char* key : {"terrain", "maps"})
    for (const std::string& value : values) {
      host.Messages.clear();
      WriteText("max.ini", std::string("[max]\r\n") + key + "=" + value + "\r\n");
      SetTiles({Kind::Land});
      const CloneMapReport report = Write("x");
      EXPECT_EQ(report.Result, CloneMapResult::Refused) << key << "=" << value;
      ASSERT_EQ(host.Messages.size(), 1u) << key << "=" << value;
      EXPECT_NE(host.Messages[0].find(value), std::string::npos) << host.Messages[0];
      EXPECT_NE(host.Messages[0].find(key), std::string::npos) << host.Messages[0];
      EXPECT_EQ(Files(""), std::vector<std::string>{"max.ini"}) << key << "=" << value;
      EXPECT_FALSE(DirectoryExists(dir.File("tmp"))) << key << "=" << value;
    }
  EXPECT_EQ(textOf(dir.File("outside/tmp/keep.txt")), "keep");
}

TEST_F(CloneMapTest, AFolderThatIsTheOtherFoldersTmpIsRefused) {
  // Emptying and moving out of one "tmp" folder would otherwise take the other folder's files.
  const std::vector<std::string> inis = {
      "[max]\r\nterrain=maps\\tmp\r\nmaps=maps\r\n",
      "[max]\r\nterrain=Maps\\TMP\\\r\nmaps=maps\r\n",
      "[max]\r\nterrain=maps\r\nmaps=maps\\tmp\r\n",
      "[max]\r\nmaps=tmp\r\n",
  };
  WriteText("maps/tmp/keep.pcx", "keep");
  WriteText("maps/old.map", "old");
  for (const std::string& ini : inis) {
    host.Messages.clear();
    WriteText("max.ini", ini);
    SetTiles({Kind::Land});
    EXPECT_EQ(Write("x").Result, CloneMapResult::Refused) << ini;
    ASSERT_EQ(host.Messages.size(), 1u) << ini;
    EXPECT_NE(host.Messages[0].find("\"tmp\" work folder"), std::string::npos) << host.Messages[0];
    EXPECT_EQ(Files("maps/tmp/"), std::vector<std::string>{"keep.pcx"}) << ini;
    EXPECT_EQ(Files("maps/"), std::vector<std::string>{"old.map"}) << ini;
    EXPECT_EQ(Files(""), std::vector<std::string>{"max.ini"}) << ini;
  }
  // A deeper folder is no such overlap.
  WriteText("max.ini", "[max]\r\nterrain=maps\\tmp\\terrain\r\nmaps=maps\r\n");
  SetTiles({Kind::Land});
  EXPECT_EQ(Write("x").Result, CloneMapResult::Written);
  EXPECT_TRUE(FileExists(dir.File("maps/tmp/terrain/Qmzt0001.pcx")));
  EXPECT_TRUE(FileExists(dir.File("maps/x.map")));
}

TEST_F(CloneMapTest, ATerrainIniWithoutNewSectionsIsLeftByteForByte) {
  SeparateFolders();
  SetTiles({Kind::Land});
  ASSERT_EQ(Write("a").Result, CloneMapResult::Written);
  // The clone's own line ends and a last line without one.
  const std::string own = "[Qmzt0001]\nfile=Qmzt0001.pcx\n[water_blue]\nfile=water_blue.pcx";
  WriteText("Terrain/terrain.ini", own);
  host.Replaced.clear();
  SetTiles({Kind::Land});
  const CloneMapReport again = Write("b");
  ASSERT_EQ(again.Result, CloneMapResult::Written);
  EXPECT_EQ(again.NewTiles, 0);
  EXPECT_EQ(textOf(T("terrain.ini")), own);
  EXPECT_TRUE(host.Replaced.empty());
  EXPECT_FALSE(FileExists(T("terrain.ini.trash")));
}

// Both folders are the clone folder here and use one "tmp" between them. All seven files must
// arrive, and the work folder is removed only after both sets have been moved.
TEST_F(CloneMapTest, WithoutMaxIniEverythingGoesIntoTheCloneFolderAndNothingIsLost) {
  SetTiles({Kind::Land, Kind::Water});
  const CloneMapReport report = Write("random_00");
  ASSERT_EQ(report.Result, CloneMapResult::Written);
  EXPECT_EQ(report.TerrainDir, dir.Path());
  EXPECT_EQ(report.MapsDir, dir.Path());
  // The shared "tmp" folder is not emptied for the maps while the terrain files still wait in it.
  EXPECT_EQ(Files(""),
            (std::vector<std::string>{"Qmzt0001.pcx", "Qmzt0001.sps", "Qmzt0002.pcx", "Qmzt0002.sps",
                                      "random_00.bmp", "random_00.map", "terrain.ini"}));
  EXPECT_EQ(textOf(dir.File("terrain.ini")),
            "[Qmzt0001]\r\nfile=Qmzt0001.pcx\r\n[Qmzt0002]\r\nfile=Qmzt0002.pcx\r\nwater=1\r\n");
  EXPECT_FALSE(DirectoryExists(dir.File("tmp")));
}

TEST_F(CloneMapTest, ASectionLeftFromAPictureThatIsGoneIsWrittenAfresh) {
  SeparateFolders();
  WriteText("Terrain/terrain.ini",
            "[Qmzt0001]\r\nfile=Qmzt0001.pcx\r\nwater=1\r\noverlay=1\r\n[other]\r\nfile=o.pcx\r\n");
  SetTiles({Kind::Land});
  ASSERT_EQ(Write("x").Result, CloneMapResult::Written);
  EXPECT_EQ(textOf(T("terrain.ini")), "[other]\r\nfile=o.pcx\r\n[Qmzt0001]\r\nfile=Qmzt0001.pcx\r\n");
}

TEST_F(CloneMapTest, HighQualityGraphicKeepsMixedTilesAndAnimatesEveryTileWithWater) {
  SeparateFolders();
  SetTiles({Kind::Mixed, Kind::Land});
  CloneMapOptions options;
  options.HighQualityGraphic = true;
  options.WaterAnimation = true;
  options.HighQualityAnimation = true;
  ASSERT_EQ(Write("hq", options).Result, CloneMapResult::Written);
  // In high quality the mixed tile is not repainted: the clone gets the picture the map shows, as
  // an animated strip because half of it is water. The land tile stays a single picture even with
  // animation on.
  EXPECT_EQ(ws.CurrentMap->Tiles[0], MakeMapBitmap(0, Kind::Mixed));
  EXPECT_EQ(bytesOf(T("Qmzt0001.pcx")),
            expectedPcx(MakeMapBitmap(0, Kind::Mixed), CloneTileset().Palette, true, true));
  EXPECT_EQ(bytesOf(T("Qmzt0002.pcx")), expectedPcx(MakeMapBitmap(1, Kind::Land), CloneTileset().Palette));
  EXPECT_EQ(textOf(T("terrain.ini")),
            "[Qmzt0001]\r\nfile=Qmzt0001.pcx\r\ncoast=1\r\noverlay=1\r\n[Qmzt0002]\r\nfile=Qmzt0002.pcx\r\n");
}

TEST_F(CloneMapTest, ASquareMapStoresItsSideAndANonSquareOneIsRefused) {
  SeparateFolders();
  Resize(64, 64);
  SetTiles({Kind::Land, Kind::Water});
  ASSERT_EQ(Write("small").Result, CloneMapResult::Written);
  // The cell count has to be passed here, as the reader's default is that of the classic map.
  const auto map = ReadCloneMapFile(M("small.map"), 64 * 64);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->width, 64);
  for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(map->cells[i], i % 2) << i;
  EXPECT_EQ(map->table, (std::vector<std::pair<int32_t, std::string>>{{0, "Qmzt0001"}, {1, "Qmzt0002"}}));
  const std::optional<Picture8> minimap = DecodeBmp8(bytesOf(M("small.bmp")));
  ASSERT_TRUE(minimap);
  EXPECT_EQ(minimap->Width, 64);
  EXPECT_EQ(minimap->Height, 64);
  // The position is lopsided, so swapped axes would show: cell 5 * 64 + 63 = 383 holds 115, while
  // cell 63 * 64 + 5 = 4037 holds 1.
  EXPECT_EQ(minimap->At(5, 63), ws.CurrentMap->MinimapAt(5, 63));

  // The file has room for one side only, so 60 x 80 would be read as 60 x 60.
  Resize(60, 80);
  SetTiles({Kind::Land});
  // The small map's files are already there, so the refused save is checked against this list and
  // not against an empty folder.
  const std::vector<std::string> before = Files("Maps");
  EXPECT_EQ(Write("tall").Result, CloneMapResult::Refused);
  EXPECT_EQ(host.Messages.back(),
            "Orvo's MAX Clone takes square maps only; this map is 60 × 80 cells. Nothing was written.");
  EXPECT_EQ(Files("Maps"), before);
}

TEST_F(CloneMapTest, WithoutATilesetOrWithAFolderInTheNameNothingIsWritten) {
  SeparateFolders();
  SetTiles({Kind::Land});
  // A map name is a plain file name. One with a folder in it is refused with a message before any
  // folder is made.
  EXPECT_EQ(Write("sub/x").Result, CloneMapResult::Refused);
  EXPECT_EQ(host.Messages.size(), 1u);
  // Current is cleared first, because emptying the list destroys the tileset it points to.
  ws.Tilesets->Current = nullptr;
  ws.Tilesets->Items.clear();
  EXPECT_EQ(Write("x").Result, CloneMapResult::NoTileset);
  EXPECT_EQ(Files(""), std::vector<std::string>{"max.ini"});
  EXPECT_TRUE(host.Progress.empty());
}

// Numbers are padded with zeros to four digits and never cut, so 10000 simply gets a longer name.
TEST(CloneTileName, FourDigitsBelowATenThousand) {
  const std::vector<std::pair<int, std::string>> cases = {{1, "Qmzt0001"},    {42, "Qmzt0042"},
                                                          {999, "Qmzt0999"},  {1000, "Qmzt1000"},
                                                          {9999, "Qmzt9999"}, {10000, "Qmzt10000"}};
  for (const auto& [k, name] : cases) EXPECT_EQ(CloneTileName(k), name);
}

TEST(CloneFolder, BackslashesBecomeSeparatorsAndNamesMatchWithoutCase) {
  TempDir dir;
  MakeDirectories(dir.File("Data/Terrain"));
  Message problem;
  EXPECT_EQ(CloneFolder(dir.Path(), "", &problem), dir.Path());
  EXPECT_EQ(CloneFolder(dir.Path(), "DATA\\terrain\\", &problem), dir.File("Data/Terrain/"));
  EXPECT_EQ(CloneFolder(dir.Path(), ".\\data/./TERRAIN", &problem), dir.File("Data/Terrain/"));
  EXPECT_EQ(CloneFolder(dir.Path(), "data\\new maps", &problem), dir.File("Data/new maps/"));
  EXPECT_TRUE(problem.empty());
  EXPECT_EQ(CloneFolder(dir.Path(), "data\\..\\..", &problem), "");
  EXPECT_NE(problem.En.find("data\\..\\.."), std::string::npos);
  EXPECT_NE(problem.Ru.find("data\\..\\.."), std::string::npos);
}

TEST(FindOrvoName, TakesTheFirstFreeRandomNameOfTheMapsFolder) {
  TempDir dir;
  EXPECT_EQ(FindOrvoName(dir.Path()), "random_00");
  ASSERT_TRUE(WriteFileAtomic(dir.File("max.ini"), std::string("[max]\r\nmaps=Maps\\\r\n")));
  MakeDirectories(dir.File("Maps"));
  // Numbers 0 to 2 are taken, one of them in capitals. The last file has another extension and
  // does not count, which leaves number 3 free.
  for (const char* taken : {"random_00.map", "RANDOM_01.MAP", "random_02.map", "random_03.wrl"})
    ASSERT_TRUE(WriteFileAtomic(dir.File(std::string("Maps/") + taken), std::string("x")));
  EXPECT_EQ(FindOrvoName(dir.Path()), "random_03");
  for (int i = 3; i < 10; ++i)
    ASSERT_TRUE(WriteFileAtomic(dir.File("Maps/random_0" + std::to_string(i) + ".map"), std::string("x")));
  EXPECT_EQ(FindOrvoName(dir.Path()), "random_10");
  // Maps in the program folder itself do not count when max.ini names another folder.
  ASSERT_TRUE(WriteFileAtomic(dir.File("random_10.map"), std::string("x")));
  EXPECT_EQ(FindOrvoName(dir.Path()), "random_10");
}

}  // namespace

TEST_F(CloneMapTest, AMapNotHandedOverIsRefusedWithoutWriting) {
  SetTiles({Kind::Land, Kind::Water});
  ws.CurrentMap->Tiles.pop_back();  // the model holds fewer pictures than the context has tiles
  const CloneMapReport report = Write("x");
  // The two counts have to agree, since the writer needs a picture for each tile. The check comes
  // before any question is put to the user and before any file is made.
  EXPECT_EQ(report.Result, CloneMapResult::Refused);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_NE(host.Messages[0].find("handed over"), std::string::npos) << host.Messages[0];
  EXPECT_TRUE(host.Questions.empty());
  EXPECT_EQ(Files(""), std::vector<std::string>{});
}

// The writer's refusals and questions reach a Russian window in Russian; the CLI keeps the
// English of the tests above.
TEST_F(CloneMapTest, ARussianWindowHearsTheRefusalsAndQuestionsInRussian) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"a folder in the name", [] {}, "sub/x"},
      {"not square", [this] { Resize(60, 80); }, "x"},
      {"not handed over", [this] { ws.CurrentMap->Tiles.pop_back(); }, "x"},
      {"a folder outside", [this] { WriteText("max.ini", "[max]\r\nterrain=..\\elsewhere\r\n"); }, "x"},
      {"the other's tmp", [this] { WriteText("max.ini", "[max]\r\nterrain=maps\\tmp\r\nmaps=maps\r\n"); },
       "x"},
      {"more than 500 tiles", [this] { SetTiles(std::vector<Kind>(501, Kind::Land)); }, "x"},
      {"more than 1000 tiles", [this] { SetTiles(std::vector<Kind>(1001, Kind::Land)); }, "x"},
      {"a declined replacement",
       [this] {
         SeparateFolders();
         WriteText("Terrain/terrain.ini", "[old]\r\nfile=old.pcx\r\n");
         host.ReplaceAnswer = false;
       },
       "x"},
  };
  host.Shown = UiLanguage::Russian;
  for (const Case& c : cases) {
    Resize(ClassicMapSide, ClassicMapSide);
    SetTiles({Kind::Land, Kind::Water});
    RemoveFile(dir.File("max.ini"));
    host.Messages.clear();
    host.Questions.clear();
    host.ReplaceAnswer = true;
    c.prepare();
    Write(c.name);
    std::vector<std::string> shown = host.Messages;
    shown.insert(shown.end(), host.Questions.begin(), host.Questions.end());
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_TRUE(HasCyrillic(shown[0])) << c.what << ": " << shown[0];
    EXPECT_EQ(EnglishLeftIn(shown[0], {"Orvo", "MAX", "Clone", "terrain", "maps", "tmp"}),
              std::vector<std::string>{})
        << c.what << ": " << shown[0];
  }
}
