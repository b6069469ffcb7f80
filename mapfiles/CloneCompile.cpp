// The compile command with the clone map writer, beside CompileAndWrite for the M.A.X. type.
#include "CloneMap.h"
#include "common/Workspace.h"

CloneCompileOutcome CompileAndWriteClone(Workspace& ws, const GeneratorSettings& settings,
                                         const std::string& mapName, const CloneMapOptions& options,
                                         const std::function<bool()>& stopRequested) {
  CloneCompileOutcome outcome;
  outcome.Result = CompileAndHandOver(ws, settings, stopRequested, [&](MaxMap&) {
    outcome.Report = WriteCloneMap(ws, *ws.Generator, mapName, options);
    return outcome.Report.Result == CloneMapResult::Written;
  });
  return outcome;
}
