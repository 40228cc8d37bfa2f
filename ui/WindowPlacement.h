// Where each window opens: its name, caption, designed place and outer
// size, fitted to the screen it opens on.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace ui {

// Name, caption, place and outer size of a window, with the windows' default
// font ("MS Sans Serif" at 11 pixels). Shown, the window keeps that place and
// size where they fit in the available area of its screen; see PlaceInside.
void SetUpWindow(QWidget* window, const char* name, const QString& caption, QPoint place, QSize size);

// The designed outer rectangle as it opens in the available area: as it is
// where it fits, else moved in just as far as needed, and where its size
// does not fit either, as large as the area in that direction.
QRect PlaceInside(QRect designed, const QRect& area);

}  // namespace ui
