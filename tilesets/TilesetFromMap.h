// A tileset taken from a map in one step: its palette, its inner water and land tiles as
// samples, the sand band of its coast as beach colour packs, its blocked regions as obstacles.
#pragma once

#include <memory>
#include <string>

#include "platform/Host.h"

class MaxMap;
class Tileset;

// What a tileset holds at most of each kind when it is taken from a map.
constexpr int FromMapLandSamples = 8;
constexpr int FromMapWaterSamples = 6;
constexpr int FromMapBeachBands = 7;
constexpr int FromMapObstacles = 16;
constexpr int FromMapObstacleSide = 4;  // larger blocked regions are walls, not obstacles

// The tileset named name (empty: the map's file name without ".wrl") made from map, or nullptr with problem naming what the map lacks
// (no tiles, no water, no land, no coast) or what in it does not fit. map is only read, so
// any map a reader accepted may be passed.
std::unique_ptr<Tileset> MakeTilesetFromMap(const MaxMap& map, const std::string& name, Message* problem);
