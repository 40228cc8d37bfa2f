#include <QApplication>

#include "Platform.h"
#include "Program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::InitialiseApplication();
  ui::QuitOnTerminationSignal();
  ui::Program program;
  program.Start();
  return app.exec();
}
