/*
 * Shrinks slider positions for maps whose smaller side is below 112 and adjusts them when the map
 * size is edited. ScaleToMapSide does the arithmetic. RescaleToMapSide runs it on default settings
 * for the old and the new size, and compares to tell untouched sliders from moved ones.
 */
#include "SettingsScaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int ClassicSide = 112;
}  // namespace

bool ScalesWithMapSide(const SliderInfo& info) {
  // The amount of swamp water and the spiral's angle are no sizes.
  return std::strcmp(info.Key, "swamp.water") != 0 && std::strcmp(info.Key, "spiral.rotate") != 0;
}

GeneratorSettings ScaleToMapSide(const GeneratorSettings& settings, const std::vector<std::string>& givenKeys) {
  const int side = std::min(settings.MapWidth, settings.MapHeight);
  if (side >= ClassicSide) return settings;
  GeneratorSettings scaled = settings;
  for (const SliderInfo& info : SliderTable()) {
    if (!ScalesWithMapSide(info) ||
        std::find(givenKeys.begin(), givenKeys.end(), info.Key) != givenKeys.end())
      continue;
    SliderSetting& slider = scaled.*info.Member;
    // Position 20 on a map of side 56 becomes 20 * 56 / 112 = 10.
    const long value = std::lround(static_cast<double>(slider.Position) * side / ClassicSide);
    // The inner max keeps the upper bound from falling below Low, which std::clamp requires.
    slider.Position = std::clamp(static_cast<int>(value), info.Low, std::max(info.Low, slider.Maximum));
  }
  return scaled;
}

GeneratorSettings RescaleToMapSide(const GeneratorSettings& settings, int fromWidth, int fromHeight) {
  GeneratorSettings before, after;
  before.MapWidth = fromWidth, before.MapHeight = fromHeight;
  after.MapWidth = settings.MapWidth, after.MapHeight = settings.MapHeight;
  before = ScaleToMapSide(before);
  after = ScaleToMapSide(after);
  GeneratorSettings rescaled = settings;
  for (const SliderInfo& info : SliderTable()) {
    SliderSetting& slider = rescaled.*info.Member;
    // With a start value of 20, going from side 112 to 56 turns 20 into 10, while a slider at 25
    // stays at 25.
    if (slider.Position != (before.*info.Member).Position) continue;
    slider.Position = std::clamp((after.*info.Member).Position, info.Low, std::max(info.Low, slider.Maximum));
  }
  return rescaled;
}
