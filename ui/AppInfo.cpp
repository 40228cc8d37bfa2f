#include "AppInfo.h"

#include <QDir>
#include <QEvent>
#include <QWindow>

namespace ui {

void InstallFontSubstitutes() {
  // A sans-serif face with Cyrillic of about the same width; used only where
  // the system has no face of that name.
  QFont::insertSubstitutions(kSansSerif, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                          QStringLiteral("DejaVu Sans")});
}

QString ReadmePath(const QString& programFolder) {
#ifdef Q_OS_WIN
  return QDir::toNativeSeparators(QDir::cleanPath(programFolder + QStringLiteral("/README.md")));
#else
  return QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/lorvena/README.md"));
#endif
}

QFont PixelFont(const QString& family, int pixels, bool bold, bool italic) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace ui

namespace ui {

namespace {

// resize() sets the size inside the frame. When the window is first shown
// and the window system knows its frame (Windows always does; an X11 window
// manager only once it has framed the window), the frame is taken off so
// that the outer size is the designed one.
class OuterSize : public QObject {
 public:
  OuterSize(QWidget* window, QSize outer) : QObject(window), outer_(outer) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      auto* window = static_cast<QWidget*>(watched);
      if (QWindow* handle = window->windowHandle()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull()) window->resize(outer_ - QSize(m.left() + m.right(), m.top() + m.bottom()));
      }
      window->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QSize outer_;
};

}  // namespace

void SetUpWindow(QWidget* window, const char* name, const QString& caption, QPoint place, QSize size) {
  window->setObjectName(QLatin1String(name));
  window->setWindowTitle(caption);
  window->setFont(PixelFont(kSansSerif, 11));
  window->move(place);
  window->resize(size);
  new OuterSize(window, size);
}

}  // namespace ui
