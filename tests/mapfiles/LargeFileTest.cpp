// Every reader of outside files on a sparse file of 1 GiB: refused with a message naming the file,
// without reading it (the process's peak memory grows by far less than the file).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

#include "CliRun.h"
#include "CloneFixture.h"
#include "platform/IniFile.h"

namespace {

constexpr off_t Gibibyte = off_t{1} << 30;

// A file of length bytes that starts with start and holds no data blocks beyond it.
void makeSparse(const std::string& path, const std::string& start, off_t length = Gibibyte) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
  ASSERT_EQ(::ftruncate(fd, length), 0);
  ::close(fd);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class LargeFile : public ::testing::Test, public CloneFixture {};

TEST_F(LargeFile, EveryReaderRefusesAGibibyteUnread) {
  struct Case {
    const char* what;
    std::string file;   // in dir
    std::string start;  // what the file begins with
    // Runs the reader; returns what it said (its message) or "" when it said nothing.
    std::function<std::string(const std::string& path)> read;
  };
  const std::vector<Case> cases = {
      {"info on a map", "big.wrl", std::string("WRX\x01\0", 5),
       [&](const std::string& path) {
         const CliRun run = RunCliInProcess({"info", path});
         return run.code == 1 ? run.err : std::string();
       }},
      {"a tileset file", "big.res", std::string(TilesetMagic) + '\0',
       [&](const std::string& path) {
         TilesetLibrary library;
         Message problem;
         return library.LoadFile(path, &problem) ? std::string() : problem.En;
       }},
      {"a picture", "big.bmp", "BM",
       [&](const std::string& path) {
         SpriteGenerator g;
         host.Messages.clear();
         return g.LoadPicture(path, host) || host.Messages.empty() ? std::string() : host.Messages[0];
       }},
      {"the savefile of the savefile mode", "big.hot", "",
       [&](const std::string& path) {
         const CliRun run = RunCliInProcess({"layout", "--mode", "savefile", "--savefile", path, "-o", dir.File("out.grid")});
         return run.code == 1 ? run.err : std::string();
       }},
      {"the clone's max.ini", "max.ini", "[max]\r\n",
       [&](const std::string&) {
         std::string terrain, maps;
         Message problem;
         return ReadCloneFolders(dir.Path(), terrain, maps, &problem) ? std::string() : problem.En;
       }},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(c.file);
    makeSparse(path, c.start);
    const long before = peakKilobytes();
    const std::string said = c.read(path);
    EXPECT_LT(peakKilobytes() - before, 50 * 1024) << c.what;
    EXPECT_NE(said.find(c.file), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find("1073741824 bytes"), std::string::npos) << c.what << ": " << said;
    RemoveFile(path);
  }
}

TEST_F(LargeFile, AHugeDescriptorInTheTerrainFolderIsOfOtherOriginAndStays) {
  WriteText("max.ini", "[max]\r\nterrain=Terrain\r\nmaps=Maps\r\n");
  MakeDirectories(dir.File("Terrain"));
  makeSparse(dir.File("Terrain/Other.sps"), "QmSp");
  SetTiles({Kind::Land});
  const long before = peakKilobytes();
  ASSERT_EQ(Write("x").Result, CloneMapResult::Written);
  EXPECT_LT(peakKilobytes() - before, 50 * 1024);
  EXPECT_EQ(FileSize(dir.File("Terrain/Other.sps")), uint64_t{Gibibyte});
  EXPECT_TRUE(FileExists(dir.File("Terrain/Qmzt0001.sps")));
}

}  // namespace
