// What the program keeps from one run to the next: the answer's font as
// «Настройки» set it, both matrices' sizes and texts, the chosen operation
// and the last typed expressions. Kept in the user's configuration folder
// on Linux ($XDG_CONFIG_HOME/lorvena/lorvena.conf, else
// ~/.config/lorvena/lorvena.conf), under the user's registry key on
// Windows (HKEY_CURRENT_USER\Software\lorvena\lorvena).
//
// Read when the main window is made, written when it closes. What cannot
// be read (a damaged or unreadable file, a value out of its range) is
// ignored as a whole, said in one line on standard error, and the window
// opens as designed; its next close writes a sound store in its place.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "Calculator.h"

namespace ui {

// The answer's font as chosen in «Настройки»: what was never chosen stays
// as designed (no size, no face).
struct AnswerFontChoice {
  int points = 0;  // the size on the dialog's scale, 8..25; 0 while never set
  QString face;    // the face's name as the dialog lists it; empty while never chosen
  bool bold = false;
  bool italic = false;
};

// The main window's inputs as they were when it closed.
struct KeptInputs {
  std::array<QString, 4> sizes;                 // aa, bb, aa2, bb2
  std::array<QString, core::kCellCount> cells;  // z11..z66, then q11..q66, in reading order
  int operation = 0;                            // the chosen item, -1 for a typed text
  QString operationText;                        // what the selector's field shows
};

class Settings {
 public:
  // How many typed expressions are kept, the latest first.
  static constexpr int kExpressions = 10;

  // Reads the store again: called when the main window is made.
  static void Read();
  // What Read() found; nothing where nothing was kept, or what was kept
  // could not be read.
  static const std::optional<KeptInputs>& Inputs();
  static const AnswerFontChoice& AnswerFont();
  static void SetAnswerFont(const AnswerFontChoice& font);
  // The typed expressions, the latest first; at most kExpressions are kept.
  static const QStringList& Expressions();
  static void SetExpressions(const QStringList& expressions);

  // Writes the store: the inputs given, the answer's font and the
  // expressions as set. A failure is said in one line on standard error.
  static void Keep(const KeptInputs& inputs);
  // Removes what was kept (--reset): the next start is as designed.
  static void Remove();

  // Where the store is: the file's path, or the registry key.
  static QString Place();
};

}  // namespace ui
