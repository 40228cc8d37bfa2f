// The command line: --help and --version print and end the program before
// any window exists (no display is needed for them); an unknown option or an
// argument is refused the same way. Qt's own options (-platform, -style, …)
// are left to Qt.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

struct CommandLineOutcome {
  int status = 0;
  QString out;    // for standard output
  QString error;  // for standard error
};

// What the arguments (the program's name first) ask for: nothing, when the
// windows are to open; otherwise what to print and the exit status.
std::optional<CommandLineOutcome> ReadCommandLine(const QStringList& arguments);

// Prints the outcome and gives its status.
int Report(const CommandLineOutcome& outcome);

}  // namespace ui
