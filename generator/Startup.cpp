// Start-up of the generator side and the compile command with the M.A.X. map writer.
#include "MapGenerator.h"
#include "Startup.h"
#include "common/Workspace.h"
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

std::string FirstFreeMapName(const std::string& folder, const std::string& extension) {
  for (long i = 0;; ++i) {
    const std::string name = std::string("random_") + (i < 10 ? "0" : "") + std::to_string(i);
    if (!FileExists(folder + name + extension)) return name;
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
