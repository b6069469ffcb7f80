// The Options page's group "Tileset manager": the tilesets with their files, and renaming the
// current one and giving it a file.
#pragma once

#include <QObject>

class QLineEdit;
class QWidget;
class ReportList;
struct Shell;

class TilesetManagerGroup : public QObject {
  Q_OBJECT
 public:
  // Puts the group into slot (a container with a vertical layout).
  TilesetManagerGroup(Shell& shell, QWidget* slot);

  void Load();
  void Set();

 private:
  void select();

  Shell& shell_;
  ReportList* list_;
  QLineEdit* name_;
  QLineEdit* file_;
};
