// The generator options shared by the commands that build a layout (layout, generate): mode,
// sliders, mirror, effects, tileset, seed and map code.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "generator/GeneratorSettings.h"

class CommandLine;
class TilesetLibrary;
class Tileset;

struct GeneratorOptions {
  GeneratorSettings Settings;
  std::optional<int> SeedIndex;  // none: a new one is drawn
  std::string TilesetName;       // empty: the library's current tileset
  std::string Dir;               // empty: the program folder
  CompileOptions Compile;        // generate's obstacles, minimap and text (also from --code)
  bool CloneType = false;        // generate's --format clone (also from --code)
  CloneLook Clone;               // the clone map's look from --code (the --clone-* options win)
  std::vector<std::string> GivenKeys;  // sliders --set named (KEY or KEY.max)
  bool FromCode = false;               // --code gave every setting
};

// The map code of what the options and the settings built make with that tileset.
std::string MapCodeOf(const GeneratorOptions& options, const GeneratorSettings& settings, int seedIndex,
                      const std::string& tilesetName);

// Adds the generator options to a command's line; their actions fill options. Bad values are
// usage errors naming the option.
void AddGeneratorOptions(CommandLine& line, GeneratorOptions& options);

// Rejects settings a build cannot use: a value outside its range (usage error) or a savefile
// mode without a readable, long enough savefile (rejected, naming the file).
void CheckGeneratorOptions(const GeneratorOptions& options);

// The program's folders, or with --dir every folder that one (rejected when it does not exist).
ProgramFolders FoldersFor(const GeneratorOptions& options, const ProgramFolders& folders);
// Loads the tilesets of the folders into library (problems go to err, prefixed with the
// command) and makes the --tileset one current; rejected when there is no tileset of that name.
void LoadTilesetsFor(TilesetLibrary& library, const GeneratorOptions& options, const ProgramFolders& folders,
                     const std::string& command, std::ostream& err);
// Makes the tileset of that name current (an empty name keeps the current one); rejected,
// naming the folder, when the library has none of that name.
void SelectTileset(TilesetLibrary& library, const std::string& name, const std::string& folder);
