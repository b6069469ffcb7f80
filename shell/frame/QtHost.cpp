/*
 * Passes a running command's messages, questions and progress on to the user. Text goes through
 * PlainLineBreaks first, then to the sink when one is set, else into a modal Qt box.
 * ConfirmReplace builds on Ask and so follows the same two routes, while DisposeReplaced runs the
 * Dispose hook when there is one and the trash otherwise.
 */
#include "QtHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <chrono>

#include "Shell.h"
#include "platform/Trash.h"

// Drops a '\r' only when '\n' follows: "a\r\nb" becomes "a\nb", while a lone or final '\r' stays.
std::string PlainLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

void ShowProblems(Host& host, const std::vector<Message>& problems) {
  if (!problems.empty()) host.Say(JoinLines(problems));
}

void QtHost::ShowMessage(const std::string& text) {
  const std::string plain = PlainLineBreaks(text);
  if (sink_) return sink_->Message(WindowTitle(), plain);
  QMessageBox box(QMessageBox::NoIcon, WindowTitle(), QString::fromStdString(plain), QMessageBox::Ok, owner_);
  // In front of every other window, as a help or error box should be.
  box.show();
  box.raise();
  box.activateWindow();
  box.exec();
}

int QtHost::Ask(const std::string& text, const std::string& buttons, int defaultIndex) {
  const std::string plain = PlainLineBreaks(text);
  const std::vector<std::string> captions = SplitButtons(buttons);
  if (sink_) return sink_->Question(WindowTitle(), plain, captions, defaultIndex);
  QMessageBox box(QMessageBox::Question, WindowTitle(), QString::fromStdString(plain), QMessageBox::NoButton, owner_);
  std::vector<QPushButton*> added;
  for (const std::string& caption : captions)
    added.push_back(box.addButton(QString::fromStdString(caption), QMessageBox::AcceptRole));
  // The buttons all share AcceptRole, so Qt can't tell by role which one Escape means. With an
  // index outside the captions neither is set.
  if (defaultIndex >= 0 && defaultIndex < static_cast<int>(added.size())) {
    box.setDefaultButton(added[defaultIndex]);
    box.setEscapeButton(added[defaultIndex]);
  }
  box.exec();
  for (size_t i = 0; i < added.size(); ++i)
    if (box.clickedButton() == added[i]) return static_cast<int>(i);
  return defaultIndex;
}

void QtHost::SetProgressControl(QAbstractButton* control) { progress_ = control; }

void QtHost::ShowProgress(const std::string& caption) {
  if (progress_) progress_->setText(QString::fromStdString(caption));
  // Lets the new caption paint while the command still holds the thread. Queued clicks are handled
  // here too, so other slots can run before this returns.
  QApplication::processEvents();
  if (OnProgress) OnProgress(caption);
}

uint64_t QtHost::Clock() {
  if (FixedClock) return *FixedClock;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool QtHost::ConfirmReplace(const std::string& path) {
  // Index 1, the "No" button, is both default and Escape choice, so dismissing the box keeps the
  // file.
  return Ask(Pick("Заменить существующий файл?\r\n", "Replace the existing file?\r\n") + path, Pick("Да/Нет", "Yes/No"),
             1) == 0;
}

bool QtHost::DisposeReplaced(const std::string& path) {
  if (Dispose) return Dispose(path);
  // A kept backup counts as success just like the trash; only Failed gives false.
  switch (PutReplacedFileAside(path)) {
    case PutAside::Trashed:
      return true;
    case PutAside::KeptAsBackup:
      Say(Message("Корзина недоступна, прежний файл сохранён рядом:\r\n",
                  "No trash could be used; the old file was kept as:\r\n") +
          Message::Verbatim(path + ".bak"));
      return true;
    case PutAside::Failed:
      break;
  }
  return false;
}
