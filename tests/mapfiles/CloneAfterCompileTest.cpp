// The clone map writer after a real compilation: it borrows the cache index, and the next
// compilation must find the cache file's entries again.
#include <gtest/gtest.h>

#include "CloneFixture.h"

TEST(CloneAfterCompile, TheNextCompilationFindsTheCacheAgainAndTheSecondSaveReusesEveryTile) {
  RecordingHost host;
  TempDir dir;
  Workspace ws(host, dir.Path());
  ASSERT_TRUE(WriteFileAtomic(dir.File("max.ini"), std::string("[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n")));
  GeneratorSettings settings;
  settings.Quality = BeachQuality::VeryLow;
  StartGenerator(ws, settings, 77);
  MapGenerator& g = *ws.Generator;

  g.Stopped = false;
  ASSERT_EQ(g.Compile(settings, ws), CompileResult::Compiled);
  const int cacheHigh = g.CacheHigh();
  const int tilesHigh = g.MapTilesHigh();
  ASSERT_GE(cacheHigh, 0);
  g.HandOver(*ws.CurrentMap);
  const CloneMapReport first = WriteCloneMap(ws, g, "first", {});
  ASSERT_EQ(first.Result, CloneMapResult::Written);
  EXPECT_EQ(first.NewTiles, tilesHigh + 1);
  EXPECT_TRUE(g.CacheIndex.empty());
  EXPECT_FALSE(g.CacheLoaded);
  EXPECT_EQ(ListFiles(dir.File("Terrain"), "*.sps").size(), static_cast<size_t>(tilesHigh + 1));

  ASSERT_EQ(g.Compile(settings, ws), CompileResult::Compiled);
  EXPECT_TRUE(g.CacheLoaded);
  EXPECT_EQ(g.CacheHigh(), cacheHigh);  // read back from the file, nothing new appended
  EXPECT_EQ(g.MapTilesHigh(), tilesHigh);
  g.HandOver(*ws.CurrentMap);
  const CloneMapReport second = WriteCloneMap(ws, g, "second", {});
  ASSERT_EQ(second.Result, CloneMapResult::Written);
  EXPECT_EQ(second.NewTiles, 0);
  const auto a = ReadCloneMapFile(dir.File("Maps/first.map")),
             b = ReadCloneMapFile(dir.File("Maps/second.map"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->water, b->water);
  g.Stopped = true;
}
