#include <QApplication>

#include "CommandLine.h"
#include "Platform.h"
#include "Program.h"

namespace {

QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  ui::CatchTerminationSignals();
  // --help and --version need no window, and no display.
  if (const auto outcome = ui::ReadCommandLine(Arguments(argc, argv))) return ui::Report(*outcome);
  QApplication app(argc, argv);
  ui::InitialiseApplication();
  ui::QuitOnTerminationSignal();
  ui::Program program;
  program.Start();
  // A signal that came while the windows were being built.
  if (ui::TerminationRequested()) return 0;
  return app.exec();
}
