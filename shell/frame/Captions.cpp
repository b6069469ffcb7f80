/*
 * Keeps both languages of each caption together with a setter that applies it. The typed overloads
 * wrap a widget's own text call in a setter and pass it to the general Add, which applies the
 * caption at once and stores the entry. Switch later replays the entries in order with the other
 * language.
 */
#include "Captions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "widgets/CollapsibleGroup.h"

// ruAgain is not used here, only by Switch. The setter has to be called before it is moved into
// the entry.
void Captions::Add(QObject* owner, const QString& ru, const QString& en, Setter set, const QString& ruAgain) {
  set(russian_ ? ru : (en.isEmpty() ? ru : en));
  entries_.push_back({owner, ru, en.isEmpty() ? ru : en, ruAgain.isEmpty() ? ru : ruAgain, std::move(set)});
}

void Captions::Add(QAbstractButton* button, const QString& ru, const QString& en, const QString& ruAgain) {
  // "&" in a caption ("Compile&Save Map") is shown as it is, not as a mnemonic.
  Add(
      button, ru, en, [button](const QString& text) { button->setText(QString(text).replace('&', "&&")); },
      ruAgain);
}

void Captions::Add(QLabel* label, const QString& ru, const QString& en, const QString& ruAgain) {
  Add(label, ru, en, [label](const QString& text) { label->setText(text); }, ruAgain);
}

void Captions::Add(QGroupBox* group, const QString& ru, const QString& en, const QString& ruAgain) {
  Add(group, ru, en, [group](const QString& text) { group->setTitle(text); }, ruAgain);
}

// The setter captures this to pick the button words, so the registry must stay at its address
// while the entry can run.
void Captions::Add(CollapsibleGroup* group, const QString& ru, const QString& en, const QString& ruAgain) {
  Add(
      group, ru, en,
      [this, group](const QString& text) {
        group->SetButtonWords(Pick("Справка", "Help"), Pick("Свернуть или развернуть", "Collapse or expand"));
        group->SetTitle(text);
      },
      ruAgain);
}

// Unlike Add, this does not call remake on registration; the first call comes with the next
// Switch.
void Captions::Follow(QObject* owner, std::function<void()> remake) {
  entries_.push_back({owner, {}, {}, {}, [remake = std::move(remake)](const QString&) { remake(); }});
}

void Captions::AddName(QWidget* widget, const QString& ru, const QString& en) {
  Add(widget, ru, en, [widget](const QString& text) { widget->setAccessibleName(text); });
}

void Captions::AddTip(QWidget* widget, const QString& ru, const QString& en) {
  Add(widget, ru, en, [widget](const QString& text) { widget->setToolTip(text); });
}

void Captions::AddHint(QLineEdit* edit, const QString& ru, const QString& en) {
  Add(edit, ru, en, [edit](const QString& text) { edit->setPlaceholderText(text); });
}

void Captions::Switch() {
  // Flipped before the loop because some setters call Pick, which reads it. A setter must not
  // register captions, as growing entries_ would invalidate the loop.
  russian_ = !russian_;
  for (const Entry& entry : entries_) {
    // Setters hold raw widget pointers, so an entry whose owner was destroyed must not run.
    if (!entry.owner) continue;
    entry.set(russian_ ? entry.ruAgain : entry.en);
  }
}
