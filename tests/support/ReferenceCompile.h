// A straightforward compilation: linear scans over the map tiles and the cache index, one
// cell at a time through the grid accessors. Tests compare the fast compilation against it
// and the compile benchmark times it beside the fast one.
#pragma once

#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"
#include "generator/Startup.h"

struct Workspace;

// The small case the tests check against the reference and the benchmark times: islands and
// lakes on a 40 x 40 map at low quality, with obstacles on the ring and on land, and text.
constexpr int ReferenceCaseSeed = 4242;
GeneratorSettings ReferenceCaseSettings();
void SetReferenceCaseOptions(MapGenerator& generator);

// Compile of the workspace's generator done the plain way (the same steps, the same random
// draws, coast tiles from the plain builder); the text step uses the library's own.
CompileResult ReferenceCompile(Workspace& ws, const GeneratorSettings& settings);
