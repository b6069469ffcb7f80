// The caption registry: every control's Russian and English caption, and the Russian one that
// the language switch sets when it differs from the start-up caption. Applying is one loop.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
class CollapsibleGroup;

class Captions {
 public:
  using Setter = std::function<void(const QString&)>;

  // Registers a caption and sets the start-up (Russian) one at once. An empty English caption
  // keeps the Russian text in both languages; an empty ruAgain means the same as ru.
  // Entries are applied in the order they were added; one whose owner is gone is skipped.
  void Add(QObject* owner, const QString& ru, const QString& en, Setter set, const QString& ruAgain = {});
  void Add(QAbstractButton* button, const QString& ru, const QString& en, const QString& ruAgain = {});
  void Add(QLabel* label, const QString& ru, const QString& en, const QString& ruAgain = {});
  void Add(QGroupBox* group, const QString& ru, const QString& en, const QString& ruAgain = {});
  void Add(CollapsibleGroup* group, const QString& ru, const QString& en, const QString& ruAgain = {});

  // What a screen reader says of a control, the tooltip, the grey hint of an empty edit.
  void AddName(QWidget* widget, const QString& ru, const QString& en);
  void AddTip(QWidget* widget, const QString& ru, const QString& en);
  void AddHint(QLineEdit* edit, const QString& ru, const QString& en);

  // Texts made when they are shown (reports, read-outs) are made again after each switch.
  void Follow(QObject* owner, std::function<void()> remake);

  bool RussianUi() const { return russian_; }
  // The text of the language shown now (for texts made when they are shown).
  QString Pick(const QString& ru, const QString& en) const { return russian_ ? ru : en; }
  // The language switch: flips RussianUi and sets every registered caption.
  void Switch();

 private:
  struct Entry {
    QPointer<QObject> owner;
    QString ru, en, ruAgain;
    Setter set;
  };
  std::vector<Entry> entries_;
  bool russian_ = true;
};
