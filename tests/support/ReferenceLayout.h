// A straightforward layout builder that issues every stamp in turn, one brush disc per point,
// for the modes whose fast path merges stamps. Tests compare the fast grids against it and
// the layout benchmark times it beside the fast path.
#pragma once

#include <cstdint>
#include <vector>

#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"
#include "generator/Startup.h"

class Host;
class RatioTable;

void ReferenceDrawIsland(MapGenerator& generator, const Island& island, int32_t size, uint8_t mode);

// The layout of the islands, lakes, cross, spiral or stripes mode (and the manual paint) by
// single stamps. The settings must leave the rough beach, mirror, quality and negative off.
std::vector<uint8_t> ReferenceLayout(MapGenerator& generator, int scale, const GeneratorSettings& settings,
                                     RatioTable& table, Host& host);
