// LoadCache over arbitrary cache file contents, then lookups and fetches of its entries, with
// the file cut short or changed between the load and the fetches when the last byte says so.
// A file that does not fit must count as empty; nothing may be read past its end.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Workspace.h"
#include "generator/MapGenerator.h"
#include "platform/QuietHost.h"

namespace {

const std::string& folder() {
  // Kept for the whole process (never destroyed) so that the exit handler can still remove it.
  static const std::string* dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "shoreline-cache-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    auto* path = new std::string(std::string(made) + "/");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder(), ec);
    });
    return path;
  }();
  return *dir;
}

void overwrite(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietHost host;
  Workspace ws(host, folder());
  ws.Generator = MapGenerator::Create();
  MapGenerator& g = *ws.Generator;
  g.LoadCache(ws);  // takes the file, empty
  const std::string path = g.CacheFilePath();
  if (path.empty()) std::abort();
  overwrite(path, data, size);
  g.LoadCache(ws);
  const uint64_t body = size >= 4 ? size - 4 : 0;
  if (g.CacheLoaded && (size < 4 || body % 4360 != 0 || static_cast<uint64_t>(g.CacheHigh() + 1) != body / 4360))
    std::abort();
  if (!g.CacheLoaded && g.CacheHigh() != -1) std::abort();

  const uint8_t mode = size ? data[size - 1] % 4 : 0;
  if (mode == 1) overwrite(path, data, size / 2);
  if (mode == 2) std::filesystem::remove(path);
  std::vector<TileKey> keys;
  for (int32_t i = 0; i <= g.CacheHigh() && i < 16; ++i) keys.push_back(g.CacheIndex[i].key);
  for (const TileKey& key : keys) {
    const int32_t tile = g.LookupTile(key, ws);
    if (tile >= 0 && (g.MapTiles[tile].key != key || g.MapTiles[tile].pass > PassBlocked)) std::abort();
  }
  if (mode == 3) {
    TileRecord shape;
    shape.Passability = PassCoast;
    g.AppendToCache(keys.empty() ? TileKey{} : keys.front(), shape, ws);
    g.LoadCache(ws);
    if (!g.CacheLoaded) std::abort();  // after an append the file always fits
  }
  return 0;
}
