// Builds the compact rows of a group's body (check boxes, radios, labels, buttons, edits,
// sliders) and registers each caption with the window's caption registry.
#pragma once

#include <QString>

class CollapsibleGroup;
class GroupStack;
class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class SliderRow;
struct Shell;

// Row heights inside groups.
constexpr int CheckRowHeight = 16;
constexpr int LabelRowHeight = 14;
constexpr int EditRowHeight = 20;

class FormBuilder {
 public:
  // Rows go into body from the top; with into given, into that layout instead (a side-by-side row).
  FormBuilder(Shell& shell, QWidget* body);

  QCheckBox* Check(const QString& ru, const QString& en = {}, const QString& ruAgain = {});
  QRadioButton* Radio(const QString& ru, const QString& en = {}, const QString& ruAgain = {});
  QLabel* Label(const QString& ru, const QString& en = {}, const QString& ruAgain = {});
  QPushButton* Button(const QString& ru, const QString& en = {});
  QLineEdit* Edit(const QString& text = {});
  SliderRow* Slider(const QString& ru, const QString& en, int low, int high, int start, int pageStep,
                    const QString& ruAgain = {});
  // Starts a row whose widgets sit side by side; the builder's next calls fill it until EndRow.
  QHBoxLayout* BeginRow(int height);
  void EndRow();
  // Any widget at a fixed height.
  void Add(QWidget* widget, int height);
  void AddSpace(int height);

  QWidget* Body() const { return body_; }

 private:
  template <class T>
  T* place(T* widget, int height);

  Shell& shell_;
  QWidget* body_;
  QVBoxLayout* column_;
  QHBoxLayout* row_ = nullptr;
};

// A collapsible group at the bottom of stack with its caption, full height and, when given, a
// "?" button for the help key and the "V"/"^" button.
CollapsibleGroup* AddGroup(Shell& shell, GroupStack& stack, const QString& ru, const QString& en, int fullHeight,
                           const char* helpKey, bool foldable, const QString& ruAgain = {});
