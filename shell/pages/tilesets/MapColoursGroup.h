// The group "Статистика. Цвета в карте": the colour statistics of the loaded map, the free
// palette entries, and the sprites that occur in more than one tileset.
#pragma once

#include <QObject>

#include "common/ReportTable.h"

class CollapsibleGroup;
class GroupStack;
class ReportList;
struct Shell;

class MapColoursGroup : public QObject {
  Q_OBJECT
 public:
  // Adds the group at the bottom of stack.
  MapColoursGroup(Shell& shell, GroupStack& stack, QObject* parent);
  CollapsibleGroup* Group() const { return group_; }

 private:
  Shell& shell_;
  CollapsibleGroup* group_;
  ReportList* list_;
  ReportTable table_;  // the statistics keep the columns the list has
};
