// An expression typed into the selector with real keys: Enter or
// «Вычислить» computes it, the second matrix is greyed while it is not
// named, a wrong text is refused at its place, and each expression computed
// goes to the top of the list after the operations, kept across a restart.
// One program for the suite, run after run, restarted once as a user does.
#include <QAbstractItemView>
#include <QScreen>
#include <QtTest>

#include "GuiTest.h"
#include "Operations.h"
#include "Program.h"
#include "Settings.h"

using namespace guitest;

class ExpressionWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<ui::Program> program;
  ui::TForm1* form = nullptr;
  const int operations = static_cast<int>(core::Operations().size());

  // The selector's text typed over, key by key.
  void TypeExpression(const QString& text) {
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->ComboBox1, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(form->ComboBox1, text);
  }

  // Enter in the selector, and the end of the run waited for.
  void PressEnter() {
    form->Memo1->clear();
    QTest::keyClick(form->ComboBox1, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Memo1->toPlainText().isEmpty() && !form->Running(), 20000);
  }

  // The answer block: its first line and the rows after it.
  QStringList AnswerBlock() const {
    const QStringList lines = form->AnswerLines();
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
      if (lines[i].startsWith(QStringLiteral("Ответ:"))) return lines.mid(i);
    return {};
  }

  QStringList Expressions() const {
    QStringList items;
    for (int i = operations; i < form->ComboBox1->count(); ++i) items << form->ComboBox1->itemText(i);
    return items;
  }

  void Restart() {
    form->findChild<QAction*>(QStringLiteral("N1"))->trigger();
    QVERIFY(!form->isVisible());
    program.reset();
    program = std::make_unique<ui::Program>(',');
    form = program->Form1.get();
    program->Start();
    QVERIFY(QTest::qWaitForWindowExposed(form));
  }

 private slots:
  void initTestCase() {
    ui::InitialiseApplication();
    StartProgram(home, program, form);
    TypeMatrices2x2(form);
  }

  void enterComputesTheTypedExpression() {
    TypeExpression(QStringLiteral("2A − 3Bᵀ"));
    QCOMPARE(form->OperationIndex(), -1);
    QVERIFY(form->Cell('q', 1, 1)->isEnabled() && form->aa2->isEnabled());
    // The closed field keeps its width whatever is typed.
    QCOMPARE(form->ComboBox1->width(), 57);
    PressEnter();
    QCOMPARE(AnswerBlock(), QStringList({QStringLiteral("Ответ: 2*A - 3*B^T ="), QStringLiteral("-13  -17"),
                                         QStringLiteral("-12  -16")}));
    QCOMPARE(form->AnswerLines().first(), QStringLiteral("Выражение: 2*A - 3*B^T"));
    QCOMPARE(Expressions(), QStringList({QStringLiteral("2A − 3Bᵀ")}));
  }

  void theSecondMatrixIsGreyedWhileItIsNotNamed() {
    TypeExpression(QStringLiteral("A^2 - 3A + 2E"));
    QVERIFY(!form->Cell('q', 1, 1)->isEnabled() && !form->aa2->isEnabled() && !form->bb2->isEnabled());
    QVERIFY(form->Cell('z', 1, 1)->isEnabled());
    form->Memo1->clear();
    Click(form->Button1);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Running() && !form->Memo1->toPlainText().isEmpty(), 20000);
    QCOMPARE(AnswerBlock(), QStringList({QStringLiteral("Ответ: A^2 - 3*A + 2*E ="), QStringLiteral("6   4"),
                                         QStringLiteral("6  12")}));
    // The sizes were not made to follow.
    QCOMPARE(form->bb2->text(), QStringLiteral("2"));
    QCOMPARE(Expressions(), QStringList({QStringLiteral("A^2 - 3A + 2E"), QStringLiteral("2A − 3Bᵀ")}));
    QCOMPARE(form->ComboBox1->itemData(operations, Qt::ToolTipRole).toString(),
             QStringLiteral("A^2 - 3A + 2E"));
  }

  void aWrongTextIsRefusedAtItsPlaceAndNotKept() {
    TypeExpression(QStringLiteral("A + * B"));
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    QTest::keyClick(form->ComboBox1, Qt::Key_Return);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("Выражение, знак 5: после «+» ожидается матрица или число."));
    QTRY_VERIFY(!form->Running());
    QCOMPARE(form->Memo1->toPlainText(), QString());
    QCOMPARE(Expressions().size(), 2);
    // An item's name still chooses the item.
    TypeExpression(QStringLiteral("det"));
    QCOMPARE(form->OperationIndex(), static_cast<int>(core::kDeterminant));
  }

  void theArrowsRecallAnExpressionAndARestartKeepsThem() {
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    while (form->ComboBox1->ItemIndex() < operations) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("2A − 3Bᵀ"));
    QCOMPARE(form->OperationIndex(), -1);
    PressEnter();
    QCOMPARE(AnswerBlock().first(), QStringLiteral("Ответ: 2*A - 3*B^T ="));
    QCOMPARE(Expressions(), QStringList({QStringLiteral("2A − 3Bᵀ"), QStringLiteral("A^2 - 3A + 2E")}));
    Restart();
    QCOMPARE(Expressions(), QStringList({QStringLiteral("2A − 3Bᵀ"), QStringLiteral("A^2 - 3A + 2E")}));
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("2A − 3Bᵀ"));
    QCOMPARE(form->OperationIndex(), -1);
    form->Memo1->clear();
    Click(form->Button1);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Running() && !form->Memo1->toPlainText().isEmpty(), 20000);
    QCOMPARE(AnswerBlock().last(), QStringLiteral("-12  -16"));
  }

  void tenAreKeptTheLatestFirst() {
    for (int k = 1; k <= 11; ++k) {
      TypeExpression(QStringLiteral("A + %1E").arg(k));
      PressEnter();
    }
    QStringList latest;
    for (int k = 11; k >= 2; --k) latest << QStringLiteral("A + %1E").arg(k);
    QCOMPARE(Expressions(), latest);
  }

  // One too long for the screen: its item no wider than the screen, the
  // whole text its tooltip.
  void aLongOneIsShortenedInTheOpenList() {
    QString text = QStringLiteral("A");
    while (text.size() < 195) text += QStringLiteral(" + A");
    TypeExpression(text);
    PressEnter();
    QCOMPARE(AnswerBlock().first(), QStringLiteral("Ответ: %1 =").arg(text));
    QCOMPARE(form->ComboBox1->itemText(operations), text);
    QCOMPARE(form->ComboBox1->itemData(operations, Qt::ToolTipRole).toString(), text);
    QCOMPARE(form->ComboBox1->width(), 57);
    form->ComboBox1->showPopup();
    QAbstractItemView* list = form->ComboBox1->view();
    QTRY_VERIFY(list->isVisible());
    const QRect screen = form->screen()->availableGeometry();
    QVERIFY(list->visualRect(list->model()->index(operations, 0)).width() <= screen.width());
    QVERIFY(list->window()->width() <= screen.width());
    form->ComboBox1->hidePopup();
  }

  void cleanupTestCase() {
    program.reset();
    ui::Settings::Remove();
  }
};

QTEST_MAIN(ExpressionWindowTest)
#include "ExpressionWindowTest.moc"
