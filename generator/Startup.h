// Start-up and the compile command, shared by the desktop app and the CLI.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "generator/MapGenerator.h"
#include "platform/Files.h"

class MaxMap;
struct Workspace;

// The generator side of start-up, in its order: the tileset library (every tileset file of
// ws.Folders; problems collects the files that could not be loaded), the main sprite
// generator, the generator context and its Prepare.
LayoutBuildResult StartGenerator(Workspace& ws, const GeneratorSettings& settings,
                                 std::optional<int> seedIndex = std::nullopt,
                                 std::vector<Message>* problems = nullptr);

// The first of random_00, random_01, ... random_10, ... for which folder + name + extension
// does not exist.
std::string FirstFreeMapName(const std::string& folder, const std::string& extension = ".wrl");

// Where a compiled map of the M.A.X. map type goes.
struct MapFilesTarget {
  std::string Folder;  // ends in the separator
  std::string Name;    // empty: the first free random_NN, claimed when the files are put in place
  bool Preview = false;  // also Folder + Name + PreviewFileEnding, the map at 4 pixels a cell
  // What a given Name does to files of that name; an automatic name never replaces one.
  ExistingFile Existing = ExistingFile::Refuse;
};
extern const char* const PreviewFileEnding;  // "Preview.png"

// The first file of target's given name that exists (the map, else its preview), or empty.
std::string ExistingMapFile(const MapFilesTarget& target);
// Writes the map (and its preview) as a pair: both files or neither. Without a Name the files
// take the first random_NN for which neither exists at the moment they are put in place, so that
// runs in parallel never write the same name; target.Name is then the name taken. False with
// message set when the map cannot be stored, a file cannot be written or (Refuse) a file of the
// given name exists.
bool WriteMapFiles(MaxMap& map, MapFilesTarget& target, Message* message);

enum class CompileCommandResult { Written, Stopped, NoTileset, NotWritten };
// The compile command for the M.A.X. map type: clears Stopped, compiles, and only when the
// compilation ran to the end hands the map over to CurrentMap and writes folder + name +
// ".wrl"; Stopped is set again at the end. Without a tileset it reports "No tileset to paint
// with" through the host and writes nothing. message gets the writer's complaint.
// stopRequested, when given, is asked once more after Compile (a STOP that came after the
// last progress step still writes nothing).
CompileCommandResult CompileAndWrite(Workspace& ws, const GeneratorSettings& settings,
                                     const std::string& folder, const std::string& name,
                                     Message* message = nullptr,
                                     const std::function<bool()>& stopRequested = {});
// CompileAndWrite for a run that only writes the map: every tile picture goes to the file as it
// is made and none is kept, so CurrentMap is left as it was; the context keeps the rest of the
// compiled map (tiles, cells, passability). The same file, byte for byte.
CompileCommandResult CompileAndStream(Workspace& ws, const GeneratorSettings& settings,
                                      const std::string& folder, const std::string& name,
                                      Message* message = nullptr,
                                      const std::function<bool()>& stopRequested = {});
// The same into target (as WriteMapFiles, but never with a preview): the name given, or the
// first random_NN free when the file is put in place (target.Name is then the one taken).
CompileCommandResult CompileAndStream(Workspace& ws, const GeneratorSettings& settings,
                                      MapFilesTarget& target, Message* message = nullptr,
                                      const std::function<bool()>& stopRequested = {});
// What the compile commands of every map type share: CompileAndWrite with write in place of
// the M.A.X. map writer; write gets CurrentMap and says whether every file was written.
CompileCommandResult CompileAndHandOver(Workspace& ws, const GeneratorSettings& settings,
                                        const std::function<bool()>& stopRequested,
                                        const std::function<bool(MaxMap& map)>& write);
