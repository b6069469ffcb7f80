// The tileset library: loading, saving, listing, adding, deleting, selecting and
// renaming.
#include "TilesetLibrary.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Host.h"

// Rebuilds the list from nothing, so it can be called again for other folders. Folder's files load
// first, then those shared files whose name Folder lacks: with "coast.res" in both, only Folder's
// is read. That is how a copy saved through SavePath replaces the shared file in the next run. One
// bad file adds a problem and the rest still load.
void TilesetLibrary::Create(const std::string& folder, const std::string& sharedFolder,
                            std::vector<Message>* problems) {
  Items.clear();
  // Current points into Items without owning, so it must not outlive the items just cleared.
  Current = nullptr;
  Folder = WithTrailingSeparator(folder);
  SharedFolder = sharedFolder.empty() ? std::string() : WithTrailingSeparator(sharedFolder);
  const std::vector<std::string> own = ListFiles(Folder, "*.res");
  const auto load = [&](const std::string& path) {
    Message problem;
    if (!LoadFile(path, &problem) && problems) problems->push_back(problem);
  };
  for (const std::string& name : own) load(Folder + name);
  // Names are compared with the files listed, not with those loaded, so a damaged file in Folder
  // still hides the shared one of its name.
  if (!SharedFolder.empty() && SharedFolder != Folder)
    for (const std::string& name : ListFiles(SharedFolder, "*.res"))
      if (std::find(own.begin(), own.end(), name) == own.end()) load(SharedFolder + name);
  // A first compilation must always find a tileset to paint with.
  if (Items.empty()) {
    Items.push_back(MakeDefaultTileset());
    Items.front()->MarkSaved();  // built in: nothing to save unless it is changed
    Current = Items.front().get();
  }
}

namespace {
Message tilesetFile(const std::string& path) {
  return Message("Файл тайлсетов ", "Tileset file ") + Message::Verbatim("\"" + path + "\"");
}
}  // namespace

// False means only that a file could not be read or is damaged; a missing file or one of another
// kind is a success that adds nothing. Tilesets are gathered in a local list first, so a damaged
// file leaves Items as it was.
bool TilesetLibrary::LoadFile(const std::string& path, Message* problem) {
  if (!FileExists(path)) return true;
  Message why;
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, TilesetLargestFileSize, &why);
  if (!bytes) {
    // Other ".res" files of the folder (the generation cache) are no tilesets, whatever their size.
    const std::string magic = std::string(TilesetMagic) + '\0';
    // Just the first bytes are read here, as the whole file may have failed for its size. A start
    // that is too short or unreadable proves nothing, so the failure is then reported.
    const std::vector<uint8_t> start = ReadFileStart(path, magic.size());
    if (start.size() == magic.size() && std::string(start.begin(), start.end()) != magic) return true;
    if (problem)
      *problem = tilesetFile(ShortForMessage(path)) +
                 Message(" не удаётся прочитать: ", " cannot be read: ") + why + Message::Verbatim(".");
    return false;
  }
  std::vector<std::unique_ptr<Tileset>> read;
  switch (ReadTilesetFile(*bytes, read, &why)) {
    case TilesetFileStatus::NotTileset:
      return true;
    case TilesetFileStatus::Corrupt:
      if (problem)
        *problem = tilesetFile(path) +
                   Message(" повреждён и не загружен: ", " is damaged and was not loaded: ") + why +
                   Message::Verbatim(".");
      return false;
    case TilesetFileStatus::Loaded:
      break;
  }
  for (auto& tileset : read) {
    // The path ties together the tilesets of one file: SaveFile later gathers them by it.
    tileset->FileName = path;
    tileset->MarkSaved();
    Items.push_back(std::move(tileset));
  }
  // Each load that reaches this point selects the first tileset of the whole list, not the first
  // of this file.
  if (!Items.empty()) Current = Items.front().get();
  return true;
}

// Several tilesets can share a file, so the distinct names are collected first and each file is
// written once.
bool TilesetLibrary::SaveAll(std::vector<Message>* problems, std::vector<std::string>* written) const {
  std::vector<std::string> fileNames;
  for (const auto& item : Items)
    if (std::find(fileNames.begin(), fileNames.end(), item->FileName) == fileNames.end())
      fileNames.push_back(item->FileName);
  bool ok = true;
  // SaveFile stands left of the && so that the remaining files are still written after one has
  // failed.
  for (const std::string& fileName : fileNames) ok = SaveFile(fileName, problems, written) && ok;
  return ok;
}

// Writes all tilesets of the file together, in list order, since the file is replaced as a whole.
// They are marked saved only once the bytes are known to be on disk; after a failed write they
// keep their unsaved state.
bool TilesetLibrary::SaveFile(const std::string& fileName, std::vector<Message>* problems,
                              std::vector<std::string>* written) const {
  // Tilesets not yet given a file are kept in memory only.
  if (fileName.empty()) return true;
  std::vector<const Tileset*> group;
  for (const auto& item : Items)
    if (item->FileName == fileName) group.push_back(item.get());
  Message error;
  const std::string path = SavePath(fileName);
  const std::vector<uint8_t> bytes = BuildTilesetFile(group);
  const auto markSaved = [&group] {
    for (const Tileset* tileset : group) tileset->MarkSaved();
  };
  // An unchanged shared file gets no copy, so that a newer installed one still shows.
  if (path != fileName && ReadWholeFile(fileName, TilesetLargestFileSize) == bytes) {
    // A shared file that cannot be read yields no value and so never equals the bytes; it gets its
    // copy in Folder instead of ending here.
    markSaved();
    return true;
  }
  if (WriteFileAtomic(path, bytes, &error)) {
    markSaved();
    if (written) written->push_back(path);
    return true;
  }
  if (problems)
    problems->push_back(tilesetFile(path) + Message(" не удалось записать: ", " cannot be written: ") +
                        error);
  return false;
}

namespace {
// True means that nothing is in the way at path any more, also when there was no file to begin
// with.
bool putAside(const std::string& path, Host& host, std::vector<Message>* problems) {
  if (!FileExists(path) || host.DisposeReplaced(path)) return true;
  if (problems)
    problems->push_back(tilesetFile(path) +
                        Message(" не удалось переместить в корзину.", " could not be moved to the trash."));
  return false;
}
}  // namespace

bool TilesetLibrary::holdsFile(const std::string& fileName) const {
  return std::any_of(Items.begin(), Items.end(), [&](const auto& item) { return item->FileName == fileName; });
}

// Call it after the tileset has been given its new FileName, or holdsFile would still count it as
// staying in the old file.
bool TilesetLibrary::leaveFile(const std::string& fileName, Host& host,
                               std::vector<Message>* problems) const {
  if (fileName.empty()) return true;
  // What stays is written back; a file none is left in goes aside.
  if (holdsFile(fileName)) return SaveFile(fileName, problems);
  return putAside(SavePath(fileName), host, problems);
}

std::vector<const Tileset*> TilesetLibrary::UnsavedTilesets() const {
  std::vector<const Tileset*> unsaved;
  for (const auto& item : Items)
    if (item->HasUnsavedChanges()) unsaved.push_back(item.get());
  return unsaved;
}

// The new tileset is always renamed, by the count before it is added: with three in the list it
// becomes "Tileset #3". Null adds an empty one.
Tileset* TilesetLibrary::AddTileset(std::unique_ptr<Tileset> tileset) {
  if (!tileset) tileset = std::make_unique<Tileset>();
  tileset->Name = "Tileset #" + std::to_string(Items.size());
  Items.push_back(std::move(tileset));
  Current = Items.back().get();
  return Current;
}

void TilesetLibrary::DeleteTileset(int index) {
  if (index < 0 || index > High()) return;
  // Cleared whichever tileset goes, and before the erase that may free the one it points to; the
  // caller has to select again.
  Current = nullptr;
  Items.erase(Items.begin() + index);
}

// The file goes aside before the list changes, so a failure there leaves both as they were. Of a
// file with three tilesets, the trash gets all three and a new file is written with the two that
// remain.
bool TilesetLibrary::DeleteTilesetAndFile(int index, Host& host, std::vector<Message>* problems) {
  if (index < 0 || index > High()) return false;
  const std::string fileName = Items[static_cast<size_t>(index)]->FileName;
  // The old file, the deleted tileset in it, stays in the trash.
  if (!fileName.empty() && !putAside(SavePath(fileName), host, problems)) return false;
  DeleteTileset(index);
  // Succeeds without writing when there was no file or no other tileset is in it. A failed write
  // returns false although the tileset has already left the list.
  return fileName.empty() || !holdsFile(fileName) || SaveFile(fileName, problems);
}

// A valid row wins and leaves the palette alone. Otherwise the caption decides: the last tileset
// of that name is taken, and without a match Current stays.
void TilesetLibrary::SelectCurrent(int selectedRow, const std::string& caption, ColourPalette* generatorPalette) {
  if (selectedRow >= 0 && selectedRow <= High()) {
    Current = Items[selectedRow].get();
    return;
  }
  for (const auto& item : Items)
    if (item->Name == caption) Current = item.get();
  // Copied before the fallback below, so falling back to the first tileset does not touch the
  // generator's palette.
  if (generatorPalette && Current) *generatorPalette = Current->Palette;
  if (!Current && !Items.empty()) Current = Items.front().get();
}

namespace {

// The extension must be exactly ".res": "coast.RES" becomes "coast.RES.res".
bool hasResExtension(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  const size_t separator = fileName.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: "maps.v2/coast" has no extension.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return false;
  return fileName.compare(dot, std::string::npos, ".res") == 0;
}

}  // namespace

// Shared files are never written in place: one directly in SharedFolder maps to the same name in
// Folder, and other paths come back unchanged.
std::string TilesetLibrary::SavePath(const std::string& fileName) const {
  if (SharedFolder.empty() || FolderOf(fileName) != SharedFolder) return fileName;
  return WithTrailingSeparator(Folder) + FileNameOf(fileName);
}

bool TilesetLibrary::Rename(const std::string& name, const std::string& fileName, const std::string& folder,
                            Host& host, std::vector<Message>* problems) {
  if (!Current) return false;
  if (!FileNameProblem(fileName).empty()) {
    if (problems)
      problems->push_back(Message(FileNameProblem(fileName, UiLanguage::Russian),
                                  FileNameProblem(fileName, UiLanguage::English)));
    return false;
  }
  const std::string oldFile = Current->FileName;
  // The tileset stays in the folder it is saved to; the folder argument serves only one that has
  // no file yet.
  std::string dir = FolderOf(SavePath(oldFile));
  if (dir.empty()) dir = WithTrailingSeparator(folder);
  std::string newFile = dir + fileName;
  if (!hasResExtension(fileName)) newFile += ".res";
  // Another program's file (or one from an earlier run) of that name is not overwritten unasked.
  if (newFile != SavePath(oldFile) && FileExists(newFile) && !holdsFile(newFile)) {
    // Both refusals return before Current is changed. A file that already holds listed tilesets
    // skips the question, because the tileset joins them there.
    if (!host.ConfirmReplace(newFile) || !putAside(newFile, host, problems)) return false;
  }
  // Name and file must be set before SaveFile, which finds the tilesets to write by their
  // FileName.
  Current->Name = name;
  Current->FileName = newFile;
  if (!SaveFile(newFile, problems)) return false;
  return newFile == oldFile || leaveFile(oldFile, host, problems);
}

bool TilesetLibrary::RenameRow(int row, const std::string& name) {
  if (row < 0 || row > High()) return false;
  Items[static_cast<size_t>(row)]->Name = name;
  return true;
}

// Looks through the whole list for the name as given, then for the built-in tileset's own name, so
// an exact match anywhere comes first. A built-in one is made only when both fail, and Current is
// not changed.
Tileset* TilesetLibrary::FindOrMakeTileset(const std::string& name) {
  const BuiltInTileset* builtIn = FindBuiltInTileset(name);
  for (const std::string& wanted : {name, std::string(builtIn ? builtIn->Name : "")})
    for (const auto& item : Items)
      if (!wanted.empty() && item->Name == wanted) return item.get();
  if (!builtIn) return nullptr;
  Items.push_back(MakeBuiltInTileset(builtIn->Kind));
  Items.back()->MarkSaved();  // built in: nothing to save unless it is changed
  return Items.back().get();
}

// Names the tilesets that SaveFile passes over with success, which its result alone does not tell.
std::vector<std::string> TilesetLibrary::TilesetsWithoutFile() const {
  std::vector<std::string> names;
  for (const auto& item : Items)
    if (item->FileName.empty()) names.push_back(item->Name);
  return names;
}

ReportTable TilesetLibrary::ListColumns(bool withFileNames) {
  ReportTable table;
  table.Columns.push_back({"SpriteCollections", 200});
  if (withFileNames) table.Columns.push_back({"Filenames", 200});
  return table;
}

ReportTable TilesetLibrary::FillList(bool withFileNames) const {
  ReportTable table = ListColumns(withFileNames);
  if (Items.empty()) {
    // The placeholder row has a single cell, even when the table has the file name column.
    table.Rows.push_back({"Базы не созданы"});
    return table;
  }
  for (const auto& item : Items) {
    std::vector<std::string> row{item->Name};
    if (withFileNames) row.push_back(item->FileName);
    table.Rows.push_back(std::move(row));
  }
  return table;
}
