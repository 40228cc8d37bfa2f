#include "Fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace ui {

void InstallFontSubstitutes() {
  // A sans-serif face with Cyrillic of about the same width; used only where
  // the system has no face of that name.
  QFont::insertSubstitutions(kSansSerif, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                          QStringLiteral("DejaVu Sans")});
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
  const QString standIn = family == kTimes       ? QStringLiteral("Liberation Serif")
                          : family == kCourier   ? QStringLiteral("Liberation Mono")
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
