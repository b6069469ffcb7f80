// The generation cache file: what it holds, what a second compilation takes from it, damaged
// and vanished files, its lock and its end.
#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "CompileFixture.h"
#include "platform/ByteStream.h"
#include "platform/Files.h"

namespace {

GeneratorSettings smallIslands() {
  return SmallMapSettings(GeneratorMode::Islands, BeachQuality::VeryLow);
}

uint64_t sizeOf(const std::string& path) {
  return FileSize(path).value_or(0);
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(Cache, FirstCompilationAppendsEveryGeneratedKey) {
  const GeneratorSettings s = smallIslands();
  CompileFixture f(s);
  f.g().ObstaclesOn = f.g().ObstacleRing = f.g().ObstacleEverywhere = true;
  f.g().AddText = true;
  f.g().MapText = "Cache";
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  const std::string path = f.dir.File("GenCache.res");
  EXPECT_EQ(f.g().CacheFilePath(), path);
  EXPECT_FALSE(f.g().CacheLoaded);  // no file when the compilation began
  int bitmaps = 0;
  std::set<TileKey> generated;  // variants share their tile's key
  for (const CompiledTile& tile : f.g().MapTiles) {
    bitmaps += tile.key[0] == CodeFinishedBitmap;
    if (tile.key[0] != CodeFinishedBitmap) generated.insert(tile.key);
  }
  EXPECT_GT(bitmaps, 0);
  const int n = f.g().CacheHigh() + 1;
  EXPECT_EQ(n, static_cast<int>(generated.size()));  // no cache at the start: every key was built
  EXPECT_EQ(sizeOf(path), 4 + 4360ull * n);
  // Entry by entry: the key and the class pattern of a generated tile; no bitmap tile.
  const auto bytes = ReadWholeFile(path);
  ASSERT_TRUE(bytes);
  ByteReader in(*bytes);
  EXPECT_EQ(in.I32(), n - 1);
  for (int i = 0; i < n; ++i) {
    TileKey key;
    in.Bytes(key.data(), key.size());
    const TileRecord shape = TileRecordFromBytes(in.Peek());
    in.Skip(TileRecordSize);
    EXPECT_NE(key[0], CodeFinishedBitmap);
    const auto it = std::find_if(f.g().MapTiles.begin(), f.g().MapTiles.end(),
                                 [&](const CompiledTile& t) { return t.key == key; });
    ASSERT_NE(it, f.g().MapTiles.end()) << i;
    EXPECT_EQ(it->shape, shape);
    EXPECT_EQ(shape.Passability, it->pass);
  }
}

TEST(Cache, SecondCompilationGeneratesNoTile) {
  const GeneratorSettings s = smallIslands();
  CompileFixture f(s);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  const uint64_t size = sizeOf(f.g().CacheFilePath());
  std::vector<TileKey> keys;
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 24; ++c) keys.push_back(f.g().MapTiles[f.g().TileIndexAt(r, c)].key);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  EXPECT_TRUE(f.g().CacheLoaded);
  EXPECT_EQ(sizeOf(f.g().CacheFilePath()), size);  // nothing appended: nothing generated
  // The same layout: the same key in every cell.
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 24; ++c) ASSERT_EQ(f.g().MapTiles[f.g().TileIndexAt(r, c)].key, keys[r * 24 + c]);
}

// A one-shot run's cache: no file, and later compilations of the context take from it what a
// cache file would give them, down to every picture.
TEST(Cache, InMemoryServesLaterCompilationsAsTheFileDoes) {
  const GeneratorSettings s = smallIslands();
  CompileFixture onFile(s), inMemory(s);
  inMemory.g().CacheInMemory = true;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("compilation " + std::to_string(round + 1));
    ASSERT_EQ(onFile.Compile(s), CompileResult::Compiled);
    ASSERT_EQ(inMemory.Compile(s), CompileResult::Compiled);
    EXPECT_EQ(inMemory.g().CacheHigh(), onFile.g().CacheHigh());  // nothing new after the first
    EXPECT_EQ(inMemory.g().TileIndexGrid, onFile.g().TileIndexGrid);
    ASSERT_EQ(inMemory.g().MapTiles.size(), onFile.g().MapTiles.size());
    for (size_t i = 0; i < onFile.g().MapTiles.size(); ++i) {
      ASSERT_EQ(inMemory.g().MapTiles[i].shape, onFile.g().MapTiles[i].shape) << i;
      ASSERT_EQ(inMemory.g().TileBitmaps[i].Pixels, onFile.g().TileBitmaps[i].Pixels) << i;
    }
  }
  EXPECT_TRUE(inMemory.g().CacheLoaded);
  EXPECT_EQ(inMemory.g().CacheFilePath(), "");
  EXPECT_TRUE(ListFiles(inMemory.dir.Path(), "GenCache*").empty());
}

TEST(Cache, InMemoryCountsAsEmptyWhenTheMapTilesItPointsToAreReplaced) {
  const GeneratorSettings s = smallIslands();
  CompileFixture f(s);
  f.g().CacheInMemory = true;
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  ASSERT_GE(f.g().CacheHigh(), 0);
  const TileKey key = f.g().CacheIndex[0].key;
  f.g().MapTiles.clear();
  f.g().TileUsage.clear();
  EXPECT_EQ(f.g().CacheLookup(key, f.ws), -1);
  EXPECT_FALSE(f.g().CacheLoaded);
  EXPECT_EQ(f.g().CacheHigh(), -1);
}

TEST(Cache, RecordsAreReadOnFirstUseOnly) {
  const GeneratorSettings s = smallIslands();
  CompileFixture f(s);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  MapGenerator& g = f.g();
  g.LoadCache(f.ws);
  ASSERT_TRUE(g.CacheLoaded);
  ASSERT_GE(g.CacheHigh(), 1);
  for (const CacheEntry& item : g.CacheIndex) EXPECT_TRUE(item.tile.empty());
  EXPECT_EQ(g.CacheIndex[1].offset, 4 + 4360 + 256);
  g.MapTiles.clear();
  g.TileUsage.clear();
  EXPECT_EQ(g.CacheLookup(g.CacheIndex[1].key, f.ws), 0);
  EXPECT_EQ(g.CacheIndex[1].tile.size(), 1u);
  EXPECT_TRUE(g.CacheIndex[0].tile.empty());
  EXPECT_EQ(g.MapTiles[0].shape, g.CacheIndex[1].tile[0]);
  EXPECT_EQ(g.MapTiles[0].pass, g.CacheIndex[1].tile[0].Passability);
  // Once read, the record no longer needs the file.
  std::remove(g.CacheFilePath().c_str());
  EXPECT_EQ(g.FetchCachedTile(1, f.ws), 1);
}

TEST(Cache, DamagedFileCountsAsEmpty) {
  const GeneratorSettings s = smallIslands();
  CompileFixture f(s);
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  MapGenerator& g = f.g();
  const std::string path = g.CacheFilePath();
  const auto good = *ReadWholeFile(path);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto withHeader = [&](int32_t high) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(static_cast<uint32_t>(high) >> (8 * i));
    return b;
  };
  cases.push_back({"count too high", withHeader(g.CacheHigh() + 1)});
  cases.push_back({"count negative", withHeader(-7)});
  cases.push_back({"huge count", withHeader(0x7FFFFFFF)});
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 100)});
  cases.push_back({"three bytes", {1, 2, 3}});
  for (const Case& c : cases) {
    writeBytes(path, c.bytes);
    g.LoadCache(f.ws);
    EXPECT_FALSE(g.CacheLoaded) << c.name;
    EXPECT_EQ(g.CacheHigh(), -1) << c.name;
    // Started anew, so that the entries appended next are in a file that fits.
    EXPECT_EQ(sizeOf(path), 0u) << c.name;
  }
  // An empty cache file with a header only is a loaded, empty cache.
  writeBytes(path, {0xFF, 0xFF, 0xFF, 0xFF});
  g.LoadCache(f.ws);
  EXPECT_TRUE(g.CacheLoaded);
  EXPECT_EQ(g.CacheHigh(), -1);
}

TEST(Cache, FileChangedOrVanishedAfterLoadGeneratesTheKeyAnew) {
  const GeneratorSettings s = smallIslands();
  for (const char* what : {"vanished", "shortened", "other key", "bad record"}) {
    CompileFixture f(s);
    ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
    MapGenerator& g = f.g();
    g.LoadCache(f.ws);
    ASSERT_TRUE(g.CacheLoaded);
    const std::string path = g.CacheFilePath();
    const std::string w = what;
    if (w == "vanished") {
      std::remove(path.c_str());
    } else {
      auto bytes = *ReadWholeFile(path);
      if (w == "shortened") bytes.resize(bytes.size() - 4360);
      if (w == "other key") bytes[4 + 4360 + 3] ^= 0x40;
      if (w == "bad record") bytes[4 + 4360 + 256 + 4096 + 1] = 200;  // passability
      writeBytes(path, bytes);
    }
    const TileKey key = g.CacheIndex[1].key;
    g.MapTiles.clear();
    g.TileUsage.clear();
    EXPECT_EQ(g.CacheLookup(key, f.ws), -1) << what;
    EXPECT_FALSE(g.CacheLoaded) << what;
    EXPECT_EQ(g.CacheHigh(), -1) << what;
    // The key is generated anew and the cache starts over in a file that fits.
    EXPECT_EQ(g.LookupTile(key, f.ws), -1) << what;
    const int32_t made = g.AddGeneratedTile(key, g.ContextOf(0, 0), f.ws);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(g.CacheHigh(), 0) << what;
    EXPECT_EQ(sizeOf(g.CacheFilePath()), 4u + 4360) << what;
    g.LoadCache(f.ws);
    EXPECT_TRUE(g.CacheLoaded) << what;
    EXPECT_EQ(g.CacheHigh(), 0) << what;
  }
}

TEST(Cache, FileIsDeletedWithTheContextAndStartsEmpty) {
  TempDir dir;
  // A cache left behind by a program that did not end cleanly (one entry) is not used.
  std::vector<uint8_t> leftover(4 + 4360, 0);
  writeBytes(dir.File("GenCache.res"), leftover);
  std::string path;
  {
    RecordingHost host;
    Workspace ws(host, dir.Path());
    StartGenerator(ws, smallIslands(), 77);
    ws.Generator->LoadCache(ws);
    EXPECT_FALSE(ws.Generator->CacheLoaded);
    path = ws.Generator->CacheFilePath();
    EXPECT_EQ(path, dir.File("GenCache.res"));
    EXPECT_TRUE(FileExists(path));
  }
  EXPECT_FALSE(FileExists(path));
}

TEST(Cache, SecondContextInTheFolderUsesItsOwnFile) {
  TempDir dir;
  RecordingHost host;
  const GeneratorSettings s = smallIslands();
  Workspace a(host, dir.Path()), b(host, dir.Path());
  StartGenerator(a, s, 77);
  StartGenerator(b, s, 77);
  a.Generator->Stopped = b.Generator->Stopped = false;
  ASSERT_EQ(a.Generator->Compile(s, a), CompileResult::Compiled);
  ASSERT_EQ(b.Generator->Compile(s, b), CompileResult::Compiled);
  const std::string own = dir.File("GenCache-" + std::to_string(getpid()) + ".res");
  EXPECT_EQ(a.Generator->CacheFilePath(), dir.File("GenCache.res"));
  EXPECT_EQ(b.Generator->CacheFilePath(), own);
  EXPECT_EQ(sizeOf(dir.File("GenCache.res")), sizeOf(own));
  b.Generator.reset();
  EXPECT_FALSE(FileExists(own));
  EXPECT_TRUE(FileExists(dir.File("GenCache.res")));
  // The first context's cache is untouched and still serves a second compilation.
  ASSERT_EQ(a.Generator->Compile(s, a), CompileResult::Compiled);
  EXPECT_TRUE(a.Generator->CacheLoaded);
  EXPECT_EQ(a.Generator->CacheHigh() + 1, static_cast<int>((sizeOf(dir.File("GenCache.res")) - 4) / 4360));
}

TEST(Cache, MissingCacheFolderIsMade) {
  const GeneratorSettings s = smallIslands();
  CompileFixture f(s);
  f.ws.Folders.Cache = f.dir.File("cache/shoreline/");
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  EXPECT_EQ(f.g().CacheFilePath(), f.dir.File("cache/shoreline/GenCache.res"));
}

TEST(Cache, UnwritableFolderCompilesWithoutCache) {
  const GeneratorSettings s = smallIslands();
  CompileFixture f(s);
  // A folder below a plain file can be neither made nor written, even by root.
  ASSERT_TRUE(WriteFileAtomic(f.dir.File("plain"), std::string("x")));
  f.ws.Folders.Cache = f.dir.File("plain/cache/");
  ASSERT_EQ(f.Compile(s), CompileResult::Compiled);
  EXPECT_EQ(f.g().CacheFilePath(), "");
  EXPECT_EQ(f.g().CacheHigh(), -1);
  EXPECT_GT(f.g().MapTilesHigh(), 0);
}

TEST(Cache, AFileOfThatNameThatIsNotOursIsLeftAsItIs) {
  // Bytes of other origin, a leftover that looks like ours but has a second name, an empty file
  // with one: none is truncated or deleted; the context takes a name of its own.
  std::vector<uint8_t> foreign(100 * 1024);
  for (size_t i = 0; i < foreign.size(); ++i) foreign[i] = static_cast<uint8_t>(i * 7 + 3);
  std::vector<uint8_t> shaped(4 + 4360, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool hardLink;
  };
  const std::vector<Case> cases = {
      {"unrelated bytes", foreign, false},
      {"a cache-shaped file with a second name", shaped, true},
      {"an empty file with a second name", {}, true},
  };
  const GeneratorSettings s = smallIslands();
  for (const Case& c : cases) {
    TempDir dir;
    const std::string name = dir.File("GenCache.res");
    const std::string original = c.hardLink ? dir.File("theirs.bin") : name;
    writeBytes(original, c.bytes);
    if (c.hardLink) ASSERT_EQ(link(original.c_str(), name.c_str()), 0) << c.what;
    {
      RecordingHost host;
      Workspace ws(host, dir.Path());
      StartGenerator(ws, s, 77);
      ws.Generator->Stopped = false;
      ASSERT_EQ(ws.Generator->Compile(s, ws), CompileResult::Compiled) << c.what;
      EXPECT_NE(ws.Generator->CacheFilePath(), name) << c.what;
      EXPECT_GT(ws.Generator->CacheHigh(), 0) << c.what;
    }
    EXPECT_EQ(ReadWholeFile(original), c.bytes) << c.what;
    EXPECT_EQ(ReadWholeFile(name), c.bytes) << c.what;
    EXPECT_EQ(ListFiles(dir.Path(), "GenCache*").size(), 1u) << c.what;
  }
}
