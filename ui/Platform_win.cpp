// Windows: no termination signals to catch, the parent's console or the
// redirected output for the terminal, a message box where there is neither.
#include <QCoreApplication>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Platform.h"

namespace ui {

// Windows ends a windowed program through its windows' messages, which Qt
// handles already.
void CatchTerminationSignals() {}
void QuitOnTerminationSignal() {}
bool TerminationRequested() { return false; }
// Windows has no file-size signal: such a write fails with its error code.
void FailWritesPastTheSizeLimit() {}

bool WriteToTerminal(const QString& text, bool toErrors) {
  // A windowed program has no console of its own; it writes to its parent's
  // console when there is one, and otherwise to whatever its output is
  // redirected to.
  const DWORD which = toErrors ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  HANDLE out = GetStdHandle(which);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
    out = GetStdHandle(which);
  // Nowhere to write is no failure of the write.
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return true;
  DWORD done = 0;
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode))
    return WriteConsoleW(out, reinterpret_cast<const wchar_t*>(text.utf16()), static_cast<DWORD>(text.size()),
                         &done, nullptr) != 0;
  const QByteArray bytes = text.toUtf8();
  return WriteFile(out, bytes.constData(), static_cast<DWORD>(bytes.size()), &done, nullptr) != 0 &&
         done == static_cast<DWORD>(bytes.size());
}

QString LastWriteError() { return QStringLiteral("код %1").arg(GetLastError()); }

bool HasTerminal() {
  // A windowed program has no console of its own. Its answer goes to the
  // console it was started from or to where its output is redirected;
  // started from Explorer (a double click, a file dragged onto it, "Open
  // with") it has neither.
  for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return true;
  }
  return AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED;
}

void ShowInMessageBox(const QString& caption, const QString& text, bool error) {
  MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(text.utf16()), reinterpret_cast<LPCWSTR>(caption.utf16()),
              MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION) | MB_SETFOREGROUND);
}

}  // namespace ui
