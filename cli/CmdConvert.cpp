// shoreline-cli convert MAP.wrl [-o DIR] [outputs...]: the map's components as files.
#include <ostream>
#include <utility>

#include "Commands.h"
#include "MapArgument.h"
#include "common/Workspace.h"
#include "mapfiles/MapConverter.h"
#include "platform/Files.h"

static const char* const convertHelp =
    "Usage: shoreline-cli convert MAP.wrl [-o DIR] [--all] [--header-dat] [--minimap-dat]\n"
    "         [--minimap-bmp] [--minimap-png] [--map-dat] [--map-txt] [--pass-dat] [--sprites-dat]\n"
    "         [--sprites-bmp] [--sprites-png] [--grid] [--columns N] [--single-bmp] [--single-png]\n"
    "         [--scale P] [--sva-cfg] [--sva] [--modifier KIND=TEXT]\n"
    "Splits a M.A.X. map into its components, named after the map file and a modifier\n"
    "(Green.wrl gives Green.wrl.header.dat, Green.wrl.sprites.png, ...).\n"
    "  -o DIR          folder of the outputs (default: the map's folder)\n"
    "  --all           every output below\n"
    "  --header-dat    header and sizes, 9 bytes (NAME.header.dat)\n"
    "  --minimap-dat   the minimap bytes, one per cell (NAME.minimap.dat)\n"
    "  --minimap-bmp   the minimap as BMP (NAME.minimap.bmp)\n"
    "  --minimap-png   the minimap as PNG (NAME.minimap.png)\n"
    "  --map-dat       the cell tile indices, uint16 each (NAME.map.dat)\n"
    "  --map-txt       the passability text grid (NAME.sprites.txt)\n"
    "  --pass-dat      one passability byte per tile (NAME.passtable.dat)\n"
    "  --sprites-dat   the 4096 pixels of every tile (NAME.sprites.dat)\n"
    "  --sprites-bmp   the tile sheet as BMP (NAME.sprites.bmp)\n"
    "  --sprites-png   the tile sheet as PNG (NAME.sprites.png)\n"
    "  --grid          a one-pixel grid between the sheet's tiles\n"
    "  --columns N     tiles per sheet row, 1..65535 (default 10)\n"
    "  --single-bmp    the whole map as one BMP (NAME.spritesMap.bmp)\n"
    "  --single-png    the whole map as one PNG (NAME.spritesMap.png)\n"
    "  --scale P       size of the whole-map picture, 1..64 (default 60: 16 pixels a cell;\n"
    "                  64: every tile at full size)\n"
    "  --sva-cfg       the SVA configuration file (NAME.cfg)\n"
    "  --sva           the SVA map: minimap BMP, map data, passability, tile sheet BMP, cfg\n"
    "  --modifier KIND=TEXT\n"
    "                  the name modifier of header, minimap, map, passtable or sprites\n"
    "                  (defaults .header, .minimap, .map, .passtable, .sprites)\n";

namespace {

void setModifier(ConverterSettings& settings, const std::string& value) {
  const size_t equals = value.find('=');
  const std::string kind = equals == std::string::npos ? value : value.substr(0, equals);
  if (equals == std::string::npos) throw UsageError("--modifier: \"" + value + "\" must be KIND=TEXT");
  const std::string text = value.substr(equals + 1);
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

int RunConvertCommand(CliContext& context, const CommandArgs& args) {
  ConverterSettings settings;
  settings.SpritesPng = false;  // only what is asked for
  settings.CustomDirection = false;
  std::pair<const char*, bool*> outputs[] = {
      {"--header-dat", &settings.HeaderDat},
      {"--minimap-dat", &settings.MinimapDat},
      {"--minimap-bmp", &settings.MinimapBmp},
      {"--minimap-png", &settings.MinimapPng},
      {"--map-dat", &settings.MapDataDat},
      {"--map-txt", &settings.MapDataTxt},
      {"--pass-dat", &settings.PassTableDat},
      {"--sprites-dat", &settings.SpritesDat},
      {"--sprites-bmp", &settings.SpritesBmp},
      {"--sprites-png", &settings.SpritesPng},
      {"--single-bmp", &settings.SpritesSingleBmp},
      {"--single-png", &settings.SpritesSinglePng},
      {"--sva-cfg", &settings.SvaCfg},
  };
  ArgCursor cursor(args);
  std::string path, outDir;
  while (!cursor.Done()) {
    const std::string arg = cursor.Next();
    if (IsHelp(arg)) {
      context.out << convertHelp;
      return ExitOk;
    }
    bool known = false;
    for (auto& [name, flag] : outputs) {
      if (arg == name) {
        *flag = settings.CustomDirection = known = true;
      }
    }
    if (known) continue;
    if (arg == "--all") {
      settings.TickAllOutputs();
      settings.CustomDirection = true;
    } else if (arg == "--grid") {
      settings.SpritesGrid = true;
    } else if (arg == "--columns") {
      settings.Columns = cursor.IntValue(arg, 1, 65535);
    } else if (arg == "--scale") {
      settings.ScalePosition = cursor.IntValue(arg, 1, 64);
    } else if (arg == "--sva") {
      settings.SvaDirection = true;
    } else if (arg == "--modifier") {
      setModifier(settings, cursor.Value(arg));
    } else if (arg == "-o") {
      outDir = cursor.Value(arg);
    } else {
      TakeMapArgument(arg, path);
    }
  }
  if (path.empty()) throw UsageError("needs a map file (convert MAP.wrl --all)");
  if (!settings.CustomDirection && !settings.SvaDirection)
    throw UsageError("nothing to write: choose outputs (--all, --header-dat, ...) or --sva");
  if (!outDir.empty() && !DirectoryExists(outDir)) throw RejectedError(outDir + ": no such folder");

  Workspace workspace(context.host, context.folders);
  const std::string mapFolder = FolderOf(path);
  workspace.MapDir = mapFolder.empty() ? std::string(".") + PathSeparator : mapFolder;
  const std::string name = FileNameOf(path);
  if (!FileExists(path)) throw RejectedError(path + ": no such file");
  if (!MatchesMask(name, "*.wrl")) throw RejectedError(path + ": not a .wrl map file");
  // A file that cannot be read has had its problem shown by the host.
  if (!SelectMapFile(workspace, settings, name)) throw RejectedError(path + ": the map could not be read");
  if (!outDir.empty()) workspace.MapDir = WithTrailingSeparator(outDir);

  ConversionReport report;
  auto run = [&](ConversionReport part) {
    report.Written.insert(report.Written.end(), part.Written.begin(), part.Written.end());
    report.Failed.insert(report.Failed.end(), part.Failed.begin(), part.Failed.end());
  };
  if (settings.CustomDirection) run(RunCustomExport(workspace, settings));
  if (settings.SvaDirection) run(RunSvaExport(workspace, settings));
  for (const std::string& written : report.Written)
    context.out << written << ": " << FileSize(written).value_or(0) << " bytes\n";
  // The host has shown the problems already.
  return report.Ok() ? ExitOk : ExitRejected;
}
