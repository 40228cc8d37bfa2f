#include <QApplication>

#include "Platform.h"
#include "Program.h"

int main(int argc, char** argv) {
  ui::CatchTerminationSignals();
  QApplication app(argc, argv);
  ui::InitialiseApplication();
  ui::QuitOnTerminationSignal();
  ui::Program program;
  program.Start();
  // A signal that came while the windows were being built.
  if (ui::TerminationRequested()) return 0;
  return app.exec();
}
