// What every window of the program shares: the application title and the
// fonts, named by face and character height in pixels.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace ui {

// The caption of every error box.
inline const QString kAppTitle = QStringLiteral("Лорвена");

// The faces the windows ask for. "Times New Roman" and "Courier New" resolve
// to metric-compatible faces where they are not installed (fontconfig's
// aliases, fonts-liberation); "MS Sans Serif" gets its substitute from
// InstallFontSubstitutes().
inline const QString kSansSerif = QStringLiteral("MS Sans Serif");
inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kCourier = QStringLiteral("Courier New");

// Call once, before the first window is created.
void InstallFontSubstitutes();

// Name, caption, place and outer size of a window, with the windows' default
// font ("MS Sans Serif" at 11 pixels). Shown, the window keeps that place and
// size where they fit in the available area of its screen; see PlaceInside.
void SetUpWindow(QWidget* window, const char* name, const QString& caption, QPoint place, QSize size);

// The designed outer rectangle as it opens in the available area: as it is
// where it fits, else moved in just as far as needed, and where its size
// does not fit either, as large as the area in that direction.
QRect PlaceInside(QRect designed, const QRect& area);

// The user guide's page for the program whose executable lies in
// `programFolder`, in the system's own spelling: the guide lies where the
// build installs it relative to the program (beside it on Windows, in the
// documentation folder elsewhere), and the build tree keeps a copy at the
// same place relative to the program it builds.
QString GuidePath(const QString& programFolder);

// The face a window asking for `family` is drawn in: that face where the
// system has it, else the metric-compatible Liberation face where that is
// installed, else `family` for the system to substitute.
QString DrawnFace(const QString& family);

// `family`'s drawn face at a character height in pixels.
QFont PixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);

}  // namespace ui
