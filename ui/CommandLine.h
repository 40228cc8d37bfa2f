// The command line: --help and --version print, and --solve computes
// (Solve.h), and end the program before any window exists (no display is
// needed for them); an unknown option or an argument is refused the same
// way. A Windows program started without a
// console shows the same texts in a message box. Qt's own options (-platform, -style, …)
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

// Where the outcome is shown: on the terminal (standard output and error),
// or, for a Windows program started with no console and no redirected
// output, in a message box.
enum class Presentation { Terminal, Box };
Presentation HowToReport();

// Shows the outcome where HowToReport() says, or as asked, and gives its
// status. On a Windows terminal its lines end in CR LF.
int Report(const CommandLineOutcome& outcome);
int Report(const CommandLineOutcome& outcome, Presentation presentation);

}  // namespace ui
