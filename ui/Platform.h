// What the program needs from the operating system beyond Qt and the
// standard library. POSIX code lives in Platform.cpp only, beside its
// Windows branch.
#pragma once

namespace ui {

// SIGTERM and SIGINT (a session logging out, Ctrl+C in a terminal) end the
// event loop as closing the main window does, instead of killing the
// process. Call once, after the application object exists.
void QuitOnTerminationSignal();

}  // namespace ui
