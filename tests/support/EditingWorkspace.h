// A workspace for the editing commands: an empty tileset base and a sprite generator, no
// program folder.
#pragma once

#include <memory>

#include "TestSupport.h"
#include "common/Workspace.h"
#include "spritegen/KVSSpriteGenerator.h"
#include "tilesets/KVSSpriteCollection.h"

struct EditingWorkspace {
  RecordingHost host;
  Workspace ws{host, "/nonexistent"};
  EditingWorkspace() {
    ws.TilesetBase = std::make_unique<TKVSSpriteBase>();
    ws.MainSpriteGenerator = std::make_unique<TSprGenerator>();
  }
};
