/*
 * Turns generator settings into a short text code and back, and checks or clamps them against
 * their limits. A slider table ties text keys and limits to members of the settings, so encoding,
 * decoding, clamping and validation walk the same rows. The encoder writes the version, the mode
 * and what differs from a default-built object; the decoder starts from the same defaults and
 * applies the parts over them. Rules that link several parts are checked after the last part is
 * read. The code is split at "_" and "=", so free text is percent-encoded before it is joined in.
 */
#include "GeneratorSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "common/PercentEncoding.h"
#include "platform/Files.h"

namespace {
// Indexed by the enum's value, so the order must follow the enum. The names are also parts of map
// codes: renaming one makes codes that carry the old name unreadable, and a "_" or "=" inside a
// name would be cut by the decoder.
const char* const modeNames[GeneratorModeCount] = {"stripes", "islands", "billiards", "lakes", "chess",
                                                   "swamp",   "empty",   "spiral",    "cross", "savefile"};
const char* const mirrorNames[MirrorEffectCount] = {"off",       "left-right", "top-bottom", "lup-rdown",
                                                    "ldown-rup", "leftup-all", "rightup-all"};
const char* const qualityNames[BeachQualityCount] = {"high", "normal", "low", "very-low"};

// The array is taken by reference so that its length is deduced. The match is exact and
// case-sensitive, and the position found becomes the enum value, the reverse of indexing the array
// by the enum.
template <typename E, size_t N>
std::optional<E> fromName(const char* const (&names)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

// Whole decimal numbers only.
std::optional<int> parseInt(const std::string& text) {
  // Nine characters at most keep the value inside a 32-bit int: 999999999 still fits, so strtol
  // below can't overflow. A minus sign counts as one of the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  // A lone "-" has no digits.
  if (i == text.size()) return std::nullopt;
  // strtol would skip leading spaces, take a "+" and stop quietly at the first odd character;
  // checking each character first refuses " 5", "+5" and "5x".
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string range(int low, int high) {
  return std::to_string(low) + ".." + std::to_string(high);
}

// Paths keep letters, digits and "./+-,"; everything else (the "_" separator, "%", "=",
// spaces, non-ASCII bytes) becomes %XX.
std::string encodePath(const std::string& path) { return PercentEncoded(path, "./+-,"); }

// Value of one hex digit in either case, or -1 for any other character.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses encodePath. Characters other than "%" pass unchanged, even those the encoder would have
// escaped; a broken escape refuses the whole text.
std::optional<std::string> decodePath(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must exist: in "a%5" the "%" is at 1 and 1 + 2 reaches the size 3, so it is
    // refused, while "a%5F" has size 4 and passes.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For "%5F" this is 5 * 16 + 15 = 95, the "_" that could not stand in the code itself.
    out += static_cast<char>(hi * 16 + lo);
    // Steps over the two digits; the loop's own increment then leaves the last of them.
    i += 2;
  }
  return out;
}
}  // namespace

namespace {
// The position in this list is the number kept as the water choice, so reordering changes what a
// stored number means.
constexpr const char* cloneWaterNames[] = {"blue", "light-blue", "brown"};
}  // namespace

// Null means that the choice has no name, which the encoder uses to leave the clone-water part
// out.
const char* CloneWaterName(uint8_t water) {
  return water < std::size(cloneWaterNames) ? cloneWaterNames[water] : nullptr;
}
std::optional<uint8_t> CloneWaterFromName(const std::string& name) {
  for (uint8_t i = 0; i < std::size(cloneWaterNames); ++i)
    if (name == cloneWaterNames[i]) return i;
  return std::nullopt;
}

// The value indexes the names without a check, so it must be a real enumerator; the same holds for
// the mirror and quality names below.
const char* ModeName(GeneratorMode mode) {
  return modeNames[static_cast<int>(mode)];
}
const char* MirrorName(MirrorEffect mirror) {
  return mirrorNames[static_cast<int>(mirror)];
}
const char* QualityName(BeachQuality quality) {
  return qualityNames[static_cast<int>(quality)];
}
std::optional<GeneratorMode> ModeFromName(const std::string& name) {
  return fromName<GeneratorMode>(modeNames, name);
}
std::optional<MirrorEffect> MirrorFromName(const std::string& name) {
  return fromName<MirrorEffect>(mirrorNames, name);
}
std::optional<BeachQuality> QualityFromName(const std::string& name) {
  return fromName<BeachQuality>(qualityNames, name);
}

// Built once, on the first call, and alive until the program ends, so pointers to its rows may be
// kept. Row order sets the order of slider parts in a map code and which bad slider is reported
// first. Keys are matched as text from codes, so a renamed key makes codes that use it fail as an
// unknown setting.
const std::array<SliderInfo, SliderCount>& SliderTable() {
  using G = GeneratorSettings;
  static const std::array<SliderInfo, SliderCount> table = {{
      {"stripes.count", "Land stripes", 0, 100, 20, &G::StripesCount},
      {"stripes.length", "Length", 0, 200, 14, &G::StripeLength},
      {"stripes.width", "Width", 0, 40, 10, &G::StripeWidth},
      {"islands.size", "Maximum size", 10, 150, 30, &G::IslandSize},
      {"islands.count", "Islands count", 1, 100, 10, &G::IslandsCount},
      {"balls.size", "Balls size", 5, 50, 15, &G::BallsSize},
      {"balls.count", "Balls count", 1, 200, 10, &G::BallsCount},
      {"lakes.island-size", "Islands size", 10, 100, 30, &G::LakeIslandSize},
      {"lakes.island-count", "Islands count", 5, 100, 10, &G::LakeIslandsCount},
      {"lakes.size", "Lakes size", 1, 50, 15, &G::LakeSize},
      {"lakes.count", "Lakes count", 0, 100, 5, &G::LakesCount},
      {"chess.cell", "Cell size", 2, 100, 30, &G::ChessCell},
      {"swamp.water", "Water", 0, 10, 5, &G::SwampWater},
      {"swamp.start-size", "Size of starting places", 8, 30, 10, &G::SwampStartSize},
      {"spiral.corner", "Size of corner squares", 0, 40, 10, &G::SpiralCorner},
      {"spiral.step", "Spiral step", 1, 100, 50, &G::SpiralStep},
      {"spiral.width", "Spiral width", 1, 10, 2, &G::SpiralWidth},
      {"spiral.rotate", "Spiral rotate", 0, 360, 0, &G::SpiralRotate},
      {"cross.size", "Cross Size", 5, 50, 10, &G::CrossSize},
      {"cross.width", "Cross Width", 10, 30, 11, &G::CrossWidth},
      {"cross.corner", "Size of corner islands", 0, 40, 10, &G::CornerIslandSize},
      {"pen.width", "PenWidth", 5, 40, 10, &G::PenWidth},
  }};
  return table;
}

// A caller that passes isMax also accepts the ".max" form: "cross.size.max" is cut to "cross.size"
// and *isMax becomes true. With a null isMax the key is looked up whole, so the same text finds
// nothing. *isMax is written even when the result is null.
const SliderInfo* FindSlider(const std::string& key, bool* isMax) {
  // The length must exceed 4, so that a bare ".max" isn't cut down to an empty name.
  const bool max = isMax && key.size() > 4 && key.compare(key.size() - 4, 4, ".max") == 0;
  if (isMax) *isMax = max;
  const std::string name = max ? key.substr(0, key.size() - 4) : key;
  for (const SliderInfo& info : SliderTable())
    if (name == info.Key) return &info;
  return nullptr;
}

// Works on a copy and pulls values to the nearest limit instead of refusing them; the result
// passes ValidateSettings, which tests the same bounds.
GeneratorSettings SanitizedSettings(const GeneratorSettings& given) {
  GeneratorSettings s = given;
  s.MapWidth = std::clamp(s.MapWidth, MapSideLow, MapSideHigh);
  s.MapHeight = std::clamp(s.MapHeight, MapSideLow, MapSideHigh);
  for (const SliderInfo& info : SliderTable()) {
    SliderSetting& slider = s.*info.Member;
    // The maximum goes first because it is the upper bound of the position. Once it is at least
    // info.Low, the next clamp has a valid range. For chess.cell (2..100), maximum 500 and
    // position 120 become 100 and 100; maximum 1 and position 30 become 2 and 2.
    slider.Maximum = std::clamp(slider.Maximum, info.Low, info.High);
    slider.Position = std::clamp(slider.Position, info.Low, slider.Maximum);
  }
  return s;
}

// Returns the first problem found, or an empty string when the settings are in range. Nothing is
// changed.
std::string ValidateSettings(const GeneratorSettings& s) {
  if (s.MapWidth < MapSideLow || s.MapWidth > MapSideHigh)
    return "map.width must be in " + range(MapSideLow, MapSideHigh);
  if (s.MapHeight < MapSideLow || s.MapHeight > MapSideHigh)
    return "map.height must be in " + range(MapSideLow, MapSideHigh);
  for (const SliderInfo& info : SliderTable()) {
    const SliderSetting& slider = s.*info.Member;
    if (slider.Maximum < info.Low || slider.Maximum > info.High)
      return std::string(info.Key) + ".max must be in " + range(info.Low, info.High);
    // The upper limit is the slider's own maximum, already checked above, so the printed range is
    // never reversed.
    if (slider.Position < info.Low || slider.Position > slider.Maximum)
      return std::string(info.Key) + " must be in " + range(info.Low, slider.Maximum);
  }
  return {};
}

// Empty when a map of this size can be compiled. The side limits come before the square test, so a
// map that breaks both rules gets the message about its sides.
std::string CompiledSizeProblem(const GeneratorSettings& s, bool toClone, UiLanguage language) {
  const std::string size = std::to_string(s.MapWidth) + " x " + std::to_string(s.MapHeight);
  const bool russian = language == UiLanguage::Russian;
  const auto inside = [](int side) { return side >= CompiledMapSideLow && side <= MapSideHigh; };
  if (!inside(s.MapWidth) || !inside(s.MapHeight)) {
    const std::string sides = range(CompiledMapSideLow, MapSideHigh);
    return russian ? "Сторона карты - " + sides + " клеток, а не " + size + "."
                   : "A map side is " + sides + " cells, not " + size + ".";
  }
  if (toClone && s.MapWidth != s.MapHeight)
    return russian ? "Orvo's MAX Clone берёт только квадратные карты, а не " + size + "."
                   : "Orvo's MAX Clone needs a square map, not " + size + ".";
  return {};
}

namespace {
// Limits the decoder applies to obstacles.amount, which has no row in the slider table.
constexpr int ObstacleAmountLow = 1;
constexpr int ObstacleAmountHigh = 200;

// Display preferences: in a v1 code they are skipped, a v2 code never has them.
bool isDisplayKey(const std::string& key) {
  // The encoder asks with table keys, which have no ".max"; the second form is for the decoder,
  // which asks with the key as written in the code.
  return key == "pen.width" || key == "pen.width.max";
}
}  // namespace

// Wraps bare settings for the full encoder, leaving the other compile and clone choices at their
// defaults. The beach flag is copied because the decoder too keeps both copies equal.
std::string EncodeMapCode(const GeneratorSettings& settings, std::optional<int> seedIndex) {
  DecodedMapCode code;
  code.Settings = settings;
  code.SeedIndex = seedIndex;
  code.Compile.UnevenBeach = settings.NonFlatBeach;
  return EncodeMapCode(code);
}

// Seed index 7, chess mode and a chess.cell of 40 that differs from its default, with all else at
// its default, give "v2_s7_chess_chess.cell=40".
std::string EncodeMapCode(const DecodedMapCode& code) {
  // The decoder fills whatever a code leaves out from the same defaults, so changing a default
  // changes the meaning of codes already handed out.
  const GeneratorSettings start;
  const CompileOptions startCompile;
  const GeneratorSettings& s = code.Settings;
  const CompileOptions& o = code.Compile;
  std::vector<std::string> parts = {"v2"};
  if (code.SeedIndex) parts.push_back("s" + std::to_string(*code.SeedIndex));
  // Written even when it is the default mode.
  parts.push_back(ModeName(s.Mode));
  for (const SliderInfo& info : SliderTable())
    if (!isDisplayKey(info.Key) && (s.*info.Member).Position != (start.*info.Member).Position)
      parts.push_back(std::string(info.Key) + "=" + std::to_string((s.*info.Member).Position));
  // Maxima follow all positions; the decoder compares the two only at the end, so it doesn't
  // depend on this order.
  for (const SliderInfo& info : SliderTable())
    if (!isDisplayKey(info.Key) && (s.*info.Member).Maximum != (start.*info.Member).Maximum)
      parts.push_back(std::string(info.Key) + ".max=" + std::to_string((s.*info.Member).Maximum));
  if (s.MapWidth != start.MapWidth) parts.push_back("map.width=" + std::to_string(s.MapWidth));
  if (s.MapHeight != start.MapHeight) parts.push_back("map.height=" + std::to_string(s.MapHeight));
  if (s.Mirror != start.Mirror) parts.push_back(std::string("mirror=") + MirrorName(s.Mirror));
  if (s.Quality != start.Quality) parts.push_back(std::string("quality=") + QualityName(s.Quality));
  if (s.NonFlatBeach) parts.push_back("rough-beach");
  if (s.Negative) parts.push_back("negative");
  if (s.ManualPaint) parts.push_back("paint");
  if (s.PaintBeforeMirror) parts.push_back("paint-first");
  // Only the file name goes in, without its folders. It is encoded because a "_" in it would
  // otherwise split the part in two.
  if (!s.SavefilePath.empty()) parts.push_back("savefile=" + encodePath(FileNameOf(s.SavefilePath)));
  // Where and how many obstacles matter only when they are on.
  if (o.Obstacles) {
    parts.push_back("obstacles");
    if (!o.Ring) parts.push_back("no-ring");
    if (o.WholeMap) parts.push_back("whole-land");
    if (o.ObstacleAmount != startCompile.ObstacleAmount)
      parts.push_back("obstacles.amount=" + std::to_string(o.ObstacleAmount));
  }
  if (o.FlatMinimap) parts.push_back("flat-minimap");
  // Written even for an empty text: "text=" alone still switches the option on when decoded.
  if (o.AddText) parts.push_back("text=" + encodePath(o.Text));
  if (code.CloneType) {
    const CloneLook& look = code.Clone;
    parts.push_back("clone");
    if (look.HighQualityGraphic) parts.push_back("clone-hq-graphics");
    if (look.WaterAnimation) parts.push_back("clone-animate-water");
    if (look.HighQualityAnimation) parts.push_back("clone-hq-animation");
    if (const char* water = CloneWaterName(look.WaterChoice))
      parts.push_back(std::string("clone-water=") + water);
  }
  // An empty name is left out, as the decoder refuses "tileset=" with no value.
  if (!code.TilesetName.empty()) parts.push_back("tileset=" + encodePath(code.TilesetName));
  std::string text;
  // The separator goes before each part but the first; "v2" is never empty, so the test on the
  // text so far is enough.
  for (const std::string& part : parts) text += (text.empty() ? "" : "_") + part;
  return text;
}

namespace {
// Why a value of the map code is refused: its key and the range it must be in.
Message outsideRange(const std::string& key, int low, int high) {
  return Message(key + " должно быть в пределах " + range(low, high),
                 key + " must be in " + range(low, high));
}
}  // namespace

// Applies the parts from left to right onto defaults, so a repeated setting keeps its last value.
// The first bad part ends the work with nullopt and, if error isn't null, a message in both
// languages; on success error is left untouched.
std::optional<DecodedMapCode> DecodeMapCode(const std::string& code, Message* error) {
  auto fail = [&](const std::string& part, const Message& why) -> std::optional<DecodedMapCode> {
    if (error)
      *error = Message("часть кода карты \"" + part + "\": ", "map code part \"" + part + "\": ") + why;
    return std::nullopt;
  };
  const Message notANumber("не число", "not a number");
  std::vector<std::string> parts;
  size_t begin = 0;
  // Yields at least one part even for an empty code, so parts[0] exists below. A trailing "_"
  // yields an empty last part, which is refused later.
  while (true) {
    const size_t end = code.find('_', begin);
    parts.push_back(code.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  if (parts[0] != "v1" && parts[0] != "v2")
    return fail(parts[0], Message("код карты начинается с версии, v2 (или v1)",
                                  "a map code starts with its version, v2 (or v1)"));
  DecodedMapCode decoded;
  GeneratorSettings& s = decoded.Settings;
  CompileOptions& o = decoded.Compile;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty())
      return fail(part, Message("пустая часть (два \"_\" подряд?)", "empty part (two \"_\" in a row?)"));
    // Only the first "=" splits key from value. A part without one is a mode, a flag or the seed
    // index.
    const size_t eq = part.find('=');
    if (eq == std::string::npos) {
      // Modes and flags are tried before the seed index, because "stripes", "swamp" and others
      // also begin with "s".
      if (auto mode = ModeFromName(part)) {
        s.Mode = *mode;
      } else if (part == "rough-beach") {
        s.NonFlatBeach = true;
      } else if (part == "negative") {
        s.Negative = true;
      } else if (part == "paint") {
        s.ManualPaint = true;
      } else if (part == "paint-first") {
        s.PaintBeforeMirror = true;
      } else if (part == "plain-preview") {
        // A display preference of v1 codes: not part of the map.
      } else if (part == "obstacles") {
        o.Obstacles = true;
      } else if (part == "no-ring") {
        o.Ring = false;
      } else if (part == "whole-land") {
        o.WholeMap = true;
      } else if (part == "flat-minimap") {
        o.FlatMinimap = true;
      } else if (part == "clone") {
        decoded.CloneType = true;
      } else if (part == "clone-hq-graphics") {
        decoded.Clone.HighQualityGraphic = true;
      } else if (part == "clone-animate-water") {
        decoded.Clone.WaterAnimation = true;
      } else if (part == "clone-hq-animation") {
        decoded.Clone.HighQualityAnimation = true;
      } else if (part[0] == 's' && part.size() > 1) {
        const auto seed = parseInt(part.substr(1));
        // The sign is refused by itself, since "-0" would parse to a plain 0.
        if (!seed || part[1] == '-')
          return fail(part, Message("зерно - не число", "the seed index is not a number"));
        if (*seed < SeedIndexLow || *seed > SeedIndexHigh)
          return fail(part, Message("зерно должно быть в пределах " + range(SeedIndexLow, SeedIndexHigh),
                                    "the seed index must be in " + range(SeedIndexLow, SeedIndexHigh)));
        decoded.SeedIndex = *seed;
      } else {
        return fail(part, Message("неизвестный режим или флаг", "unknown mode or flag"));
      }
      continue;
    }
    const std::string key = part.substr(0, eq), value = part.substr(eq + 1);
    if (key == "mirror") {
      const auto mirror = MirrorFromName(value);
      if (!mirror) return fail(part, Message("неизвестное отражение", "unknown mirror"));
      s.Mirror = *mirror;
    } else if (key == "quality") {
      const auto quality = QualityFromName(value);
      if (!quality) return fail(part, Message("неизвестное качество", "unknown quality"));
      s.Quality = *quality;
    } else if (key == "clone-water") {
      const auto water = CloneWaterFromName(value);
      if (!water)
        return fail(part, Message("неизвестная вода клона (blue, light-blue или brown)",
                                  "unknown clone water (blue, light-blue or brown)"));
      decoded.Clone.WaterChoice = *water;
    } else if (key == "savefile") {
      const auto path = decodePath(value);
      if (!path || FileNameOf(*path).empty())
        return fail(part, Message("неверное имя файла Savefile", "bad savefile name"));
      // A v1 code carried the whole path; only the file name is part of the map.
      s.SavefilePath = FileNameOf(*path);
    } else if (key == "text") {
      const auto text = decodePath(value);
      // An empty text is accepted here, unlike an empty tileset name.
      if (!text) return fail(part, Message("неверный текст", "bad text"));
      o.AddText = true;
      o.Text = *text;
    } else if (key == "tileset") {
      const auto name = decodePath(value);
      if (!name || name->empty()) return fail(part, Message("неверное имя тайлсета", "bad tileset name"));
      decoded.TilesetName = *name;
    } else if (key == "obstacles.amount") {
      const auto number = parseInt(value);
      if (!number) return fail(part, notANumber);
      if (*number < ObstacleAmountLow || *number > ObstacleAmountHigh)
        return fail(part, outsideRange(key, ObstacleAmountLow, ObstacleAmountHigh));
      o.ObstacleAmount = *number;
    } else if (key == "map.width" || key == "map.height") {
      const auto number = parseInt(value);
      if (!number) return fail(part, notANumber);
      if (*number < MapSideLow || *number > MapSideHigh)
        return fail(part, outsideRange(key, MapSideLow, MapSideHigh));
      (key == "map.width" ? s.MapWidth : s.MapHeight) = *number;
    } else {
      bool isMax = false;
      const SliderInfo* info = FindSlider(key, &isMax);
      if (!info) return fail(part, Message("неизвестная настройка", "unknown setting"));
      const auto number = parseInt(value);
      if (!number) return fail(part, notANumber);
      // Position and maximum are both held to the table's limits here. Comparing them with each
      // other waits until all parts are read, as either may come first.
      if (*number < info->Low || *number > info->High)
        return fail(part, outsideRange(key, info->Low, info->High));
      // Skipped only after the checks, so a pen width that is no number or out of range still
      // refuses the code.
      if (isDisplayKey(key)) continue;
      SliderSetting& slider = s.*info->Member;
      (isMax ? slider.Maximum : slider.Position) = *number;
    }
  }
  // These clone rules need the whole code: "clone" may stand after the clone-* parts that depend
  // on it.
  const CloneLook& look = decoded.Clone;
  if (!decoded.CloneType && look != CloneLook{})
    return fail("clone", Message("части clone-* идут только вместе с ней, а её нет",
                                 "the clone-* parts go with it, and it is missing"));
  if (look.WaterChoice != CloneWaterOwn &&
      (look.HighQualityGraphic || look.WaterAnimation || look.HighQualityAnimation))
    return fail(std::string("clone-water=") + CloneWaterName(look.WaterChoice),
                Message("своя вода клона не сочетается с другими частями clone-*",
                        "the clone's own water goes without the other clone-* parts"));
  // A half that the code leaves out takes part with its default, so lowering only a maximum below
  // the default position is refused, just as chess.cell=60 with chess.cell.max=50 is.
  for (const SliderInfo& info : SliderTable()) {
    const SliderSetting& slider = s.*info.Member;
    if (slider.Position > slider.Maximum)
      return fail(std::string(info.Key) + "=" + std::to_string(slider.Position),
                  Message("больше своего максимума " + std::to_string(slider.Maximum),
                          "above its maximum " + std::to_string(slider.Maximum)));
  }
  // Where and how many obstacles are part of the code only while they are on.
  if (!o.Obstacles) {
    // Parts such as "no-ring" without "obstacles" are accepted but have no effect: the fields
    // return to their defaults, matching the encoder, which omits them when obstacles are off.
    const CompileOptions start;
    o.Ring = start.Ring;
    o.WholeMap = start.WholeMap;
    o.ObstacleAmount = start.ObstacleAmount;
  }
  // The code has one beach flag, "rough-beach", but two structures hold it; this keeps them in
  // step.
  o.UnevenBeach = s.NonFlatBeach;
  return decoded;
}
