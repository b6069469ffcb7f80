#include "Workspace.h"

#include "generator/TolmMapGenerator.h"
#include "mapfiles/KVSMaxMap.h"
#include "platform/Files.h"
#include "spritegen/KVSSpriteGenerator.h"
#include "tilesets/KVSSpriteCollection.h"

Workspace::Workspace(Host& h, std::string programDir)
    : host(h),
      ProgramDir(WithTrailingSeparator(programDir)),
      MapDir(ProgramDir),
      CurrentMap(std::make_unique<MaxMap>()) {}

Workspace::~Workspace() = default;
