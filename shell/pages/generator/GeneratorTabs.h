// The builders of the generator page's three sub-pages and its preview area: each makes its
// controls into GeneratorControls and connects them.
#pragma once

#include <QObject>

#include "GeneratorControls.h"

class GroupStack;
class QAbstractButton;
class QWidget;
struct Shell;

// What the builders connect their controls to. A control that changes the layout's settings
// emits SettingsChanged, which the page answers with a new preview.
class GeneratorWiring : public QObject {
  Q_OBJECT
 public:
  GeneratorWiring(Shell& shell, GeneratorControls& controls) : shell(shell), c(controls) {}

  Shell& shell;
  GeneratorControls& c;
  // A click on button changes the settings.
  void RebuildOnClick(QAbstractButton* button);

 signals:
  void SettingsChanged();
  // The user changed the map size edits (both sides, after the square lock followed).
  void MapSizeEdited(int width, int height);
};

// The full height of the "Map name & format" group.
constexpr int NameGroupHeight = 209;

GroupStack* BuildMapTab(GeneratorWiring& w);
GroupStack* BuildModeTab(GeneratorWiring& w);
GroupStack* BuildEffectsTab(GeneratorWiring& w);
QWidget* BuildPreviewArea(GeneratorWiring& w);
