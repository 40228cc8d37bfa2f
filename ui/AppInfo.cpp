#include "AppInfo.h"

#include <QBasicTimer>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QHash>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>

namespace ui {

void InstallFontSubstitutes() {
  // A sans-serif face with Cyrillic of about the same width; used only where
  // the system has no face of that name.
  QFont::insertSubstitutions(kSansSerif, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                          QStringLiteral("DejaVu Sans")});
}

#ifndef LORVENA_GUIDE_FROM_PROGRAM
#error "LORVENA_GUIDE_FROM_PROGRAM comes from the CMake project"
#endif

QString GuidePath(const QString& programFolder) {
  return QDir::toNativeSeparators(QDir::cleanPath(programFolder + QStringLiteral("/" LORVENA_GUIDE_FROM_PROGRAM "/index.html")));
}

QString DrawnFace(const QString& family) {
  // Looked up once a face: every request for a face the system lacks costs
  // the system's alias matching anew (fontconfig's substitution and sort),
  // and the windows ask for their three faces at a dozen sizes.
  static QHash<QString, QString> drawn;
  const auto known = drawn.constFind(family);
  if (known != drawn.constEnd()) return *known;
  // Where the face itself is missing, the metric-compatible Liberation face
  // stands in (fontconfig's own alias on Linux; on a Windows without the
  // classic faces, or a bare Wine prefix, the system has none of its own).
  const QString standIn = family == kTimes      ? QStringLiteral("Liberation Serif")
                          : family == kCourier  ? QStringLiteral("Liberation Mono")
                          : family == kSansSerif ? QStringLiteral("Liberation Sans")
                                                 : QString();
  // The installed faces by name; hasFamily() would match each name against
  // the system's aliases first, at the cost this saves.
  static const QStringList installed = QFontDatabase::families();
  const auto has = [](const QString& name) { return installed.contains(name, Qt::CaseInsensitive); };
  QString face = family;
  if (!standIn.isEmpty() && !has(family) && has(standIn)) face = standIn;
  drawn.insert(family, face);
  return face;
}

QFont PixelFont(const QString& family, int pixels, bool bold, bool italic) {
  QFont font(DrawnFace(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace ui

namespace ui {

namespace {

// A window opens at its designed place and outer size where that fits in
// the available area of its screen (the screen less panels and task bars);
// where only the size fits, it is moved in just as far as needed; where the
// size does not fit either, it takes the available area in that direction
// (the main window's client area then scrolls). resize() sets the size
// inside the frame, so the frame is taken off. Windows knows the frame at
// the first showing; an X11 window manager only once it has framed the
// window, a moment later: the size is set again then, once, unless the
// window was moved or resized meanwhile.
class Placement : public QObject {
 public:
  Placement(QWidget* window, QPoint place, QSize outer) : QObject(window), place_(place), outer_(outer) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent() && !shown_) {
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
      timer_.start(20, this);
      waited_ = 0;
    }
    return false;
  }

  void timerEvent(QTimerEvent* event) override {
    if (event->timerId() != timer_.timerId()) return;
    auto* window = static_cast<QWidget*>(parent());
    const QMargins frame = Frame(window);
    // Framed, and still where it was put: the frame comes off the size now.
    if (!frame.isNull()) {
      if (window->size() == placed_.size() && window->frameGeometry().topLeft() == placed_.topLeft())
        Apply(window, frame);
      Done();
      return;
    }
    if (++waited_ * 20 >= 3000) Done();
  }

 private:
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
