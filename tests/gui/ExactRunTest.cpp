// An exact run goes on off the window's thread: the window keeps painting,
// its inputs wait, «Остановить» and Esc stop it, and closing the window
// ends it at once. One window for the whole suite, run after run.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QtTest>
#include <random>

#include "GuiTest.h"
#include "Operations.h"
#include "Program.h"

using namespace guitest;

namespace {
// How soon a stop is seen. Under Wine every event of the window passes
// through the Windows emulation, which takes its share of that time.
#ifdef Q_OS_WIN
constexpr int kStopMs = 1500;
#else
constexpr int kStopMs = 500;
#endif
}  // namespace

class ExactRunTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<ui::Program> program;
  ui::TForm1* form = nullptr;

  void Choose(int operation) {
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    while (form->OperationIndex() > operation) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    while (form->OperationIndex() < operation) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->OperationIndex(), operation);
  }

  // A 6 x 6 of long decimals: its inverse takes seconds.
  void TypeLongMatrix() {
    TypeOver(form->aa, QStringLiteral("6"));
    TypeOver(form->bb, QStringLiteral("6"));
    std::mt19937 random(7);
    for (int r = 1; r <= 6; ++r) {
      for (int c = 1; c <= 6; ++c) {
        QString digits;
        for (int k = 0; k < 990; ++k) digits += QChar(u'0' + static_cast<char16_t>(random() % 10));
        form->Cell('z', r, c)->setText(
            QStringLiteral("%1%2,%3").arg(r * c % 2 ? "-" : "").arg(r + c).arg(digits));
      }
    }
  }

  // The first matrix 1 2 / 3 4, with its sizes.
  void TypeFirst2x2() {
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->bb, QStringLiteral("2"));
    const char* texts[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) TypeOver(form->Cell('z', 1 + i / 2, 1 + i % 2), QLatin1String(texts[i]));
  }

  bool InputsEnabled() {
    bool all = form->aa->isEnabled() && form->bb->isEnabled() && form->ComboBox1->isEnabled() &&
               form->Button3->isEnabled() && form->Button4->isEnabled() && form->BitBtn1->isEnabled();
    for (int r = 1; r <= 6; ++r) all = all && form->Cell('z', r, 1)->isEnabled();
    return all && form->menuBar()->findChild<QAction*>(QStringLiteral("N2"))->isEnabled();
  }

  bool InputsDisabled() {
    bool none = !form->aa->isEnabled() && !form->bb->isEnabled() && !form->ComboBox1->isEnabled() &&
                !form->Button3->isEnabled() && !form->Button4->isEnabled() && !form->BitBtn1->isEnabled();
    for (int r = 1; r <= 6; ++r) none = none && !form->Cell('z', r, 1)->isEnabled();
    return none && !form->menuBar()->findChild<QAction*>(QStringLiteral("N2"))->isEnabled();
  }

 private slots:
  void initTestCase() {
    ui::InitialiseApplication();
    StartProgram(home, program, form);
  }

  void aLongRunKeepsTheWindowPaintingAndStopsOnEsc() {
    TypeLongMatrix();
    Choose(core::kInverse);
    Click(form->Button1);
    QVERIFY(form->Running());
    QCOMPARE(form->Button1->text(), QStringLiteral("Остановить"));
    QVERIFY(InputsDisabled());
    // The window's own events go on: a timer of the window's thread ticks
    // and the answer area repaints while the run works.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    QTest::qWait(700);
    QVERIFY2(form->Running(), "the run ended before it could be stopped: make it longer");
    QVERIFY2(ticks >= 10, qPrintable(QStringLiteral("%1 ticks in 700 ms").arg(ticks)));
    form->Memo1->viewport()->repaint();
    // After half a second the busy cursor.
    QCOMPARE(form->cursor().shape(), Qt::BusyCursor);
    QElapsedTimer stopped;
    stopped.start();
    QTest::keyClick(form, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Running(), kStopMs);
    QVERIFY2(stopped.elapsed() < kStopMs, qPrintable(QString::number(stopped.elapsed())));
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Вычисление остановлено."));
    QCOMPARE(form->Button1->text(), QStringLiteral("Вычислить"));
    QVERIFY(InputsEnabled());
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
  }

  void theButtonStopsItToo() {
    Click(form->Button1);
    QVERIFY(form->Running());
    QTest::qWait(100);
    Click(form->Button1);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Running(), kStopMs);
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Вычисление остановлено."));
  }

  // The eigenvalues of the long 6 x 6: its characteristic polynomial and
  // its roots stop on «Остановить» as the other exact runs do.
  void anEigenRunStopsToo() {
    Choose(core::kEigen);
    Click(form->Button1);
    QVERIFY(form->Running());
    QTest::qWait(300);
    QVERIFY2(form->Running(), "the run ended before it could be stopped: make it longer");
    Click(form->Button1);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Running(), kStopMs);
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Вычисление остановлено."));
    QVERIFY(InputsEnabled());
  }

  void aShortRunAnswersAndAFailedOneShowsItsBox() {
    TypeFirst2x2();
    Choose(core::kDeterminant);
    ComputeIn(form);
    QVERIFY(form->Memo1->toPlainText().contains(QStringLiteral("det A = -2")));
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    // Esc with no run under way changes nothing.
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(form->Memo1->toPlainText().contains(QStringLiteral("det A = -2")));

    TypeOver(form->Cell('z', 2, 2), QStringLiteral("4x"));
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    ComputeIn(form);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text,
             QStringLiteral("Первая матрица, строка 2, столбец 2: '4x' — не число и не дробь вида 1/3."));
    QCOMPARE(form->Memo1->toPlainText(), QString());
    QTRY_COMPARE(form->focusWidget(), form->Cell('z', 2, 2));
    QVERIFY(InputsEnabled());
  }

  // «Копировать как LaTeX»: enabled while the area holds an exact run's
  // listing as it was computed, from the context menu and by Ctrl+Shift+C
  // anywhere in the window; its text/plain is the solution's LaTeX.
  void copyAsLatexWhileTheListingIsAsComputed() {
    TypeFirst2x2();
    Choose(core::kDeterminant);
    ComputeIn(form);
    QAction* copy = form->Memo1->CopyLatexAction();
    QVERIFY(copy->isEnabled());

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(form->Cell('z', 1, 1), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString latex = QStringLiteral(
        "\\begin{gather*}\n"
        "A = \\begin{pmatrix}1 & 2 \\\\ 3 & 4\\end{pmatrix} \\\\\n"
        "\\begin{aligned} \\det A &= 1 \\cdot 4 - 2 \\cdot 3 \\\\ &= 4 - 6 \\\\ &= -2 \\end{aligned} \\\\\n"
        "\\text{Ответ:} \\\\\n"
        "\\det A = -2\n"
        "\\end{gather*}\n");
    QTRY_COMPARE(clipboard->text(), latex);
    QVERIFY(clipboard->mimeData()->hasText());
    QVERIFY(!clipboard->mimeData()->hasHtml());

    // The answer area's context menu holds it, enabled.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                form->Memo1->viewport()->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(form->Memo1->viewport(), &menuEvent);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu->actions().contains(copy));
    QCOMPARE(copy->text(), QStringLiteral("Копировать как LaTeX"));
    menu->close();

    // Edited by the user: no longer the computed listing, and the key
    // leaves the clipboard as it was.
    form->Memo1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->Memo1, QStringLiteral(" 7"));
    QVERIFY(!copy->isEnabled());
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(form->Memo1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::qWait(50);
    QCOMPARE(clipboard->text(), QStringLiteral("before"));

    // A run again: enabled again; the designed "+" and a refused run leave
    // it disabled.
    ComputeIn(form);
    QVERIFY(copy->isEnabled());
    Choose(core::kSum);
    TypeMatrices2x2(form);
    ComputeIn(form);
    QVERIFY(!form->Memo1->toPlainText().isEmpty());
    QVERIFY(!copy->isEnabled());
    Choose(core::kSystem);
    TypeOver(form->aa, QStringLiteral("1"));
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    ComputeIn(form);
    QTRY_VERIFY(box.seen);
    QVERIFY(!copy->isEnabled());
  }

  void closingTheWindowDuringARunEndsItAtOnce() {
    TypeLongMatrix();
    Choose(core::kInverse);
    Click(form->Button1);
    QVERIFY(form->Running());
    QTest::qWait(100);
    QElapsedTimer closing;
    closing.start();
    form->close();
    QVERIFY2(closing.elapsed() < kStopMs, qPrintable(QString::number(closing.elapsed())));
    QVERIFY(!form->Running());
    QVERIFY(!form->isVisible());
  }

  void cleanupTestCase() {
    program.reset();
    home.reset();
  }
};

QTEST_MAIN(ExactRunTest)
#include "ExactRunTest.moc"
