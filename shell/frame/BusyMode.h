// Busy mode: while a long command runs and processes events, only its STOP button, scrolling
// and page switching reach the window; every other input and every command is refused, so no
// handler can free or change an object that the running command uses.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QAbstractButton;
class QtHost;
class QWidget;

class BusyMode : public QObject {
  Q_OBJECT
 public:
  explicit BusyMode(QtHost& host) : host_(host) {}

  bool IsBusy() const { return busy_; }

  // One long command. While it lives, progress shows as progressControl's caption and only the
  // allowed widgets take input; stop is what STOP (and closing the window) asks for.
  class Scope {
   public:
    Scope(BusyMode& mode, QAbstractButton* progressControl, std::function<void()> stop,
          std::vector<QWidget*> allowed = {});
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    BusyMode& mode_;
  };

  // Asks the running command to stop (nothing when idle).
  void RequestStop();

 signals:
  // The long command ended.
  void Finished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool allowed(QWidget* widget) const;

  QtHost& host_;
  bool busy_ = false;
  std::function<void()> stop_;
  std::vector<QPointer<QWidget>> allowed_;
};
