// shoreline-cli generate: compiles a map from generator settings and a seed and writes it as
// a M.A.X. map file.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "CloneFormat.h"
#include "CommandLine.h"
#include "Commands.h"
#include "GeneratorOptions.h"
#include "Json.h"
#include "MapPack.h"
#include "TerminalHost.h"
#include "common/Workspace.h"
#include "generator/CompileOptions.h"
#include "generator/MapGenerator.h"
#include "generator/SettingsScaling.h"
#include "generator/Startup.h"
#include "mapfiles/CloneMap.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Interrupts.h"
#include "tilesets/TilesetLibrary.h"

namespace {

// The terminal's host with the run's one clock, and STOP when an interrupt came.
class GenerateHost : public Host {
 public:
  // Holds a reference only, so the wrapped host must outlive this one. Message, question and
  // replacement calls pass straight through to it; only ShowProgress and Clock add behaviour.
  explicit GenerateHost(Host& inner) : inner_(inner) {}
  void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
  int Ask(const std::string& text, const std::string& buttons, int defaultIndex) override {
    return inner_.Ask(text, buttons, defaultIndex);
  }
  void ShowProgress(const std::string& caption) override {
    inner_.ShowProgress(caption);
    // The interrupt is polled here, at each progress report, and turned into the generator's own
    // Stopped flag, so compilation ends through its normal path. While Generator is still null the
    // report is only passed on.
    if (InterruptSignal() && Generator) Generator->Stopped = true;
  }
  // A fixed clock answers without asking the inner host, so every reading taken through this host
  // during a run is the same number.
  uint64_t Clock() override { return FixedClock ? *FixedClock : inner_.Clock(); }
  bool ConfirmReplace(const std::string& path) override { return inner_.ConfirmReplace(path); }
  bool DisposeReplaced(const std::string& path) override { return inner_.DisposeReplaced(path); }

  // Optional because 0 is a valid clock and could not double as "not set".
  std::optional<uint64_t> FixedClock;
  // Borrowed, not owned: it points at the workspace's generator and stays null until
  // RunGenerateCommand sets it, just before the compilation.
  MapGenerator* Generator = nullptr;

 private:
  Host& inner_;
};

// Reads a decimal clock over the full 64-bit range. The digits are checked first because strtoull
// itself would accept leading spaces and a sign, and would turn "-1" into 18446744073709551615.
uint64_t parseClock(const std::string& text) {
  const std::string range = "range 0..18446744073709551615";
  bool digits = !text.empty();
  for (const char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits) throw UsageError("--clock: \"" + text + "\" is not a number (" + range + ")");
  // strtoull sets errno only on failure, so an old ERANGE has to be cleared first. The result
  // alone can't show an overflow: 18446744073709551615 is a valid clock and also what strtoull
  // returns for 18446744073709551616.
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) throw UsageError("--clock: " + text + " is out of " + range);
  return value;
}

// Turns the argument of --name into a bare name without its ending; the ending is added again when
// the file path is built.
std::string mapName(std::string name) {
  // The mask asks for at least one character before the ending, so "island.wrl" becomes "island"
  // while ".wrl" stays whole. Cutting comes before the checks below so that they see the final
  // name: "..wrl" is cut to "." and refused.
  if (MatchesMask(name, "?*.wrl")) name.resize(name.size() - 4);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    throw UsageError("--name: \"" + name + "\" is not a file name (the folder goes in -o)");
  return name;
}

// The generator compiles maps of 16..112 a side; the clone's map file stores a single side.
void checkCompiledSize(const GeneratorSettings& s, bool toClone) {
  // Reports the first side out of range under its settings key, so the message names what the user
  // can change with --set.
  const auto check = [](const char* key, int side) {
    if (side < CompiledMapSideLow || side > MapSideHigh)
      throw UsageError(std::string(key) + " must be in " + std::to_string(CompiledMapSideLow) + ".." +
                       std::to_string(MapSideHigh) + " for generate");
  };
  // Each side is checked on its own, so a 64 x 80 map passes here and is refused only when the
  // clone format is asked for.
  check("map.width", s.MapWidth);
  check("map.height", s.MapHeight);
  if (toClone && s.MapWidth != s.MapHeight)
    throw UsageError("--format clone needs a square map (Orvo's MAX Clone stores one side), not " +
                     std::to_string(s.MapWidth) + " × " + std::to_string(s.MapHeight));
}

// The map text is drawn from Windows-1251 glyphs; other characters would come out as junk.
void checkMapText(const std::string& text) {
  // The offending characters come back as strings rather than single chars, since a character in
  // UTF-8 can take several bytes. They are all listed in one message, quoted and separated by
  // commas.
  const std::vector<std::string> outside = CharactersOutsideCp1251(text);
  if (outside.empty()) return;
  std::string list;
  for (const std::string& c : outside) list += (list.empty() ? "\"" : ", \"") + c + "\"";
  throw UsageError("--text: " + list + (outside.size() == 1 ? " is" : " are") +
                   " not in Windows-1251, the only characters a map text can hold");
}

// Everything the options of one run ask for.
struct GenerateRequest {
  // The settings, compile options, seed and tileset name of the run. The compile handlers and
  // AddGeneratorOptions write into it, and MapCodeOf reads it again at the end.
  GeneratorOptions Generator;
  // Both may stay empty: an empty Name means that a free one is chosen, an empty OutDir means the
  // current folder.
  std::string Name, OutDir;
  // Empty means that the host's clock is read once at the start of the run.
  std::optional<uint64_t> Clock;
  bool Json = false, Preview = false, Yes = false, Force = false;
  bool Scale = true;  // sizes and counts follow the side of a small map
  CloneCliOptions Clone;
  int Count = 1;
  int Jobs = 0;  // 0: one per core
};

// Registers the options with handlers that write into r. The handlers keep references to r, so r
// must outlive the parsing. Each one checks only its own value; rules that join several options
// wait for checkRequest, because the options may come in any order.
void defineOptions(CommandLine& line, GenerateRequest& r, CliContext& context) {
  line.Value("--name", "NAME",
             "map name (default: the first free random_00, random_01, ... in DIR,\n"
             "claimed when the map is written, so that parallel runs never share\n"
             "one; with --format clone the first free one among the maps folder's\n"
             ".map files)",
             [&r](const std::string& v) { r.Name = mapName(v); });
  line.Value("-o", "DIR", "output folder (default: the current folder); made if missing",
             [&r](const std::string& v) {
               // Refused because an empty OutDir already stands for the current folder; an empty
               // argument would otherwise pass as if -o had not been given.
               if (v.empty()) throw UsageError("-o needs a folder");
               r.OutDir = v;
             });
  line.Flag("--force", "replace the map (and preview) of an existing --name", [&r] { r.Force = true; });
  line.Value("--obstacles", "WHERE",
             "ring, land or ring,land: scatter the tileset's obstacles along the map\n"
             "border and/or on free land (not in savefile mode, where the savefile's\n"
             "blocked cells get them)",
             [&r](const std::string& where) {
               // All three flags are assigned on each call, so nothing is left from an earlier
               // value. "land,ring" sets Ring and WholeMap, "ring" only Ring. Obstacles is true
               // when either is, and when neither is the word was not one of the accepted
               // spellings.
               CompileOptions& o = r.Generator.Compile;
               o.Ring = where == "ring" || where == "ring,land" || where == "land,ring";
               o.WholeMap = where == "land" || where == "ring,land" || where == "land,ring";
               o.Obstacles = o.Ring || o.WholeMap;
               if (!o.Obstacles)
                 throw UsageError("--obstacles: \"" + where + "\" is not one of ring, land, ring,land");
             });
  // Sets the amount alone; whether obstacles are placed is still decided by --obstacles.
  line.Value("--obstacle-amount", "N", "amount of obstacles on land, 1..200 (default 50): N + 1 random spots",
             [&r](const std::string& v) { r.Generator.Compile.ObstacleAmount = ParseIntInRange("--obstacle-amount", v, 1, 200); });
  line.Flag("--flat-minimap", "minimap in the class colours instead of the tiles' centre pixels",
            [&r] { r.Generator.Compile.FlatMinimap = true; });
  line.Value("--text", "TEXT", "write TEXT into the bottom-right tiles (Windows-1251 characters)",
             [&r](const std::string& v) {
               // The text is stored as given and its characters are checked later, in
               // checkRequest.
               r.Generator.Compile.Text = v;
               r.Generator.Compile.AddText = true;
             });
  line.Value("--clock", "N",
             "the clock behind the random generator (0..18446744073709551615;\n"
             "default: the system's, printed), so that the same seed, settings and\n"
             "clock give the same file",
             [&r](const std::string& v) { r.Clock = parseClock(v); });
  line.Flag("--preview", "also write DIR/NAMEPreview.png, the whole map at 4 pixels a cell\n"
            "(an 8-bit PNG, 448 x 448 for a 112 x 112 map)",
            [&r] { r.Preview = true; });
  line.Flag("--json", "print one JSON object (the README lists its keys)", [&r] { r.Json = true; });
  line.Value("--count", "N",
             "write N maps (1..1000, default 1) with consecutive seeds from --seed (or\n"
             "from a random one), each under its own random_NN, and a table of them",
             [&r](const std::string& v) { r.Count = ParseIntInRange("--count", v, 1, 1000); });
  line.Value("--jobs", "J", "with --count: maps made at once, in J processes (default: one per core);\n"
             "the progress counts the maps done",
             [&r](const std::string& v) { r.Jobs = ParseIntInRange("--jobs", v, 1, 256); });
  AddProgressOptions(line, context);
  line.Value("--format", "max|clone", "a M.A.X. map file (default) or a map in the folders of Orvo's MAX Clone",
             [&r](const std::string& format) {
               if (format != "max" && format != "clone")
                 throw UsageError("--format: \"" + format + "\" is not one of max, clone");
               r.Generator.CloneType = format == "clone";
             });
  line.Flag("--yes", "answer the clone's size questions and file replacements with yes\n"
            "(without it: asked on the terminal, else no)",
            [&r] { r.Yes = true; });
  line.Flag("--no-scale", "keep the default sizes and counts on a map smaller than 112 (see * below)",
            [&r] { r.Scale = false; });
  AddCloneOptions(line, r.Clone);
  AddGeneratorOptions(line, r.Generator);
  line.Examples({"generate --mode islands --seed 4242 --obstacles ring,land --text \"Shoreline\"",
                 "generate --mode lakes --set map.width=64 --set map.height=64 --preview -o maps",
                 "generate --count 8 --seed 100 -o pack --json"});
}

// Holds the rules that need the whole command line, and runs before folders are made or a map is
// compiled. It sees the settings as typed, before they are scaled to the map's side.
void checkRequest(const GenerateRequest& r) {
  CheckGeneratorOptions(r.Generator);
  checkCompiledSize(r.Generator.Settings, r.Generator.CloneType);
  if (r.Clone.Given && !r.Generator.CloneType) throw UsageError("the --clone-* options need --format clone");
  if (r.Generator.CloneType && !r.OutDir.empty())
    throw UsageError("-o does not apply to --format clone (max.ini names its folders; see --clone-dir)");
  if (r.Generator.CloneType && r.Preview) throw UsageError("--preview goes with a M.A.X. map file, not with --format clone");
  // The test is on more than one map, so an explicit --count 1 is an ordinary single run and may
  // be combined with --name or --format clone.
  if (r.Count > 1 && r.Generator.CloneType) throw UsageError("--count writes M.A.X. map files, not --format clone");
  if (r.Count > 1 && !r.Name.empty()) throw UsageError("--count names its maps random_NN; leave out --name");
  CheckCloneOptions(r.Clone);
  checkMapText(r.Generator.Compile.Text);
}

// Takes a copy of the request's compile options and fills in the beach form, which belongs to the
// generator settings and not to the compile options of the command line.
CompileOptions compileOptionsOf(const GenerateRequest& r, const GeneratorSettings& settings) {
  CompileOptions options = r.Generator.Compile;
  options.UnevenBeach = settings.NonFlatBeach;
  return options;
}

// From the context: a map that was only written is not in CurrentMap.
std::array<int, 4> cellsByClass(const MapGenerator& g) {
  // The array is indexed by the tile's pass value, and the report reads it as 0 land, 1 water, 2
  // coast, 3 blocked. It starts at zero, so a class that doesn't occur is reported as 0.
  std::array<int, 4> cells{};
  // Cells whose tile index lies past the tile list, or whose tile has a pass value above
  // PassBlocked, are skipped. This keeps both array accesses in range, and it means that the four
  // counts can add up to less than the number of cells.
  for (const uint16_t index : g.TileIndexGrid)
    if (index < g.MapTiles.size() && g.MapTiles[index].pass <= PassBlocked) ++cells[g.MapTiles[index].pass];
  return cells;
}

}  // namespace

// Everything that can be refused cheaply is refused first: options, output folder, an existing
// file. After that the run either hands over to RunMapPack for several maps, or builds a
// workspace, compiles along one of three paths and reports. All three paths end in one
// CompileCommandResult, which the switch turns into an exit code or an error.
int RunGenerateCommand(CliContext& context, const CommandArgs& args) {
  GenerateRequest r;
  CommandLine line("generate", "[generator options] [--name NAME] [-o DIR] [options]",
                   "Compiles a map (coast tiles, variants, obstacles, text, minimap) and writes DIR/NAME.wrl.\n"
                   "Prints the seed index, the map code, the clock, the file and the tile count. Ctrl-C\n"
                   "stops the compilation and writes nothing.");
  defineOptions(line, r, context);
  // A false from Parse ends the command with success before anything is checked or made.
  if (!line.Parse(args, context.out)) return ExitOk;
  checkRequest(r);
  // Settings that came from a map code are not scaled, since the code has to give the same map
  // again. The keys given on the command line are passed along with the settings.
  if (r.Scale && !r.Generator.FromCode)
    r.Generator.Settings = ScaleToMapSide(r.Generator.Settings, r.Generator.GivenKeys);
  const ProgramFolders folders = FoldersFor(r.Generator, context.folders);
  const std::string cloneDir = r.Generator.CloneType ? CloneDirOf(r.Clone, CurrentFolder()) : std::string();
  MapFilesTarget target;
  // The separator at the end lets the file paths be formed below by plain joining of folder and
  // name.
  target.Folder = WithTrailingSeparator(r.OutDir.empty() ? CurrentFolder() : r.OutDir);
  target.Name = r.Name;
  target.Preview = r.Preview;
  // Travels with the target to the writer, so the rule about existing files also holds at the
  // moment of writing and not just for the early check below.
  target.Existing = r.Force ? ExistingFile::Replace : ExistingFile::Refuse;
  // Skipped for the clone, whose folders don't come from -o. The check after it spares the user a
  // whole compilation that would end in a refusal; it needs a given name, because otherwise the
  // name is still open.
  if (!r.Generator.CloneType) PrepareOutputDir(target.Folder);
  if (!r.Generator.CloneType && !r.Force && !r.Name.empty() && !ExistingMapFile(target).empty())
    throw RejectedError(AlreadyExists(ExistingMapFile(target)), ExistingMapFile(target));
  // One clock for the run, printed, so that --clock repeats it.
  const uint64_t clock = r.Clock ? *r.Clock : context.host.Clock();
  // Several maps take their own way out here, before a workspace exists in this process. The pack
  // gets the raw arguments, so options that have no field of their own in the request can still
  // reach it.
  if (r.Count > 1) {
    MapPackRequest pack;
    pack.Arguments = args;
    pack.Count = r.Count;
    pack.Jobs = r.Jobs;
    // Without --seed the first seed is derived from the clock, so repeating the run with the
    // printed --clock also repeats the seeds.
    pack.FirstSeed = r.Generator.SeedIndex ? *r.Generator.SeedIndex : SeedIndexLow + static_cast<int>(clock % SeedIndexHigh);
    pack.Clock = clock;
    pack.Json = r.Json;
    return RunMapPack(context, pack);
  }
  std::string name = r.Name;
  // A clone map needs its name before the compilation call. For a M.A.X. map an empty name stays
  // empty here and is taken from target.Name after the writing.
  if (r.Generator.CloneType && name.empty()) name = FindOrvoName(cloneDir);

  // The hosts are stacked: GenerateHost passes to AnsweringHost, which knows about --yes, and that
  // one to the context's host. Each refers to the one before, so the order of declaration matters:
  // the workspace is destroyed first and the innermost host last.
  AnsweringHost answering(context.host, r.Yes);
  GenerateHost host(answering);
  // Set before the workspace and the generator start, so that no clock reading they take through
  // the host can differ from the printed one.
  host.FixedClock = clock;
  Workspace ws(host, folders);
  std::vector<Message> problems;
  GeneratorSettings settings = r.Generator.Settings;
  StartGenerator(ws, settings, r.Generator.SeedIndex, &problems);
  // One compilation: a cache file would be written and never read.
  ws.Generator->CacheInMemory = true;
  // Problems found while starting are passed on as notes and don't end the run.
  for (const Message& problem : problems) Note(context, "generate: " + problem.En);
  SelectTileset(*ws.Tilesets, r.Generator.TilesetName, folders.Tilesets);

  MapGenerator& g = *ws.Generator;
  // From here on an interrupt seen at a progress report stops this generator.
  host.Generator = &g;
  ApplyCompileOptions(compileOptionsOf(r, settings), g, settings);

  // A steady clock, because the host's clock is fixed for the run and the system time may be
  // adjusted while the map compiles.
  const auto start = std::chrono::steady_clock::now();
  Message message;
  // Given to each of the compile calls as a second way to notice an interrupt, which doesn't
  // depend on progress being reported.
  const auto stopRequested = [] { return InterruptSignal() != 0; };
  CloneCompileOutcome cloned;
  CompileCommandResult result;
  if (r.Generator.CloneType) {
    // Works on a copy, so that the folder and the look can be filled in without touching the
    // options as parsed.
    CloneMapOptions cloneMap = r.Clone.Map;
    // A code's look unless the line gave the clone options itself; the printed code says which.
    if (!r.Clone.LookGiven) static_cast<CloneLook&>(cloneMap) = r.Generator.Clone;
    // Copied back so that MapCodeOf, further down, describes the look that was really compiled.
    r.Generator.Clone = cloneMap;
    cloneMap.CloneDir = cloneDir;
    cloned = CompileAndWriteClone(ws, settings, name, cloneMap, stopRequested);
    result = cloned.Result;
    // Filled in whatever the result was, but used only when the switch finds NotWritten.
    message = Message::Verbatim(CloneNotWrittenReason(cloned.Report));
  } else if (r.Preview) {
    // As the generator page's "Create preview": the picture beside the map, at step 16.
    result = CompileAndHandOver(ws, settings, stopRequested,
                                [&](MaxMap& map) { return WriteMapFiles(map, target, &message); });
    // The target's name is read back because it may have been chosen only during the writing, when
    // --name was not given.
    name = target.Name;
  } else {
    // Only the file: each tile picture goes to it as it is made.
    result = CompileAndStream(ws, settings, target, &message, stopRequested);
    name = target.Name;
  }
  // An interrupt while the files were written leaves none of them.
  if (result == CompileCommandResult::NotWritten && InterruptSignal()) result = CompileCommandResult::Stopped;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Closes the progress display before a result or an error is printed. Other kinds of host have
  // no such display, hence the cast that may give null.
  if (auto* terminal = dynamic_cast<TerminalHost*>(&context.host)) terminal->EndProgress();
  switch (result) {
    case CompileCommandResult::NoTileset:
      return ExitRejected;  // the host has said so
    case CompileCommandResult::NotWritten:
      throw RejectedError(message.En);
    case CompileCommandResult::Stopped:
      context.err << "generate: stopped; nothing was written\n";
      // The shell convention of 128 plus the signal number: SIGINT is 2 and gives 130, SIGTERM is
      // 15 and gives 143. SIGINT stands in when the result is Stopped but no signal is on record.
      return 128 + (InterruptSignal() ? InterruptSignal() : SIGINT);
    case CompileCommandResult::Written:
      break;
  }

  const size_t tiles = g.MapTiles.size();
  const std::array<int, 4> cells = cellsByClass(g);
  // The clone's folder is known only from the report of its writer, while a M.A.X. map lies in the
  // target folder.
  const std::string file = r.Generator.CloneType ? cloned.Report.MapsDir + name + ".map" : target.Folder + name + ".wrl";
  const std::string previewFile = r.Preview ? target.Folder + name + PreviewFileEnding : std::string();
  // The map code names the tileset the workspace really paints with, and falls back to the
  // requested name when there is none.
  const Tileset* painted = ws.Tilesets ? ws.Tilesets->PaintTileset() : nullptr;
  const std::string code = MapCodeOf(r.Generator, settings, g.SeedIndex, painted ? painted->Name : r.Generator.TilesetName);
  if (r.Json) {
    // The keys stay the same for every run: "preview" is null unless a picture was asked for. The
    // seconds are rounded to milliseconds, so 1.23456 becomes 1234.56, then 1235, then 1.235.
    Json result = {{"name", name}, {"file", file}, {"preview", nullptr}, {"seed", g.SeedIndex}, {"code", code},
                   {"clock", clock}, {"tiles", tiles},
                   {"cells", {{"land", cells[0]}, {"water", cells[1]}, {"coast", cells[2]}, {"blocked", cells[3]}}},
                   {"seconds", std::round(seconds * 1000) / 1000}};
    if (r.Preview) result["preview"] = previewFile;
    PrintJson(context.out, result);
  } else {
    context.out << "seed index: " << g.SeedIndex << "\n"
                << "map code: " << code << "\n"
                << "clock: " << clock << "\n"
                << "file: " << file << "\n"
                << (r.Preview ? "preview: " + previewFile + "\n" : "") << "tiles: " << tiles << "\n";
  }
  return ExitOk;
}
