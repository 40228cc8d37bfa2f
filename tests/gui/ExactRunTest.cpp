// An exact run goes on off the window's thread: the window keeps painting,
// its inputs wait, «Остановить» and Esc stop it, and closing the window
// ends it at once. One window for the whole suite, run after run.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <map>
#include <random>

#include "ExactRun.h"
#include "GuiTest.h"
#include "Operations.h"
#include "Phrases.h"
#include "Program.h"
#include "Unit2.h"

using namespace guitest;

namespace {
// How soon a stop is seen. Under Wine every event of the window passes
// through the Windows emulation, which takes its share of that time.
#ifdef Q_OS_WIN
constexpr int kStopMs = 1500;
#else
constexpr int kStopMs = 500;
#endif
// How soon the window is ready again after a stop: at once, as it lets the
// run go; under Wine its events take their share.
#ifdef Q_OS_WIN
constexpr int kReadyMs = 500;
#else
constexpr int kReadyMs = 100;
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

  // A 6 x 6 of long decimals: its listing passes its length, its inverse
  // takes a moment and its eigenvalues far longer.
  void TypeLongMatrix(char letter = 'z', unsigned seed = 7) {
    TypeOver(letter == 'z' ? form->aa : form->aa2, QStringLiteral("6"));
    TypeOver(letter == 'z' ? form->bb : form->bb2, QStringLiteral("6"));
    std::mt19937 random(seed);
    for (int r = 1; r <= 6; ++r) {
      for (int c = 1; c <= 6; ++c) {
        QString digits;
        for (int k = 0; k < 990; ++k) digits += QChar(u'0' + static_cast<char16_t>(random() % 10));
        form->Cell(letter, r, c)
            ->setText(QStringLiteral("%1%2,%3").arg(r * c % 2 ? "-" : "").arg(r + c).arg(digits));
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

  // The operation chosen as a user chooses it, and made: the second
  // matrix's sizes follow it.
  void ChooseAndMake(int operation) {
    Choose(operation);
    QTest::keyClick(form->ComboBox1, Qt::Key_Return);
  }

  // The thread of a stopped run ends by itself: within half a second, so
  // that a closed window ends the program as soon.
  void ThreadsEndWithinHalfASecond() {
    QElapsedTimer ending;
    ending.start();
    QTRY_VERIFY_WITH_TIMEOUT(ui::ExactRun::ThreadsUnderWay() == 0, 3000);
    QVERIFY2(ending.elapsed() < 500,
             qPrintable(QStringLiteral("the thread ended %1 ms after the stop").arg(ending.elapsed())));
  }

  bool Ready() {
    return !form->Running() && form->Button1->text() == QStringLiteral("Вычислить") && InputsEnabled();
  }

  bool InputsEnabled() {
    bool all = form->aa->isEnabled() && form->bb->isEnabled() && form->ComboBox1->isEnabled() &&
               form->Button3->isEnabled() && form->Button4->isEnabled() && form->BitBtn1->isEnabled();
    for (int r = 1; r <= 6; ++r) all = all && form->Cell('z', r, 1)->isEnabled();
    return all && form->menuBar()->findChild<QAction*>(QStringLiteral("N2"))->isEnabled();
  }

  // What the window shows where `w` is, as `w` draws itself now.
  bool ShownAsDrawn(QWidget* w) {
    const QImage shown = form->screen()
                             ->grabWindow(form->winId())
                             .copy(QRect(w->mapTo(form, QPoint(0, 0)), w->size()))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    return shown == w->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
    Choose(core::kEigen);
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

  // The half-second timer of the busy cursor must not outlive the run: the
  // error box of a failed run stays open past it.
  void aFailedRunLeavesNoBusyCursorBehind() {
    ErrorBoxSeen box;
    WhenModal<QMessageBox>([&box](QMessageBox* shown) {
      box.seen = true;
      box.text = shown->text();
      QTest::qWait(800);
      QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    });
    ComputeIn(form);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text,
             QStringLiteral("Первая матрица, строка 2, столбец 2: '4x' — не число и не дробь вида 1/3."));
    QTest::qWait(100);
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    TypeOver(form->Cell('z', 2, 2), QStringLiteral("4"));
  }

  // A run that ends at once leaves the inputs as they were: they are not
  // painted in their disabled look first (the whole window twice for one
  // answer). A long run shows that look a moment in.
  void theInputsLookDisabledOnlyALongRunIn() {
    struct DisabledPaints : QObject {
      int count = 0;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !static_cast<QWidget*>(watched)->isEnabled()) ++count;
        return false;
      }
    } paints;
    QLineEdit* cell = form->Cell('z', 1, 1);
    cell->installEventFilter(&paints);
    ComputeIn(form);
    QVERIFY(form->Memo1->toPlainText().contains(QStringLiteral("det A = -2")));
    QTest::qWait(50);
    QCOMPARE(paints.count, 0);

    TypeLongMatrix();
    Choose(core::kEigen);
    Click(form->Button1);
    QVERIFY(InputsDisabled());
    QTRY_VERIFY_WITH_TIMEOUT(paints.count > 0, 1000);
    QVERIFY(form->Running());
    QTest::keyClick(form, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Running(), kStopMs);
    cell->removeEventFilter(&paints);
  }

  // A run that ends at once gives its inputs back unpainted where they look
  // as they did: painted again are only the one that had the focus, and
  // each whose place the window painted during the run (where it showed
  // nothing, or its disabled look).
  void theInputsComeBackPaintedOnlyWhereTheirLookChanged() {
    struct EnabledPaints : QObject {
      std::map<QObject*, int> count;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && static_cast<QWidget*>(watched)->isEnabled()) ++count[watched];
        return false;
      }
    } paints;
    TypeFirst2x2();
    Choose(core::kDeterminant);
    QLineEdit* focused = form->Cell('z', 1, 1);
    // Not the last one typed into, where the mouse is.
    QLineEdit* cell = form->Cell('z', 1, 2);
    QWidget* const watched[] = {focused, cell, form->aa, form->ComboBox1};
    for (QWidget* w : watched) w->installEventFilter(&paints);
    focused->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(form->focusWidget(), focused);
    QTest::qWait(20);
    paints.count.clear();
    QElapsedTimer took;
    took.start();
    form->Button1->click();
    QVERIFY(form->Running());
    QTRY_VERIFY(!form->Running());
    // A machine so loaded that the run took its 100 ms showed the disabled
    // look, and then every input comes back painted.
    const bool atOnce = took.elapsed() < 90;
    QVERIFY(form->Memo1->toPlainText().contains(QStringLiteral("det A = -2")));
    QTRY_VERIFY(paints.count[focused] > 0);
    QTest::qWait(50);
    if (atOnce) {
      QCOMPARE(paints.count[cell], 0);
      QCOMPARE(paints.count[form->aa], 0);
      QCOMPARE(paints.count[form->ComboBox1], 0);
    }

    for (QWidget* w : watched) QVERIFY2(ShownAsDrawn(w), qPrintable(w->objectName()));

    // The whole window painted while the run goes on.
    const QSize size = form->size();
    form->Button1->click();
    QVERIFY(form->Running());
    form->resize(size + QSize(0, 1));
    form->repaint();
    QTRY_VERIFY(!form->Running());
    form->resize(size);
    QTest::qWait(50);
    for (QWidget* w : watched) QVERIFY2(ShownAsDrawn(w), qPrintable(w->objectName()));
    for (QWidget* w : watched) w->removeEventFilter(&paints);
  }

  // A run started from a cell hands the focus on once: the cell, disabled
  // last, gives it past the other inputs, none of which gets it on the way.
  void theFocusLeavesARunsInputsAtOnce() {
    struct FocusIns : QObject {
      int count = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) ++count;
        return false;
      }
    } focusIns;
    TypeFirst2x2();
    Choose(core::kDeterminant);
    std::vector<QWidget*> inputs = {form->aa, form->bb, form->ComboBox1->lineEdit(), form->Button3};
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) inputs.push_back(form->Cell(letter, r, c));
    QLineEdit* start = form->Cell('z', 1, 1);
    start->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(start->hasFocus());
    for (QWidget* w : inputs) w->installEventFilter(&focusIns);
    form->Button1->click();
    QVERIFY(form->Running());
    QVERIFY(!start->hasFocus());
    QCOMPARE(focusIns.count, 0);
    QTRY_VERIFY(!form->Running());
    for (QWidget* w : inputs) w->removeEventFilter(&focusIns);
    QVERIFY(form->Memo1->toPlainText().contains(QStringLiteral("det A = -2")));
  }

  // Ctrl+R copies the second matrix into the first, which the run has
  // read: not while it runs.
  void theReverseCopyWaitsForTheRun() {
    TypeLongMatrix('z', 7);
    TypeLongMatrix('q', 8);
    ChooseAndMake(core::kStepCheck);
    const QString before = form->Cell('z', 1, 1)->text();
    Click(form->Button1);
    QVERIFY(form->Running());
    QTest::keyClick(form, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(form->Cell('z', 1, 1)->text(), before);
    QVERIFY(form->Running());
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(Ready());
    // Once the run has ended it copies again.
    QTest::keyClick(form, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(form->Cell('z', 1, 1)->text(), form->Cell('q', 1, 1)->text());
    ThreadsEndWithinHalfASecond();
  }

  // An answer whose rows run wider than the area ends with its last lines
  // in view from their starts, the caret at the start of the last line.
  void aWideAnswerShowsItsEndFromTheStartsOfItsLines() {
    TypeOver(form->aa, QStringLiteral("6"));
    TypeOver(form->bb, QStringLiteral("6"));
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c)
        form->Cell('z', r, c)->setText(r == c ? QStringLiteral("1000001/7")
                                              : QStringLiteral("%1/%2").arg(r).arg(c + 10));
    ChooseAndMake(core::kInverse);
    ComputeIn(form);
    QVERIFY(form->Memo1->toPlainText().contains(QStringLiteral("Ответ: A^-1 =")));
    QScrollBar* down = form->Memo1->verticalScrollBar();
    QScrollBar* across = form->Memo1->horizontalScrollBar();
    QVERIFY(down->maximum() > 0);
    QVERIFY2(across->maximum() > 0, "the rows are no wider than the area: make them wider");
    QCOMPARE(down->value(), down->maximum());
    QCOMPARE(across->value(), 0);
    const QTextCursor caret = form->Memo1->textCursor();
    QCOMPARE(caret.block().blockNumber(), form->Memo1->document()->blockCount() - 1);
    QVERIFY(caret.atBlockStart());
    QVERIFY(!caret.hasSelection());
  }

  // A listing past its length: two seconds into the run the area says the
  // steps will not be shown and the answer is on its way, and a stop still
  // stops the run (the eigenvalues of the long 6 x 6, which run far longer).
  // Run to its end (its inverse), the area shows the line saying so, the
  // check's outcome and the answer block; the save writes what is shown.
  void aListingPastItsLengthAnswersWithItsResult() {
    TypeLongMatrix();
    ChooseAndMake(core::kEigen);
    const QString note = QString::fromUtf8(core::PhraseText(core::Phrase::kStepsDroppedWhileComputing));
    QElapsedTimer running;
    running.start();
    Click(form->Button1);
    QTest::qWait(1800);
    QVERIFY2(form->Running(), "the run ended before two seconds: make it longer");
    QCOMPARE(form->Memo1->toPlainText(), QString());
    // As soon as the steps are dropped: on a loaded machine that is later.
    QTRY_VERIFY_WITH_TIMEOUT(form->Memo1->toPlainText() == note, 20000);
    QVERIFY2(running.elapsed() >= 2000, qPrintable(QString::number(running.elapsed())));
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(Ready());
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Вычисление остановлено."));
    ThreadsEndWithinHalfASecond();

    ChooseAndMake(core::kInverse);
    Click(form->Button1);
    QTRY_VERIFY_WITH_TIMEOUT(Ready(), 60000);
    const QStringList shown = form->AnswerLines();
    QCOMPARE(shown.size(), 9);
    QCOMPARE(shown[0], QString::fromUtf8(core::PhraseText(core::Phrase::kStepsTooLong)));
    QCOMPARE(shown[1], QStringLiteral("Проверка сошлась."));
    QCOMPARE(shown[2], QStringLiteral("Ответ: A^-1 ="));
    QVERIFY(!form->Memo1->CopyLatexAction()->isEnabled());

    WhenModal<ui::TForm2>([this](ui::TForm2* d) {
      TypeOver(d->Edit1, QStringLiteral("C"));
      TypeOver(d->Edit2, TypedPath(*home, QStringLiteral("long.txt")));
      Click(d->Button1);
    });
    Click(form->BitBtn1);
    // The window active again, as after any dialog: Esc is its shortcut.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QFile saved(home->filePath(QStringLiteral("long.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()),
             shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n\r\n"));
  }

  // Every exact operation on the longest numbers the cells take: a stop
  // gives the window back, ready, at once, and the run's thread ends by
  // itself soon after. An operation that ends before the stop can come (the
  // transpose does) must still answer.
  void aStopGivesTheWindowBackAtOnce_data() {
    QTest::addColumn<int>("operation");
    for (const core::Operation& op : core::Operations())
      if (op.exact) QTest::newRow(op.name) << static_cast<int>(op.id);
  }

  void aStopGivesTheWindowBackAtOnce() {
    QFETCH(int, operation);
    TypeLongMatrix('z', 7);
    TypeLongMatrix('q', 11);
    ChooseAndMake(operation);
    Click(form->Button1);
    QTest::qWait(40);
    if (!form->Running()) {
      qInfo("answered before the stop");
      QVERIFY2(form->Memo1->toPlainText().contains(QStringLiteral("Ответ")),
               qPrintable(form->Memo1->toPlainText().left(300)));
      return;
    }
    QElapsedTimer stopped;
    stopped.start();
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(Ready());
    QVERIFY2(stopped.elapsed() < kReadyMs, qPrintable(QString::number(stopped.elapsed())));
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Вычисление остановлено."));
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    ThreadsEndWithinHalfASecond();
    // What the run let go computed stays dropped.
    QTest::qWait(50);
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Вычисление остановлено."));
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
    Choose(core::kEigen);
    Click(form->Button1);
    QVERIFY(form->Running());
    QTest::qWait(100);
    QElapsedTimer closing;
    closing.start();
    form->close();
    QVERIFY2(closing.elapsed() < kStopMs, qPrintable(QString::number(closing.elapsed())));
    QVERIFY(!form->Running());
    QVERIFY(!form->isVisible());
    ThreadsEndWithinHalfASecond();
    // Shown again, the window is ready, not left in its running state.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(Ready());
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
  }

  void cleanupTestCase() {
    program.reset();
    home.reset();
  }
};

QTEST_MAIN(ExactRunTest)
#include "ExactRunTest.moc"
