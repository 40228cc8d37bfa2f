// What the window tests share: driving modal windows while the code that
// opened them waits in exec(), and typing into fields as a user does.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "Fonts.h"
#include "Program.h"
#include "Settings.h"

namespace guitest {

// The parent of every watch of the running test; the suite deletes what is
// left of them when the test ends, so that no watch outlives the locals it
// refers to.
inline QObject& Watches() {
  static QObject* watches = new QObject(qApp);
  return *watches;
}

// Runs `inside` as soon as a modal window of type W is the active one. Call
// before the click that opens it. Deleting the returned watch cancels it;
// the end of the test does too.
template <class W>
QPointer<QTimer> WhenModal(std::function<void(W*)> inside) {
  auto* timer = new QTimer(&Watches());
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, inside] {
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      inside(w);
    }
  });
  timer->start();
  return timer;
}

struct ErrorBoxSeen {
  bool seen = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  // What the box's label shows, and how it reads its text.
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
};

// Reads the next error box and closes it with its OK button.
inline QPointer<QTimer> CloseNextErrorBox(ErrorBoxSeen& seen) {
  return WhenModal<QMessageBox>([&seen](QMessageBox* box) {
    seen.seen = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.shown = label->text();
      seen.format = label->textFormat();
    }
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
}

// Types each character with its own key press, non-ASCII ones included.
inline void TypeKeys(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    if (ch.unicode() < 128)
      QTest::keyClick(widget, static_cast<char>(ch.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Clicks into the field, selects what it holds and types over it.
inline void TypeOver(QLineEdit* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Backspace);
  else
    TypeKeys(field, text);
}

// The face a window asking for `family` is drawn in on this system: that
// face where the system has it, else the Liberation face that stands in.
inline QString ExpectedFace(const QString& family) {
  if (QFontDatabase::hasFamily(family)) return family;
  if (family == ui::kTimes) return QStringLiteral("Liberation Serif");
  if (family == ui::kCourier) return QStringLiteral("Liberation Mono");
  return QStringLiteral("Liberation Sans");
}

inline void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// «Вычислить» clicked, and the end of the run waited for: an exact run goes
// on off the window's thread, and its answer or its error box comes after.
inline void ComputeIn(ui::TForm1* form) {
  Click(form->Button1);
  QTRY_VERIFY_WITH_TIMEOUT(!form->Running(), 120000);
}

// Two 2 x 2 matrices typed in, 1 2 / 3 4 and 5 6 / 7 8, with their sizes.
inline void TypeMatrices2x2(ui::TForm1* form) {
  TypeOver(form->aa, QStringLiteral("2"));
  TypeOver(form->bb, QStringLiteral("2"));
  TypeOver(form->aa2, QStringLiteral("2"));
  const char* texts[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  int i = 0;
  for (char letter : {'z', 'q'})
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 2; ++c) TypeOver(form->Cell(letter, r, c), QLatin1String(texts[i++]));
}

// The program started as a user starts it, with "," as the decimal
// separator and an empty home folder of its own, so that a save writes
// nowhere else; its main window shown.
inline void StartProgram(std::unique_ptr<QTemporaryDir>& home, std::unique_ptr<ui::Program>& program,
                         ui::TForm1*& form) {
  home = std::make_unique<QTemporaryDir>();
  QVERIFY(home->isValid());
  qputenv("HOME", QFile::encodeName(home->path()));
  // Nothing kept by an earlier test: a user's first start.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->filePath(QStringLiteral(".config"))));
  ui::Settings::Remove();
  program = std::make_unique<ui::Program>(',');
  form = program->Form1.get();
  program->Start();
  QVERIFY(QTest::qWaitForWindowExposed(form));
}

// What to type after "C:\\" for a file of the folder `home`. Where drive C
// is the home folder that is the name itself; on Windows the folder lies on
// the real drive C.
inline QString TypedPath(const QTemporaryDir& home, const QString& rest) {
#ifdef Q_OS_WIN
  QString folder = QDir::toNativeSeparators(home.path());
  if (!folder.startsWith(QStringLiteral("C:\\"), Qt::CaseInsensitive)) return QStringLiteral("<not on C>");
  return folder.mid(3) + QLatin1Char('\\') + rest;
#else
  Q_UNUSED(home);
  return rest;
#endif
}

// A suite whose every test starts the program afresh, as a user does, with
// "," as the decimal separator and an empty home folder of its own, so that
// a save writes nowhere else.
class WindowSuite : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<ui::Program> program;
  ui::TForm1* form = nullptr;

  QString Typed(const QString& rest) const { return TypedPath(*home, rest); }

 private slots:
  void initTestCase() {
    ui::InitialiseApplication();
    qInfo("platform %s", qPrintable(QGuiApplication::platformName()));
  }
  void init() { StartProgram(home, program, form); }
  void cleanup() {
    // A box that never came leaves its watch behind: it refers to the
    // finished test's locals, so it must not run.
    const QList<QTimer*> left = Watches().findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(left);
    program.reset();
    home.reset();
    form = nullptr;
  }
};

}  // namespace guitest
