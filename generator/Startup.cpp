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

namespace {

// The compile command up to its map: clears Stopped, compiles, and hands a map that was
// compiled to the end to deliver; Stopped is set again at the end.
CompileCommandResult compileThen(Workspace& ws, const GeneratorSettings& settings,
                                 const std::function<bool()>& stopRequested,
                                 const std::function<bool(MapGenerator& g)>& deliver) {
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
    outcome = deliver(g) ? CompileCommandResult::Written : CompileCommandResult::NotWritten;
  }
  g.Stopped = true;
  return outcome;
}

}  // namespace

CompileCommandResult CompileAndHandOver(Workspace& ws, const GeneratorSettings& settings,
                                        const std::function<bool()>& stopRequested,
                                        const std::function<bool(MaxMap& map)>& write) {
  return compileThen(ws, settings, stopRequested, [&](MapGenerator& g) {
    if (!ws.CurrentMap) ws.CurrentMap = std::make_unique<MaxMap>();
    g.HandOver(*ws.CurrentMap);
    return write(*ws.CurrentMap);
  });
}

CompileCommandResult CompileAndStream(Workspace& ws, const GeneratorSettings& settings, const std::string& folder,
                                      const std::string& name, std::string* message,
                                      const std::function<bool()>& stopRequested) {
  if (!ws.Generator) ws.Generator = MapGenerator::Create();
  MaxMapFileWriter file(folder, name);
  struct Streaming {
    MapGenerator& g;
    ~Streaming() { g.TileStream = nullptr; }
  } streaming{*ws.Generator};
  ws.Generator->TileStream = &file;
  return compileThen(ws, settings, stopRequested, [&](MapGenerator& g) {
    MaxMap map;
    g.CopyMapTo(map);
    return file.Finish(map, message);
  });
}
