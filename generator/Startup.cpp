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

// Tileset files that fail to load are reported through problems alone and do not end the start-up;
// the returned result is that of Prepare, so a caller that cares about both must look at both.
LayoutBuildResult StartGenerator(Workspace& ws, const GeneratorSettings& settings,
                                 std::optional<int> seedIndex, std::vector<Message>* problems) {
  ws.Tilesets = std::make_unique<TilesetLibrary>();
  ws.Tilesets->Create(ws.Folders.Tilesets, ws.Folders.SharedTilesets, problems);
  ws.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  ws.Generator = MapGenerator::Create();
  return ws.Generator->Prepare(settings, ws.Random, ws.host, seedIndex);
}

const char* const PreviewFileEnding = "Preview.png";

// Pads to two digits and simply grows beyond them: 7 gives random_07, 10 gives random_10, 100
// gives random_100.
static std::string numberedMapName(long i) {
  return std::string("random_") + (i < 10 ? "0" : "") + std::to_string(i);
}

// Gaps are filled: with random_00 and random_02 present the answer is random_01. The name is not
// reserved, so another process may take it before the caller writes; placeMapFiles claims a name
// while placing instead.
std::string FirstFreeMapName(const std::string& folder, const std::string& extension) {
  for (long i = 0;; ++i) {
    const std::string name = numberedMapName(i);
    if (!FileExists(folder + name + extension)) return name;
  }
}

// A preview counts only when target.Preview is set, so a leftover picture does not block a map
// written without one. The name must be filled in first; placeMapFiles does so through its
// candidate copy.
std::string ExistingMapFile(const MapFilesTarget& target) {
  const std::string map = target.Folder + target.Name + ".wrl";
  const std::string preview = target.Folder + target.Name + PreviewFileEnding;
  if (FileExists(map)) return map;
  return target.Preview && FileExists(preview) ? preview : std::string();
}

namespace {

// The stem the temporary files of target are named after: the first candidate of an automatic
// name (only their folder matters).
std::string mapFileName(const MapFilesTarget& target) {
  return target.Name.empty() ? numberedMapName(0) : target.Name;
}

// Puts the finished map file (and preview) in place under target's name, or the first
// random_NN free at that moment.
bool placeMapFiles(MapFilesTarget& target, AtomicFileWriter& wrl, AtomicFileWriter* png, Message* message) {
  // Map and preview travel in one list so that PlaceFiles handles them together under the same
  // name.
  const auto filesFor = [&](const std::string& name) {
    std::vector<std::pair<AtomicFileWriter*, std::string>> files = {{&wrl, target.Folder + name + ".wrl"}};
    if (png) files.push_back({png, target.Folder + name + PreviewFileEnding});
    return files;
  };
  // A given name gets a single attempt under the caller's policy, so there is no need to learn
  // whether it was taken.
  if (!target.Name.empty()) return PlaceFiles(filesFor(target.Name), target.Existing, nullptr, message);
  for (long i = 0;; ++i) {
    const std::string name = numberedMapName(i);
    // The search works on a copy, so target.Name stays empty until files are really in place.
    MapFilesTarget candidate = target;
    candidate.Name = name;
    if (!ExistingMapFile(candidate).empty()) continue;
    bool taken = false;
    // The check above can be outdated by now if a parallel run placed the same number; Refuse
    // keeps that run's files, and taken tells this case from other failures.
    if (PlaceFiles(filesFor(name), ExistingFile::Refuse, &taken, message)) {
      target.Name = name;
      return true;
    }
    // Only a name lost to another run is worth the next number; a failure of another kind could
    // repeat for each number and keep the loop going forever.
    if (!taken) return false;
  }
}

}  // namespace

bool WriteMapFiles(MaxMap& map, MapFilesTarget& target, Message* message) {
  const std::string stem = target.Folder + mapFileName(target);
  AtomicFileWriter wrl(stem + ".wrl"), png(stem + PreviewFileEnding);
  if (!StreamMaxMap(map, mapFileName(target), wrl, message)) return false;
  if (target.Preview) {
    Message error;
    // An empty result means failure; the reason goes into a separate error so that the preview's
    // path can be put in front of it.
    const std::vector<uint8_t> bytes = MapPngBytes(map, 16, &error);
    if (bytes.empty()) {
      if (message) *message = Message::Verbatim(stem + PreviewFileEnding + ": ") + error;
      return false;
    }
    png.Write(bytes.data(), bytes.size());
    if (!png.Finish(message)) return false;
  }
  // Both files are finished before either is placed, so a failure up to here leaves nothing under
  // the final name.
  if (!wrl.Finish(message)) return false;
  return placeMapFiles(target, wrl, target.Preview ? &png : nullptr, message);
}

// Only the writer touches message: after Stopped or NoTileset it is as the caller left it.
CompileCommandResult CompileAndWrite(Workspace& ws, const GeneratorSettings& settings,
                                     const std::string& folder, const std::string& name, Message* message,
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
  // The previous run ended with Stopped true; left so, it would block the delivery below even
  // after a full compilation.
  g.Stopped = false;
  const CompileResult result = g.Compile(settings, ws);
  // This only ever sets the flag, so a stop noted during Compile is not undone by a stopRequested
  // that answers false.
  if (stopRequested && stopRequested()) g.Stopped = true;
  // Stays the answer for every case not handled below, including a finished compilation whose stop
  // request came late.
  CompileCommandResult outcome = CompileCommandResult::Stopped;
  if (result == CompileResult::NoTileset) {
    // Compile leaves Stopped false here, but there is no map to hand to the writers.
    ws.host.Say("Нет тайлсета, которым рисовать карту", "No tileset to paint with");
    outcome = CompileCommandResult::NoTileset;
  } else if (result == CompileResult::Compiled && !g.Stopped) {
    outcome = deliver(g) ? CompileCommandResult::Written : CompileCommandResult::NotWritten;
  }
  g.Stopped = true;
  return outcome;
}

}  // namespace

// CurrentMap is replaced only after a complete compilation, so a stopped run keeps the earlier
// map. When write fails, CurrentMap already holds the new one.
CompileCommandResult CompileAndHandOver(Workspace& ws, const GeneratorSettings& settings,
                                        const std::function<bool()>& stopRequested,
                                        const std::function<bool(MaxMap& map)>& write) {
  return compileThen(ws, settings, stopRequested, [&](MapGenerator& g) {
    if (!ws.CurrentMap) ws.CurrentMap = std::make_unique<MaxMap>();
    g.HandOver(*ws.CurrentMap);
    return write(*ws.CurrentMap);
  });
}

CompileCommandResult CompileAndStream(Workspace& ws, const GeneratorSettings& settings,
                                      MapFilesTarget& target, Message* message,
                                      const std::function<bool()>& stopRequested) {
  // The generator is needed before compileThen would create it, because TileStream is set on it
  // first.
  if (!ws.Generator) ws.Generator = MapGenerator::Create();
  AtomicFileWriter wrl(target.Folder + mapFileName(target) + ".wrl");
  MaxMapFileWriter file(wrl, mapFileName(target));
  // Declared after file, so it is destroyed first: on every way out TileStream is cleared before
  // the writer it points to is gone.
  struct Streaming {
    MapGenerator& g;
    ~Streaming() { g.TileStream = nullptr; }
  } streaming{*ws.Generator};
  ws.Generator->TileStream = &file;
  return compileThen(ws, settings, stopRequested, [&](MapGenerator& g) {
    MaxMap map;
    g.CopyMapTo(map);
    // The order matters: the map's remaining data completes the file, then the file is finished,
    // then it gets its final name. The first failure skips the rest.
    return file.Finish(map, message) && wrl.Finish(message) && placeMapFiles(target, wrl, nullptr, message);
  });
}

// With an empty name the file still takes a free random_NN and replaces nothing, but the name
// taken stays in the local target; callers who need it use the other overload.
CompileCommandResult CompileAndStream(Workspace& ws, const GeneratorSettings& settings,
                                      const std::string& folder, const std::string& name, Message* message,
                                      const std::function<bool()>& stopRequested) {
  MapFilesTarget target;
  target.Folder = folder;
  target.Name = name;
  target.Existing = ExistingFile::Replace;  // as WriteMaxMap
  return CompileAndStream(ws, settings, target, message, stopRequested);
}
