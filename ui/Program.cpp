#include "Program.h"

#include <QApplication>
#include <QIcon>

#include "AppInfo.h"

namespace ui {

Program::Program(char separator) : Form1(std::make_unique<TForm1>(separator)) {}

void Program::Start() {
  Form1->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  Form2 = new TForm2(*Form1);
  Form3 = new TForm3(*Form1);
  Form4 = new TForm4(Form1.get());
  Form1->SetDialogs(Form2, Form3, Form4);
}

void InitialiseApplication() {
  // No display name: Qt would append it to every window's caption.
  QCoreApplication::setApplicationName(QStringLiteral("lorvena"));
  QGuiApplication::setDesktopFileName(QStringLiteral("lorvena"));
  // One small picture, given with its size so that nothing is decoded
  // before the window is shown; the desktop's menus take the large ones
  // from the icon theme.
  QIcon icon;
  icon.addFile(QStringLiteral(":/lorvena/lorvena-48.png"), QSize(48, 48));
  QApplication::setWindowIcon(icon);
  InstallFontSubstitutes();
}

}  // namespace ui
