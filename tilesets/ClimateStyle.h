// What sets one built-in climate apart: its colours, the details on its land and the seeds of
// its patterns. The painting itself is shared (DefaultTileset.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct Rgb {
  double r, g, b;
};

// A ramp through three colours, so that shades change hue as well as brightness.
struct ColourRamp {
  Rgb Dark, Middle, Light;
};

// Small things on a Land sample, kept inside the tile so none of them is cut at its edge.
struct LandDetails {
  uint32_t Seed;
  double DarkPatches;  // how much darker the patches of lush ground are
  int DirtSpots;
  double Flowers;     // share of detail pixels inside the clumps
  double Offset = 0;  // evens out the brightness of the samples
};

constexpr int ClimateLandSamples = 6;

struct ClimateStyle {
  uint32_t SeedOffset;  // added to every seed, so that climates do not share their patterns
  ColourRamp Ground;    // the land: grass, dunes, snow, ash
  ColourRamp Spots;     // bare spots on it
  ColourRamp Rims;      // the ground around the spots
  Rgb Details[4];       // flowers, shrubs, stones or embers: two pairs
  ColourRamp Beach;     // the still layer of the beach
  ColourRamp Rock;      // the obstacles
  Rgb WaterLevels[5];   // deep to shallow
  Rgb Shimmer;          // per channel, how far a cycled range's shades swing around its level
  double Dunes;         // height of ridges running across the land
  LandDetails Land[ClimateLandSamples];
};

const ClimateStyle& GreenStyle();
const ClimateStyle& DesertStyle();
const ClimateStyle& SnowStyle();
const ClimateStyle& LavaStyle();

// The tileset of a climate: palette, Land, Water and Beach samples, rocks.
class Tileset;
std::unique_ptr<Tileset> MakeClimateTileset(const ClimateStyle& style, const std::string& name);
