// The desktop app's settings file from arbitrary bytes: what is read keeps to what the app takes
// (absolute folders, short texts without zero characters, an obstacle amount of 1..200, a small
// window geometry), and what is read, written back and read again is the same.
#include <QString>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder folder("settings");
  static unsigned counter = 0;
  // A name of its own for every input: QSettings keeps the files it read by name and time.
  const std::string path = folder.Path() + "in-" + std::to_string(counter++) + ".conf";
  check(WriteFileAtomic(path, std::vector<uint8_t>(data, data + size)));
  const AppSettings read = ReadAppSettings(QString::fromStdString(path));
  for (const QString* text : {&read.MapsFolder, &read.ConverterFolder, &read.GeneratorCode, &read.Tileset})
    check(fits(*text));
  for (const QString* folderPath : {&read.MapsFolder, &read.ConverterFolder})
    check(folderPath->isEmpty() || folderPath->startsWith('/'));
  check(read.WindowGeometry.size() <= 1024);
  if (read.Compile) check(read.Compile->ObstacleAmount >= 1 && read.Compile->ObstacleAmount <= 200);

  const std::string again = path + ".again";
  check(WriteAppSettings(QString::fromStdString(again), read));
  check(sameSettings(ReadAppSettings(QString::fromStdString(again)), read));
  RemoveFile(path);
  RemoveFile(again);
  return 0;
}
