#include "WindowPlacement.h"

#include <QBasicTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "Fonts.h"

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h.
#include <dwmapi.h>
#endif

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
// window, a moment later, and it may move the window as it frames it (its
// own placement, a caption above the top of the screen): the size and
// place are set again then, and checked a few times more until the frame
// is where it belongs, the whole window, caption included, inside the area
// (rounding at a fractional scale can leave it a few pixels out). Framing
// moves the window, so the frame is looked for at each move; a few looks at
// growing intervals cover a window manager that frames without moving, and
// with none at all (a bare X server) the wait ends after three seconds,
// having woken the program a handful of times.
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
      // The frame's width in pixels rounds at a fractional scale: a pixel
      // of room against the area's far edges keeps the whole frame inside.
      if (screen && screen->devicePixelRatio() != std::floor(screen->devicePixelRatio()))
        roundedArea_ = area.adjusted(0, 0, -1, -1);
      else
        roundedArea_ = area;
      placed_ = PlaceInside(QRect(place_, outer_), area);
      const QMargins frame = Frame(window);
      Apply(window, frame);
      if (!frame.isNull()) {
        FitTheNativeFrame(window);
        return Done();
      }
      // Waiting for the window manager's frame, for a while.
      interval_ = 20;
      waited_ = 0;
      timer_.start(interval_, this);
    } else if (timer_.isActive() && !framed_ && event->type() == QEvent::Move) {
      LookForTheFrame();
    }
    return false;
  }

  void timerEvent(QTimerEvent* event) override {
    if (event->timerId() != timer_.timerId()) return;
    waited_ += interval_;
    if (framed_) {
      Settle();
      return;
    }
    if (LookForTheFrame()) return;
    if (waited_ >= 3000) {
      Done();
      return;
    }
    interval_ = std::min(2 * interval_, 3000 - waited_);
    timer_.start(interval_, this);
  }

 private:
  // Framed: the frame comes off the size, and the window goes where it was
  // put, wherever the window manager moved it meanwhile.
  bool LookForTheFrame() {
    auto* window = static_cast<QWidget*>(parent());
    const QMargins frame = Frame(window);
    if (frame.isNull()) return false;
    framed_ = true;
    placed_ = PlaceInside(QRect(place_, outer_), roundedArea_);
    Apply(window, frame);
    corrections_ = 0;
    interval_ = 50;
    timer_.start(interval_, this);
    return true;
  }
  // The frame where it belongs, or set right again, a few times at most;
  // the user's own moves come later than that.
  void Settle() {
    auto* window = static_cast<QWidget*>(parent());
    const QRect outer = window->frameGeometry();
    if (outer == placed_ || corrections_ >= 3) {
      Done();
      return;
    }
    ++corrections_;
    window->resize(window->size() + placed_.size() - outer.size());
    window->move(placed_.topLeft());
    timer_.start(interval_, this);
  }
  // The frame as Windows draws it can be a few pixels larger than the one
  // Qt reckons with: under Wine at 150 % the bottom border went 5 pixels
  // into the taskbar. The window's outer rectangle as Windows has it is
  // brought inside the monitor's work area (the screen less the taskbar),
  // in the screen's own pixels: made smaller where it is larger than the
  // area, then moved in.
  static void FitTheNativeFrame(QWidget* window) {
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HWND>(window->winId());
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& area = monitor.rcWork;
    const qreal ratio = window->devicePixelRatioF();
    const auto logical = [ratio](long pixels) { return static_cast<int>(std::ceil(pixels / ratio)); };
    for (int attempt = 0; attempt < 3; ++attempt) {
      // The frame as drawn, where DWM gives it (Windows 10 leaves a few
      // pixels of resize border unseen outside it; Wine gives none).
      RECT outer{};
      if (DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof outer) != S_OK &&
          !GetWindowRect(handle, &outer))
        return;
      const long wider = (outer.right - outer.left) - (area.right - area.left);
      const long higher = (outer.bottom - outer.top) - (area.bottom - area.top);
      if (wider > 0 || higher > 0) {
        window->resize(window->size() -
                       QSize(wider > 0 ? logical(wider) : 0, higher > 0 ? logical(higher) : 0));
        continue;
      }
      const long right = std::max(0L, outer.right - area.right), left = std::max(0L, area.left - outer.left);
      const long below = std::max(0L, outer.bottom - area.bottom), above = std::max(0L, area.top - outer.top);
      if (right == 0 && left == 0 && below == 0 && above == 0) return;
      window->move(window->pos() + QPoint(logical(left) - logical(right), logical(above) - logical(below)));
    }
#else
    (void)window;
#endif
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
  QRect roundedArea_;
  QRect placed_;
  bool shown_ = false;
  bool framed_ = false;
  int corrections_ = 0;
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
