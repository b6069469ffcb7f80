/*
 * Turns the generator options of a command line into a GeneratorOptions, checks the result, and
 * finds the folders and the tileset it asks for. AddGeneratorOptions only registers actions; these
 * fill the struct while the command line is parsed, in the order given, so a later option sees
 * what earlier ones left. CheckGeneratorOptions belongs after the parse, because it judges
 * settings in combination. LoadTilesetsFor takes the folders to read, which FoldersFor works out
 * from --dir, and selects the tileset by name. MapCodeOf goes the other way and packs settings,
 * seed and tileset into a code that --code can read back.
 */
#include "GeneratorOptions.h"

#include <algorithm>
#include <ostream>

#include "CommandLine.h"
#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"
#include "generator/SettingsScaling.h"
#include "platform/Files.h"
#include "tilesets/TilesetLibrary.h"

namespace {
// Joins the names of the values 0 to count - 1 as "a|b|c" for help and error texts. The enum must
// be numbered from 0 without gaps, since each value is cast from the loop counter.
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
E namedValue(const std::string& option, const std::string& value, std::optional<E> (*fromName)(const std::string&),
             int count, const char* (*name)(E)) {
  const std::optional<E> e = fromName(value);
  // The option's own name serves as the noun once its two dashes are cut off: "--mode" gives
  // "--mode: unknown mode ...". Option names passed in must therefore start with "--".
  if (!e)
    throw UsageError(option + ": unknown " + option.substr(2) + " \"" + value + "\" (" + names(count, name) + ")");
  return *e;
}

// Applies one KEY=VALUE to the settings. Each call keeps a slider's position at or below its
// maximum, whichever of the two is set.
void setSlider(GeneratorOptions& options, const std::string& value) {
  GeneratorSettings& s = options.Settings;
  // Splits at the first "="; any further one stays in the number part and is left to
  // ParseIntInRange.
  const size_t eq = value.find('=');
  if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE, not \"" + value + "\"");
  const std::string key = value.substr(0, eq), number = value.substr(eq + 1);
  // The map's sides are plain numbers, not sliders, so they are handled before the table lookup
  // and are not added to GivenKeys.
  if (key == "map.width" || key == "map.height") {
    (key == "map.width" ? s.MapWidth : s.MapHeight) =
        ParseIntInRange("--set " + key, number, MapSideLow, MapSideHigh);
    return;
  }
  bool isMax = false;
  const SliderInfo* info = FindSlider(key, &isMax);
  if (!info) throw UsageError("--set: unknown key \"" + key + "\" (--help lists them)");
  // Noted under the slider's plain key, also when KEY.max was given. Setting the same slider twice
  // enters its key twice.
  options.GivenKeys.push_back(info->Key);
  SliderSetting& slider = s.*info->Member;
  // A position is limited by the maximum in force at this moment, so order matters. With a maximum
  // of 50 and a High of 100, KEY.max=80 followed by KEY=70 is accepted, while KEY=70 given first
  // is refused.
  const int v = ParseIntInRange("--set " + key, number, info->Low, isMax ? info->High : slider.Maximum);
  if (isMax) {
    slider.Maximum = v;
    // Lowering the maximum pulls the position down with it: position 30 with a new maximum of 20
    // becomes 20. Raising it leaves the position alone.
    if (slider.Position > v) slider.Position = v;
  } else {
    slider.Position = v;
  }
}

std::string sliderKeys() {
  std::string out = "a slider position; KEY.max=VALUE its maximum (geometry is drawn for it):";
  for (const SliderInfo& info : SliderTable()) {
    std::string key = info.Key;
    // Pads short keys to 20 characters so the ranges line up; the max keeps a longer key from
    // being cut off.
    key.resize(std::max<size_t>(key.size(), 20), ' ');
    // The star comes from ScalesWithMapSide, so the marked sliders follow that rule and not a
    // second list here. Two spaces take its place otherwise, to keep the captions aligned.
    out += "\n  " + key + " " + std::to_string(info.Low) + ".." + std::to_string(info.High) + ", default " +
           std::to_string(info.Start) + (ScalesWithMapSide(info) ? " *" : "  ") + " (\"" + info.Caption + "\")";
  }
  return out +
         "\n  * on maps smaller than 112 a side, generate scales these with"
         "\n    the side (default x side / 112, within the range) unless"
         "\n    --set or --code gives them; --no-scale keeps the defaults;"
         "\n    the map code it prints holds the values used" +
         "\n  map.width, map.height 1..112 (generate: 16..112), default 112;"
         "\n                       the map may be non-square, but diagonal mirrors"
         "\n                       and Orvo's MAX Clone need a square map, and"
         "\n                       some game engines play only square maps";
}

}  // namespace

// The actions hold references to options and its Settings, so options must stay alive and in place
// until the line has been parsed.
void AddGeneratorOptions(CommandLine& line, GeneratorOptions& options) {
  GeneratorSettings& s = options.Settings;
  line.Group("Generator options (later options override earlier ones, and --code)");
  line.Value("--mode", "MODE", names(GeneratorModeCount, ModeName) + "\n(default: stripes)",
             [&s](const std::string& v) { s.Mode = namedValue("--mode", v, ModeFromName, GeneratorModeCount, ModeName); });
  line.Value("--savefile", "PATH", "the M.A.X. saved game (\".hot\") of --mode savefile",
             [&s](const std::string& v) { s.SavefilePath = v; });
  line.Value("--set", "KEY=VALUE", sliderKeys(), [&options](const std::string& v) { setSlider(options, v); });
  line.Value("--mirror", "MIRROR", names(MirrorEffectCount, MirrorName) + "\n(default: off)",
             [&s](const std::string& v) {
               s.Mirror = namedValue("--mirror", v, MirrorFromName, MirrorEffectCount, MirrorName);
             });
  line.Flag("--negative", "swap land and water", [&s] { s.Negative = true; });
  line.Flag("--rough-beach", "roughen the beach (not in swamp and billiards)", [&s] { s.NonFlatBeach = true; });
  line.Value("--quality", "QUALITY", names(BeachQualityCount, QualityName) + " (default: normal)",
             [&s](const std::string& v) {
               s.Quality = namedValue("--quality", v, QualityFromName, BeachQualityCount, QualityName);
             });
  line.Flag("--colored-preview", "preview in the tileset's colours (default)", [&s] { s.ColouredPreview = true; });
  // Writes the same field as --colored-preview, so the last of the two wins.
  line.Flag("--plain-preview", "preview in plain green, blue and grey", [&s] { s.ColouredPreview = false; });
  line.Value("--tileset", "NAME",
             "the tileset to use (default: the current one): a name the tilesets command\n"
             "lists, or a built-in climate: green (\"Shoreline default\"), desert, snow, lava\n"
             "(made in memory where no file holds it)",
             [&options](const std::string& v) { options.TilesetName = v; });
  line.Value("--dir", "DIR", "folder of the tileset files and the cache (default: the program's)",
             [&options](const std::string& v) { options.Dir = v; });
  line.Value("--seed", "N", "seed index 1..13332 (default: a new one from the clock)", [&options](const std::string& v) {
    // Without this option or a code SeedIndex stays empty, which tells "none given" apart from
    // every real seed.
    options.SeedIndex = ParseIntInRange("--seed", v, SeedIndexLow, SeedIndexHigh);
  });
  line.Value(
      "--code", "CODE",
      "a map code printed by an earlier run or copied from the app: its seed, settings, obstacles, text,"
      " minimap, map type (with a clone map's look) and tileset",
      [&options](const std::string& code) {
        Message error;
        const auto decoded = DecodeMapCode(code, &error);
        if (!decoded) throw UsageError("--code: " + error.En);
        // Replaces the settings as a whole: options given before --code lose their effect, and
        // those after it change the decoded values. A bad code has thrown by now, so options are
        // never half filled. GivenKeys is not touched and keeps the sliders named so far.
        options.Settings = decoded->Settings;
        options.SeedIndex = decoded->SeedIndex;
        options.Compile = decoded->Compile;
        options.CloneType = decoded->CloneType;
        options.Clone = decoded->Clone;
        // A code without a tileset name leaves an earlier --tileset in force.
        if (!decoded->TilesetName.empty()) options.TilesetName = decoded->TilesetName;
        options.FromCode = true;
      });
  // Ends the generator group, so that the options a command adds after this call are listed under
  // the usual title.
  line.Group("Options");
}

void CheckGeneratorOptions(const GeneratorOptions& options) {
  const GeneratorSettings& s = options.Settings;
  // Comes first, so the checks below work on settings that have passed it.
  const std::string problem = ValidateSettings(s);
  if (!problem.empty()) throw UsageError(problem);
  const MirrorEffect m = s.Mirror;
  // These four mirrors are the ones that need equal sides: with any of them 112 x 112 passes and
  // 112 x 80 is a usage error.
  const bool diagonal = m == MirrorEffect::LUpRDown || m == MirrorEffect::LDownRUp ||
                        m == MirrorEffect::LeftUpToAll || m == MirrorEffect::RightUpToAll;
  if (diagonal && s.MapWidth != s.MapHeight)
    throw UsageError(std::string("--mirror ") + MirrorName(m) + ": a diagonal mirror needs a square map, not " +
                     std::to_string(s.MapWidth) + " × " + std::to_string(s.MapHeight));
  // Everything below concerns the saved game only; in other modes a --savefile path is not looked
  // at.
  if (s.Mode != GeneratorMode::Savefile) return;
  if (s.SavefilePath.empty()) throw UsageError("--mode savefile needs --savefile PATH");
  Message error;
  // Reads and parses the saved game just to see that it works, then drops the result. A bad file
  // is thus reported here, before a build starts, and the settings still hold only the path.
  const auto bytes = ReadWholeFile(ResolveCaseInsensitive(s.SavefilePath), SavefileLargestSize, &error);
  if (!bytes)
    throw RejectedError("cannot read the savefile \"" + ShortForMessage(s.SavefilePath) + "\": " + error.En);
  if (!ReadSavefileCells(*bytes, s.SavefilePath, &error)) throw RejectedError(error.En);
}

// Without --dir the program's folders are passed on unchanged. The existence check comes before
// the folders are built, so a mistyped folder is rejected by name.
ProgramFolders FoldersFor(const GeneratorOptions& options, const ProgramFolders& folders) {
  if (options.Dir.empty()) return folders;
  const std::string dir = WithTrailingSeparator(options.Dir);
  if (!DirectoryExists(dir)) throw RejectedError("folder \"" + dir + "\" does not exist");
  return PortableFolders(dir);
}

void LoadTilesetsFor(TilesetLibrary& library, const GeneratorOptions& options, const ProgramFolders& folders,
                     const std::string& command, std::ostream& err) {
  std::vector<Message> problems;
  library.Create(folders.Tilesets, folders.SharedTilesets, &problems);
  // Printed before the tileset is selected, so that a rejected name is preceded by the loading
  // problems that may explain it.
  for (const Message& problem : problems) err << command << ": " << problem.En << "\n";
  SelectTileset(library, options.TilesetName, folders.Tilesets);
}

void SelectTileset(TilesetLibrary& library, const std::string& name, const std::string& folder) {
  if (name.empty()) return;
  // The lookup can also make a built-in climate, so a name that no file holds may still succeed.
  // When it fails, Current is left as it was.
  if (Tileset* tileset = library.FindOrMakeTileset(name)) {
    library.Current = tileset;
    return;
  }
  throw RejectedError("there is no tileset named \"" + name + "\" in \"" + folder + "\"");
}

// Settings and seed are passed in separately because those a build used can differ from the ones
// in options: the seed may have been drawn and sliders scaled to the map's side.
std::string MapCodeOf(const GeneratorOptions& options, const GeneratorSettings& settings, int seedIndex,
                      const std::string& tilesetName) {
  DecodedMapCode code;
  code.Settings = settings;
  code.SeedIndex = seedIndex;
  code.Compile = options.Compile;
  // The rough beach is held in both structs; taking it from the settings makes the two agree in
  // the code, whatever options.Compile held.
  code.Compile.UnevenBeach = settings.NonFlatBeach;
  code.CloneType = options.CloneType;
  code.Clone = options.Clone;
  code.TilesetName = tilesetName;
  return EncodeMapCode(code);
}
