// A vertically scrolling area whose groups are stacked from the top; a group that changes its
// height moves the ones below it.
#pragma once

#include <QScrollArea>

class QVBoxLayout;

class GroupStack : public QScrollArea {
  Q_OBJECT
 public:
  explicit GroupStack(QWidget* parent = nullptr);
  // Adds a widget (usually a CollapsibleGroup) at the bottom of the stack.
  void Add(QWidget* widget);

 private:
  QVBoxLayout* layout_;
};
