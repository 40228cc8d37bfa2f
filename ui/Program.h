// The program: its main window, which lives until the program ends and
// makes each of the three dialogs the first time a command needs it.
//
// Start() shows the main window and does nothing else before its first
// paint; the application icon follows right after it.
#pragma once

#include <QColor>

#include <memory>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"

namespace ui {

class Program {
 public:
  explicit Program(char separator = LocaleSeparator());

  void Start();

  std::unique_ptr<TForm1> Form1;
};

// Application-wide settings made once before any window: names, the font
// substitutes, the Russian texts of Qt's own and the dialogs' frames.
void InitialiseApplication();

// On Wayland, where Qt draws the frames, each dialog's title row and border
// are drawn in a colour of their own, so that a dialog stands out from the
// main window under it. Nothing elsewhere.
void FrameDialogsOnWayland();
inline constexpr QColor kDialogFrame{0x3b, 0x5b, 0x8c};

// The application icon of every window; set once the main window is shown.
void SetApplicationIcon();

// Loads the Russian translation of Qt's own texts; false when there is none.
bool LoadQtTranslation();

}  // namespace ui
