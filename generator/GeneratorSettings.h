// The generator page's settings as one record: every slider's position and maximum, the mode,
// the mirror choice and the check boxes; and the map code, a short shareable text of a seed
// index plus every setting that differs from its start value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Host.h"

enum class GeneratorMode : uint8_t {
  Stripes,
  Islands,
  Billiards,
  Lakes,  // "Islands & Lakes"
  Chess,
  Swamp,
  Empty,
  Spiral,
  Cross,  // the "Iron Cross" mode
  Savefile,
};
constexpr int GeneratorModeCount = 10;

enum class MirrorEffect : uint8_t {
  Off,
  LeftRight,
  TopBottom,
  LUpRDown,
  LDownRUp,
  LeftUpToAll,
  RightUpToAll,
};
constexpr int MirrorEffectCount = 7;

enum class BeachQuality : uint8_t { High, Normal, Low, VeryLow };
constexpr int BeachQualityCount = 4;

// Short names used by the map code and the CLI ("islands", "leftup-all", "very-low", ...).
const char* ModeName(GeneratorMode mode);
const char* MirrorName(MirrorEffect mirror);
const char* QualityName(BeachQuality quality);
std::optional<GeneratorMode> ModeFromName(const std::string& name);
std::optional<MirrorEffect> MirrorFromName(const std::string& name);
std::optional<BeachQuality> QualityFromName(const std::string& name);

// A scroll bar setting: Prepare reads the maximum, BuildLayout the position.
struct SliderSetting {
  int Position = 0;
  int Maximum = 0;
  bool operator==(const SliderSetting&) const = default;
};

struct GeneratorSettings {
  int MapWidth = 112;
  int MapHeight = 112;
  GeneratorMode Mode = GeneratorMode::Stripes;

  SliderSetting StripesCount{20, 100};      // "Land stripes"
  SliderSetting StripeLength{14, 200};      // "Length"
  SliderSetting StripeWidth{10, 40};        // "Width"
  SliderSetting BallsSize{15, 50};          // "Balls size"
  SliderSetting BallsCount{10, 200};        // "Balls count"
  SliderSetting IslandSize{30, 150};        // "Maximum size"
  SliderSetting IslandsCount{10, 100};      // "Islands count" (islands mode)
  SliderSetting LakeIslandSize{30, 100};    // "Islands size"
  SliderSetting LakeIslandsCount{10, 100};  // "Islands count" (islands and lakes)
  SliderSetting LakeSize{15, 50};           // "Lakes size"
  SliderSetting LakesCount{5, 100};         // "Lakes count"
  SliderSetting ChessCell{30, 100};         // "Cell size"
  SliderSetting SwampWater{5, 10};          // "Water"
  SliderSetting SwampStartSize{10, 30};     // "Size of starting places"
  SliderSetting SpiralCorner{10, 40};       // "Size of corner squares"
  SliderSetting SpiralStep{50, 100};        // "Spiral step"
  SliderSetting SpiralWidth{2, 10};         // "Spiral width"
  SliderSetting SpiralRotate{0, 360};       // "Spiral rotate"
  SliderSetting CrossSize{10, 50};          // "Cross Size"
  SliderSetting CrossWidth{11, 30};         // "Cross Width"
  SliderSetting CornerIslandSize{10, 40};   // "Size of corner islands"
  SliderSetting PenWidth{10, 40};           // "PenWidth"

  std::string SavefilePath;  // the savefile group's file name box
  MirrorEffect Mirror = MirrorEffect::Off;
  bool ManualPaint = false;        // "Enable manual paint"
  bool PaintBeforeMirror = false;  // "Apply to hand drawing"
  bool Negative = false;           // "Negative map"
  bool NonFlatBeach = false;       // "Non flat beach"
  BeachQuality Quality = BeachQuality::Normal;
  bool ColouredPreview = true;  // "Tileset colored preview"

  bool operator==(const GeneratorSettings&) const = default;
};

// One slider of the record with its key, caption, range and start value.
struct SliderInfo {
  const char* Key;      // "islands.count"
  const char* Caption;  // the page's English caption
  int Low;
  int High;
  int Start;
  SliderSetting GeneratorSettings::*Member;
};
constexpr int SliderCount = 22;
const std::array<SliderInfo, SliderCount>& SliderTable();
// The slider of key, or nullptr. With isMax given, "KEY.max" names KEY's maximum too and
// *isMax says which of the two key named.
const SliderInfo* FindSlider(const std::string& key, bool* isMax = nullptr);

// Map size limits accepted by the code and the CLI's layout command.
constexpr int MapSideLow = 1;
constexpr int MapSideHigh = 112;
// The smallest side of a map that generate compiles and writes.
constexpr int CompiledMapSideLow = 16;

// The settings with every maximum inside its slider's range, every position inside
// low..maximum and the map size inside the limits.
GeneratorSettings SanitizedSettings(const GeneratorSettings& settings);

// Empty when every value is inside its range, else a message naming the first bad one.
std::string ValidateSettings(const GeneratorSettings& settings);

// Empty when a map of the settings' size can be compiled (for Orvo's MAX Clone too when
// toClone: its map file stores one side), else the reason in both languages.
std::string CompiledSizeProblem(const GeneratorSettings& settings, bool toClone,
                                UiLanguage language = UiLanguage::English);

constexpr int SeedIndexLow = 1;
constexpr int SeedIndexHigh = 13332;

// The options a compilation takes beside the layout settings: obstacles, minimap and text. The
// generator page and shoreline-cli generate both fill this record.
struct CompileOptions {
  bool Obstacles = false;     // "Enable Obtacles"
  bool Ring = true;           // "Ring on the map corners"
  bool WholeMap = false;      // "On entire land"
  int ObstacleAmount = 50;    // "Amount of obtacles on land", 1..200
  bool UnevenBeach = false;   // "Non flat beach"
  bool FlatMinimap = false;   // "Flat minimap"
  bool AddText = false;       // "Add text"
  std::string Text;
  bool operator==(const CompileOptions&) const = default;
};

// The water an Orvo's MAX Clone map uses: the map's own water tiles, or one of the clone's own.
constexpr uint8_t CloneWaterOwn = 0xFF;
constexpr uint8_t CloneWaterBlue = 0;
constexpr uint8_t CloneWaterLightBlue = 1;
constexpr uint8_t CloneWaterBrown = 2;
// "blue", "light-blue", "brown" (nullptr for the map's own water) and back.
const char* CloneWaterName(uint8_t water);
std::optional<uint8_t> CloneWaterFromName(const std::string& name);

// How the pictures of an Orvo's MAX Clone map are written: they change the files written.
struct CloneLook {
  bool HighQualityGraphic = false;
  bool WaterAnimation = false;
  bool HighQualityAnimation = false;
  uint8_t WaterChoice = CloneWaterOwn;
  bool operator==(const CloneLook&) const = default;
};

// The map code, e.g. "v2_s4242_islands_islands.count=20_mirror=leftup-all_obstacles_tileset=Green":
// the seed index and every setting that changes the compiled file (the layout settings, the
// compile options, the map type with a clone map's look, and the tileset's name; a saved game by its file
// name only), nothing of the display (the tileset colours of the preview, the pen width). Parts are joined by
// "_"; only settings that differ from their start values appear, in a fixed order. Codes of version v1 still
// decode.
struct DecodedMapCode {
  GeneratorSettings Settings;  // ColouredPreview and PenWidth stay at their start values
  std::optional<int> SeedIndex;
  CompileOptions Compile;   // UnevenBeach follows Settings.NonFlatBeach
  bool CloneType = false;   // an Orvo's MAX Clone map instead of a M.A.X. map file
  CloneLook Clone;          // with CloneType only
  std::string TilesetName;  // empty: the current tileset
  bool operator==(const DecodedMapCode&) const = default;
};
std::string EncodeMapCode(const DecodedMapCode& code);
// The code of a layout alone (start compile options, no tileset).
std::string EncodeMapCode(const GeneratorSettings& settings, std::optional<int> seedIndex);

// Decodes onto the start values; nullopt with error naming the bad part when malformed.
std::optional<DecodedMapCode> DecodeMapCode(const std::string& code, Message* error = nullptr);
