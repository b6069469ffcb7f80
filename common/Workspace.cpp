#include "Workspace.h"

#include "generator/MapGenerator.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetLibrary.h"

Workspace::Workspace(Host& h, std::string programDir)
    : host(h),
      ProgramDir(WithTrailingSeparator(programDir)),
      MapDir(ProgramDir),
      CurrentMap(std::make_unique<MaxMap>()) {}

Workspace::~Workspace() = default;
