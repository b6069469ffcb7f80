// shoreline-cli generate: compiles a map from generator settings and a seed and writes it as
// a M.A.X. map file.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "CloneFormat.h"
#include "Commands.h"
#include "GeneratorOptions.h"
#include "TerminalHost.h"
#include "common/Workspace.h"
#include "generator/CompileOptions.h"
#include "generator/MapGenerator.h"
#include "generator/Startup.h"
#include "mapfiles/CloneMap.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "tilesets/TilesetLibrary.h"

namespace {

// Set by SIGINT or SIGTERM; the compilation polls it at every progress step. A signal handler
// can only reach a flag of this kind, so it is the one piece of process-wide state here.
volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void onInterrupt(int signal) {
  interruptSignal = signal;
}

// Installs the handler for the life of a run and puts the previous one back.
class InterruptGuard {
 public:
  InterruptGuard() {
    interruptSignal = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~InterruptGuard() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// The terminal's host with a fixed clock when asked, and STOP when an interrupt came.
class GenerateHost : public Host {
 public:
  explicit GenerateHost(Host& inner) : inner_(inner) {}
  void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
  int Ask(const std::string& text, const std::string& buttons, int defaultIndex) override {
    return inner_.Ask(text, buttons, defaultIndex);
  }
  void ShowProgress(const std::string& caption) override {
    inner_.ShowProgress(caption);
    if (interruptSignal && Generator) Generator->Stopped = true;
  }
  uint64_t Clock() override { return FixedClock ? *FixedClock : inner_.Clock(); }
  bool ConfirmReplace(const std::string& path) override { return inner_.ConfirmReplace(path); }
  bool DisposeReplaced(const std::string& path) override { return inner_.DisposeReplaced(path); }

  std::optional<uint64_t> FixedClock;
  MapGenerator* Generator = nullptr;

 private:
  Host& inner_;
};

void printGenerateHelp(std::ostream& out) {
  out << "Usage: shoreline-cli generate [generator options] [--name NAME] [-o DIR] [--obstacles WHERE]\n"
         "                             [--obstacle-amount N] [--flat-minimap] [--text TEXT] [--clock N] "
         "[--json]\n"
         "                             [--preview] [--progress] [--format max|clone [clone options]\n"
         "                             [--yes]]\n"
         "Compiles a map (coast tiles, variants, obstacles, text, minimap) and writes DIR/NAME.wrl.\n"
         "Prints the seed index, the map code, the file and the tile count. Ctrl-C stops the\n"
         "compilation and writes nothing.\n"
         "  --name NAME            map name (start: the first free random_00, random_01, ... in DIR)\n"
         "  -o DIR                 output folder (start: the current folder); made if missing\n"
         "  --obstacles WHERE      ring, land or ring,land: scatter the tileset's obstacles along the\n"
         "                         map border and/or on free land (not in savefile mode, where the\n"
         "                         savefile's blocked cells get them)\n"
         "  --obstacle-amount N    amount of obstacles on land, 1..200 (start 50): N + 1 random spots\n"
         "  --flat-minimap         minimap in the class colours instead of the tiles' centre pixels\n"
         "  --text TEXT            write TEXT into the bottom-right tiles\n"
         "  --clock N              fix the clock behind the random generator (0..18446744073709551615),\n"
         "                         so that the same seed, settings and clock give the same file\n"
         "  --preview              also write DIR/NAMEPreview.png, the whole map at 4 pixels a cell\n"
         "                         (an 8-bit PNG, 448 x 448 for a 112 x 112 map)\n"
         "  --json                 print one JSON object (name, file, preview, seed, code, tiles, cells,\n"
         "                         seconds)\n"
         "  --progress             show the progress also where stderr is no terminal, a line a step\n"
         "                         (on a terminal it is always one line rewritten in place)\n"
         "  --format max|clone     a M.A.X. map file (start) or a map in the folders of Orvo's MAX Clone\n\n"
      << CloneOptionsHelp() << "\n"
      << GeneratorOptionsHelp();
}

uint64_t parseClock(const std::string& text) {
  const std::string range = "range 0..18446744073709551615";
  bool digits = !text.empty();
  for (const char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits) throw UsageError("--clock: \"" + text + "\" is not a number (" + range + ")");
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) throw UsageError("--clock: " + text + " is out of " + range);
  return value;
}

// What the compile preview adds to the map's name.
const char* const PreviewFileEnding = "Preview.png";

std::string mapName(std::string name) {
  if (MatchesMask(name, "?*.wrl")) name.resize(name.size() - 4);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    throw UsageError("--name: \"" + name + "\" is not a file name (the folder goes in -o)");
  return name;
}

// The generator compiles maps of 16..112 a side; the clone's map file stores a single side.
void checkCompiledSize(const GeneratorSettings& s, bool toClone) {
  const auto check = [](const char* key, int side) {
    if (side < CompiledMapSideLow || side > MapSideHigh)
      throw UsageError(std::string(key) + " must be in " + std::to_string(CompiledMapSideLow) + ".." +
                       std::to_string(MapSideHigh) + " for generate");
  };
  check("map.width", s.MapWidth);
  check("map.height", s.MapHeight);
  if (toClone && s.MapWidth != s.MapHeight)
    throw UsageError("--format clone needs a square map (Orvo's MAX Clone stores one side), not " +
                     std::to_string(s.MapWidth) + " × " + std::to_string(s.MapHeight));
}

}  // namespace

int RunGenerateCommand(CliContext& context, const CommandArgs& args) {
  GeneratorOptions options;
  std::string name, outDir;
  bool json = false, preview = false;
  std::optional<uint64_t> clock;
  bool cloneOptionGiven = false, yes = false;
  CompileOptions& compile = options.Compile;
  CloneCliOptions clone;
  ArgCursor cursor(args);
  while (!cursor.Done()) {
    const std::string arg = cursor.Next();
    if (IsHelp(arg)) {
      printGenerateHelp(context.out);
      return ExitOk;
    }
    if (ParseGeneratorOption(arg, cursor, options) || TakeProgressOption(arg, context.host)) continue;
    if (arg == "--name") {
      name = mapName(cursor.Value(arg));
    } else if (arg == "-o") {
      outDir = cursor.Value(arg);
      if (outDir.empty()) throw UsageError("-o needs a folder");
    } else if (arg == "--obstacles") {
      const std::string where = cursor.Value(arg);
      compile.Ring = where == "ring" || where == "ring,land" || where == "land,ring";
      compile.WholeMap = where == "land" || where == "ring,land" || where == "land,ring";
      compile.Obstacles = compile.Ring || compile.WholeMap;
      if (!compile.Obstacles)
        throw UsageError("--obstacles: \"" + where + "\" is not one of ring, land, ring,land");
    } else if (arg == "--obstacle-amount") {
      compile.ObstacleAmount = cursor.IntValue(arg, 1, 200);
    } else if (arg == "--flat-minimap") {
      compile.FlatMinimap = true;
    } else if (arg == "--text") {
      compile.Text = cursor.Value(arg);
      compile.AddText = true;
    } else if (arg == "--clock") {
      clock = parseClock(cursor.Value(arg));
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--preview") {
      preview = true;
    } else if (arg == "--format") {
      const std::string format = cursor.Value(arg);
      if (format != "max" && format != "clone")
        throw UsageError("--format: \"" + format + "\" is not one of max, clone");
      options.CloneType = format == "clone";
    } else if (arg == "--yes") {
      yes = true;
    } else if (ParseCloneOption(arg, cursor, clone)) {
      cloneOptionGiven = true;
    } else {
      throw UsageError("unknown option \"" + arg + "\" (--help lists the options)");
    }
  }
  CheckGeneratorOptions(options);
  const bool toClone = options.CloneType;
  checkCompiledSize(options.Settings, toClone);
  if (cloneOptionGiven && !toClone) throw UsageError("the --clone-* options need --format clone");
  if (toClone && !outDir.empty())
    throw UsageError("-o does not apply to --format clone (max.ini names its folders; see --clone-dir)");
  if (toClone && preview) throw UsageError("--preview goes with a M.A.X. map file, not with --format clone");
  CheckCloneOptions(clone);
  const ProgramFolders folders = FoldersFor(options, context.folders);
  const std::string cloneDir = toClone ? CloneDirOf(clone, CurrentFolder()) : std::string();
  const std::string folder = WithTrailingSeparator(outDir.empty() ? CurrentFolder() : outDir);
  if (!toClone && !DirectoryExists(folder) && !MakeDirectories(folder))
    throw RejectedError("cannot make the output folder \"" + folder + "\"");
  if (name.empty()) name = toClone ? FindOrvoName(cloneDir) : FirstFreeMapName(folder);

  InterruptGuard interrupts;
  AnsweringHost answering(context.host, yes);
  GenerateHost host(answering);
  host.FixedClock = clock;
  // The cache file of this run lives in the cache folder and goes when ws ends.
  Workspace ws(host, folders);
  std::vector<std::string> problems;
  GeneratorSettings settings = options.Settings;
  const LayoutBuildResult prepared = StartGenerator(ws, settings, options.SeedIndex, &problems);
  for (const std::string& problem : problems) context.err << "generate: " << problem << "\n";
  if (prepared.MirrorSwitchedOff) settings.Mirror = MirrorEffect::Off;  // as the page turns it off
  SelectTileset(*ws.Tilesets, options.TilesetName, folders.Tilesets);

  MapGenerator& g = *ws.Generator;
  host.Generator = &g;
  CompileOptions compileOptions = compile;
  compileOptions.UnevenBeach = settings.NonFlatBeach;
  ApplyCompileOptions(compileOptions, g, settings);

  const std::string previewFile = preview ? folder + name + PreviewFileEnding : std::string();
  const auto start = std::chrono::steady_clock::now();
  std::string message;
  const auto stopRequested = [] { return interruptSignal != 0; };
  CloneCompileOutcome cloned;
  CompileCommandResult result;
  if (toClone) {
    CloneMapOptions cloneMap = clone.Map;
    cloneMap.CloneDir = cloneDir;
    cloned = CompileAndWriteClone(ws, settings, name, cloneMap, stopRequested);
    result = cloned.Result;
    message = CloneNotWrittenReason(cloned.Report);
  } else if (preview) {
    // As the generator page's "Create preview": the picture beside the map, at step 16.
    result = CompileAndHandOver(ws, settings, stopRequested, [&](MaxMap& map) {
      if (!WriteMaxMap(map, folder, name, &message)) return false;
      std::string error;
      if (SaveMapPng(map, previewFile, 16, &error)) return true;
      message = CannotWrite(previewFile, error);
      return false;
    });
  } else {
    result = CompileAndWrite(ws, settings, folder, name, &message, stopRequested);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (auto* terminal = dynamic_cast<TerminalHost*>(&context.host)) terminal->EndProgress();
  switch (result) {
    case CompileCommandResult::NoTileset:
      return ExitRejected;  // the host has said so
    case CompileCommandResult::NotWritten:
      throw RejectedError(message);
    case CompileCommandResult::Stopped:
      context.err << "generate: stopped; nothing was written\n";
      return 128 + (interruptSignal ? static_cast<int>(interruptSignal) : SIGINT);
    case CompileCommandResult::Written:
      break;
  }

  const MaxMap& map = *ws.CurrentMap;
  std::array<int, 4> cells{};
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x) {
      const uint16_t index = map.MapDataAt(x, y);
      if (index < map.PassTable.size() && map.PassTable[index] <= PassBlocked) ++cells[map.PassTable[index]];
    }
  const std::string file = toClone ? cloned.Report.MapsDir + name + ".map" : folder + name + ".wrl";
  const Tileset* painted = ws.Tilesets ? ws.Tilesets->PaintTileset() : nullptr;
  const std::string code = MapCodeOf(options, settings, g.SeedIndex, painted ? painted->Name : options.TilesetName);
  if (json) {
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.3f", seconds);
    context.out << "{\"name\": " << JsonText(name) << ", \"file\": " << JsonText(file)
                << ", \"preview\": " << (preview ? JsonText(previewFile) : "null")
                << ", \"seed\": " << g.SeedIndex << ", \"code\": " << JsonText(code)
                << ", \"tiles\": " << map.TileCount() << ", \"cells\": {\"land\": " << cells[0]
                << ", \"water\": " << cells[1] << ", \"coast\": " << cells[2] << ", \"blocked\": " << cells[3]
                << "}, \"seconds\": " << secondsText << "}\n";
  } else {
    context.out << "seed index: " << g.SeedIndex << "\n"
                << "map code: " << code << "\n"
                << "file: " << file << "\n"
                << (preview ? "preview: " + previewFile + "\n" : "") << "tiles: " << map.TileCount() << "\n";
  }
  return ExitOk;
}
