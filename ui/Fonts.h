// The fonts of the windows: the three faces they are designed in, named by
// face and character height in pixels, and the face each is drawn in here.
#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The faces the windows are designed in. Where the system lacks one, its
// metric-compatible Liberation face is drawn instead (DrawnFace), and where
// that is missing too, "MS Sans Serif" gets the substitutes of
// InstallFontSubstitutes().
inline const QString kSansSerif = QStringLiteral("MS Sans Serif");
inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kCourier = QStringLiteral("Courier New");

// Call once, before the first window is created.
void InstallFontSubstitutes();

// The face a window asking for `family` is drawn in: that face where the
// system has it, else the metric-compatible Liberation face where that is
// installed, else `family` for the system to substitute.
QString DrawnFace(const QString& family);

// `family`'s drawn face at a character height in pixels.
QFont PixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);

}  // namespace ui
