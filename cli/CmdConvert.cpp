// shoreline-cli convert MAP.wrl [-o DIR] [outputs...]: the map's components as files.
#include <ostream>
#include <utility>

#include "CommandLine.h"
#include "Commands.h"
#include "Json.h"
#include "TerminalHost.h"
#include "MapArgument.h"
#include "common/Workspace.h"
#include "mapfiles/MapConverter.h"
#include "platform/Files.h"

namespace {

// Splits at the first equals sign, so "minimap=.mini" sets MinimapModifier to ".mini" and
// "map=a=b" sets MapDataModifier to "a=b". Empty text is accepted, so "header=" leaves that
// modifier empty. The settings change only once the tests have passed.
void setModifier(ConverterSettings& settings, const std::string& value) {
  const size_t equals = value.find('=');
  const std::string kind = equals == std::string::npos ? value : value.substr(0, equals);
  if (equals == std::string::npos) throw UsageError("--modifier: \"" + value + "\" must be KIND=TEXT");
  const std::string text = value.substr(equals + 1);
  // The text becomes part of a file name, where a separator would point to another folder. The
  // backslash is refused whatever PathSeparator is.
  if (text.find(PathSeparator) != std::string::npos || text.find('\\') != std::string::npos)
    throw UsageError("--modifier: \"" + text + "\" must not hold a folder separator");
  std::pair<const char*, std::string*> kinds[] = {
      {"header", &settings.HeaderModifier},   {"minimap", &settings.MinimapModifier},
      {"map", &settings.MapDataModifier},     {"passtable", &settings.PassTableModifier},
      {"sprites", &settings.SpritesModifier},
  };
  for (auto& [name, field] : kinds) {
    if (kind == name) {
      *field = text;
      return;
    }
  }
  throw UsageError("--modifier: unknown kind \"" + kind + "\" (header, minimap, map, passtable or sprites)");
}

}  // namespace

// Options are parsed and checked before the map is looked for; then the map is loaded, the output
// folder prepared and the exports run. Usage and load failures leave as exceptions, while outputs
// that could not be written are collected in the report and give ExitRejected at the end.
int RunConvertCommand(CliContext& context, const CommandArgs& args) {
  ConverterSettings settings;
  settings.SpritesPng = false;  // only what is asked for
  // Each output option below raises this flag, so it also tells whether any of them was given.
  settings.CustomDirection = false;
  struct Output {
    const char* name;
    bool* flag;
    const char* help;
  } outputs[] = {
      {"--header-dat", &settings.HeaderDat, "header and sizes, 9 bytes (NAME.header.dat)"},
      {"--minimap-dat", &settings.MinimapDat, "the minimap bytes, one per cell (NAME.minimap.dat)"},
      {"--minimap-bmp", &settings.MinimapBmp, "the minimap as BMP (NAME.minimap.bmp)"},
      {"--minimap-png", &settings.MinimapPng, "the minimap as PNG (NAME.minimap.png)"},
      {"--map-dat", &settings.MapDataDat, "the cell tile indices, uint16 each (NAME.map.dat)"},
      {"--map-txt", &settings.MapDataTxt, "the passability text grid (NAME.sprites.txt)"},
      {"--pass-dat", &settings.PassTableDat, "one passability byte per tile (NAME.passtable.dat)"},
      {"--sprites-dat", &settings.SpritesDat, "the 4096 pixels of every tile (NAME.sprites.dat)"},
      {"--sprites-bmp", &settings.SpritesBmp, "the tile sheet as BMP (NAME.sprites.bmp)"},
      {"--sprites-png", &settings.SpritesPng, "the tile sheet as PNG (NAME.sprites.png)"},
      {"--single-bmp", &settings.SpritesSingleBmp, "the whole map as one BMP (NAME.spritesMap.bmp)"},
      {"--single-png", &settings.SpritesSinglePng, "the whole map as one PNG (NAME.spritesMap.png)"},
      {"--sva-cfg", &settings.SvaCfg, "the SVA configuration file (NAME.cfg)"},
  };
  std::string path, outDir;
  bool force = false, json = false;
  CommandLine line("convert", "MAP.wrl [-o DIR] [outputs] [--force] [--json]",
                   "Splits a M.A.X. map into its components, named after the map file and a modifier\n"
                   "(Green.wrl gives Green.wrl.header.dat, Green.wrl.sprites.png, ...).");
  AddMapArgument(line, path);
  line.Value("-o", "DIR", "folder of the outputs (default: the map's folder; made if missing)",
             [&outDir](const std::string& v) { outDir = v; });
  line.Flag("--force", "replace outputs that exist (without it they are listed as not written)",
            [&force] { force = true; });
  line.Flag("--json", "print the files written as one JSON object", [&json] { json = true; });
  AddQuietOption(line, context);
  line.Group("Outputs");
  line.Flag("--all", "every output below", [&settings] {
    settings.TickAllOutputs();
    settings.CustomDirection = true;
  });
  // The pointer is copied into the callback because output names another row on each pass, while
  // the callback runs later, in Parse. CustomDirection must rise with the output's own flag, or
  // the custom export would be skipped.
  for (const Output& output : outputs)
    line.Flag(output.name, output.help, [&settings, flag = output.flag] { *flag = settings.CustomDirection = true; });
  // Grid, columns, scale and modifier only shape outputs: given alone they leave both directions
  // false and end in the "nothing to write" error.
  line.Flag("--grid", "a one-pixel grid between the sheet's tiles", [&settings] { settings.SpritesGrid = true; });
  line.Value("--columns", "N", "tiles per sheet row, 1..65535 (default 10)", [&settings](const std::string& v) {
    settings.Columns = ParseIntInRange("--columns", v, 1, 65535);
  });
  line.Value("--scale", "P",
             "size of the whole-map picture, 1..64 (default 60: 16 pixels a cell;\n64: every tile at full size)",
             [&settings](const std::string& v) { settings.ScalePosition = ParseIntInRange("--scale", v, 1, 64); });
  line.Flag("--sva", "the SVA map: minimap BMP, map data, passability, tile sheet BMP, cfg",
            [&settings] { settings.SvaDirection = true; });
  line.Value("--modifier", "KIND=TEXT",
             "the name modifier of header, minimap, map, passtable or sprites\n"
             "(defaults .header, .minimap, .map, .passtable, .sprites)",
             [&settings](const std::string& v) { setModifier(settings, v); });
  line.Examples({"convert build/bin/random_00.wrl --all --grid -o parts", "convert Green.wrl --sva -o sva",
                 "convert Green.wrl --minimap-png --modifier minimap=.mini --json"});
  // Parse runs the callbacks above, so path, force and settings hold their final values only from
  // here on. A false result ends the command as a success.
  if (!line.Parse(args, context.out)) return ExitOk;
  if (path.empty()) throw UsageError("needs a map file (convert MAP.wrl --all)");
  if (!settings.CustomDirection && !settings.SvaDirection)
    throw UsageError("nothing to write: choose outputs (--all, --header-dat, ...) or --sva");
  settings.Existing = force ? ExistingFile::Replace : ExistingFile::Refuse;

  const std::string file = ResolveMapArgument(path, true);
  HoldingHost host(context.host);
  Workspace workspace(host, context.folders);
  const std::string mapFolder = FolderOf(file);
  // SelectMapFile gets only the file name, so MapDir has to name the folder it reads from. A bare
  // "Green.wrl" has no folder part and takes the current folder.
  workspace.MapDir = mapFolder.empty() ? std::string(".") + PathSeparator : mapFolder;
  // Messages raised during the load are held, so that the first one can become the text of the
  // RejectedError below.
  host.Holding = true;
  // Outputs that only sample the tiles read them from the file one at a time.
  if (!SelectMapFile(workspace, settings, FileNameOf(file), !ExportNeedsEveryTile(settings))) {
    throw RejectedError(NamingThePath(host.Held.empty() ? std::string() : host.Held.front(), file), file);
  }
  host.Holding = false;
  // From here on MapDir is the folder of the outputs. Changed before SelectMapFile, it would have
  // the map looked for in the -o folder. Without -o the outputs land beside the map.
  if (!outDir.empty()) workspace.MapDir = WithTrailingSeparator(outDir);
  // Comes after the load, so a map that cannot be read leaves no new output folder behind.
  PrepareOutputDir(workspace.MapDir);

  ConversionReport report;
  // Both exports can run in one call, and problems the first one reports do not stop the second.
  if (settings.CustomDirection) report.Add(RunCustomExport(workspace, settings, ProblemsShown::Later));
  if (settings.SvaDirection) report.Add(RunSvaExport(workspace, settings, ProblemsShown::Later));
  if (json) {
    Json written = Json::array();
    for (const std::string& out : report.Written)
      written.push_back({{"file", out}, {"bytes", FileSize(out).value_or(0)}});
    Json failed = Json::array();
    for (const Message& problem : report.Failed) failed.push_back(problem.En);
    Json result = {{"map", file}, {"written", written}, {"failed", failed}};
    if (!report.Ok()) result["error"] = {{"message", CouldNotWriteMessage(report)}, {"file", nullptr}};
    PrintJson(context.out, result);
  } else {
    for (const std::string& written : report.Written)
      context.out << written << ": " << FileSize(written).value_or(0) << " bytes\n";
  }
  if (report.Ok()) return ExitOk;
  // This line goes to stderr with --json too, apart from the object on stdout. One failed output
  // is enough for exit code 1, even when others were written.
  context.err << "convert: " << CouldNotWriteMessage(report) << "\n";
  return ExitRejected;
}
