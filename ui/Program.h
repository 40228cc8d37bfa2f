// The program's four windows, created at start in this order and living
// until it ends: the main window first, then the save, settings and about
// dialogs, hidden until shown.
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

  std::unique_ptr<TForm1> Form1;
  // Owned by Form1 as their parent.
  TForm2* Form2;
  TForm3* Form3;
  TForm4* Form4;
};

// Application-wide settings made once before any window: names, icon and
// the font substitutes.
void InitialiseApplication();

}  // namespace ui
