#include <gtest/gtest.h>

#include <cmath>

#include "CliRun.h"
#include "TestSupport.h"
#include "TilesetTestKit.h"
#include "Wordings.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "tilesets/TilesetFromMap.h"

namespace {

struct Colour {
  double r = 0, g = 0, b = 0;
};

// The mean colour of a sample: of its pixels, or of a pack's colours by their weights.
Colour meanOf(const TileSample& s, const ColourPalette& palette) {
  Colour sum;
  double weight = 0;
  auto add = [&](uint8_t v, double w) {
    sum.r += palette[v].Red * w, sum.g += palette[v].Green * w, sum.b += palette[v].Blue * w;
    weight += w;
  };
  if (s.Kind == SpriteKindPicture)
    for (uint8_t v : s.Tile.Pixels) add(v, 1);
  else
    for (size_t i = 1; i < s.Colours.size(); ++i) add(s.Colours[i], s.Counts[i]);
  return {sum.r / weight, sum.g / weight, sum.b / weight};
}

// The mean over a list's samples, each sample counting once.
Colour meanOf(const std::vector<TileSample>& list, const ColourPalette& palette) {
  Colour sum;
  for (const TileSample& s : list) {
    const Colour c = meanOf(s, palette);
    sum.r += c.r, sum.g += c.g, sum.b += c.b;
  }
  return {sum.r / list.size(), sum.g / list.size(), sum.b / list.size()};
}

double distance(Colour a, Colour b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class FromMap : public ::testing::TestWithParam<BuiltInTileset> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Climates, FromMap, ::testing::ValuesIn(BuiltInTilesets()), ClimateTestName);

// A map compiled with a climate gives back that climate's colours, and a map compiled with
// the tileset it gave is a whole map again.
TEST_P(FromMap, GivesTheSourceClimatesColoursAndCompilesAgain) {
  TempDir dir;
  MaxMap map;
  ASSERT_NO_FATAL_FAILURE(CompileClimateMap(dir, GetParam(), "land", "source", map));
  Message message;
  Message problem;
  const auto taken = MakeTilesetFromMap(map, "Taken", &problem);
  ASSERT_NE(taken, nullptr) << problem.En;
  const auto source = MakeBuiltInTileset(GetParam().Kind);
  EXPECT_EQ(taken->Palette, source->Palette);
  EXPECT_GE(taken->WaterHigh(), 1);  // different pictures, not one picture twice
  EXPECT_GE(taken->LandHigh(), 1);
  EXPECT_FALSE(taken->Obstacles.empty());
  for (const Obstacle& o : taken->Obstacles)
    for (const TileRecord& tile : o.Tiles) EXPECT_EQ(tile.Passability, PassBlocked);
  const struct {
    const char* what;
    const std::vector<TileSample>& taken;
    const std::vector<TileSample>& source;
  } classes[] = {{"water", taken->Water, source->Water}, {"beach", taken->Beach, source->Beach},
                 {"land", taken->Land, source->Land}};
  for (const auto& c : classes) {
    ASSERT_FALSE(c.taken.empty()) << c.what;
    const double d = distance(meanOf(c.taken, map.Palette), meanOf(c.source, source->Palette));
    EXPECT_LT(d, 16) << c.what;  // of 441 from black to white
  }

  // Written by the CLI into an empty folder, it is the tileset generate compiles with there.
  TempDir program;
  const CliRun written = RunCliInProcess(
      {"tilesets", "from-map", dir.File("source.wrl"), "-o", program.File("Taken.res"), "--name", "Taken"}, dir.Path());
  ASSERT_EQ(written.code, ExitOk) << written.err;
  std::vector<std::unique_ptr<Tileset>> read;
  const auto bytes = ReadWholeFile(program.File("Taken.res"));
  ASSERT_TRUE(bytes);
  ASSERT_EQ(ReadTilesetFile(*bytes, read), TilesetFileStatus::Loaded);
  ASSERT_EQ(read.size(), 1u);
  ExpectSameTileset(*taken, *read[0]);
  const CliRun again = RunCliInProcess({"generate", "--tileset", "Taken", "--mode", "lakes", "--seed", "77",
                                        "--obstacles", "ring,land", "--clock", "5", "--name", "again", "-o", program.Path()},
                                       program.Path());
  ASSERT_EQ(again.code, ExitOk) << again.err;
  MaxMap compiled;
  ASSERT_TRUE(ReadMaxMap(compiled, program.Path(), "again.wrl", &message)) << message.En;
  EXPECT_EQ(compiled.Palette, source->Palette);
  ExpectWholeMap(compiled);
}

namespace {

// A map of 8 x 8 cells in tiles of one colour each, with the passability given per tile:
// kinds[y][x] picks the tile of each cell.
MaxMap mapOf(const std::vector<uint8_t>& tilePasses, const std::vector<std::string>& rows) {
  MaxMap map;
  map.SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t t = 0; t < tilePasses.size(); ++t) {
    TileRecord tile;
    tile.Pixels.fill(static_cast<uint8_t>(70 + 30 * t));
    for (int i = 0; i < TileSide; ++i) tile.Pixels[i] = static_cast<uint8_t>(71 + 30 * t);
    map.Tiles.push_back(tile);
    map.PassTable.push_back(tilePasses[t]);
  }
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      map.MapDataAt(static_cast<int>(x), static_cast<int>(y)) = static_cast<uint16_t>(rows[y][x] - '0');
  map.BuildCells();
  map.Loaded = true;
  map.FileName = "made.wrl";
  return map;
}

}  // namespace

// What a map lacks is named in both languages, and nothing is written.
TEST(TilesetFromMapRefuses, MapsWithoutWaterLandOrCoast) {
  const std::vector<std::string> halves = {"0000", "0000", "0000", "1111", "1111", "1111"};
  const struct Case {
    const char* lacks;
    const char* lacksRu;
    MaxMap map;
  } cases[] = {
      {"no tiles", "нет тайлов", MaxMap{}},
      {"no water", "нет воды", mapOf({PassLand}, {"000", "000", "000"})},
      {"no land", "нет суши", mapOf({PassWater}, {"000", "000", "000"})},
      // Land beside water with coast tiles of only land and water colours: no sand band.
      {"no coast", "нет берега", mapOf({PassLand, PassWater}, halves)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lacks);
    Message problem;
    EXPECT_EQ(MakeTilesetFromMap(c.map, "T", &problem), nullptr);
    EXPECT_NE(problem.En.find(c.lacks), std::string::npos) << problem.En;
    EXPECT_NE(problem.Ru.find(c.lacksRu), std::string::npos) << problem.Ru;
    EXPECT_EQ(EnglishLeftIn(problem.Ru), std::vector<std::string>{}) << problem.Ru;
    if (!c.map.Loaded) continue;
    TempDir dir;
    MaxMap written = c.map;
    ASSERT_TRUE(WriteMaxMap(written, dir.Path(), "made"));
    const CliRun run = RunCliInProcess({"tilesets", "from-map", dir.File("made.wrl"), "-o", dir.File("T.res")}, dir.Path());
    EXPECT_EQ(run.code, ExitRejected);
    EXPECT_NE(run.err.find(c.lacks), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("made.wrl"), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(dir.File("T.res")));
  }
  // A coast tile whose sand band is there: taken.
  MaxMap withSand = mapOf({PassLand, PassWater, PassCoast}, {"0000", "0000", "2222", "1111", "1111"});
  for (int row = 0; row < TileSide; ++row)
    for (int column = 0; column < TileSide; ++column)
      withSand.Tiles[2].At(row, column) = row < 20 ? 70 : row < 40 ? 130 + (column == 0) : 100;
  Message problem;
  const auto tileset = MakeTilesetFromMap(withSand, "T", &problem);
  ASSERT_NE(tileset, nullptr) << problem.En;
  EXPECT_EQ(tileset->Name, "T");
  ASSERT_FALSE(tileset->Beach.empty());
  EXPECT_EQ(tileset->Beach[0].Kind, SpriteKindColourPack);
  EXPECT_EQ(tileset->Beach[0].Colours, (std::vector<uint8_t>{0, 130, 131}));
  EXPECT_TRUE(tileset->Obstacles.empty());

  // A blocked cell becomes an obstacle; a cell naming a tile the map does not have is none.
  withSand.Tiles.push_back(withSand.Tiles[0]);
  withSand.PassTable.push_back(PassBlocked);
  withSand.MapDataAt(1, 0) = 3;
  withSand.MapDataAt(2, 0) = 3;
  withSand.MapDataAt(3, 1) = 999;
  const auto withRock = MakeTilesetFromMap(withSand, "", &problem);
  ASSERT_NE(withRock, nullptr) << problem.En;
  EXPECT_EQ(withRock->Name, "made");
  ASSERT_EQ(withRock->Obstacles.size(), 1u);
  const Obstacle& rock = withRock->Obstacles[0];
  EXPECT_EQ(rock.Width, 2);
  EXPECT_EQ(rock.Height, 1);
  ASSERT_EQ(rock.Tiles.size(), 2u);
  EXPECT_EQ(rock.Tiles[0].Passability, PassBlocked);
  EXPECT_EQ(rock.GridAt(1, 0), PassBlocked);
}

TEST(TilesetFromMapRefuses, DamagedFilesAndBadArguments) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("cut.wrl"), std::string("WRX\x01\x00\x10\x00")));
  const CliRun cut = RunCliInProcess({"tilesets", "from-map", dir.File("cut.wrl"), "-o", dir.File("T.res")}, dir.Path());
  EXPECT_EQ(cut.code, ExitRejected);
  EXPECT_NE(cut.err.find("cut.wrl"), std::string::npos) << cut.err;
  EXPECT_FALSE(FileExists(dir.File("T.res")));
  EXPECT_EQ(RunCliInProcess({"tilesets", "from-map", dir.File("cut.wrl")}, dir.Path()).code, ExitUsage);
  EXPECT_EQ(RunCliInProcess({"tilesets", "from-map", "-o", dir.File("T.res")}, dir.Path()).code, ExitUsage);
  EXPECT_EQ(RunCliInProcess({"tilesets", "from-map", "a.wrl", "b.wrl", "-o", "T.res"}, dir.Path()).code, ExitUsage);
}
