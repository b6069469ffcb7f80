#include "AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The file's own mark: a file without it is someone else's and is read as empty.
const char* const FormatKey = "shoreline/format";
constexpr int Format = 1;
// Longer values are no settings of ours.
constexpr int MaxText = 4096;
constexpr int MaxGeometry = 1024;
// Far more than every value at its longest; a longer file is not read at all.
constexpr qint64 MaxFileSize = 1 << 20;

std::optional<QString> text(const QSettings& file, const char* key) {
  const QVariant value = file.value(key);
  if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
  QString s = value.toString();
  // An escape in the file can make half a character (a lone surrogate), which no file holds
  // again as it was: no text of ours.
  if (s.size() > MaxText || s.contains(QChar(0)) || !s.isValidUtf16()) return std::nullopt;
  return s;
}

// An absolute folder path, else empty. Qt counts ":/..." (its resources) as absolute too, but no
// file can be written there.
QString folder(const QSettings& file, const char* key) {
  const QString path = text(file, key).value_or(QString());
  return QDir::isAbsolutePath(path) && !path.startsWith(':') ? path : QString();
}

std::optional<bool> flag(const QSettings& file, const char* key) {
  const std::optional<QString> value = text(file, key);
  if (value == "true") return true;
  if (value == "false") return false;
  return std::nullopt;
}

std::optional<int> number(const QSettings& file, const char* key, int low, int high) {
  bool ok = false;
  const int value = text(file, key).value_or(QString()).toInt(&ok);
  if (!ok || value < low || value > high) return std::nullopt;
  return value;
}

// The compile options only when every one of them is there and fits.
std::optional<CompileOptions> compileOptions(const QSettings& file) {
  const auto obstacles = flag(file, "compile/obstacles"), ring = flag(file, "compile/ring"),
             wholeMap = flag(file, "compile/wholeMap"), uneven = flag(file, "compile/unevenBeach"),
             flat = flag(file, "compile/flatMinimap"), addText = flag(file, "compile/addText");
  const auto amount = number(file, "compile/obstacleAmount", 1, 200);
  const auto words = text(file, "compile/text");
  if (!obstacles || !ring || !wholeMap || !uneven || !flat || !addText || !amount || !words) return std::nullopt;
  CompileOptions o;
  o.Obstacles = *obstacles;
  o.Ring = *ring;
  o.WholeMap = *wholeMap;
  o.ObstacleAmount = *amount;
  o.UnevenBeach = *uneven;
  o.FlatMinimap = *flat;
  o.AddText = *addText;
  o.Text = words->toStdString();
  return o;
}

QString flagText(bool value) { return value ? "true" : "false"; }

}  // namespace

AppSettings ReadAppSettings(const QString& path) {
  AppSettings settings;
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > MaxFileSize) return settings;
  const QSettings file(path, QSettings::IniFormat);
  if (file.status() != QSettings::NoError || number(file, FormatKey, Format, Format) != Format) return settings;
  const std::optional<QString> language = text(file, "language");
  if (language == "ru" || language == "en") settings.Russian = *language == "ru";
  const QVariant geometry = file.value("window/geometry");
  if (geometry.typeId() == QMetaType::QByteArray && geometry.toByteArray().size() <= MaxGeometry)
    settings.WindowGeometry = geometry.toByteArray();
  settings.MapsFolder = folder(file, "folders/maps");
  settings.ConverterFolder = folder(file, "folders/converter");
  settings.GeneratorCode = text(file, "generator/code").value_or(QString());
  settings.Compile = compileOptions(file);
  settings.CreatePreview = flag(file, "compile/createPreview").value_or(false);
  settings.Tileset = text(file, "tileset").value_or(QString());
  return settings;
}

bool WriteAppSettings(const QString& path, const AppSettings& settings) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSettings file(path, QSettings::IniFormat);
  file.clear();
  file.setValue(FormatKey, QString::number(Format));
  if (settings.Russian) file.setValue("language", *settings.Russian ? "ru" : "en");
  if (!settings.WindowGeometry.isEmpty()) file.setValue("window/geometry", settings.WindowGeometry);
  if (!settings.MapsFolder.isEmpty()) file.setValue("folders/maps", settings.MapsFolder);
  if (!settings.ConverterFolder.isEmpty()) file.setValue("folders/converter", settings.ConverterFolder);
  if (!settings.GeneratorCode.isEmpty()) file.setValue("generator/code", settings.GeneratorCode);
  if (const auto& o = settings.Compile) {
    file.setValue("compile/obstacles", flagText(o->Obstacles));
    file.setValue("compile/ring", flagText(o->Ring));
    file.setValue("compile/wholeMap", flagText(o->WholeMap));
    file.setValue("compile/obstacleAmount", QString::number(o->ObstacleAmount));
    file.setValue("compile/unevenBeach", flagText(o->UnevenBeach));
    file.setValue("compile/flatMinimap", flagText(o->FlatMinimap));
    file.setValue("compile/addText", flagText(o->AddText));
    file.setValue("compile/text", QString::fromStdString(o->Text));
  }
  file.setValue("compile/createPreview", flagText(settings.CreatePreview));
  if (!settings.Tileset.isEmpty()) file.setValue("tileset", settings.Tileset);
  file.sync();
  return file.status() == QSettings::NoError;
}

bool StartsInRussian(const AppSettings& settings, const QString& systemLocale) {
  if (settings.Russian) return *settings.Russian;
  return systemLocale.startsWith("ru");
}
