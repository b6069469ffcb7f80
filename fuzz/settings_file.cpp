// The desktop app's settings file from arbitrary bytes: what is read keeps to what the app takes
// (absolute folders, short texts without zero characters, an obstacle amount of 1..200, a small
// window geometry), and what is read, written back and read again is the same.
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScratchFolder.h"
#include "frame/AppSettings.h"
#include "platform/Files.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool fits(const QString& text) {
  return text.size() <= 4096 && !text.contains(QChar(0));
}

bool sameOptions(const std::optional<CompileOptions>& a, const std::optional<CompileOptions>& b) {
  if (!a || !b) return !a && !b;
  return a->Obstacles == b->Obstacles && a->Ring == b->Ring && a->WholeMap == b->WholeMap &&
         a->ObstacleAmount == b->ObstacleAmount && a->UnevenBeach == b->UnevenBeach &&
         a->FlatMinimap == b->FlatMinimap && a->AddText == b->AddText && a->Text == b->Text;
}

bool sameSettings(const AppSettings& a, const AppSettings& b) {
  return a.Russian == b.Russian && a.WindowGeometry == b.WindowGeometry && a.MapsFolder == b.MapsFolder &&
         a.ConverterFolder == b.ConverterFolder && a.GeneratorCode == b.GeneratorCode &&
         sameOptions(a.Compile, b.Compile) && a.CreatePreview == b.CreatePreview && a.Tileset == b.Tileset;
}

// QSettings keeps the files it read and reads one again only when its time or size changed: each
// file gets a time of its own, so that every input is read from the file.
void stamp(const std::string& path) {
  static time_t next = 1000000000;
  const timespec times[2] = {{next, 0}, {next, 0}};
  ++next;
  check(utimensat(AT_FDCWD, path.c_str(), times, 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder folder("settings");
  const std::string path = folder.Path() + "in.conf";
  check(WriteFileAtomic(path, std::vector<uint8_t>(data, data + size)));
  stamp(path);
  const AppSettings read = ReadAppSettings(QString::fromStdString(path));
  for (const QString* text : {&read.MapsFolder, &read.ConverterFolder, &read.GeneratorCode, &read.Tileset})
    check(fits(*text));
  for (const QString* folderPath : {&read.MapsFolder, &read.ConverterFolder})
    check(folderPath->isEmpty() || folderPath->startsWith('/'));
  check(read.WindowGeometry.size() <= 1024);
  if (read.Compile) check(read.Compile->ObstacleAmount >= 1 && read.Compile->ObstacleAmount <= 200);

  const std::string again = path + ".again";
  check(WriteAppSettings(QString::fromStdString(again), read));
  stamp(again);
  check(sameSettings(ReadAppSettings(QString::fromStdString(again)), read));
  return 0;
}
