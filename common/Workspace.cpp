/*
 * Sets up a workspace with a new map object, while the tileset library and the generators start
 * out null.
 */
#include "Workspace.h"

#include "generator/MapGenerator.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/TilesetLibrary.h"

// MapDir copies the Folders member, not the moved-from parameter, so Folders must stay declared
// before it.
Workspace::Workspace(Host& h, ProgramFolders folders)
    : host(h), Folders(std::move(folders)), MapDir(Folders.Maps), CurrentMap(std::make_unique<MaxMap>()) {}

Workspace::Workspace(Host& h, const std::string& programDir) : Workspace(h, PortableFolders(programDir)) {}

// Defined here because unique_ptr needs the complete types to delete them.
Workspace::~Workspace() = default;
