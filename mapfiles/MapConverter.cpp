/*
 * Loads a chosen .wrl map into the workspace and writes its parts into the map folder as separate
 * data, picture and text files. Selecting a map first derives the output names from its file name,
 * then reads it into CurrentMap, which the later exports work from. The two Run functions check
 * the name fields, then send each output through a small helper that asks Outputs whether the path
 * may be written, writes it and records the result. A failed output does not stop the following
 * ones: problems gather in one ConversionReport, which can be shown in a single message at the
 * end. Without a loaded map both return an empty report and write nothing.
 */
#include "MapConverter.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "MapPictures.h"
#include "MaxMap.h"
#include "common/NumberText.h"
#include "common/Workspace.h"
#include "platform/ByteStream.h"
#include "platform/Cp1251.h"
#include "platform/FileMoves.h"
#include "platform/Host.h"
#include "platform/Png8.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// Always returns false, so that a caller can set the message and leave in one statement. The file
// name goes in front of the reason unchanged in both languages; error may be null.
bool refuse(Message* error, const std::string& fileName, const Message& why) {
  if (error) *error = Message::Verbatim(fileName + ": ") + why;
  return false;
}

constexpr Wording NoMapLoaded{"карта не загружена", "no map loaded"};

std::vector<uint8_t> headerBytes(const MaxMap& map) {
  ByteWriter out;
  out.Bytes(map.Header.data(), map.Header.size());
  out.U16(map.Width);
  out.U16(map.Height);
  return std::move(out.Buffer());
}

// Values keep the order of MapData, row by row (index y * 112 + x), two bytes each: 12544 cells
// give 25088 bytes.
std::vector<uint8_t> mapDataBytes(const MaxMap& map) {
  ByteWriter out;
  out.Buffer().reserve(map.MapData.size() * 2);
  for (uint16_t value : map.MapData) out.U16(value);
  return std::move(out.Buffer());
}

bool writePicture(const Picture8& picture, bool png, const std::string& fileName, Message* error) {
  return png ? WritePng8File(fileName, picture, error)
             : WriteFileAtomic(fileName, EncodeBmp8(picture), error);
}

// Collects what each output step wrote or why it could not.
class Outputs {
 public:
  // Keeps a reference to the report, so the report must outlive this object. Both Run functions
  // declare the report first for that reason.
  Outputs(ConversionReport& report, ExistingFile existing) : report_(report), existing_(existing) {}
  // False (and the file noted as not written) when path exists and may not be replaced.
  bool MayWrite(const std::string& path) {
    // With ExistingFile::Replace the disk is not even asked. Otherwise an existing file counts as
    // a failure of this output, already noted here, so the caller just returns without calling
    // Note.
    if (existing_ == ExistingFile::Replace || !FileExists(path)) return true;
    Fail(FileAlreadyExists(path));
    return false;
  }
  // A failure that comes without a message is recorded as the bare path, so that it still gets a
  // line in the final message.
  void Note(bool written, const std::string& path, const Message& error) {
    if (written)
      report_.Written.push_back(path);
    else
      report_.Failed.push_back(error.empty() ? Message::Verbatim(path) : error);
  }
  void Fail(const Message& problem) { report_.Failed.push_back(problem); }

 private:
  ConversionReport& report_;
  ExistingFile existing_;
};

void writeBytes(Outputs& outputs, const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!outputs.MayWrite(path)) return;
  Message error;
  outputs.Note(WriteFileAtomic(path, bytes, &error), path, error);
}

void writeMinimap(Outputs& outputs, MaxMap& map, bool png, const std::string& path) {
  if (!outputs.MayWrite(path)) return;
  Message error;
  outputs.Note(writePicture(GetMinimapPicture(map), png, path, &error), path, error);
}

// What number means depends on kind, as in ExportComponent: the sheet's column count for the tile
// sheets, and unused for the text grid.
void exportComponent(Outputs& outputs, Workspace& workspace, const std::string& kind, int number,
                     const std::string& path) {
  if (!outputs.MayWrite(path)) return;
  Message error;
  outputs.Note(
      ExportComponent(*workspace.CurrentMap, kind, number, path, workspace.MainSpriteGenerator.get(), &error),
      path, error);
}

void writeTileData(Outputs& outputs, const MaxMap& map, const std::string& kind, const std::string& path) {
  if (!outputs.MayWrite(path)) return;
  Message error;
  outputs.Note(WriteTileData(map, kind, path, &error), path, error);
}

// The cfg refers to the other files by bare name and fixed extension, whether or not this run
// writes them. With only SvaCfg ticked, it still names the .dat and .bmp files, which is why
// RunCustomExport then demands all those name fields.
void writeSvaCfg(Outputs& outputs, Workspace& workspace, const ConverterSettings& s) {
  const std::string path = workspace.MapDir + s.SvaName + ".cfg";
  if (!outputs.MayWrite(path)) return;
  Message error;
  // The size fields follow the map, so that a map of another size is not read as 112 x 112.
  const MaxMap& map = *workspace.CurrentMap;
  outputs.Note(
      WriteSvaCfg(map, std::to_string(map.Width), std::to_string(map.Height), path, s.MapDataName + ".dat",
                  s.SpritesName + ".bmp", s.PassTableName + ".dat", s.MinimapName + ".bmp", &error),
      path, error);
}

// The step of the whole-map picture at a position of the scale bar.
int wholeMapStep(int scalePosition) {
  // A higher position gives a smaller step: 1 gives 63, 63 gives 1 and 64 gives 0. Positions
  // outside 1..64 are clamped first, so 0 also gives 63 and 100 gives 0.
  return 64 - std::clamp(scalePosition, 1, 64);
}

void saveWholeMap(Outputs& outputs, MaxMap& map, bool png, int scalePosition, const std::string& path) {
  if (!outputs.MayWrite(path)) return;
  const int step = wholeMapStep(scalePosition);
  Message error;
  const bool written = png ? SaveMapPng(map, path, step, &error) : SaveMapBmp(map, path, step, &error);
  outputs.Note(written, path, error);
}

// Moves the map last read into MapDir + sub-folder; the user may decline replacing a file there.
void moveToSubFolder(Outputs& outputs, Workspace& workspace, ConverterSettings& s) {
  // The separator is written back into the settings, which is why s is not const here. Without it
  // the folder and file name joined below would run together.
  s.SubFolder = WithTrailingSeparator(s.SubFolder);
  const MaxMap& map = *workspace.CurrentMap;
  const std::string folder = workspace.MapDir + s.SubFolder;
  const std::string from = workspace.MapDir + map.FileName;
  if (!DirectoryExists(folder) && !MakeDirectories(folder)) {
    outputs.Fail(Message::Verbatim(folder) +
                 Message(": не удалось создать папку", ": the folder could not be created"));
    return;
  }
  // An empty FileName would make from the map folder itself. A map already moved by an earlier run
  // is no longer at from, so a repeated export ends here quietly.
  if (map.FileName.empty() || !FileExists(from)) return;
  const std::string to = folder + map.FileName;
  Message error;
  // The question about an existing target goes through the host, not through Outputs::MayWrite, so
  // s.Existing plays no part in the move.
  const MoveResult result = MoveReplacing(from, to, workspace.host, &error);
  // A declined move is the user's choice and is recorded neither as written nor as failed.
  if (result == MoveResult::Declined) return;
  outputs.Note(result == MoveResult::Moved, to, error);
}

// Unless shown is ProblemsShown::Now, the caller gets the problems only through the returned
// report and has to show them itself.
void finish(Workspace& workspace, const ConversionReport& report, ProblemsShown shown) {
  if (shown == ProblemsShown::Now && !report.Ok()) workspace.host.ShowMessage(CouldNotWriteMessage(report, workspace.host.Language()));
}

// A name field left empty would give hidden files (".dat", ".bmp"): nothing is written then.
bool namesGiven(Workspace& workspace, ConversionReport& report,
                std::initializer_list<std::pair<bool, const std::string*>> used) {
  // Each pair tells whether an output needs the name and points to the name. The check stops at
  // the first empty one, so several empty fields give one message. It has to run before the first
  // output for "nothing was written" to be true.
  for (const auto& [ticked, name] : used) {
    if (!ticked || !name->empty()) continue;
    report.Failed.push_back(Message("Не задано имя файла: ничего не записано.",
                                    "A file name field is empty: nothing was written."));
    return false;
  }
  return true;
}

}  // namespace

// Ticks only the outputs. Options such as SpritesGrid, MoveToSubFolder and SvaDirection keep their
// values.
void ConverterSettings::TickAllOutputs() {
  HeaderDat = MinimapDat = MinimapBmp = MinimapPng = true;
  MapDataDat = MapDataTxt = PassTableDat = true;
  SpritesDat = SpritesBmp = SpritesPng = SpritesSingleBmp = SpritesSinglePng = true;
  SvaCfg = true;
}

// other must be a different report, since a vector cannot insert a range of its own elements.
void ConversionReport::Add(const ConversionReport& other) {
  Written.insert(Written.end(), other.Written.begin(), other.Written.end());
  Failed.insert(Failed.end(), other.Failed.begin(), other.Failed.end());
}

// Gives an empty string when nothing failed, otherwise a heading and one line per problem.
std::string CouldNotWriteMessage(const ConversionReport& report, UiLanguage language) {
  if (report.Failed.empty()) return {};
  std::string text = Wording{"Не удалось записать:", "Could not write:"}.In(language);
  for (const Message& problem : report.Failed) text += "\n" + problem.In(language);
  return text;
}

std::vector<std::string> MapFileNames(const std::string& mapDir) {
  std::vector<std::string> names = ListFiles(mapDir, "*.wrl");
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

// Replaces all six names, including any typed by the user. name is taken whole with its extension:
// "A.wrl" with the modifier "_h" gives HeaderName "A.wrl_h", and the export then writes
// "A.wrl_h.dat". SvaName has no modifier.
void SetOutputNames(ConverterSettings& settings, const std::string& name) {
  settings.HeaderName = name + settings.HeaderModifier;
  settings.MinimapName = name + settings.MinimapModifier;
  settings.MapDataName = name + settings.MapDataModifier;
  settings.PassTableName = name + settings.PassTableModifier;
  settings.SpritesName = name + settings.SpritesModifier;
  settings.SvaName = name;
}

bool SelectMapFile(Workspace& workspace, ConverterSettings& settings, const std::string& name, bool leaveTiles) {
  // Runs before the mask check and the read, so the names follow the selection even when name is
  // not a map or cannot be read.
  SetOutputNames(settings, name);
  // A name that does not match is turned down without a message; SelectMapPath reports that case
  // itself before it gets here.
  if (!MatchesMask(name, "*.wrl")) return false;
  Message message;
  const auto read = leaveTiles ? ReadMaxMapLeavingTiles : ReadMaxMap;
  if (read(*workspace.CurrentMap, workspace.MapDir, name, &message, workspace.MainSpriteGenerator.get()))
    return true;
  if (!message.empty()) workspace.host.Say(message);
  return false;
}

// Tells whether the ticked outputs need the pixels of all tiles. The header, minimap, map data,
// passability, text grid and cfg outputs do not count. A whole-map picture counts only at step 1,
// as with ScalePosition 63 (64 - 63 = 1).
bool ExportNeedsEveryTile(const ConverterSettings& s) {
  const bool fullSizePicture =
      (s.SpritesSingleBmp || s.SpritesSinglePng) && ClampRenderStep(wholeMapStep(s.ScalePosition)) == 1;
  return s.SvaDirection || s.SpritesDat || s.SpritesBmp || s.SpritesPng || fullSizePicture;
}

bool SelectMapPath(Workspace& workspace, ConverterSettings& settings, const std::string& path) {
  // Made absolute first, so that a bare file name also yields a folder for MapDir. The messages
  // below still quote the path as it was given.
  const std::string full = AbsolutePath(path);
  if (!MatchesMask(FileNameOf(full), "*.wrl")) {
    workspace.host.Say(path + ": это не файл карты M.A.X. (.wrl)", path + ": not a M.A.X. map file (.wrl)");
    return false;
  }
  if (!FileExists(full)) {
    workspace.host.Say(Message::Verbatim(path + ": ") + NoSuchFile);
    return false;
  }
  // MapDir changes only after both checks, so a wrong path leaves the current folder alone. It has
  // to be set before SelectMapFile, which reads from it, and it stays changed if that read fails.
  workspace.MapDir = FolderOf(full);
  return SelectMapFile(workspace, settings, FileNameOf(full));
}

// number is the column count for the sheet kinds and the tile index for "oneSprite"; the other
// kinds ignore it. A trailing 1 in a sheet kind passes 1 instead of 0 to the sheet builder. The
// content is built in memory before the file is written, so a refused request touches no file.
bool ExportComponent(MaxMap& model, const std::string& kind, int number, const std::string& fileName,
                     const SpriteGenerator* spriteGenerator, Message* error) {
  if (!model.Loaded) return refuse(error, fileName, NoMapLoaded);
  if (kind == "spritesBMP" || kind == "spritesBMP1") {
    std::vector<uint8_t> stream;
    WriteTileSheetBmp(model, number, kind == "spritesBMP1" ? 1 : 0, stream);
    return WriteFileAtomic(fileName, stream, error);
  }
  if (kind == "spritesPNG" || kind == "spritesPNG1") {
    const std::optional<Picture8> sheet = TileSheetPicture(model, number, kind == "spritesPNG1" ? 1 : 0);
    if (!sheet) return refuse(error, fileName, NoMapLoaded);
    return WritePng8File(fileName, *sheet, error);
  }
  if (kind == "oneSprite") {
    std::vector<uint8_t> stream;
    if (!WriteMapTileBmp(model, number, spriteGenerator, stream))
      return refuse(
          error, fileName,
          Message("в карте нет тайла ", "the map has no tile ") + Message::Verbatim(std::to_string(number)));
    return WriteFileAtomic(fileName, stream, error);
  }
  // The picture comes from what the sprite generator holds at that moment, not from model or
  // number, so the wanted tile must be put there beforehand.
  if (kind == "oneSpritePCX") {
    if (!spriteGenerator) return refuse(error, fileName, {"нет генератора спрайтов", "no sprite generator"});
    std::vector<uint8_t> stream;
    spriteGenerator->WriteTilePcx(stream, SelectSource);
    return WriteFileAtomic(fileName, stream, error);
  }
  if (kind == "PassGrid") return WriteFileAtomic(fileName, PassGridText(model), error);
  return refuse(error, fileName,
                Message("неизвестная часть \"", "unknown component \"") + Message::Verbatim(kind + "\""));
}

// One text serves as both file name and tile number: "7" writes tile 7 to "7.bmp". For PCX it only
// names the file. False comes without a message when no map is loaded.
bool ExportSingleSprite(Workspace& workspace, const std::string& numberText, bool pcx) {
  if (!workspace.CurrentMap->Loaded) return false;
  // The text becomes the file name inside the map folder; it must not lead out of it.
  if (const std::string problem = FileNameProblem(numberText, workspace.host.Language()); !problem.empty()) {
    workspace.host.ShowMessage(problem);
    return false;
  }
  const std::string fileName = workspace.MapDir + numberText + (pcx ? ".Pcx" : ".bmp");
  Message error;
  if (ExportComponent(*workspace.CurrentMap, pcx ? "oneSpritePCX" : "oneSprite", NumberOfText(numberText),
                      fileName, workspace.MainSpriteGenerator.get(), &error))
    return true;
  workspace.host.Say(error);
  return false;
}

bool WriteTileData(const MaxMap& model, const std::string& kind, const std::string& fileName,
                   Message* error) {
  std::vector<uint8_t> bytes;
  // The output has exactly one code per tile: with 5 tiles and 3 codes the last two become
  // PassBlocked, and a table longer than the tile count is cut.
  if (kind == "passtable") {
    // The table follows the tiles; a short one (a model filled by hand) counts as blocked.
    bytes.assign(static_cast<size_t>(model.MapTileCount()), PassBlocked);
    std::copy_n(model.PassTable.begin(), std::min(model.PassTable.size(), bytes.size()), bytes.begin());
  } else if (kind == "spritesDAT") {
    // Pixels follow each other in tile order with no header or separator, so a reader has to know
    // the tile size.
    bytes.reserve(model.Tiles.size() * TilePixelCount);
    for (const TileRecord& tile : model.Tiles)
      bytes.insert(bytes.end(), tile.Pixels.begin(), tile.Pixels.end());
  } else {
    return refuse(
        error, fileName,
        Message("неизвестные данные тайлов \"", "unknown tile data \"") + Message::Verbatim(kind + "\""));
  }
  return WriteFileAtomic(fileName, bytes, error);
}

std::string PassGridText(const MaxMap& model) {
  // Cells beyond the model's grid do not exist, whatever the copies of its size say.
  const int width = std::min(model.CellsWidth, model.Width);
  const int height = std::min(model.CellsHeight, model.Height);
  std::string text;
  // Room for two characters per cell plus the line end: 112 x 112 cells take 112 * (224 + 2) =
  // 25312 characters.
  text.reserve(static_cast<size_t>(height) * (2 * width + 2));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Gives a single digit for codes 0..9. Each cell is written twice, so a row with the codes 0
      // and 3 becomes "0033".
      const char digit = static_cast<char>('0' + TilePassability(model, x, y));
      text += digit;
      text += digit;
    }
    text += "\r\n";
  }
  return text;
}

// The keys are Cyrillic and the literals UTF-8, so the whole text, file names included, is
// converted to Windows-1251 at the end. The sizes are inserted as given, without a check that they
// are numbers.
std::string SvaCfgText(const std::string& sizeX, const std::string& sizeY, const std::string& mapDataFile,
                       const std::string& tileSheetFile, const std::string& passFile,
                       const std::string& minimapFile) {
  return Utf8ToCp1251("Размерx=" + sizeX + "Размерy=" + sizeY + "Карта=" + mapDataFile +
                      "Блоки=" + tileSheetFile + "Проходимость=" + passFile + "Миникарта=" + minimapFile);
}

bool WriteSvaCfg(const MaxMap& model, const std::string& sizeX, const std::string& sizeY,
                 const std::string& cfgFile, const std::string& mapDataFile, const std::string& tileSheetFile,
                 const std::string& passFile, const std::string& minimapFile, Message* error) {
  (void)model;  // the sizes are given as text, not taken from the map
  return WriteFileAtomic(cfgFile, SvaCfgText(sizeX, sizeY, mapDataFile, tileSheetFile, passFile, minimapFile),
                         error);
}

// Writes the ticked outputs in a fixed order. s is not const because the move to the sub-folder
// normalises SubFolder in it.
ConversionReport RunCustomExport(Workspace& workspace, ConverterSettings& s, ProblemsShown shown) {
  ConversionReport report;
  MaxMap& map = *workspace.CurrentMap;
  if (!map.Loaded) return report;
  // Covers every output that uses SpritesName, among them the text grid, the whole-map pictures
  // and the cfg, which names the tile sheet.
  const bool sprites = s.SpritesDat || s.SpritesBmp || s.SpritesPng || s.MapDataTxt || s.SpritesSingleBmp ||
                       s.SpritesSinglePng || s.SvaCfg;
  if (!namesGiven(workspace, report,
                  {{s.HeaderDat, &s.HeaderName},
                   {s.MinimapDat || s.MinimapBmp || s.MinimapPng || s.SvaCfg, &s.MinimapName},
                   {s.MapDataDat || s.SvaCfg, &s.MapDataName}, {s.PassTableDat || s.SvaCfg, &s.PassTableName},
                   {sprites, &s.SpritesName}, {s.SvaCfg, &s.SvaName}})) {
    finish(workspace, report, shown);
    return report;
  }
  Outputs outputs(report, s.Existing);
  const std::string& dir = workspace.MapDir;
  if (s.HeaderDat) writeBytes(outputs, dir + s.HeaderName + ".dat", headerBytes(map));
  if (s.MinimapDat) writeBytes(outputs, dir + s.MinimapName + ".dat", map.Minimap);
  if (s.MinimapBmp) writeMinimap(outputs, map, false, dir + s.MinimapName + ".bmp");
  if (s.MinimapPng) writeMinimap(outputs, map, true, dir + s.MinimapName + ".png");
  if (s.MapDataDat) writeBytes(outputs, dir + s.MapDataName + ".dat", mapDataBytes(map));
  if (s.PassTableDat) writeTileData(outputs, map, "passtable", dir + s.PassTableName + ".dat");
  if (s.SpritesDat) writeTileData(outputs, map, "spritesDAT", dir + s.SpritesName + ".dat");
  if (s.SpritesBmp)
    exportComponent(outputs, workspace, s.SpritesGrid ? "spritesBMP1" : "spritesBMP", s.Columns,
                    dir + s.SpritesName + ".bmp");
  if (s.SpritesPng)
    exportComponent(outputs, workspace, s.SpritesGrid ? "spritesPNG1" : "spritesPNG", s.Columns,
                    dir + s.SpritesName + ".png");
  if (s.SvaCfg) writeSvaCfg(outputs, workspace, s);
  // The text grid is named after the tiles field, not the map data field.
  if (s.MapDataTxt) exportComponent(outputs, workspace, "PassGrid", 0, dir + s.SpritesName + ".txt");
  if (s.SpritesSingleBmp) saveWholeMap(outputs, map, false, s.ScalePosition, dir + s.SpritesName + "Map.bmp");
  if (s.SpritesSinglePng) saveWholeMap(outputs, map, true, s.ScalePosition, dir + s.SpritesName + "Map.png");
  // Comes after all the outputs. Only the map file moves; the files just written stay in MapDir.
  if (s.MoveToSubFolder) moveToSubFolder(outputs, workspace, s);
  finish(workspace, report, shown);
  return report;
}

// Writes the five files of the set whatever is ticked in the settings, so all five names are
// required. The tile sheet is always the "spritesBMP" kind, regardless of SpritesGrid, and the map
// file is not moved.
ConversionReport RunSvaExport(Workspace& workspace, const ConverterSettings& s, ProblemsShown shown) {
  ConversionReport report;
  MaxMap& map = *workspace.CurrentMap;
  if (!map.Loaded) return report;
  if (!namesGiven(workspace, report,
                  {{true, &s.MinimapName}, {true, &s.MapDataName}, {true, &s.PassTableName}, {true, &s.SpritesName},
                   {true, &s.SvaName}})) {
    finish(workspace, report, shown);
    return report;
  }
  Outputs outputs(report, s.Existing);
  const std::string& dir = workspace.MapDir;
  writeMinimap(outputs, map, false, dir + s.MinimapName + ".bmp");
  writeBytes(outputs, dir + s.MapDataName + ".dat", mapDataBytes(map));
  writeTileData(outputs, map, "passtable", dir + s.PassTableName + ".dat");
  exportComponent(outputs, workspace, "spritesBMP", s.Columns, dir + s.SpritesName + ".bmp");
  // Refers to the four files above by the same name fields. It is written even if one of them
  // failed, and the report then lists that failure.
  writeSvaCfg(outputs, workspace, s);
  finish(workspace, report, shown);
  return report;
}
