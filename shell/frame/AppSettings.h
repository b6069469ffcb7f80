// The desktop app's settings kept between runs, in one INI file (QSettings) in the user's
// configuration folder: language, window, maps and converter folders, the last generator
// settings (a map code and the compile options) and the selected tileset. A missing, damaged
// or foreign file, and any value that does not fit, give the start values instead.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "generator/CompileOptions.h"

struct AppSettings {
  std::optional<bool> Russian;     // nullopt: nothing saved, the system language decides
  QByteArray WindowGeometry;       // QWidget::saveGeometry; empty: the start size, centred
  QString MapsFolder;              // empty: the program's start maps folder
  QString ConverterFolder;         // empty: the maps folder
  QString GeneratorCode;           // the map code of the last generator settings; empty: none
  std::optional<CompileOptions> Compile;
  bool CreatePreview = false;
  QString Tileset;                 // the selected tileset's name; empty: none
};

// Reads the settings file at path. Parsing goes no further than this function, so that it can
// be fed any bytes through a file.
AppSettings ReadAppSettings(const QString& path);
// Writes the settings file (its folder is made when missing); false when it cannot be written.
bool WriteAppSettings(const QString& path, const AppSettings& settings);
// Whether the app starts in Russian: the saved language, else the system's (a locale name
// such as "ru_RU").
bool StartsInRussian(const AppSettings& settings, const QString& systemLocale);
