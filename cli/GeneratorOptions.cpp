#include "GeneratorOptions.h"

#include <ostream>

#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"
#include "platform/Files.h"
#include "tilesets/TilesetLibrary.h"

namespace {
template <typename E>
std::string names(int count, const char* (*name)(E)) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += '|';
    out += name(static_cast<E>(i));
  }
  return out;
}

// The value of --mode, --mirror or --quality; an unknown name is a usage error listing them.
template <typename E>
E namedValue(const std::string& arg, ArgCursor& cursor, std::optional<E> (*fromName)(const std::string&),
             int count, const char* (*name)(E)) {
  const std::string value = cursor.Value(arg);
  const std::optional<E> e = fromName(value);
  if (!e)
    throw UsageError(arg + ": unknown " + arg.substr(2) + " \"" + value + "\" (" + names(count, name) + ")");
  return *e;
}
}  // namespace

bool ParseGeneratorOption(const std::string& arg, ArgCursor& cursor, GeneratorOptions& options) {
  GeneratorSettings& s = options.Settings;
  if (arg == "--mode") {
    s.Mode = namedValue(arg, cursor, ModeFromName, GeneratorModeCount, ModeName);
  } else if (arg == "--savefile") {
    s.SavefilePath = cursor.Value(arg);
  } else if (arg == "--set") {
    const std::string value = cursor.Value(arg);
    const size_t eq = value.find('=');
    if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE, not \"" + value + "\"");
    const std::string key = value.substr(0, eq), number = value.substr(eq + 1);
    if (key == "map.width" || key == "map.height") {
      (key == "map.width" ? s.MapWidth : s.MapHeight) =
          ParseIntInRange("--set " + key, number, MapSideLow, MapSideHigh);
      return true;
    }
    bool isMax = false;
    const SliderInfo* info = FindSlider(key, &isMax);
    if (!info) throw UsageError("--set: unknown key \"" + key + "\" (--help lists them)");
    SliderSetting& slider = s.*info->Member;
    const int v = ParseIntInRange("--set " + key, number, info->Low, isMax ? info->High : slider.Maximum);
    if (isMax) {
      slider.Maximum = v;
      if (slider.Position > v) slider.Position = v;
    } else {
      slider.Position = v;
    }
  } else if (arg == "--mirror") {
    s.Mirror = namedValue(arg, cursor, MirrorFromName, MirrorEffectCount, MirrorName);
  } else if (arg == "--negative") {
    s.Negative = true;
  } else if (arg == "--rough-beach") {
    s.NonFlatBeach = true;
  } else if (arg == "--quality") {
    s.Quality = namedValue(arg, cursor, QualityFromName, BeachQualityCount, QualityName);
  } else if (arg == "--colored-preview") {
    s.ColouredPreview = true;
  } else if (arg == "--plain-preview") {
    s.ColouredPreview = false;
  } else if (arg == "--tileset") {
    options.TilesetName = cursor.Value(arg);
  } else if (arg == "--dir") {
    options.Dir = cursor.Value(arg);
  } else if (arg == "--seed") {
    options.SeedIndex = cursor.IntValue(arg, SeedIndexLow, SeedIndexHigh);
  } else if (arg == "--code") {
    const std::string code = cursor.Value(arg);
    std::string error;
    const auto decoded = DecodeMapCode(code, &error);
    if (!decoded) throw UsageError("--code: " + error);
    s = decoded->Settings;
    options.SeedIndex = decoded->SeedIndex;
    options.Compile = decoded->Compile;
    options.CloneType = decoded->CloneType;
    if (!decoded->TilesetName.empty()) options.TilesetName = decoded->TilesetName;
  } else {
    return false;
  }
  return true;
}

std::string MapCodeOf(const GeneratorOptions& options, const GeneratorSettings& settings, int seedIndex,
                      const std::string& tilesetName) {
  DecodedMapCode code;
  code.Settings = settings;
  code.SeedIndex = seedIndex;
  code.Compile = options.Compile;
  code.Compile.UnevenBeach = settings.NonFlatBeach;
  code.CloneType = options.CloneType;
  code.TilesetName = tilesetName;
  return EncodeMapCode(code);
}

std::string GeneratorOptionsHelp() {
  std::string out =
      "Generator options (later options override earlier ones, and --code):\n"
      "  --mode MODE            " +
      names(GeneratorModeCount, ModeName) +
      " (start: stripes)\n"
      "  --savefile PATH        the M.A.X. saved game (\".hot\") of --mode savefile\n"
      "  --set KEY=VALUE        a slider position; KEY.max=VALUE its maximum (geometry is drawn for it)\n";
  for (const SliderInfo& info : SliderTable()) {
    std::string key = info.Key;
    key.resize(std::max<size_t>(key.size(), 20), ' ');
    out += "      " + key + " " + std::to_string(info.Low) + ".." + std::to_string(info.High) + ", start " +
           std::to_string(info.Start) + "  (\"" + info.Caption + "\")\n";
  }
  out +=
      "      map.width, map.height 1..112 (generate: 16..112), start 112; the map may be non-square, but\n"
      "                           diagonal mirrors and Orvo's MAX Clone need a square map, and some game\n"
      "                           engines play only square maps\n";
  out += "  --mirror MIRROR        " + names(MirrorEffectCount, MirrorName) + " (start: off)\n";
  out +=
      "  --negative             swap land and water\n"
      "  --rough-beach          roughen the beach (not in swamp and billiards)\n"
      "  --quality QUALITY      " +
      names(BeachQualityCount, QualityName) +
      " (start: normal)\n"
      "  --colored-preview      preview in the tileset's colours (start)\n"
      "  --plain-preview        preview in plain green, blue and grey\n"
      "  --tileset NAME         the tileset to use (start: the current one)\n"
      "  --dir DIR              folder of the tileset files and the cache (start: the program's)\n"
      "  --seed N               seed index 1..13332 (start: a new one from the clock)\n"
      "  --code CODE            a map code printed by an earlier run or copied from the app: its seed,\n"
      "                         settings, obstacles, text, minimap, map type and tileset\n";
  return out;
}

void CheckGeneratorOptions(const GeneratorOptions& options) {
  const GeneratorSettings& s = options.Settings;
  const std::string problem = ValidateSettings(s);
  if (!problem.empty()) throw UsageError(problem);
  if (s.Mode != GeneratorMode::Savefile) return;
  if (s.SavefilePath.empty()) throw UsageError("--mode savefile needs --savefile PATH");
  std::string error;
  const auto bytes = ReadWholeFile(ResolveCaseInsensitive(s.SavefilePath), SavefileLargestSize, &error);
  if (!bytes) throw RejectedError("cannot read the savefile \"" + ShortForMessage(s.SavefilePath) + "\": " + error);
  if (!ReadSavefileCells(*bytes, s.SavefilePath, &error)) throw RejectedError(error);
}

ProgramFolders FoldersFor(const GeneratorOptions& options, const ProgramFolders& folders) {
  if (options.Dir.empty()) return folders;
  const std::string dir = WithTrailingSeparator(options.Dir);
  if (!DirectoryExists(dir)) throw RejectedError("folder \"" + dir + "\" does not exist");
  return PortableFolders(dir);
}

void LoadTilesetsFor(TilesetLibrary& library, const GeneratorOptions& options, const ProgramFolders& folders,
                     const std::string& command, std::ostream& err) {
  std::vector<std::string> problems;
  library.Create(folders.Tilesets, folders.SharedTilesets, &problems);
  for (const std::string& problem : problems) err << command << ": " << problem << "\n";
  SelectTileset(library, options.TilesetName, folders.Tilesets);
}

void SelectTileset(TilesetLibrary& library, const std::string& name, const std::string& folder) {
  if (name.empty()) return;
  for (const auto& item : library.Items)
    if (item->Name == name) {
      library.Current = item.get();
      return;
    }
  throw RejectedError("there is no tileset named \"" + name + "\" in \"" + folder + "\"");
}
