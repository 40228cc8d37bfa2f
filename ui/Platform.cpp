#include "Platform.h"

#include <QCoreApplication>

#ifndef _WIN32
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

#endif

}  // namespace ui
