// The clone's "max.ini" as its folder names come from another program, on a scratch tree with
// links in it (out of the clone folder, inside it, a linked "tmp", a loop, dangling ones): the
// terrain and maps folders it accepts, and their "tmp" work folders, really lie inside the
// clone's folder with every link followed, no "tmp" folder is a link and neither folder is the
// other's "tmp"; otherwise it is refused with a message naming the file. The first free map
// name is found whatever the folders hold.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "mapfiles/CloneMap.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// A clone folder with the folders real ones have, in the letter case Windows copies leave, and
// links of every kind, beside a folder outside it.
const std::string& cloneFolder() {
  static const ScratchFolder scratch("clone");
  static const std::string base = scratch.Path() + "clone/";
  static const bool made = [] {
    const std::string outside = scratch.Path() + "outside/";
    for (const char* sub : {"Terrain", "MAPS", "MAPS/tmp", "Terrain/tmp", "Карты", "sub/deeper", "LinkedTmp",
                            "OutTmp", "Deep"})
      check(MakeDirectories(base + sub));
    check(MakeDirectories(outside + "tmp"));
    check(MakeDirectories(outside + "sub"));
    check(WriteFileAtomic(base + "MAPS/random_00.map", std::string("[Orvos M.A.X.-Map-File]")));
    check(WriteFileAtomic(outside + "random_00.map", std::string("[Orvos M.A.X.-Map-File]")));
    const std::pair<std::string, const char*> links[] = {
        {"../outside", "Out"},          {outside, "AbsOut"},           {"Terrain", "In"},
        {"../MAPS", "LinkedTmp/tmp"},   {outside + "tmp", "OutTmp/tmp"}, {"Loop", "Loop"},
        {"../../outside/sub", "Deep/x"}, {"nowhere", "Dangling"},        {"/nonexistent/place", "DanglingOut"},
        {"MAPS/tmp", "ToTmp"},          {"sub", "sub/deeper/up"},
    };
    for (const auto& [target, link] : links) {
      std::error_code ec;
      fs::create_symlink(target, base + link, ec);
      check(!ec);
    }
    return true;
  }();
  (void)made;
  return base;
}

// The folder with every link followed, ending in the separator; empty when it cannot be.
std::string resolved(const std::string& folder) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(folder, ec);
  return ec ? std::string() : WithTrailingSeparator(real.string());
}

bool insideFolder(const std::string& folder, const std::string& realBase) {
  const std::string real = resolved(folder);
  return !real.empty() && real.compare(0, realBase.size(), realBase) == 0;
}

bool isLink(const std::string& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& base = cloneFolder();
  static const std::string realBase = resolved(base);
  check(WriteFileAtomic(base + "max.ini", std::vector<uint8_t>(data, data + size)));
  std::string terrain, maps;
  Message problem;
  if (ReadCloneFolders(base, terrain, maps, &problem)) {
    for (const std::string& folder : {terrain, maps}) {
      check(folder.back() == PathSeparator);
      check(insideFolder(folder, realBase) && insideFolder(folder + "tmp", realBase));
      check(!isLink(folder + "tmp"));
    }
    check(!EqualNoCase(resolved(terrain), resolved(maps + "tmp")) &&
          !EqualNoCase(resolved(maps), resolved(terrain + "tmp")));
  } else {
    check(problem.En.find(base + "max.ini") != std::string::npos &&
          problem.Ru.find(base + "max.ini") != std::string::npos);
  }
  const std::string name = FindOrvoName(base);
  check(name.rfind("random_", 0) == 0);
  return 0;
}
