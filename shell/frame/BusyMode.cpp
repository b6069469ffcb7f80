/*
 * Blocks user input while a long command runs. A Scope object marks the command's lifetime: it
 * stores the stop callback and the allowed widgets and installs an event filter on the
 * application, and its destructor undoes this. The filter swallows input events whose widget fails
 * the allowed check. RequestStop only calls the callback; busy mode lasts until the command itself
 * returns and its Scope dies.
 */
#include "BusyMode.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <stdexcept>

#include "QtHost.h"

BusyMode::Scope::Scope(BusyMode& mode, QAbstractButton* progressControl, std::function<void()> stop,
                       std::vector<QWidget*> allowed)
    : mode_(mode) {
  // Thrown before anything is changed, and the destructor does not run for a failed constructor,
  // so the command already running keeps its state.
  if (mode.busy_) throw std::logic_error("a long command is already running");
  mode.busy_ = true;
  mode.stop_ = std::move(stop);
  mode.allowed_.assign(allowed.begin(), allowed.end());
  mode.host_.SetProgressControl(progressControl);
  qApp->installEventFilter(&mode);
}

BusyMode::Scope::~Scope() {
  qApp->removeEventFilter(&mode_);
  mode_.host_.SetProgressControl(nullptr);
  mode_.allowed_.clear();
  mode_.stop_ = nullptr;
  mode_.busy_ = false;
  // Emitted last, so that slots already find IsBusy false and the filter gone.
  emit mode_.Finished();
}

void BusyMode::RequestStop() {
  if (busy_ && stop_) stop_();
}

// Walks up the parents, so everything inside an allowed widget is allowed too. An allowed widget
// that was deleted meanwhile leaves a null QPointer, which matches nothing.
bool BusyMode::allowed(QWidget* widget) const {
  // A message box or question that the running command opened must be answerable.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && (modal == widget || modal->isAncestorOf(widget)))
    return true;
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (qobject_cast<QScrollBar*>(w) || qobject_cast<QTabBar*>(w)) return true;
    for (const auto& allowedWidget : allowed_)
      if (allowedWidget == w) return true;
  }
  return false;
}

bool BusyMode::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Window-level deliveries pass on to their widget, which is checked then.
      auto* widget = qobject_cast<QWidget*>(watched);
      return widget && !allowed(widget);
    }
    case QEvent::MouseMove: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Moves without a pressed button pass, so hovering still works; only drags are checked.
      const bool dragging = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
      return dragging && widget && !allowed(widget);
    }
    // Shortcuts are swallowed whatever widget they were meant for, the allowed ones included.
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
      return true;
    case QEvent::Wheel: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget || allowed(widget)) return false;
      // Scrolling still works: hand the wheel to the scroll bar of the surrounding area.
      for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
          auto* wheel = static_cast<QWheelEvent*>(event);
          QScrollBar* bar = wheel->angleDelta().y() != 0 ? area->verticalScrollBar() : area->horizontalScrollBar();
          QWheelEvent copy(wheel->position(), wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
          // The copy passes through this filter again, but allowed accepts scroll bars, so it gets
          // through and does not recurse.
          if (bar && bar->isVisible()) QApplication::sendEvent(bar, &copy);
          break;
        }
      }
      return true;
    }
    default:
      return false;
  }
}
