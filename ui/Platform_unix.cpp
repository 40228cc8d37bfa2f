// POSIX: termination signals through a socket pair into the event loop,
// writes past the file-size limit as errors, and the terminal's streams.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "Platform.h"

namespace ui {

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t terminationRequested = 0;

int lastWriteError = 0;

// Only async-signal-safe work here: a flag, and one byte into the pipe that
// wakes the event loop. The pipe never blocks: once it is full (a burst of
// signals while the program is already ending) the byte is dropped, the flag
// says enough. errno is the interrupted code's, and stays so.
void OnSignal(int) {
  const int savedErrno = errno;
  terminationRequested = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe[0], &byte, 1);
  errno = savedErrno;
}

}  // namespace

void CatchTerminationSignals() {
  if (signalPipe[0] >= 0) return;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) return;
  // Never in the place of a closed standard stream: output meant for it
  // would go into the pipe instead of failing.
  for (int& end : signalPipe) {
    if (end > 2) continue;
    const int moved = fcntl(end, F_DUPFD_CLOEXEC, 3);
    if (moved < 0) continue;
    close(end);
    end = moved;
  }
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
    // Everything that came, at once: the notifier wakes again for nothing else.
    char bytes[256];
    while (read(signalPipe[1], bytes, sizeof bytes) > 0) {
    }
    // Does nothing while no event loop runs yet; TerminationRequested()
    // covers that time.
    QCoreApplication::quit();
  });
}

bool TerminationRequested() { return terminationRequested != 0; }

void FailWritesPastTheSizeLimit() {
  // By default a write past the file-size limit (ulimit -f) kills the
  // process; ignored, the write fails with EFBIG and the save reports it.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool WriteToTerminal(const QString& text, bool toErrors) {
  const QByteArray bytes = text.toUtf8();
  std::FILE* stream = toErrors ? stderr : stdout;
  errno = 0;
  const std::size_t written =
      std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  const bool flushed = std::fflush(stream) == 0;
  if (written == static_cast<std::size_t>(bytes.size()) && flushed && !std::ferror(stream)) return true;
  lastWriteError = errno;
  return false;
}

QString LastWriteError() {
  return lastWriteError ? QString::fromLocal8Bit(std::strerror(lastWriteError))
                        : QStringLiteral("неизвестная ошибка");
}

// Started from a terminal or not, the standard streams are where the
// answer goes.
bool HasTerminal() { return true; }

void ShowInMessageBox(const QString&, const QString&, bool) {}

}  // namespace ui
