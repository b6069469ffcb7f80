// The compile command with the clone map writer, beside CompileAndWrite for the M.A.X. type.
#include "CloneMap.h"
#include "KVSMaxMap.h"
#include "common/Workspace.h"
#include "platform/Host.h"

CloneCompileOutcome CompileAndWriteClone(Workspace& ws, const GeneratorSettings& settings,
                                         const std::string& mapName, const CloneMapOptions& options,
                                         const std::function<bool()>& stopRequested) {
  if (!ws.Generator) ws.Generator = TMapGenerator::Create();
  TMapGenerator& g = *ws.Generator;
  g.Stopped = false;
  const CompileResult result = g.Compile(settings, ws);
  if (stopRequested && stopRequested()) g.Stopped = true;
  CloneCompileOutcome outcome;
  if (result == CompileResult::NoTileset) {
    ws.host.ShowMessage("No tileset to paint with");
    outcome.Result = CompileCommandResult::NoTileset;
  } else if (result == CompileResult::Compiled && !g.Stopped) {
    if (!ws.CurrentMap) ws.CurrentMap = std::make_unique<MaxMap>();
    g.HandOver(*ws.CurrentMap);
    outcome.Report = WriteCloneMap(ws, g, mapName, options);
    outcome.Result = outcome.Report.Result == CloneMapResult::Written ? CompileCommandResult::Written
                                                                      : CompileCommandResult::NotWritten;
  }
  g.Stopped = true;
  return outcome;
}
