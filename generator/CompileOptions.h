// The options a compilation takes beside the layout settings: obstacles, minimap and text. The
// generator page and shoreline-cli generate both fill this record and apply it the same way.
#pragma once

#include <cstdint>
#include <string>

class MapGenerator;
struct GeneratorSettings;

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

// Copies the options into the context (obstacles stay off in the savefile mode, whose blocked
// cells get them) and the uneven beach into the settings that Compile rebuilds the layout from.
void ApplyCompileOptions(const CompileOptions& options, MapGenerator& generator, GeneratorSettings& settings);
