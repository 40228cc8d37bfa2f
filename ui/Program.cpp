#include "Program.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "AppInfo.h"

namespace ui {

Program::Program(char separator) : Form1(std::make_unique<TForm1>(separator)) {}

namespace {

// Runs `then` once, right after the window's first paint has been handed to
// the window system.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == parent()) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), then_);
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void Program::Start() {
  // The application icon and the dialogs come as soon as the main window is
  // on the screen, or earlier if a command asks for a dialog before that.
  Form1->SetDialogMaker([this] { BuildDialogs(); });
  new AfterFirstPaint(Form1.get(), [this] { BuildDialogs(); });
  Form1->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Program::BuildDialogs() {
  if (Form2) return;
  SetApplicationIcon();
  Form2 = new TForm2(*Form1);
  Form3 = new TForm3(*Form1);
  Form4 = new TForm4(Form1.get());
  Form1->SetDialogs(Form2, Form3, Form4);
}

void InitialiseApplication() {
  // No display name: Qt would append it to every window's caption.
  QCoreApplication::setApplicationName(QStringLiteral("lorvena"));
  QGuiApplication::setDesktopFileName(QStringLiteral("lorvena"));
  InstallFontSubstitutes();
  LoadQtTranslation();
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
