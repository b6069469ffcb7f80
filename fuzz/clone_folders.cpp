// The clone's "max.ini" as its folder names come from another program: the terrain and maps
// folders it names stay inside the clone's folder (or are refused with a message naming the
// file), and the first free map name is found whatever the folders hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScratchFolder.h"
#include "mapfiles/CloneMap.h"
#include "platform/Files.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// A clone folder with the folders real ones have, in the letter case Windows copies leave.
const std::string& cloneFolder() {
  static const ScratchFolder folder("clone");
  static const bool made = [] {
    for (const char* sub : {"Terrain", "MAPS", "MAPS/tmp", "Terrain/tmp", "Карты", "sub/deeper"})
      check(MakeDirectories(folder.Path() + sub));
    check(WriteFileAtomic(folder.Path() + "MAPS/random_00.map", std::string("[Orvos M.A.X.-Map-File]")));
    return true;
  }();
  (void)made;
  return folder.Path();
}

bool insideFolder(const std::string& folder, const std::string& base) {
  if (folder.size() < base.size() || folder.compare(0, base.size(), base) != 0) return false;
  if (folder.back() != PathSeparator) return false;
  const std::string sep(1, PathSeparator);
  return folder.find(sep + ".." + sep) == std::string::npos &&
         folder.find(sep + "." + sep) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& base = cloneFolder();
  check(WriteFileAtomic(base + "max.ini", std::vector<uint8_t>(data, data + size)));
  std::string terrain, maps, problem;
  if (ReadCloneFolders(base, terrain, maps, &problem)) {
    check(insideFolder(terrain, base) && insideFolder(maps, base));
    check(!EqualNoCase(terrain, maps + "tmp" + PathSeparator) &&
          !EqualNoCase(maps, terrain + "tmp" + PathSeparator));
  } else {
    check(problem.find(base + "max.ini") != std::string::npos);
  }
  const std::string name = FindOrvoName(base);
  check(name.rfind("random_", 0) == 0);
  return 0;
}
