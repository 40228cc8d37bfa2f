// The program's four windows, created at start in this order and living
// until it ends: the main window first, then the save, settings and about
// dialogs, hidden until shown.
//
// Start() shows the main window; the dialogs are built right after its first
// paint, so that the window is there without waiting for windows nobody has
// asked for yet, or at once when a command needs one before that.
#pragma once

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
  // Sets the application icon and creates the three dialogs, in order, once.
  void BuildDialogs();

  std::unique_ptr<TForm1> Form1;
  // Owned by Form1 as their parent; created by BuildDialogs().
  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;
  TForm4* Form4 = nullptr;
};

// Application-wide settings made once before any window: names, the font
// substitutes and the Russian texts of Qt's own.
void InitialiseApplication();

// The application icon of every window; set with the dialogs.
void SetApplicationIcon();

// Loads the Russian translation of Qt's own texts; false when there is none.
bool LoadQtTranslation();

}  // namespace ui
