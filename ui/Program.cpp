#include "Program.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "AppInfo.h"
#include "Platform.h"

namespace ui {

Program::Program(char separator) : Form1(std::make_unique<TForm1>(separator)) {}

void Program::Start() {
  Form1->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Decoding the icon waits until the window is on the screen.
  QTimer::singleShot(0, Form1.get(), [] { SetApplicationIcon(); });
}

void InitialiseApplication() {
  // No display name: Qt would append it to every window's caption.
  QCoreApplication::setApplicationName(QStringLiteral("lorvena"));
  QGuiApplication::setDesktopFileName(QStringLiteral("lorvena"));
  InstallFontSubstitutes();
  LoadQtTranslation();
  FailWritesPastTheSizeLimit();
}

void SetApplicationIcon() {
  if (!QApplication::windowIcon().isNull()) return;
  // Decoded when added, so added once the main window is on the screen: the
  // window system shows it a moment later. The second picture is for
  // screens of twice the density; the desktop's menus take the large ones
  // from the icon theme.
  QIcon icon;
  icon.addFile(QStringLiteral(":/lorvena/lorvena-48.png"), QSize(48, 48));
  icon.addFile(QStringLiteral(":/lorvena/lorvena-96.png"), QSize(96, 96));
  QApplication::setWindowIcon(icon);
}

bool LoadQtTranslation() {
  // Qt's own texts (the text boxes' menus, the standard buttons) in Russian,
  // as the rest of the interface: beside the program where the Windows
  // download puts them, else where this Qt keeps its translations. Without
  // the file Qt's English texts stay.
  static QTranslator* translator = nullptr;
  if (translator) return true;
  auto* candidate = new QTranslator(QCoreApplication::instance());
  const QStringList folders = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  for (const QString& folder : folders) {
    if (candidate->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(candidate);
      translator = candidate;
      return true;
    }
  }
  delete candidate;
  return false;
}

}  // namespace ui
