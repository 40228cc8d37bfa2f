#include "WindowPlacement.h"

#include <QBasicTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>

#include "Fonts.h"

namespace ui {

namespace {

// A window opens at its designed place and outer size where that fits in
// the available area of its screen (the screen less panels and task bars);
// where only the size fits, it is moved in just as far as needed; where the
// size does not fit either, it takes the available area in that direction
// (the main window's answer area then gives up height, and its client area
// scrolls only where that is not enough). resize() sets the size
// inside the frame, so the frame is taken off. Windows knows the frame at
// the first showing; an X11 window manager only once it has framed the
// window, a moment later: the size is set again then, once, unless the
// window was moved or resized meanwhile. Framing moves the window, so the
// frame is looked for at each move; a few looks at growing intervals cover
// a window manager that frames without moving, and with none at all (a
// bare X server) the wait ends after three seconds, having woken the
// program a handful of times.
class Placement : public QObject {
 public:
  Placement(QWidget* window, QPoint place, QSize outer) : QObject(window), place_(place), outer_(outer) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != parent()) return false;
    if (event->type() == QEvent::Show && !shown_) {
      shown_ = true;
      auto* window = static_cast<QWidget*>(watched);
      QScreen* screen = QGuiApplication::screenAt(place_);
      if (!screen) screen = window->screen();
      const QRect area = screen ? screen->availableGeometry() : QRect(place_, outer_);
      placed_ = PlaceInside(QRect(place_, outer_), area);
      const QMargins frame = Frame(window);
      Apply(window, frame);
      if (!frame.isNull()) return Done();
      // Waiting for the window manager's frame, for a while.
      interval_ = 20;
      waited_ = 0;
      timer_.start(interval_, this);
    } else if (timer_.isActive() && event->type() == QEvent::Move) {
      LookForTheFrame();
    }
    return false;
  }

  void timerEvent(QTimerEvent* event) override {
    if (event->timerId() != timer_.timerId()) return;
    waited_ += interval_;
    if (LookForTheFrame()) return;
    if (waited_ >= 3000) {
      Done();
      return;
    }
    interval_ = std::min(2 * interval_, 3000 - waited_);
    timer_.start(interval_, this);
  }

 private:
  // Framed, and still where it was put: the frame comes off the size now,
  // and the wait is over.
  bool LookForTheFrame() {
    auto* window = static_cast<QWidget*>(parent());
    const QMargins frame = Frame(window);
    if (frame.isNull()) return false;
    timer_.stop();  // the moves that follow are this one's own
    if (window->size() == placed_.size() && window->frameGeometry().topLeft() == placed_.topLeft())
      Apply(window, frame);
    Done();
    return true;
  }
  static QMargins Frame(QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
  }
  void Apply(QWidget* window, const QMargins& m) {
    window->resize(placed_.size() - QSize(m.left() + m.right(), m.top() + m.bottom()));
    window->move(placed_.topLeft());
  }
  bool Done() {
    timer_.stop();
    parent()->removeEventFilter(this);
    deleteLater();
    return false;
  }

  QPoint place_;
  QSize outer_;
  QRect placed_;
  bool shown_ = false;
  QBasicTimer timer_;
  int interval_ = 0;
  int waited_ = 0;
};

}  // namespace

void SetUpWindow(QWidget* window, const char* name, const QString& caption, QPoint place, QSize size) {
  window->setObjectName(QLatin1String(name));
  window->setWindowTitle(caption);
  window->setFont(PixelFont(kSansSerif, 11));
  window->move(place);
  window->resize(size);
  new Placement(window, place, size);
}

QRect PlaceInside(QRect designed, const QRect& area) {
  designed.setSize(designed.size().boundedTo(area.size()));
  designed.moveLeft(std::clamp(designed.left(), area.left(), area.left() + area.width() - designed.width()));
  designed.moveTop(std::clamp(designed.top(), area.top(), area.top() + area.height() - designed.height()));
  return designed;
}

}  // namespace ui
