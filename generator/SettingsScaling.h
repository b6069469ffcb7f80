// Settings for maps smaller than the classic 112 a side: the sizes and counts of what the
// generator draws are absolute, so on a small map they are scaled with its side.
#pragma once

#include <string>
#include <vector>

#include "generator/GeneratorSettings.h"

// Whether the slider's value is a size or count of things on the map (islands, lakes, balls,
// stripes, squares, the pen), which scales with the map's side.
bool ScalesWithMapSide(const SliderInfo& info);
// settings with every such slider whose key is not in givenKeys scaled by side / 112 (side: the
// smaller of the map's width and height), rounded and kept within its low .. maximum. Maps of
// 112 or more a side come back unchanged.
GeneratorSettings ScaleToMapSide(const GeneratorSettings& settings, const std::vector<std::string>& givenKeys = {});
// The generator page's size edits: settings (of the new size) whose sliders were scaled for a
// map of fromWidth x fromHeight. A slider still at the value ScaleToMapSide gives its start
// value at the old size takes the one at the new size; a slider the user moved keeps its place.
GeneratorSettings RescaleToMapSide(const GeneratorSettings& settings, int fromWidth, int fromHeight);
