// Applying the options a compilation takes beside the layout settings (the CompileOptions record
// of GeneratorSettings.h). The generator page and shoreline-cli generate apply them the same way.
#pragma once

#include "generator/GeneratorSettings.h"

class MapGenerator;

// Copies the options into the context (obstacles stay off in the savefile mode, whose blocked
// cells get them) and the uneven beach into the settings that Compile rebuilds the layout from.
void ApplyCompileOptions(const CompileOptions& options, MapGenerator& generator, GeneratorSettings& settings);
