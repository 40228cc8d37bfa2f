#include "Platform.h"

#include <QCoreApplication>
#include <cstdio>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ui {

#ifdef _WIN32

// Windows ends a windowed program through its windows' messages, which Qt
// handles already.
void CatchTerminationSignals() {}
void QuitOnTerminationSignal() {}
bool TerminationRequested() { return false; }

void WriteToTerminal(const QString& text, bool toErrors) {
  // A windowed program has no console of its own; it writes to its parent's
  // console when there is one, and otherwise to whatever its output is
  // redirected to.
  const DWORD which = toErrors ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  HANDLE out = GetStdHandle(which);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) out = GetStdHandle(which);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD done = 0;
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, reinterpret_cast<const wchar_t*>(text.utf16()), static_cast<DWORD>(text.size()), &done, nullptr);
  } else {
    const QByteArray bytes = text.toUtf8();
    WriteFile(out, bytes.constData(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  }
}

#else

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t terminationRequested = 0;

// Only async-signal-safe work here: a flag, and one byte into the pipe that
// wakes the event loop.
void OnSignal(int) {
  terminationRequested = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe[0], &byte, 1);
}

}  // namespace

void CatchTerminationSignals() {
  if (signalPipe[0] >= 0) return;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void QuitOnTerminationSignal() {
  CatchTerminationSignals();
  if (signalPipe[1] < 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = read(signalPipe[1], &byte, 1);
    // Does nothing while no event loop runs yet; TerminationRequested()
    // covers that time.
    QCoreApplication::quit();
  });
}

bool TerminationRequested() { return terminationRequested != 0; }

void WriteToTerminal(const QString& text, bool toErrors) {
  const QByteArray bytes = text.toUtf8();
  std::FILE* stream = toErrors ? stderr : stdout;
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  std::fflush(stream);
}

#endif

}  // namespace ui
