// The tileset library: every loaded tileset and the current one, and the built-in tileset.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ReportTable.h"
#include "platform/Host.h"
#include "tilesets/Tileset.h"

class Host;

// Every loaded tileset and the current one.
class TilesetLibrary {
 public:
  std::vector<std::unique_ptr<Tileset>> Items;  // load and creation order
  Tileset* Current = nullptr;

  virtual ~TilesetLibrary() = default;

  // The folder of the tileset files (the program folder, or the user's tileset folder) and,
  // installed, the shared folder read after it and never written: a changed tileset of a shared
  // file is saved into folder under the same file name, and that copy is read in its place later.
  std::string Folder, SharedFolder;

  // Loads every "*.res" file of folder, then of sharedFolder (those of a name folder has too
  // are left out), in listing order; when neither holds a tileset file at all the built-in
  // tileset is held in memory instead. Files that are corrupt are skipped, each with a message
  // in problems (naming the file).
  void Create(const std::string& folder, const std::string& sharedFolder,
              std::vector<Message>* problems = nullptr);
  void Create(const std::string& folder, std::vector<Message>* problems = nullptr) {
    Create(folder, std::string(), problems);
  }
  // Appends the tilesets of one file; false with a message naming the file when it is
  // corrupt (nothing of it is appended then). A missing file or one without the magic is
  // skipped silently (true).
  bool LoadFile(const std::string& path, Message* problem = nullptr);

  // Writes every tileset back to its file (see SharedFolder), the tilesets of one file together
  // in library order.
  // Tilesets without a file name are not written. False when a file could not be written,
  // with a message naming it in problems.
  // written, when given, gets the path of every file written.
  bool SaveAll(std::vector<Message>* problems = nullptr, std::vector<std::string>* written = nullptr) const;
  // Writes the tilesets of one file together, in library order (nothing for an empty name).
  bool SaveFile(const std::string& fileName, std::vector<Message>* problems = nullptr,
                std::vector<std::string>* written = nullptr) const;
  // Appends tileset (a new empty one when none), names it "Tileset #" + its index and makes
  // it current.
  Tileset* AddTileset(std::unique_ptr<Tileset> tileset = nullptr);
  // Destroys the tileset at index (a selected list row); no tileset is current afterwards.
  void DeleteTileset(int index);
  // DeleteTileset, and the tileset leaves its file: the old file is put aside through host
  // (the trash in the app) and the tilesets that shared it are written back. False with the
  // reason in problems, and nothing deleted, when the file could not be put aside.
  bool DeleteTilesetAndFile(int index, Host& host, std::vector<Message>* problems = nullptr);
  // The selected row of the tileset list, or else the tileset whose name is the row's
  // caption (then its palette goes to the main sprite generator's palette, when given).
  void SelectCurrent(int selectedRow, const std::string& caption, ColourPalette* generatorPalette);
  // Sets the current tileset's name and file (in the folder of its file, else folder;
  // ".res" appended unless the name ends in exactly that) and writes only the files that
  // changed: the tileset moves to the new file, and its old file is written back with the
  // tilesets left in it, or put aside through host when none is left. A file on disk that no
  // loaded tileset belongs to is replaced only when host confirms (and put aside). False when
  // there is no current tileset, the replacement was declined or saving failed, and false with
  // the reason in problems (nothing changed) when fileName is not a plain file name.
  bool Rename(const std::string& name, const std::string& fileName, const std::string& folder, Host& host,
              std::vector<Message>* problems = nullptr);
  // The in-place edit of a tileset list row: the tileset at row takes name (its file stays).
  // False for a row that is no tileset.
  bool RenameRow(int row, const std::string& name);
  // The rows and columns of the tileset list.
  ReportTable FillList(bool withFileNames) const;
  // The tileset list's columns alone, for a list not yet filled.
  static ReportTable ListColumns(bool withFileNames);
  // Picture sprites that occur in other tilesets; nullopt (the view stays as it is) with fewer
  // than two tilesets.
  std::optional<ReportTable> EqualSpritesReport(UiLanguage language = UiLanguage::English) const;

  // Where a tileset read from fileName is written: fileName itself, or its name in Folder when
  // it lies in SharedFolder.
  std::string SavePath(const std::string& fileName) const;

  int32_t High() const { return static_cast<int32_t>(Items.size()) - 1; }
  // The tileset called name; else, when name is a climate's key ("desert"), the built-in
  // tileset of that climate, made and held in memory when no file brought it. nullptr when
  // there is neither.
  Tileset* FindOrMakeTileset(const std::string& name);
  // The tilesets changed since they were read or saved (see Tileset::HasUnsavedChanges).
  std::vector<const Tileset*> UnsavedTilesets() const;
  // Names of the tilesets that SaveAll does not write because they have no file yet.
  std::vector<std::string> TilesetsWithoutFile() const;
  // The tileset to paint with: Current, else the first one, else none.
  Tileset* PaintTileset() const {
    if (Current) return Current;
    return Items.empty() ? nullptr : Items.front().get();
  }

 private:
  bool holdsFile(const std::string& fileName) const;
  // A tileset left fileName: the file is written back with the tilesets still in it, or put
  // aside through host when none is left.
  bool leaveFile(const std::string& fileName, Host& host, std::vector<Message>* problems) const;
};

// The built-in tilesets, one per climate, made procedurally and deterministically.
enum class Climate : uint8_t { Green, Desert, Snow, Lava };
struct BuiltInTileset {
  Climate Kind;
  const char* Key;       // what `--tileset` takes: "green", "desert", "snow", "lava"
  const char* Name;      // the tileset's name ("Shoreline default" for green)
  const char* FileName;  // the file the build writes beside the executables
};
const std::vector<BuiltInTileset>& BuiltInTilesets();
// The built-in tileset of key, or nullptr.
const BuiltInTileset* FindBuiltInTileset(const std::string& key);
std::unique_ptr<Tileset> MakeBuiltInTileset(Climate climate);
// The green one, "Shoreline default".
std::unique_ptr<Tileset> MakeDefaultTileset();
