// Start-up of the generator side and the compile command with the M.A.X. map writer.
#include "MapGenerator.h"
#include "Startup.h"
#include "common/Workspace.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetLibrary.h"

LayoutBuildResult StartGenerator(Workspace& ws, const GeneratorSettings& settings,
                                 std::optional<int> seedIndex, std::vector<std::string>* problems) {
  ws.Tilesets = std::make_unique<TilesetLibrary>();
  ws.Tilesets->Create(ws.Folders.Tilesets, ws.Folders.SharedTilesets, problems);
  ws.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  ws.Generator = MapGenerator::Create();
  return ws.Generator->Prepare(settings, ws.Random, ws.host, seedIndex);
}

const char* const PreviewFileEnding = "Preview.png";

static std::string numberedMapName(long i) {
  return std::string("random_") + (i < 10 ? "0" : "") + std::to_string(i);
}

std::string FirstFreeMapName(const std::string& folder, const std::string& extension) {
  for (long i = 0;; ++i) {
    const std::string name = numberedMapName(i);
    if (!FileExists(folder + name + extension)) return name;
  }
}

std::string ExistingMapFile(const MapFilesTarget& target) {
  const std::string map = target.Folder + target.Name + ".wrl";
  const std::string preview = target.Folder + target.Name + PreviewFileEnding;
  if (FileExists(map)) return map;
  return target.Preview && FileExists(preview) ? preview : std::string();
}

bool WriteMapFiles(MaxMap& map, MapFilesTarget& target, std::string* message) {
  const bool automatic = target.Name.empty();
  // The temporary files are named after the first candidate; only their folder matters.
  const std::string stem = target.Folder + (automatic ? numberedMapName(0) : target.Name);
  AtomicFileWriter wrl(stem + ".wrl"), png(stem + PreviewFileEnding);
  if (!StreamMaxMap(map, automatic ? numberedMapName(0) : target.Name, wrl, message)) return false;
  if (target.Preview) {
    std::string error;
    const std::vector<uint8_t> bytes = MapPngBytes(map, 16, &error);
    if (bytes.empty()) {
      if (message) *message = stem + PreviewFileEnding + ": " + error;
      return false;
    }
    png.Write(bytes.data(), bytes.size());
    if (!png.Finish(message)) return false;
  }
  if (!wrl.Finish(message)) return false;
  const auto filesFor = [&](const std::string& name) {
    std::vector<std::pair<AtomicFileWriter*, std::string>> files = {{&wrl, target.Folder + name + ".wrl"}};
    if (target.Preview) files.push_back({&png, target.Folder + name + PreviewFileEnding});
    return files;
  };
  if (!automatic) return PlaceFiles(filesFor(target.Name), target.Existing, nullptr, message);
  for (long i = 0;; ++i) {
    const std::string name = numberedMapName(i);
    MapFilesTarget candidate = target;
    candidate.Name = name;
    if (!ExistingMapFile(candidate).empty()) continue;
    bool taken = false;
    if (PlaceFiles(filesFor(name), ExistingFile::Refuse, &taken, message)) {
      target.Name = name;
      return true;
    }
    if (!taken) return false;
  }
}

CompileCommandResult CompileAndWrite(Workspace& ws, const GeneratorSettings& settings,
                                     const std::string& folder, const std::string& name, std::string* message,
                                     const std::function<bool()>& stopRequested) {
  return CompileAndHandOver(ws, settings, stopRequested,
                            [&](MaxMap& map) { return WriteMaxMap(map, folder, name, message); });
}

CompileCommandResult CompileAndHandOver(Workspace& ws, const GeneratorSettings& settings,
                                        const std::function<bool()>& stopRequested,
                                        const std::function<bool(MaxMap& map)>& write) {
  if (!ws.Generator) ws.Generator = MapGenerator::Create();
  MapGenerator& g = *ws.Generator;
  g.Stopped = false;
  const CompileResult result = g.Compile(settings, ws);
  if (stopRequested && stopRequested()) g.Stopped = true;
  CompileCommandResult outcome = CompileCommandResult::Stopped;
  if (result == CompileResult::NoTileset) {
    // Compile leaves Stopped false here, but there is no map to hand to the writers.
    ws.host.ShowMessage("No tileset to paint with");
    outcome = CompileCommandResult::NoTileset;
  } else if (result == CompileResult::Compiled && !g.Stopped) {
    if (!ws.CurrentMap) ws.CurrentMap = std::make_unique<MaxMap>();
    g.HandOver(*ws.CurrentMap);
    outcome = write(*ws.CurrentMap) ? CompileCommandResult::Written : CompileCommandResult::NotWritten;
  }
  g.Stopped = true;
  return outcome;
}
