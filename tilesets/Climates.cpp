// The four built-in climates: their colours and land details, and the table of names, keys
// and files through which the front ends find them.
#include "ClimateStyle.h"
#include "Tileset.h"
#include "TilesetLibrary.h"

const ClimateStyle& GreenStyle() {
  static const ClimateStyle style{
      0,
      {{30, 54, 24}, {68, 100, 38}, {128, 150, 66}},     // grass
      {{70, 54, 34}, {108, 84, 54}, {150, 124, 86}},     // bare earth
      {{92, 104, 46}, {120, 124, 62}, {150, 146, 86}},   // dry grass
      {{226, 206, 84}, {232, 230, 218}, {168, 132, 200}, {206, 104, 78}},  // flowers
      {{160, 138, 94}, {198, 178, 128}, {232, 216, 170}},  // sand
      {{46, 44, 44}, {114, 110, 104}, {204, 198, 188}},    // rock
      {{20, 48, 92}, {26, 62, 106}, {36, 82, 120}, {54, 108, 134}, {84, 140, 150}},
      {0.09, 0.09, 0.045},
      0,
      // Mostly plain grass, so that the details stay rare on a map.
      {{21, 0, 0, 0}, {22, 0, 0, 0}, {23, 0, 0, 0}, {24, 0.14, 0, 0}, {25, 0, 1, 0}, {27, 0, 0, 0.09}},
  };
  return style;
}

const ClimateStyle& DesertStyle() {
  static const ClimateStyle style{
      1400,
      {{146, 108, 64}, {196, 158, 100}, {234, 206, 150}},  // dunes
      {{96, 70, 46}, {132, 100, 66}, {170, 136, 96}},      // dry cracked ground
      {{168, 128, 80}, {186, 148, 96}, {204, 170, 118}},
      {{104, 98, 48}, {132, 122, 62}, {84, 72, 44}, {118, 92, 58}},  // dry shrubs
      {{136, 116, 82}, {176, 156, 112}, {212, 196, 156}},  // damp sand of the oasis
      {{86, 56, 38}, {156, 106, 68}, {218, 176, 126}},     // sandstone
      {{18, 64, 66}, {24, 84, 82}, {34, 104, 96}, {56, 128, 112}, {96, 156, 134}},  // oasis water
      {0.09, 0.09, 0.06},
      0.15,
      {{21, 0, 0, 0}, {22, 0, 0, 0}, {23, 0, 0, 0}, {24, 0.1, 0, 0}, {25, 0, 1, 0}, {27, 0, 0, 0.06}},
  };
  return style;
}

const ClimateStyle& SnowStyle() {
  static const ClimateStyle style{
      2000,
      {{150, 162, 184}, {206, 214, 228}, {244, 247, 252}},  // snowfields, ice in the shade
      {{58, 58, 64}, {96, 94, 96}, {140, 136, 134}},        // rock showing through
      {{150, 150, 156}, {172, 174, 182}, {194, 198, 208}},  // trodden snow
      {{84, 84, 90}, {120, 118, 118}, {150, 176, 206}, {110, 140, 176}},  // stones, ice
      {{100, 106, 112}, {150, 158, 166}, {204, 212, 222}},  // shingle and shore ice
      {{36, 38, 44}, {96, 100, 110}, {176, 182, 194}},      // rock
      {{10, 22, 38}, {14, 30, 50}, {20, 42, 62}, {32, 58, 76}, {54, 82, 96}},  // dark cold water
      {0.09, 0.09, 0.06},
      0,
      {{21, 0, 0, 0}, {22, 0, 0, 0}, {23, 0, 0, 0}, {24, 0.14, 0, 0}, {25, 0, 1, 0}, {27, 0, 0, 0.05}},
  };
  return style;
}

const ClimateStyle& LavaStyle() {
  static const ClimateStyle style{
      3100,
      {{34, 32, 32}, {70, 64, 60}, {118, 108, 98}},  // ash
      {{14, 12, 14}, {34, 30, 32}, {60, 54, 52}},    // basalt
      {{58, 36, 26}, {86, 50, 32}, {116, 70, 42}},   // scorched ground
      {{236, 128, 44}, {252, 196, 80}, {196, 58, 28}, {150, 36, 24}},  // embers
      {{40, 24, 20}, {84, 40, 26}, {136, 64, 36}},   // cooling crust
      {{22, 20, 20}, {66, 58, 54}, {138, 122, 110}}, // scorched rock
      // Glowing lava in the water class: hottest in the open, darker where it cools at the shore.
      {{255, 214, 96}, {250, 170, 60}, {236, 124, 40}, {200, 76, 28}, {140, 40, 22}},
      {0.04, 0.08, 0.12},
      0,
      {{21, 0, 0, 0}, {22, 0, 0, 0}, {23, 0, 0, 0}, {24, 0.16, 0, 0}, {25, 0, 2, 0}, {27, 0, 0, 0.05}},
  };
  return style;
}

namespace {

const ClimateStyle& styleOf(Climate climate) {
  switch (climate) {
    case Climate::Desert:
      return DesertStyle();
    case Climate::Snow:
      return SnowStyle();
    case Climate::Lava:
      return LavaStyle();
    case Climate::Green:
      break;
  }
  return GreenStyle();
}

}  // namespace

const std::vector<BuiltInTileset>& BuiltInTilesets() {
  static const std::vector<BuiltInTileset> table = {
      {Climate::Green, "green", "Shoreline default", "DefaultTileset.res"},
      {Climate::Desert, "desert", "Shoreline desert", "DesertTileset.res"},
      {Climate::Snow, "snow", "Shoreline snow", "SnowTileset.res"},
      {Climate::Lava, "lava", "Shoreline lava", "LavaTileset.res"},
  };
  return table;
}

const BuiltInTileset* FindBuiltInTileset(const std::string& key) {
  for (const BuiltInTileset& item : BuiltInTilesets())
    if (key == item.Key) return &item;
  return nullptr;
}

std::unique_ptr<Tileset> MakeBuiltInTileset(Climate climate) {
  for (const BuiltInTileset& item : BuiltInTilesets())
    if (item.Kind == climate) return MakeClimateTileset(styleOf(climate), item.Name);
  return nullptr;
}

std::unique_ptr<Tileset> MakeDefaultTileset() {
  return MakeBuiltInTileset(Climate::Green);
}
