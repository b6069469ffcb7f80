// A workspace for the editing commands: an empty tileset library and a sprite generator, no
// program folder.
#pragma once

#include <memory>

#include "TestSupport.h"
#include "common/Workspace.h"
#include "spritegen/CoastShape.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"

struct EditingWorkspace {
  RecordingHost host;
  Workspace ws{host, "/nonexistent"};
  EditingWorkspace() {
    ws.Tilesets = std::make_unique<TilesetLibrary>();
    ws.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  }
};
