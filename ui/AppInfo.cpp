#include "AppInfo.h"

#include <QDir>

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

void SetUpWindow(QWidget* window, const char* name, const QString& caption, QPoint place, QSize size) {
  window->setObjectName(QLatin1String(name));
  window->setWindowTitle(caption);
  window->setFont(PixelFont(kSansSerif, 11));
  window->move(place);
  window->resize(size);
}

}  // namespace ui
