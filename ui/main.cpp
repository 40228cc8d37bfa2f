#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CommandLine.h"
#include "Platform.h"
#include "Program.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace {

QStringList Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  QStringList arguments;
#ifdef _WIN32
  // As typed, in UTF-16: argv holds them in the ANSI code page, which has
  // no Cyrillic letters on most systems («Крамер» would be lost).
  int count = 0;
  if (wchar_t** typed = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(typed[i]);
    LocalFree(typed);
    return arguments;
  }
#endif
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Qt ends the process with a core dump, in English, when it finds no window
// system to open the windows on (no display, a display that does not
// answer). While the application object is being made, its messages wait:
// such an end says so in Russian and gives status 1; otherwise they go out
// as always once it stands.
struct Waiting {
  QtMsgType type;
  QString message;
  QByteArray file, function, category;
  int line;
};
QtMessageHandler qtHandler = nullptr;
std::vector<Waiting> waiting;

void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    waiting.push_back({type, message, context.file, context.function, context.category, context.line});
    return;
  }
  const QByteArray display = qgetenv("DISPLAY");
  std::fprintf(stderr,
               "lorvena: окно программы открыть негде: нет связи с графическим дисплеем%s%s.\n"
               "Программе нужен графический сеанс (переменная DISPLAY или WAYLAND_DISPLAY).\n",
               display.isEmpty() ? "" : " ", display.constData());
  std::fflush(stderr);
  std::_Exit(1);
}

void StartedAfterAll() {
  qInstallMessageHandler(qtHandler);
  for (const Waiting& w : waiting) {
    const auto text = [](const QByteArray& b) { return b.isNull() ? nullptr : b.constData(); };
    const QMessageLogContext context(text(w.file), w.line, text(w.function), text(w.category));
    qtHandler(w.type, context, w.message);
  }
  waiting.clear();
}

}  // namespace

int main(int argc, char** argv) {
  ui::CatchTerminationSignals();
  // --help, --version and --solve need no window, and no display.
  if (const auto outcome = ui::ReadCommandLine(Arguments(argc, argv))) return ui::Report(*outcome);
  qtHandler = qInstallMessageHandler(WhileStarting);
  QApplication app(argc, argv);
  StartedAfterAll();
  ui::InitialiseApplication();
  ui::QuitOnTerminationSignal();
  ui::Program program;
  program.Start();
  // A signal that came while the windows were being built.
  if (ui::TerminationRequested()) return 0;
  return app.exec();
}
