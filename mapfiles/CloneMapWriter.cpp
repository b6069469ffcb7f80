#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <tuple>

#include "CloneMap.h"
#include "MapPictures.h"
#include "MaxMap.h"
#include "common/Workspace.h"
#include "generator/MapGenerator.h"
#include "platform/ByteStream.h"
#include "platform/Cp1251.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/IniFile.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"

namespace fs = std::filesystem;

namespace {

constexpr Wording BigMapQuestion = {
    "Внимание!\r\nФайл карты ОЧЕНЬ БОЛЬШОЙ. Orvo's MAX Clone может упасть, обрабатывая его (и этот генератор "
    "карт тоже). Обязательно сделайте резервную копию файлов игры!\r\nЛучше создайте эту карту заново с "
    "более "
    "низким качеством береговой линии.\r\n\r\nСоздать карту?",
    "Warning!\r\nMap file is BERY BIG. Orvo's MAX clone may crush when process it.(And this mapgenerator "
    "too).Make sure to backup original game files!.\r\nI recommend you to regenerate this map with decreased "
    "beachline quality.\r\n\r\nProceed creating map?"};
constexpr Wording BigMapButtons = {"Да, создать эту карту/Нет (настоятельно рекомендуется)",
                                   "Yes i want to make this map/No.(Strongly recommended)"};
constexpr Wording LargeMapQuestion = {
    "Внимание!\r\nФайл карты большой. Orvo's MAX Clone может работать с ним неустойчиво. Обязательно "
    "сделайте "
    "резервную копию файлов игры!\r\nСоздать карту?",
    "Attention!\r\nMap file is big. Orvo's MAX clone may be unstable when process it. Make sure to backup "
    "original game files!.\r\nProceed creating map?"};
constexpr Wording LargeMapButtons = {"Да, создать карту/Нет, отменить", "Yes make map/No. Stop"};
constexpr Wording NothingWritten = {"Ничего не записано.", "Nothing was written."};
const char* const MapFileMagic = "[Orvos M.A.X.-Map-File]";
constexpr Wording SavingStatus = {"Сохранение для Orvo...", "Saving Orvo..."};
constexpr uint8_t FillIndex = 10;
constexpr int ShiftedIndexBase = 100;

std::string stemOf(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// The name as a descriptor stores it and reads it back.
std::string diskForm(const std::string& name) {
  const std::string bytes = Utf8ToCp1251(name);
  return Cp1251ToUtf8(bytes.substr(0, bytes.find('\0')));
}

// A name, a path or a number inside a message, shortened as messages show them.
Message shown(const std::string& text) {
  return Message::Verbatim(ShortForMessage(text));
}
Message quoted(const std::string& text) {
  return Message::Verbatim("\"" + ShortForMessage(text) + "\"");
}
Message shortened(const Message& text) {
  return Message(ShortForMessage(text.Ru), ShortForMessage(text.En));
}

std::string withoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == PathSeparator) folder.pop_back();
  return folder;
}

bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(withoutTrailingSeparator(a), withoutTrailingSeparator(b), ec) && !ec;
}

// The new file a (the writer's own) and the file b it would replace hold the same bytes.
bool sameContents(const std::string& a, const std::string& b) {
  const auto size = FileSize(a);
  if (!size || FileSize(b) != size) return false;
  const auto x = ReadWholeFile(a, *size);
  const auto y = ReadWholeFile(b, *size);
  return x && y && *x == *y;
}

std::string cloneWaterName(uint8_t choice) {
  switch (choice) {
    case CloneWaterLightBlue:
      return "water_lblue";
    case CloneWaterBrown:
      return "water_brown";
    default:
      return "water_blue";
  }
}

// Lower-case names of the files of a folder, for the "does it exist" tests of the naming loop.
std::set<std::string> lowerNames(const std::string& folder) {
  std::set<std::string> names;
  for (const std::string& name : ListFiles(folder, "*")) names.insert(LowerAscii(name));
  return names;
}

Message staysIn(const std::string& path) {
  return Message("Новый файл остался в ", "The new file stays in ") + quoted(path) + Message::Verbatim(".");
}

// Moves every file of tmp into folder; replacements are asked through the host. Returns false
// when a file had to stay in tmp (each one reported with where it is).
bool moveOut(const std::string& tmp, const std::string& folder, Host& host, CloneMapReport& report) {
  bool all = true;
  for (const std::string& name : ListFiles(tmp, "*")) {
    const std::string from = tmp + name;
    const std::string to = ResolveCaseInsensitive(folder + name);
    // An unchanged copy (a "terrain.ini" without new sections) needs no question.
    if (FileExists(to) && sameContents(from, to)) {
      RemoveFile(from);
      continue;
    }
    Message error;
    switch (MoveReplacing(from, to, host, &error)) {
      case MoveResult::Moved:
        report.Written.push_back(to);
        break;
      case MoveResult::Declined:
        host.Say(Message("Файл ", "") + quoted(to) + Message(" не заменён. ", " was not replaced. ") +
                 staysIn(from));
        report.KeptInTmp.push_back(from);
        all = false;
        break;
      case MoveResult::Failed:
        host.Say(shortened(error) + Message::Verbatim("\n") + staysIn(from));
        report.KeptInTmp.push_back(from);
        all = false;
        break;
    }
  }
  return all;
}

Message cannotCreate(const std::string& folder) {
  return shown(folder) + Message(": не удаётся создать папку.", ": the folder cannot be created.");
}

// The "tmp" folders a save works in and the folders it makes for them, so that a failure before
// anything is moved out can take them away again with what the save wrote into them.
class WorkFolders {
 public:
  // Makes the tmp folder with its missing parents; false when it is not there afterwards.
  bool Make(const std::string& tmp) {
    std::error_code ec;
    for (fs::path p = withoutTrailingSeparator(tmp);
         !p.empty() && !fs::exists(fs::symlink_status(p, ec)) && p != p.parent_path(); p = p.parent_path())
      made_.push_back(p.string());
    MakeDirectories(tmp);
    if (!DirectoryExists(tmp)) return false;
    tmps_.push_back(tmp);
    return true;
  }
  // Empties the tmp folders (the save emptied them first, so only its own files are in them),
  // removes them and the folders made when they are empty, and says what that leaves changed.
  Message TakeBack() {
    std::error_code ec;
    for (const std::string& tmp : tmps_) {
      EmptyFolder(tmp);
      fs::remove(withoutTrailingSeparator(tmp), ec);
    }
    // Deepest first, so that a parent is empty when its turn comes.
    std::sort(made_.begin(), made_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::string kept;
    for (const std::string& folder : made_) {
      fs::remove(folder, ec);
      if (fs::exists(fs::symlink_status(folder, ec)) && kept.empty()) kept = folder;
    }
    if (kept.empty())
      return Message("В папки клона ничего не записано.", "Nothing was written into the clone's folders.");
    return Message("В папки клона ничего не записано, но папку ",
                   "Nothing was written into the clone's folders, but the folder ") +
           shown(kept) +
           Message(", созданную этим сохранением, удалить не удалось.",
                   " that this save made could not be removed.");
  }

 private:
  std::vector<std::string> made_, tmps_;
};

// The writer borrows the cache index for its list; afterwards the next compilation reloads it.
struct BorrowedCache {
  explicit BorrowedCache(MapGenerator& c) : context(c) { release(); }
  ~BorrowedCache() { release(); }
  void release() {
    context.CacheIndex.clear();
    context.CacheIndex.shrink_to_fit();
    context.CacheLoaded = false;
  }
  MapGenerator& context;
};

}  // namespace

std::string CloneTileName(int k) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", k);
  return std::string("Qmzt") + digits;
}

std::string CloneFolder(const std::string& base, const std::string& value, Message* problem) {
  const std::string path = BackslashesToSeparators(value);
  auto refuse = [&]() {
    if (problem)
      *problem = quoted(value) + Message(" — не имя папки внутри ", " is not a folder name inside ") +
                 shown(base) +
                 Message(" (абсолютные пути, \"..\" и нулевые байты не принимаются)",
                         " (absolute paths, \"..\" and zero bytes are refused)");
    return std::string();
  };
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  // A zero byte would end the name the system sees early, somewhere other than the name says.
  if ((!path.empty() && path[0] == PathSeparator) || drive || path.find('\0') != std::string::npos)
    return refuse();
  std::string folder = WithTrailingSeparator(base);
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(PathSeparator, start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return refuse();
    folder = ResolveCaseInsensitive(folder + part) + PathSeparator;
  }
  return folder;
}

bool ReadCloneFolders(const std::string& cloneDir, std::string& terrainDir, std::string& mapsDir,
                      Message* problem) {
  const std::string base = WithTrailingSeparator(cloneDir);
  const std::string iniPath = ResolveCaseInsensitive(base + "max.ini");
  auto refuse = [&](const Message& why) {
    if (problem) *problem = shown(iniPath) + why;
    return false;
  };
  Message unread;
  const IniFile ini = IniFile::Load(iniPath, &unread);
  if (!unread.empty()) return refuse(Message::Verbatim(": ") + unread + Message::Verbatim("."));
  for (auto [key, folder] :
       {std::pair<const char*, std::string*>{"terrain", &terrainDir}, {"maps", &mapsDir}}) {
    const Message atKey = Message(", ключ \"", ", key \"") + Message::Verbatim(std::string(key) + "\": ");
    Message why;
    *folder = CloneFolder(base, ini.Get("max", key, ""), &why);
    if (folder->empty()) return refuse(atKey + why + Message::Verbatim("."));
    // Written into and emptied: links may not lead it, or its "tmp" folder, anywhere else.
    why = CloneFolderLinkProblem(base, *folder);
    if (!why.empty()) return refuse(atKey + why);
  }
  // Each "tmp" folder is emptied and moved out of: it must not be the other folder itself.
  // Compared as named and as they really are, with every link followed.
  const std::string realTerrain = RealFolder(terrainDir), realMaps = RealFolder(mapsDir);
  auto isTmpOf = [](const std::string& folder, const std::string& other) {
    return LowerAscii(folder) == LowerAscii(other + "tmp" + PathSeparator);
  };
  for (const auto& [folder, other, real, otherReal, what, otherWhat] :
       {std::tuple{terrainDir, mapsDir, realTerrain, realMaps, "terrain", "maps"},
        {mapsDir, terrainDir, realMaps, realTerrain, "maps", "terrain"}})
    if (isTmpOf(folder, other) || isTmpOf(real, otherReal))
      return refuse(Message(": папка " + std::string(what) + " ", ": the " + std::string(what) + " folder ") +
                    shown(folder) +
                    Message(" — это рабочая папка \"tmp\" папки " + std::string(otherWhat) +
                                ", которую очищает каждое сохранение.",
                            " is the " + std::string(otherWhat) +
                                " folder's \"tmp\" work folder, which a save empties."));
  return true;
}

std::string RealFolder(const std::string& folder) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(fs::absolute(withoutTrailingSeparator(folder), ec), ec);
  return ec ? std::string() : WithTrailingSeparator(real.string());
}

Message CloneFolderLinkProblem(const std::string& cloneDir, const std::string& folder) {
  const std::string realBase = RealFolder(cloneDir);
  if (realBase.empty())
    return Message("не удаётся узнать, где на самом деле лежит папка клона ", "the clone folder ") +
           shown(cloneDir) + Message(".", " cannot be followed to a real place.");
  const std::string tmp = folder + "tmp";
  auto inside = [&](const std::string& real) {
    return real.compare(0, realBase.size(), realBase) == 0;
  };
  for (const std::string& named : {folder, tmp + PathSeparator}) {
    const std::string real = RealFolder(named);
    if (real.empty())
      return Message("не удаётся узнать, где на самом деле лежит папка ", "the folder ") + shown(named) +
             Message(" (петля ссылок или слишком длинный путь).",
                     " cannot be followed to a real place (a link loop, or a path too long).");
    if (!inside(real))
      return Message("папка ", "the folder ") + shown(named) +
             Message(" ведёт по ссылке в ", " leads through a link to ") + shown(real) +
             Message(", за пределы папки клона ", ", outside the clone folder ") + shown(realBase) +
             Message::Verbatim(".");
  }
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(tmp, ec)))
    return Message("рабочая папка ", "the work folder ") + shown(tmp) +
           Message(" — ссылка, а сохранение очищает её, поэтому она должна быть отдельной папкой.",
                   " is a link; a save empties it, so it must be a folder of its own.");
  return {};
}

std::string FindOrvoName(const std::string& cloneDir) {
  std::string terrainDir, mapsDir;
  if (!ReadCloneFolders(cloneDir, terrainDir, mapsDir, nullptr)) mapsDir = WithTrailingSeparator(cloneDir);
  const std::set<std::string> taken = lowerNames(mapsDir);
  for (int i = 0;; ++i) {
    const std::string name = "random_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    if (!taken.count(LowerAscii(name + ".map"))) return name;
  }
}

std::vector<std::string> CloneMapFiles(const std::string& cloneDir, const std::string& mapName) {
  std::string terrainDir, mapsDir;
  if (!ReadCloneFolders(cloneDir, terrainDir, mapsDir, nullptr)) mapsDir = WithTrailingSeparator(cloneDir);
  return {ResolveCaseInsensitive(mapsDir + mapName + ".map"), ResolveCaseInsensitive(mapsDir + mapName + ".bmp")};
}

CloneMapReport WriteCloneMap(Workspace& workspace, MapGenerator& context, const std::string& mapName,
                             const CloneMapOptions& options) {
  CloneMapReport report;
  Host& host = workspace.host;

  Tileset* tileset = context.CompileTileset;
  if (!tileset && workspace.Tilesets) tileset = workspace.Tilesets->PaintTileset();
  if (!tileset) {
    report.Result = CloneMapResult::NoTileset;
    return report;
  }
  // The name becomes a file in the "tmp" folder and is moved from there: it may not name a folder.
  if (mapName.find('/') != std::string::npos || mapName.find('\\') != std::string::npos) {
    host.Say(Message("Имя карты ", "The map name ") + Message::Verbatim("\"" + mapName + "\"") +
             Message(" должно быть именем файла, без папок. ", " must be a file name without folders. ") +
             NothingWritten);
    report.Result = CloneMapResult::Refused;
    return report;
  }
  // The map file stores one side and the clone reads that many rows of that many cells.
  if (context.MapWidth != context.MapHeight) {
    const std::string size = std::to_string(context.MapWidth) + " × " + std::to_string(context.MapHeight);
    host.Say(Message("Orvo's MAX Clone принимает только квадратные карты, а у этой " + size + " клеток. ",
                     "Orvo's MAX Clone takes square maps only; this map is " + size + " cells. ") +
             NothingWritten);
    report.Result = CloneMapResult::Refused;
    return report;
  }

  // The questions go by the number of tiles: more than 1000, more than 500.
  const int high = context.MapTilesHigh();
  const int count = high + 1;
  // The tile pictures went to the map model at the hand-over.
  if (!workspace.CurrentMap || workspace.CurrentMap->TileCount() < count) {
    host.Say(Message("Скомпилированная карта не передана в модель карты. ",
                     "The compiled map has not been handed over to the map model. ") +
             NothingWritten);
    report.Result = CloneMapResult::Refused;
    return report;
  }
  const std::vector<TileRecord>& bitmaps = workspace.CurrentMap->Tiles;
  if (count > 1000) {
    if (host.Ask(host.Pick(BigMapQuestion), host.Pick(BigMapButtons), 1) != 0) {
      report.Result = CloneMapResult::Declined;
      return report;
    }
  } else if (count > 500) {
    if (host.Ask(host.Pick(LargeMapQuestion), host.Pick(LargeMapButtons), 1) != 0) {
      report.Result = CloneMapResult::Declined;
      return report;
    }
  }

  if (!workspace.MainSpriteGenerator) workspace.MainSpriteGenerator = std::make_unique<SpriteGenerator>();
  SpriteGenerator& generator = *workspace.MainSpriteGenerator;
  generator.Palette = tileset->Palette;
  if (options.StatusControl) host.ShowProgress(host.Pick(SavingStatus));

  // Both folders are checked before anything is touched, since the "tmp" folders get emptied.
  const std::string cloneDir =
      options.CloneDir.empty() ? workspace.Folders.Maps : WithTrailingSeparator(options.CloneDir);
  Message refusal;
  std::string terrainDir, mapsDir;
  if (!ReadCloneFolders(cloneDir, terrainDir, mapsDir, &refusal)) {
    host.Say(refusal + Message::Verbatim("\n") + NothingWritten);
    report.Result = CloneMapResult::Refused;
    return report;
  }
  report.TerrainDir = terrainDir;
  report.MapsDir = mapsDir;
  // Without "max.ini" every file lands loose in that folder: the user hears where and how many.
  if (options.AskWithoutIni && !FileExists(ResolveCaseInsensitive(cloneDir + "max.ini"))) {
    const std::string files = std::to_string(2 * count + 3);
    if (host.Ask(host.Pick("В папке " + cloneDir + " нет max.ini: до " + files +
                               " файлов карты (картинки и описания спрайтов, terrain.ini, .map и миникарта) будут "
                               "записаны прямо в эту папку.",
                           "There is no max.ini in " + cloneDir + ": up to " + files +
                               " files of the map (tile pictures and descriptors, terrain.ini, the .map file and its "
                               "minimap) will be written straight into that folder."),
                 host.Pick("Записать/Отмена", "Write/Cancel"), 1) != 0) {
      report.Result = CloneMapResult::Declined;
      return report;
    }
  }
  const std::string terrainTmp = terrainDir + "tmp" + PathSeparator;
  const std::string mapsTmp = mapsDir + "tmp" + PathSeparator;
  WorkFolders work;
  // Before anything is moved out, a failure takes back what the save made.
  Message problem;
  auto fail = [&](const Message& what) {
    host.Say(what + Message::Verbatim("\n") + work.TakeBack());
    report.Result = CloneMapResult::Failed;
    return report;
  };

  if (!work.Make(terrainTmp)) return fail(cannotCreate(terrainTmp));
  EmptyFolder(terrainTmp);
  const std::string terrainIni = ResolveCaseInsensitive(terrainDir + "terrain.ini");
  const std::string terrainCopy = terrainTmp + "terrain.ini";
  if (FileExists(terrainIni)) {
    Message why;
    const auto text = ReadWholeFile(terrainIni, IniLargestFileSize, &why);
    if (!text) return fail(shown(terrainIni) + Message::Verbatim(": ") + why + Message::Verbatim("."));
    if (!WriteFileAtomic(terrainCopy, *text, &why)) return fail(shortened(why));
  }
  IniFile terrain = IniFile::Load(terrainCopy);

  // The existing-tile list, kept in the borrowed cache index; own descriptors carry their shape.
  BorrowedCache cache(context);
  const std::vector<std::string> descriptorFiles = ListFiles(terrainDir, "*.sps");
  context.CacheIndex.reserve(descriptorFiles.size());
  for (const std::string& file : descriptorFiles) {
    const auto bytes = ReadWholeFile(terrainDir + file, CloneDescriptorLargestSize);
    const CloneDescriptor descriptor =
        bytes ? ReadCloneDescriptor(bytes->data(), bytes->size()) : CloneDescriptor{};
    CacheEntry item;
    item.key = descriptor.Key;
    if (descriptor.Own) item.tile.push_back(descriptor.Shape);
    item.name = descriptor.TilesetName;
    item.option1 = descriptor.Options[0];
    item.option2 = descriptor.Options[1];
    item.option3 = descriptor.Options[2];
    context.CacheIndex.push_back(std::move(item));
  }

  const std::string tilesetName = diskForm(tileset->Name);
  const std::array<uint8_t, 3> saveOptions = {static_cast<uint8_t>(options.HighQualityGraphic),
                                              static_cast<uint8_t>(options.WaterAnimation),
                                              static_cast<uint8_t>(options.HighQualityAnimation)};
  auto ownEntry = [&](const CacheEntry& item) { return item.tile.size() == 1 && item.name == tilesetName; };

  const std::set<std::string> terrainFiles = lowerNames(terrainDir);
  bool terrainChanged = false;
  int k = 0;
  for (int s = 0; s <= high; ++s) {
    if (options.StatusControl)
      host.ShowProgress(host.Pick(SavingStatus) + std::to_string(high == 0 ? 0 : s * 100 / high) + " %");
    CompiledTile& tile = context.MapTiles[s];
    const TileRecord shape = tile.shape.Unpack();

    int match = -1;
    for (int i = 0; i <= context.CacheHigh() && match < 0; ++i) {
      const CacheEntry& item = context.CacheIndex[i];
      if (ownEntry(item) && item.tile[0].SpriteNumber == shape.SpriteNumber &&
          item.option1 == saveOptions[0] && item.option2 == saveOptions[1] &&
          item.option3 == saveOptions[2] && item.key == tile.key && item.tile[0].Pixels == shape.Pixels)
        match = i;
    }
    if (match >= 0) {
      tile.name = stemOf(descriptorFiles[match]);
      continue;
    }

    std::string name;
    do name = CloneTileName(++k);
    while (terrainFiles.count(LowerAscii(name + ".pcx")));

    generator.LoadTile(bitmaps[s]);
    generator.Palette = tileset->Palette;
    if (!options.HighQualityGraphic && shape.Purity >= 2) {
      // The water part becomes the clone's see-through colour; the map model keeps its picture.
      TileRecord painted;
      SpriteGenerator::PaintShape(tileset, shape, true, FillIndex, painted, workspace.Random.System);
      generator.LoadTile(painted);
      generator.Palette[FillIndex] = PaletteEntry{255, 0, 255, 0};
    }
    const bool animated = options.WaterAnimation && shape.Animate == 1 &&
                          (options.HighQualityGraphic ? shape.Purity >= 1 : shape.Purity == 1);
    const std::string picture = terrainTmp + name + ".pcx";
    const bool written =
        animated ? generator.SaveAnimatedStrip(picture, SelectSource, options.HighQualityAnimation, &problem)
                 : generator.SaveTilePcx(picture, SelectSource, &problem);
    Message notWritten;
    if (!written ||
        !WriteFileAtomic(terrainTmp + name + ".sps",
                         CloneDescriptorBytes(tile.key, shape, tileset->Name, saveOptions), &notWritten))
      return fail(shortened(written ? notWritten : problem));

    // A stale section of a picture that is gone must not lend its keys to the new tile.
    terrain.RemoveSection(name);
    terrain.Set(name, "file", name + ".pcx");
    if (tile.pass == PassWater) terrain.Set(name, "water", "1");
    if (tile.pass == PassCoast) terrain.Set(name, "coast", "1");
    if (shape.Purity >= 2) terrain.Set(name, "overlay", "1");
    terrainChanged = true;
    tile.name = name;
    ++report.NewTiles;
  }
  // Without new sections the copy stays byte for byte what the clone had.
  Message notWritten;
  if (terrainChanged && !terrain.Save(terrainCopy, &notWritten)) return fail(shortened(notWritten));

  if (!work.Make(mapsTmp)) return fail(cannotCreate(mapsTmp));
  // With both folders the same, the terrain files waiting there must stay.
  if (!sameFolder(mapsTmp, terrainTmp)) EmptyFolder(mapsTmp);

  // The water index and the clone index of every map tile.
  auto waterOnly = [&](int t) { return t >= 0 && t <= high && context.MapTiles[t].shape.Purity == 1; };
  std::vector<std::pair<int32_t, std::string>> table;
  std::vector<int32_t> cloneIndex(high + 1);
  int32_t water = 0;
  if (options.WaterChoice == CloneWaterOwn) {
    water = high + 1;
    for (int t = 0; t <= high; ++t) {
      cloneIndex[t] = t;
      table.emplace_back(t, context.MapTiles[t].name);
      if (water == high + 1 && waterOnly(t)) water = t;
    }
    if (water == high + 1) {
      std::string waterName = "water_blue";
      for (int i = 0; i <= context.CacheHigh(); ++i)
        if (ownEntry(context.CacheIndex[i]) && context.CacheIndex[i].tile[0].Purity == 1) {
          waterName = stemOf(descriptorFiles[i]);
          break;
        }
      table.emplace_back(water, waterName);
    }
  } else {
    water = options.WaterChoice;
    for (int t = 0; t <= high; ++t) {
      cloneIndex[t] = waterOnly(t) ? water : t + ShiftedIndexBase;
      if (!waterOnly(t)) table.emplace_back(t + ShiftedIndexBase, context.MapTiles[t].name);
    }
    table.emplace_back(water, cloneWaterName(options.WaterChoice));
  }

  ByteWriter map;
  map.Text(MapFileMagic);
  map.I32(context.MapWidth);
  map.I32(water);
  for (int r = 0; r < context.MapHeight; ++r)
    for (int c = 0; c < context.MapWidth; ++c) {
      const size_t at = static_cast<size_t>(r) * context.MapWidth + c;
      const int t = at < context.TileIndexGrid.size() ? context.TileIndexGrid[at] : 0;
      // An index the tile list does not hold (never from a full compilation) is written as it is.
      map.I32(t <= high ? cloneIndex[t] : (options.WaterChoice == CloneWaterOwn ? t : t + ShiftedIndexBase));
    }
  for (const auto& [index, name] : table) {
    map.I32(index);
    map.ZString(Utf8ToCp1251(name));
  }
  std::vector<uint8_t> minimap;
  WriteMinimapBmp(*workspace.CurrentMap, minimap);
  if (!WriteFileAtomic(mapsTmp + mapName + ".map", map.Buffer(), &notWritten) ||
      !WriteFileAtomic(mapsTmp + mapName + ".bmp", minimap, &notWritten))
    return fail(shortened(notWritten));

  bool complete = moveOut(terrainTmp, terrainDir, host, report);
  complete = moveOut(mapsTmp, mapsDir, host, report) && complete;
  // Only empty folders go; a declined file stays where the message said.
  std::error_code ec;
  fs::remove(withoutTrailingSeparator(terrainTmp), ec);
  fs::remove(withoutTrailingSeparator(mapsTmp), ec);
  report.Result = complete ? CloneMapResult::Written : CloneMapResult::Incomplete;
  return report;
}
