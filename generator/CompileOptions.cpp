/*
 * Spreads one options record over the context and the settings, unconditionally, so that no value
 * from an earlier compilation lingers.
 */
#include "CompileOptions.h"

#include <algorithm>

#include "MapGenerator.h"

void ApplyCompileOptions(const CompileOptions& options, MapGenerator& generator, GeneratorSettings& settings) {
  generator.ObstaclesOn = options.Obstacles && settings.Mode != GeneratorMode::Savefile;
  generator.ObstacleRing = options.Ring;
  generator.ObstacleEverywhere = options.WholeMap;
  // Clamped before the narrowing cast: 70000 becomes 65535 instead of wrapping to 4464.
  generator.ObstacleAmount = static_cast<uint16_t>(std::clamp(options.ObstacleAmount, 0, 0xFFFF));
  settings.NonFlatBeach = options.UnevenBeach;
  generator.NonFlatBeach = options.UnevenBeach;
  generator.FlatMinimap = options.FlatMinimap;
  generator.AddText = options.AddText;
  generator.MapText = options.Text;
}
