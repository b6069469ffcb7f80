// Whole compilations: the plain reference, hand-over, minimap, text, missing tileset, the
// compile command and free names.
#include <gtest/gtest.h>

#include <fstream>

#include "CompileFixture.h"
#include "ReferenceCompile.h"
#include "SameMap.h"
#include "generator/LayoutShares.h"
#include "platform/Files.h"

namespace {

// Runs the hand-over and returns the bytes the map would have on disk. HandOver leaves the header
// alone, so it is set here. The call empties the generator's TileBitmaps, so anything that needs
// those pictures has to be compared beforehand, or after another compilation.
std::vector<uint8_t> handedOverFile(Workspace& ws) {
  MaxMap map;
  ws.Generator->HandOver(map);
  map.Header = WrlHeader;
  return *MaxMapFileBytes(map);
}

}  // namespace

// Two workspaces with the same settings and seed go through the same two rounds, one with Compile
// and one with ReferenceCompile. Nothing is reset in between, so the first round runs without a
// cache and the second with the one the first left behind.
TEST(Compile, SameAsThePlainReferenceColdAndWarm) {
  const GeneratorSettings s = ReferenceCaseSettings();
  CompileFixture fast(s, ReferenceCaseSeed), plain(s, ReferenceCaseSeed);
  SetReferenceCaseOptions(fast.g());
  SetReferenceCaseOptions(plain.g());
  for (int round = 0; round < 2; ++round) {
    // Compile is called directly here, not through the fixture, so the flag has to be cleared by
    // hand in each round; left set, it would end the tile loop at its first cell.
    fast.g().Stopped = plain.g().Stopped = false;
    ASSERT_EQ(fast.g().Compile(s, fast.ws), CompileResult::Compiled);
    ASSERT_EQ(ReferenceCompile(plain.ws, s), CompileResult::Compiled);
    EXPECT_EQ(fast.g().MapTilesHigh(), plain.g().MapTilesHigh()) << round;
    EXPECT_EQ(fast.g().TileIndexGrid, plain.g().TileIndexGrid) << round;
    EXPECT_TRUE(handedOverFile(fast.ws) == handedOverFile(plain.ws)) << round;
    // Equal random states mean that both sides drew equally often. A surplus draw that happens not
    // to show in this round's map would still shift the next round.
    EXPECT_EQ(fast.ws.Random.System.State(), plain.ws.Random.System.State());
    EXPECT_EQ(fast.host.Progress, plain.host.Progress);
    EXPECT_EQ(ReadWholeFile(fast.g().CacheFilePath()), ReadWholeFile(plain.g().CacheFilePath()));
  }
  // Proves that the second round really ran with a loaded cache, without which the loop would have
  // compared two cold runs.
  EXPECT_TRUE(fast.g().CacheLoaded);
}

// Checks each part of the model against the generator after the hand-over. This works because only
// the pictures are moved out: MapTiles, the index grid and the minimap colours can still be read
// from the generator.
TEST(Compile, HandOverGivesTheCompiledMapToTheModel) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Islands, BeachQuality::Low, 40);
  CompileFixture f(s);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  MapGenerator& g = f.g();
  MaxMap map;
  map.Header = {1, 2, 3, 4, 5};
  // A real copy, taken before HandOver empties the vector; the pictures in the model are compared
  // with it below.
  const std::vector<TileRecord> bitmaps = g.TileBitmaps;
  ASSERT_EQ(bitmaps.size(), g.MapTiles.size());
  g.HandOver(map);
  EXPECT_TRUE(g.TileBitmaps.empty());  // moved, not copied
  EXPECT_TRUE(map.Loaded);
  EXPECT_EQ(map.Header, (std::array<uint8_t, 5>{1, 2, 3, 4, 5}));  // not touched
  EXPECT_EQ(map.Width, 40);
  EXPECT_EQ(map.Height, 40);
  EXPECT_TRUE(map.GridFits());
  EXPECT_EQ(map.TileCount(), g.MapTilesHigh() + 1);
  ASSERT_EQ(map.PassTable.size(), g.MapTiles.size());
  for (size_t i = 0; i < g.MapTiles.size(); ++i) {
    EXPECT_EQ(map.PassTable[i], g.MapTiles[i].pass);
    EXPECT_EQ(map.Tiles[i], bitmaps[i]);
  }
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 40; ++c) {
      // The argument order differs: the model takes column then row, the generator row then
      // column.
      ASSERT_EQ(map.MapDataAt(c, r), g.TileIndexAt(r, c));
      ASSERT_EQ(map.CellAt(c, r), map.MapDataAt(c, r));
      ASSERT_EQ(map.MinimapAt(c, r), g.MinimapAt(r, c));
    }
  EXPECT_EQ(map.Palette, f.tileset().Palette);
}

TEST(Compile, MapsOfOtherSizesAreWrittenWithSectionsOfTheirSize) {
  // One square and one oblong size. With 40 x 16, a mix-up of width and height in the writer, the
  // reader or the grid access shows, which a square map would hide.
  struct Case {
    int width, height;
  } cases[] = {{64, 64}, {40, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    GeneratorSettings s = SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow);
    s.MapWidth = c.width;
    s.MapHeight = c.height;
    CompileFixture f(s);
    Message message;
    ASSERT_EQ(CompileAndWrite(f.ws, s, f.dir.Path(), "sized", &message), CompileCommandResult::Written)
        << message.En;
    const MaxMap& compiled = *f.ws.CurrentMap;
    const size_t n = static_cast<size_t>(compiled.TileCount());
    // The expected size follows from cells and tiles alone: 40 x 16 is 640 cells, so 9 + 1920 + 2
    // + 768 = 2699 bytes, plus 4097 for each tile.
    EXPECT_EQ(FileSize(f.dir.File("sized.wrl")), 9 + 3u * c.width * c.height + 2 + 4097 * n + 768);

    MaxMap read;
    ASSERT_TRUE(ReadMaxMap(read, f.dir.Path(), "sized.wrl", &message)) << message.En;
    EXPECT_EQ(read.Width, c.width);
    EXPECT_EQ(read.Height, c.height);
    EXPECT_TRUE(read.ReadLayout.HeaderSized);
    ExpectSameMapContents(read, compiled);
    for (int r = 0; r < c.height; ++r)
      for (int col = 0; col < c.width; ++col) ASSERT_EQ(read.MapDataAt(col, r), f.g().TileIndexAt(r, col));
  }
}

// In the normal minimap a cell has the colour of pixel (32, 32) of its tile. The pictures are
// still in the generator here because no hand-over has taken place.
TEST(Compile, MinimapColours) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow, 24);
  CompileFixture f(s);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  MapGenerator& g = f.g();
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 24; ++c)
      ASSERT_EQ(g.MinimapAt(r, c), g.TileBitmaps[g.TileIndexAt(r, c)].At(32, 32));
  // Flat: the class colours; a tileset with one beach sprite gives blocked the water colour.
  f.tileset().Beach.resize(1);
  // Taken after the beach sprites were cut to one, since the class colours depend on their number.
  // The table is indexed by passability.
  const auto classes = TilesetClassColours(f.tileset());
  EXPECT_EQ(classes[PassBlocked], classes[PassWater]);
  g.FlatMinimap = true;
  // The minimap colours are filled in while compiling, so the flat setting needs a second run
  // before it can be seen.
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 24; ++c) ASSERT_EQ(g.MinimapAt(r, c), classes[g.MapTiles[g.TileIndexAt(r, c)].pass]);
}

TEST(Compile, TextGoesIntoTheBottomRightTiles) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Empty, BeachQuality::VeryLow, 12);
  CompileFixture f(s);
  MapGenerator& g = f.g();
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  std::vector<TileRecord> before;
  // Copied by value: writing the text gives cells of this row other tiles, and the old pictures
  // are needed to tell changed pixels from kept ones.
  for (int c = 0; c < 12; ++c) before.push_back(g.TileBitmaps[g.TileIndexAt(11, c)]);
  const int tilesBefore = g.MapTilesHigh() + 1;
  g.MapText = "MMMMMM";  // about 100 pixels in a bold 20-pixel font: two tiles
  g.WriteMapText(f.ws);
  // Letters and outline take the still entries (64..159 without 96..128) nearest to black and
  // to red, found here the long way.
  const ColourPalette& palette = f.tileset().Palette;
  // Smallest squared distance in red, green and blue. The pairs hold distance first and index
  // second, so of two equally near entries the lower index wins; the expected ink and outline
  // depend on that tie rule.
  auto nearest = [&](int r, int gr, int b) {
    std::vector<std::pair<int, int>> still;
    for (int i = 64; i <= 159; ++i)
      if (i < 96 || i > 128) {
        const PaletteEntry e = palette[i];
        still.push_back({(e.Red - r) * (e.Red - r) + (e.Green - gr) * (e.Green - gr) + (e.Blue - b) * (e.Blue - b), i});
      }
    return std::min_element(still.begin(), still.end())->second;
  };
  const int inkIndex = nearest(0, 0, 0), outlineIndex = nearest(255, 0, 0);
  // If both colours fell on one entry, the count below would book every outline pixel as ink and
  // the outline check would fail for the wrong reason.
  EXPECT_NE(inkIndex, outlineIndex);
  EXPECT_EQ(g.MapTilesHigh() + 1, tilesBefore + 2);
  for (int c = 0; c < 12; ++c) {
    const CompiledTile& t = g.MapTiles[g.TileIndexAt(11, c)];
    const TileRecord& bitmap = g.TileBitmaps[g.TileIndexAt(11, c)];
    // Two text tiles at the right edge of 12 columns are columns 10 and 11; the ten before them
    // must keep their picture unchanged.
    if (c < 10) {
      EXPECT_EQ(bitmap, before[c]) << c;
      continue;
    }
    EXPECT_EQ(t.key[0], CodeFinishedBitmap);
    // Text changes the picture only: the tile keeps the passability of the water below it.
    EXPECT_EQ(t.pass, PassWater);
    int ink = 0, outline = 0, kept = 0, other = 0;
    for (int i = 0; i < TilePixelCount; ++i) {
      const uint8_t p = bitmap.Pixels[i];
      // The old picture is tested first, so a text pixel that happens to match the map counts as
      // kept. Whatever is neither old picture, ink nor outline lands in other, which must stay
      // zero.
      if (p == before[c].Pixels[i])
        ++kept;
      else if (p == inkIndex)
        ++ink;
      else if (p == outlineIndex)
        ++outline;
      else
        ++other;
    }
    EXPECT_GT(ink, 50);
    EXPECT_GT(outline, 50);
    EXPECT_EQ(other, 0);  // the untouched pixels keep the map picture
    EXPECT_GT(kept, TilePixelCount / 2);
    EXPECT_TRUE(g.TextBuffer.empty());
  }
  // Through Compile: the text stays out of the cache.
  g.AddText = true;
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  EXPECT_EQ(g.MapTiles[g.TileIndexAt(11, 11)].key[0], CodeFinishedBitmap);
  for (const CacheEntry& item : g.CacheIndex) EXPECT_NE(item.key[0], CodeFinishedBitmap);
}

// On a map three cells wide the text may take two tiles, so columns 1 and 2 of the bottom row
// change and column 0 stays plain water.
TEST(Compile, TextIsCutToTheMap) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Empty, BeachQuality::VeryLow, 3);
  CompileFixture f(s);
  f.g().AddText = true;
  f.g().MapText = "A text far wider than a map of three cells";
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  EXPECT_NE(f.g().MapTiles[f.g().TileIndexAt(2, 1)].key[0], CodeWater);
  EXPECT_NE(f.g().MapTiles[f.g().TileIndexAt(2, 2)].key[0], CodeWater);
  EXPECT_EQ(f.g().MapTiles[f.g().TileIndexAt(2, 0)].key[0], CodeWater);  // (3 - 1) tiles at most
}

TEST(Compile, NoTilesetWritesNothing) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow, 12);
  CompileFixture f(s);
  f.ws.Tilesets->Items.clear();
  f.ws.Tilesets->Current = nullptr;
  Message message;
  EXPECT_EQ(CompileAndWrite(f.ws, s, f.dir.Path(), "nothing", &message), CompileCommandResult::NoTileset);
  // Comparing the whole list also proves that the host got this one message and no other.
  EXPECT_EQ(f.host.Messages, std::vector<std::string>{"No tileset to paint with"});
  EXPECT_FALSE(FileExists(f.dir.File("nothing.wrl")));
  EXPECT_TRUE(f.g().Stopped);
  EXPECT_FALSE(f.ws.CurrentMap->Loaded);
}

TEST(Compile, CompileCommandWritesTheMapOrNothingWhenStopped) {
  const GeneratorSettings s = SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow, 24);
  CompileFixture f(s);
  Message message;
  ASSERT_EQ(CompileAndWrite(f.ws, s, f.dir.Path(), "one", &message), CompileCommandResult::Written)
      << message.En;
  EXPECT_TRUE(f.g().Stopped);
  MaxMap read;
  ASSERT_TRUE(ReadMaxMap(read, f.dir.Path(), "one.wrl", &message)) << message.En;
  // The file is read back and compared with the map the command left in the workspace, so writer
  // and reader are checked together.
  EXPECT_EQ(read.MapData, f.ws.CurrentMap->MapData);
  EXPECT_EQ(read.PassTable, f.ws.CurrentMap->PassTable);
  // A STOP after the last progress step still writes nothing.
  EXPECT_EQ(CompileAndWrite(f.ws, s, f.dir.Path(), "two", &message, [] { return true; }),
            CompileCommandResult::Stopped);
  EXPECT_FALSE(FileExists(f.dir.File("two.wrl")));
  EXPECT_TRUE(f.g().Stopped);
  // An output that cannot be written says so.
  EXPECT_EQ(CompileAndWrite(f.ws, s, f.dir.File("no/such/"), "three", &message),
            CompileCommandResult::NotWritten);
  EXPECT_NE(message.En.find("three.wrl"), std::string::npos) << message.En;
}

// A run that only writes sends the pictures to the file as they are made: the same bytes as the
// map handed over and written, with obstacles (looked up among the pictures already sent) and
// text (drawn over them), cold and warm; nothing stays behind when it stops or cannot write.
TEST(Compile, StreamedFileIsTheFileOfTheHandedOverMap) {
  const GeneratorSettings s = ReferenceCaseSettings();
  CompileFixture streamed(s, ReferenceCaseSeed), kept(s, ReferenceCaseSeed);
  SetReferenceCaseOptions(streamed.g());
  SetReferenceCaseOptions(kept.g());
  // As the command line runs it: the cache (and the patterns the warm run takes from it) in memory.
  streamed.g().CacheInMemory = true;
  // The order matters: the cold run fills the cache that the warm run takes its patterns from.
  // Declaring name as a string, not a literal, lets the extension be appended with +.
  for (const std::string name : {"cold", "warm"}) {
    Message message;
    ASSERT_EQ(CompileAndStream(streamed.ws, s, streamed.dir.Path(), name, &message),
              CompileCommandResult::Written)
        << message.En;
    ASSERT_EQ(CompileAndWrite(kept.ws, s, kept.dir.Path(), name, &message), CompileCommandResult::Written)
        << message.En;
    const auto bytes = ReadWholeFile(streamed.dir.File(name + ".wrl"));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes == ReadWholeFile(kept.dir.File(name + ".wrl"))) << name;
    EXPECT_TRUE(streamed.g().TileBitmaps.empty());
    EXPECT_EQ(streamed.g().TileStream, nullptr);
    // The patterns went to the disk, and the variants painted from them read them back.
    ASSERT_EQ(streamed.g().MapTiles.size(), kept.g().MapTiles.size());
    // A spilled value of zero or more marks a pattern that went to the disk. ShapeOf has to return
    // the same picture whether it reads it back or finds it in memory.
    for (size_t i = 0; i < kept.g().MapTiles.size(); ++i) {
      EXPECT_GE(streamed.g().MapTiles[i].spilled, 0) << i;
      ASSERT_EQ(streamed.g().ShapeOf(static_cast<int32_t>(i)), kept.g().ShapeOf(static_cast<int32_t>(i))) << i;
    }
  }
  // Streaming hands no map over, so the workspace has either no current map or one that is not
  // loaded.
  EXPECT_FALSE(streamed.ws.CurrentMap && streamed.ws.CurrentMap->Loaded);
  Message message;
  EXPECT_EQ(CompileAndStream(streamed.ws, s, streamed.dir.Path(), "stopped", &message, [] { return true; }),
            CompileCommandResult::Stopped);
  EXPECT_EQ(CompileAndStream(streamed.ws, s, streamed.dir.File("no/such/"), "lost", &message),
            CompileCommandResult::NotWritten);
  EXPECT_NE(message.En.find("lost.wrl"), std::string::npos) << message.En;
  // The trailing star also catches leftovers with something appended to the extension. Neither the
  // stopped run nor the unwritable one may add a file to the two finished ones.
  EXPECT_EQ(ListFiles(streamed.dir.Path(), "*.wrl*"), (std::vector<std::string>{"cold.wrl", "warm.wrl"}));
}

// The lowest free number wins, not the one after the highest: with 00 to 09 and 11 taken, the
// answer is 10. Names are counted per extension, so the .wrl files do not block random_00 for
// .map.
TEST(Compile, FirstFreeMapName) {
  TempDir dir;
  EXPECT_EQ(FirstFreeMapName(dir.Path()), "random_00");
  for (int i = 0; i < 5; ++i) std::ofstream(dir.File("random_0" + std::to_string(i) + ".wrl")) << "x";
  EXPECT_EQ(FirstFreeMapName(dir.Path()), "random_05");
  for (int i = 5; i < 10; ++i) std::ofstream(dir.File("random_0" + std::to_string(i) + ".wrl")) << "x";
  std::ofstream(dir.File("random_11.wrl")) << "x";
  EXPECT_EQ(FirstFreeMapName(dir.Path()), "random_10");
  EXPECT_EQ(FirstFreeMapName(dir.Path(), ".map"), "random_00");
}

TEST(Compile, TheSharesMeasuredOnALayoutCopyAreWithinOnePointOfTheCompiledMap) {
  for (const GeneratorMode mode : {GeneratorMode::Islands, GeneratorMode::Lakes, GeneratorMode::Stripes}) {
    SCOPED_TRACE(ModeName(mode));
    GeneratorSettings settings = SmallMapSettings(mode, BeachQuality::Normal, 32);
    settings.Mirror = MirrorEffect::LeftRight;
    CompileFixture f(settings, 4242);
    f.g().AddStroke(20, 20, 0, 5);
    settings.ManualPaint = true;
    f.g().BuildLayout(2, settings, f.ws.Random.Table, f.host);
    const std::vector<uint8_t> preview = f.g().LayoutGrid;
    // The measurement works on this copy, so that it cannot disturb the layout the original is
    // showing.
    const auto copy = f.g().LayoutCopy();
    const LayoutShares shown = MeasureCompiledShares(*copy, settings, f.ws.Random.Table, f.host);
    EXPECT_EQ(f.g().LayoutGrid, preview);  // the preview's own context is left alone
    ASSERT_EQ(f.Compile(settings), CompileResult::Compiled);
    std::array<long, 4> cells{};
    // Values above PassBlocked are counted as blocked, which keeps the index within the four
    // counters.
    for (const int32_t t : f.g().TileIndexGrid) ++cells[std::min<int>(f.g().MapTiles[t].pass, PassBlocked)];
    const double total = double(settings.MapWidth) * settings.MapHeight;
    // The map has 32 x 32 = 1024 cells, so a tolerance of one point lets the measured share differ
    // by about ten cells.
    EXPECT_NEAR(shown.Water, 100.0 * cells[PassWater] / total, 1.0);
    EXPECT_NEAR(shown.Coast, 100.0 * cells[PassCoast] / total, 1.0);
    EXPECT_NEAR(shown.Land, 100.0 * (cells[PassLand] + cells[PassBlocked]) / total, 1.0);
  }
}

// The copy is taken after the stroke was added, so it has to carry the stroke along. Original and
// copy then build in turn from the same random table, at a small and a large scale, and must agree
// each time.
TEST(Compile, ALayoutCopyBuildsTheSameLayoutsAsItsOriginalInEveryMode) {
  for (int m = 0; m < GeneratorModeCount; ++m) {
    const auto mode = static_cast<GeneratorMode>(m);
    SCOPED_TRACE(ModeName(mode));
    GeneratorSettings settings = SmallMapSettings(mode, BeachQuality::Low, 24);
    settings.Mirror = MirrorEffect::TopBottom;
    settings.ManualPaint = true;
    settings.NonFlatBeach = true;
    CompileFixture f(settings, 777);
    f.g().AddStroke(10, 30, 1, 9);
    const auto copy = f.g().LayoutCopy();
    for (const int scale : {3, 16}) {
      f.g().BuildLayout(scale, settings, f.ws.Random.Table, f.host);
      copy->BuildLayout(scale, settings, f.ws.Random.Table, f.host);
      EXPECT_EQ(copy->LayoutGrid, f.g().LayoutGrid) << scale;
    }
  }
}
