// The map converter: splits a map into raw data, pictures, a passability text grid and the SVA
// configuration file, and moves processed maps into a sub-folder.
#pragma once

#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Host.h"

class MaxMap;
class SpriteGenerator;
struct Workspace;

// The converter page's fields, filled by the page (or the CLI) before each call.
struct ConverterSettings {
  // The five file-name modifiers of the options page.
  std::string HeaderModifier = ".header";
  std::string MinimapModifier = ".minimap";
  std::string MapDataModifier = ".map";
  std::string PassTableModifier = ".passtable";
  std::string SpritesModifier = ".sprites";

  // The name fields (no folder, no ending); empty until a map is chosen.
  std::string HeaderName;
  std::string MinimapName;
  std::string MapDataName;
  std::string PassTableName;
  std::string SpritesName;
  std::string SvaName;

  // Directions of "Convert map".
  bool SvaDirection = false;
  bool CustomDirection = true;

  // Check boxes of the custom format, in the page's groups.
  bool HeaderDat = false;
  bool MinimapDat = false;
  bool MinimapBmp = false;
  bool MinimapPng = false;
  bool MapDataDat = false;
  bool MapDataTxt = false;
  bool PassTableDat = false;
  bool SpritesDat = false;
  bool SpritesBmp = false;
  bool SpritesPng = true;
  bool SpritesGrid = false;
  bool SpritesSingleBmp = false;
  bool SpritesSinglePng = false;
  bool SvaCfg = false;

  int Columns = 10;        // the number of "Ширина картинки"
  int ScalePosition = 60;  // the "Size Min" ... "Max" bar, 1 ... 64
  // An output whose file exists: replaced (the page), or kept and listed as not written.
  ExistingFile Existing = ExistingFile::Replace;

  bool MoveToSubFolder = false;
  std::string SubFolder = std::string("MaxMaps") + PathSeparator;

  // Ticks every output of the custom format (not the grid and not the move).
  void TickAllOutputs();
};

// What one conversion wrote and what it could not write.
struct ConversionReport {
  std::vector<std::string> Written;  // full paths, in the order written
  std::vector<Message> Failed;       // one problem each, naming the file
  bool Ok() const { return Failed.empty(); }
  // Appends what another conversion wrote and could not write.
  void Add(const ConversionReport& other);
};

// Whether a conversion shows its "Could not write:" message itself (Now) or leaves it to the
// caller, who runs both directions and shows their problems together (Later).
enum class ProblemsShown { Now, Later };

// The message shown when outputs could not be written; empty when all were.
std::string CouldNotWriteMessage(const ConversionReport& report, UiLanguage language = UiLanguage::English);

// The converter's file list: the ".wrl" files of mapDir (any case of the ending), in name order
// without regard to letter case.
std::vector<std::string> MapFileNames(const std::string& mapDir);

// The name fields from name and the modifiers (the SVA name is name itself).
void SetOutputNames(ConverterSettings& settings, const std::string& name);
// Sets the name fields from name and the modifiers (the SVA name is name itself) and, when the
// name ends in ".wrl" (any case), reads MapDir + name into CurrentMap. A file that cannot be read
// leaves the map not loaded and its problem is shown through the host. True when a map was read.
bool SelectMapFile(Workspace& workspace, ConverterSettings& settings, const std::string& name,
                   bool leaveTiles = false);
// Whether the outputs chosen take every tile at full size (the tile data and sheets, the SVA
// map, a whole-map picture at full size); when not, SelectMapFile may leave the tiles in the
// file (leaveTiles), and the whole-map pictures read them one at a time.
bool ExportNeedsEveryTile(const ConverterSettings& settings);
// A map named by a path (dropped on the window or given on the command line), chosen as the file
// list does: its folder becomes MapDir and the file is selected. A path that is no ".wrl" file
// is refused with a message naming it. True when a map was read.
bool SelectMapPath(Workspace& workspace, ConverterSettings& settings, const std::string& path);

// Writes one component of a loaded model to fileName: "spritesBMP", "spritesBMP1", "spritesPNG",
// "spritesPNG1" (number = columns), "oneSprite" (number = tile index, -1 Mix and -2 Source of
// spriteGenerator), "oneSpritePCX" (the generator's Source), "PassGrid". False with nothing
// written when the model is not loaded, the kind or index selects nothing, or the file cannot be
// written (error says why in the last two cases).
bool ExportComponent(MaxMap& model, const std::string& kind, int number, const std::string& fileName,
                     const SpriteGenerator* spriteGenerator, Message* error = nullptr);

// "Спрайт в файл" (the map's tile n as BMP) and "Pcx в файл" (the main sprite generator's Source
// as PCX) into MapDir + numberText + ".bmp" / ".Pcx", n being the text's number. Nothing without
// a loaded map. A text that is not a plain file name, or a file that cannot be written, gets a
// message naming it. True when the file was written.
bool ExportSingleSprite(Workspace& workspace, const std::string& numberText, bool pcx);

// "passtable": the TileCount passability bytes; "spritesDAT": the 4096 pixels of every tile.
bool WriteTileData(const MaxMap& model, const std::string& kind, const std::string& fileName,
                   Message* error = nullptr);

// The passability text grid: each cell's code twice, "\r\n" after every row.
std::string PassGridText(const MaxMap& model);

// The SVA configuration: six key=value entries in Windows-1251 with nothing between them.
std::string SvaCfgText(const std::string& sizeX, const std::string& sizeY, const std::string& mapDataFile,
                       const std::string& tileSheetFile, const std::string& passFile,
                       const std::string& minimapFile);
bool WriteSvaCfg(const MaxMap& model, const std::string& sizeX, const std::string& sizeY,
                 const std::string& cfgFile, const std::string& mapDataFile, const std::string& tileSheetFile,
                 const std::string& passFile, const std::string& minimapFile, Message* error = nullptr);

// "M.A.X. -> Custom format": the ticked outputs of CurrentMap into MapDir in their fixed order,
// then the move into the sub-folder (whose text gets its trailing separator written back).
// Nothing happens without a loaded map. Problems are shown together at the end.
ConversionReport RunCustomExport(Workspace& workspace, ConverterSettings& settings,
                                 ProblemsShown shown = ProblemsShown::Now);
// "M.A.X. -> SVA map": minimap BMP, map data, passability table, tile sheet and cfg file.
ConversionReport RunSvaExport(Workspace& workspace, const ConverterSettings& settings,
                              ProblemsShown shown = ProblemsShown::Now);
