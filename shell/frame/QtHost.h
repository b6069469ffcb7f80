// The desktop app's Host: message boxes owned by the window with its title as caption, questions
// with the buttons of a "/"-separated text, progress as the caption of the control that the
// running command names, and replaced files sent to the user's trash (else kept as NAME.bak,
// and said so). A MessageSink (tests) takes messages and questions instead of modal boxes.
#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Host.h"

#include <QAbstractButton>
class QWidget;

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Message(const std::string& caption, const std::string& text) = 0;
  virtual int Question(const std::string& caption, const std::string& text, const std::vector<std::string>& buttons,
                       int defaultIndex) = 0;
};

class QtHost : public Host {
 public:
  explicit QtHost(QWidget* owner) : owner_(owner) {}

  UiLanguage Language() const override { return language_; }
  void SetLanguage(UiLanguage language) { language_ = language; }
  void ShowMessage(const std::string& text) override;
  int Ask(const std::string& text, const std::string& buttons, int defaultIndex) override;
  void ShowProgress(const std::string& caption) override;
  uint64_t Clock() override;
  bool ConfirmReplace(const std::string& path) override;
  bool DisposeReplaced(const std::string& path) override;

  // The control whose caption shows progress (nullptr: none); set by a busy scope.
  void SetProgressControl(QAbstractButton* control);
  QAbstractButton* ProgressControl() const { return progress_; }

  void SetSink(MessageSink* sink) { sink_ = sink; }
  std::optional<uint64_t> FixedClock;
  // Replaces the trash (tests keep replaced files beside the new ones).
  std::function<bool(const std::string& path)> Dispose;
  // Called after each progress step's events were processed (tests press STOP here).
  std::function<void(const std::string& caption)> OnProgress;

 private:
  QWidget* owner_;
  QPointer<QAbstractButton> progress_;
  MessageSink* sink_ = nullptr;
  UiLanguage language_ = UiLanguage::Russian;
};

// The problems as one message, a line each; nothing when there are none.
void ShowProblems(Host& host, const std::vector<Message>& problems);

// Line breaks of texts made on Windows ("\r\n") as plain "\n".
std::string PlainLineBreaks(const std::string& text);
