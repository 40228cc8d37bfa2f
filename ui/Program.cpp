#include "Program.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>

#include "Fonts.h"
#include "Platform.h"

namespace ui {
namespace {

// On Wayland Qt draws the window frames itself, in the application's window
// colour: a dialog's title row and border then look like part of the main
// window under it. The frame takes its colours from the application's
// palette when the dialog's window is shown, so for that moment the palette
// has a frame colour of its own; it is back before anything is painted.
class DialogFrames : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A widget hears of its showing just before its window is shown.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || pending_) return false;
    pending_ = true;
    const QPalette normal = QGuiApplication::palette();
    QPalette framed = normal;
    framed.setColor(QPalette::Window, kDialogFrame);
    framed.setColor(QPalette::WindowText, Qt::white);
    framed.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xc8, 0xd2, 0xe6));
    QMetaObject::invokeMethod(
        this,
        [this, normal] {
          QApplication::setPalette(normal);
          pending_ = false;
        },
        Qt::QueuedConnection);
    QApplication::setPalette(framed);
    return false;
  }

 private:
  bool pending_ = false;
};

}  // namespace

void FrameDialogsOnWayland() {
  static DialogFrames* frames = nullptr;
  if (frames || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  frames = new DialogFrames(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(frames);
}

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
  FrameDialogsOnWayland();
  // Qt paints a fill more than about a hundred lines tall in parts of 64
  // lines on its global thread pool, starting a thread for each part (up
  // to one a core) and waiting for them: for these small windows that is
  // more work than the fill itself, and the threads are started during
  // start-up. One helper thread does the same parts.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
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
    if (candidate->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(candidate);
      translator = candidate;
      return true;
    }
  }
  delete candidate;
  return false;
}

}  // namespace ui
