// A group box whose caption line carries small "?" and "V"/"^" buttons. Its height is fixed:
// the start height, the full height, or the caption line only (collapsed). The content goes
// into Body(), laid out by the owner; a group in a GroupStack moves the groups below it.
#pragma once

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

class CollapsibleGroup : public QFrame {
  Q_OBJECT
 public:
  static constexpr int CaptionHeight = 16;

  explicit CollapsibleGroup(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  QString Title() const;
  // The words before the title in the small buttons' accessible names ("Help: Tilesets").
  void SetButtonWords(const QString& help, const QString& fold);
  // The area under the caption line that holds the group's controls.
  QWidget* Body() const { return body_; }

  void SetFullHeight(int height);
  int FullHeight() const { return fullHeight_; }
  // Sets the height now (a start height, or a mode group's shown height); the fold button then
  // shows "^" at the full height and "V" otherwise.
  void SetGroupHeight(int height);
  int GroupHeight() const { return height_; }
  bool Collapsed() const { return height_ <= CaptionHeight; }
  // The "V"/"^" rule: at the full height collapse to the caption line, otherwise expand.
  void Toggle();

  // Adds the "?" button (left of the fold button); a click calls onHelp. Returns the button.
  QPushButton* AddHelpButton(std::function<void()> onHelp, const QString& caption = "?");
  // Adds the "V"/"^" button. Returns the button.
  QPushButton* AddFoldButton();
  QPushButton* HelpButton() const { return help_; }
  QPushButton* FoldButton() const { return fold_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPushButton* smallButton(const QString& caption);
  void placeButtons();
  void updateFoldCaption();
  void updateAccessibleNames();

  QLabel* title_;
  QWidget* body_;
  QPushButton* help_ = nullptr;
  QPushButton* fold_ = nullptr;
  QString helpName_;
  QString helpWord_ = QStringLiteral("Help");
  QString foldWord_ = QStringLiteral("Collapse or expand");
  int fullHeight_ = CaptionHeight;
  int height_ = CaptionHeight;
};
