// What the program needs from the operating system beyond Qt and the
// standard library, one file a system: Platform_unix.cpp (POSIX) and
// Platform_win.cpp, chosen by the build.
#pragma once

#include <QString>

namespace ui {

// SIGTERM and SIGINT (a session logging out, Ctrl+C in a terminal) end the
// program as closing the main window does, instead of killing the process,
// whenever they come: CatchTerminationSignals() first thing in main(), so
// that a signal during start-up is caught too; QuitOnTerminationSignal()
// once the application object exists, to end the event loop; and
// TerminationRequested() before entering the event loop, for a signal that
// came while the windows were being built.
void CatchTerminationSignals();
void QuitOnTerminationSignal();
bool TerminationRequested();

// A write past the file-size limit fails with its error, as a full disk
// does, instead of ending the process. Called once at start.
void FailWritesPastTheSizeLimit();

// Text for the terminal the program was started from, in UTF-8 (on Windows
// the console of the parent, if there is one), to standard output or to
// standard error. False when the text could not be written all (a full
// device); LastWriteError() then says why.
bool WriteToTerminal(const QString& text, bool toErrors);
QString LastWriteError();

// Whether the program has a terminal to answer on: always on POSIX; on
// Windows a console it was started from or redirected output, which a
// program started from Explorer has not.
bool HasTerminal();
// Where there is no terminal, a message box with the caption and an error
// or information icon (Windows; nothing elsewhere).
void ShowInMessageBox(const QString& caption, const QString& text, bool error);

}  // namespace ui
