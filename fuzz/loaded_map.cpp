// What runs on a map once the ".wrl" reader has accepted it: every converter output and the SVA
// files into a folder, `info`'s counts and the demonstration map. Nothing may crash or read out of
// bounds, every output lands in the folder or is reported with its file, and the demonstration
// map reads back.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ScratchFolder.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "common/Workspace.h"
#include "mapfiles/MapConverter.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/QuietHost.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkReport(const ConversionReport& report, const std::string& folder) {
  for (const std::string& path : report.Written) check(path.rfind(folder, 0) == 0 && FileExists(path));
  for (const Message& problem : report.Failed) check(problem.En.find(folder) != std::string::npos);
}

// info --json: exit 0 for a map the reader takes (1 naming the file otherwise), and its tile
// counts by class add up to the tile count.
void checkInfo(Host& host, const std::string& path, bool readable) {
  std::ostringstream out, err;
  CliContext context{host, out, err, PortableFolders(FolderOf(path))};
  const int code = RunCli(context, {"info", path, "--json"});
  if (!readable) {
    check(code == ExitRejected && err.str().find(FileNameOf(path)) != std::string::npos);
    return;
  }
  check(code == ExitOk);
  const Json json = Json::parse(out.str(), nullptr, false);
  check(!json.is_discarded() && json["tilesByPassability"].is_object());
  long sum = json["tilesWithOtherCodes"].get<long>();
  for (const char* pass : {"land", "water", "coast", "blocked"}) sum += json["tilesByPassability"][pass].get<long>();
  check(sum == json["tileCount"].get<long>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("map");
  const std::string& folder = scratch.Empty();
  const std::string path = folder + "fuzz.wrl";
  check(WriteFileAtomic(path, std::vector<uint8_t>(data, data + size)));
  QuietHost host(0);
  Workspace workspace(host, folder);
  workspace.MapDir = folder;
  workspace.CurrentMap = std::make_unique<MaxMap>();

  ConverterSettings settings;
  settings.TickAllOutputs();
  settings.SpritesGrid = true;
  settings.Columns = 1 + static_cast<int>(size % 16);
  settings.ScalePosition = 1 + static_cast<int>(size % 56);  // steps 63 .. 8: small whole-map pictures
  const bool readable = SelectMapFile(workspace, settings, "fuzz.wrl");
  check(readable == workspace.CurrentMap->Loaded);
  checkInfo(host, path, readable);
  if (!readable) return 0;

  checkReport(RunCustomExport(workspace, settings), folder);
  checkReport(RunSvaExport(workspace, settings), folder);

  // The demonstration map costs more than all the rest and depends little on the input: build it
  // for every fourth input size only.
  MaxMap& map = *workspace.CurrentMap;
  if (map.TileCount() == 0 || size % 4 != 0) return 0;
  TileToSpriteGenerator(map, static_cast<int>(size % map.TileCount()), MainGenerator(workspace));
  Message error;
  if (!TechnoDemo(workspace, 7, false, &error)) {
    check(error.En.find(folder) != std::string::npos);
    return 0;
  }
  MaxMap demo;
  Message problem;
  check(ReadMaxMap(demo, folder, DemoMapFileName(7), &problem));
  return 0;
}
