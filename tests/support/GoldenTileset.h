// A tileset made by code for the golden-output tests, so that their fingerprints do not move
// when the built-in tileset's look changes: textured land and water pictures, a colour pack,
// eight beach layers and obstacles of one and four cells.
#pragma once

#include <memory>
#include <string>

struct Tileset;

inline const char* const GoldenTilesetName = "Golden";

std::unique_ptr<Tileset> MakeGoldenTileset();
// Writes it as folder + "Golden.res"; false when the file could not be written.
bool WriteGoldenTileset(const std::string& folder);
