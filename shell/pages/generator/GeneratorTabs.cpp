/*
 * Passes a button's click on as the wiring's SettingsChanged signal, dropping the checked flag
 * that the click carries.
 */
#include "GeneratorTabs.h"

#include <QAbstractButton>

void GeneratorWiring::RebuildOnClick(QAbstractButton* button) {
  QObject::connect(button, &QAbstractButton::clicked, this, &GeneratorWiring::SettingsChanged);
}
