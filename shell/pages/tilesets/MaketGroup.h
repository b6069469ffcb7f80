// The group "Генератор спрайтов": the mock-up (MAKET) that a click toggles cell by cell, the five
// refinement levels, the generated sprite and its class.
#pragma once

#include <QObject>
#include <array>
#include <optional>

#include "platform/Picture8.h"

class CollapsibleGroup;
class GroupStack;
class PictureBox;
class QLabel;
class QMouseEvent;
struct Shell;

class MaketGroup : public QObject {
  Q_OBJECT
 public:
  // Adds the group at the bottom of stack.
  MaketGroup(Shell& shell, GroupStack& stack, QObject* parent);

  CollapsibleGroup* Group() const { return group_; }
  // A click at (x, y) of the mock-up box.
  void Click(int x, int y);

 private:
  void drawLevel(int level);

  Shell& shell_;
  CollapsibleGroup* group_;
  std::array<PictureBox*, 6> boxes_{};  // MAKET, L1 .. L5
  std::array<std::optional<Picture8>, 6> levels_;
  PictureBox* result_;
  std::optional<Picture8> resultPicture_;
  QLabel* tileClass_;
};
