#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QtTest>
#include <limits>
#include <memory>

#include "ErrorBox.h"
#include "Fonts.h"
#include "GuiTest.h"
#include "Operations.h"
#include "Program.h"

using namespace guitest;
using ui::TForm1;

class MainWindowTest : public WindowSuite {
  Q_OBJECT

  QLineEdit* Field(const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); }
  QString Visible(char letter) {
    QString seen;
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c)
        if (form->Cell(letter, r, c)->isVisible()) seen += QStringLiteral("%1%2 ").arg(r).arg(c);
    return seen.trimmed();
  }
  void Compute() { ComputeIn(form); }
  QWidget* ClientArea() { return form->findChild<QWidget*>(QStringLiteral("ClientArea")); }
  // Sets the window's outer size, frame included, and waits until it has it.
  bool ResizeOuter(QSize outer) {
    form->resize(outer - (form->frameGeometry().size() - form->size()));
    return QTest::qWaitFor([&] { return form->frameGeometry().size() == outer; }, 5000);
  }
  // Where each control of the client area is, by name.
  QMap<QString, QRect> Places() {
    QMap<QString, QRect> places;
    for (QWidget* w : ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      places.insert(w->objectName(), w->geometry());
    return places;
  }

 private slots:
  void startUpState() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Нахождение произведения  и суммы матриц  и ход решения"));
    // Under a window manager the frame is known a moment after the show,
    // and the size is set again then.
    QTRY_COMPARE(form->frameGeometry().size(), QSize(862, 751));
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(234, 128));
    QVERIFY(form->isWindow() && form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("lorvena"));
    // The name the desktop matches against packaging/lorvena.desktop.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("lorvena"));
    // No dialog is made before a command needs it.
    QVERIFY(form->findChildren<QDialog*>().isEmpty());
    for (const char* name : {"aa", "bb", "aa2", "bb2"}) QCOMPARE(Field(name)->text(), QStringLiteral("1"));
    QCOMPARE(form->Memo1->toPlainText(), QString());
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("*"));
    QCOMPARE(form->OperationIndex(), 0);
    // The boxes inside the sizes show from the start: what Compute reads
    // is what the user sees.
    QCOMPARE(Visible('z'), QStringLiteral("11"));
    QCOMPARE(Visible('q'), QStringLiteral("11"));
    QCOMPARE(form->Cell('z', 1, 1)->text(), QStringLiteral("0"));
    QCOMPARE(form->Cell('q', 1, 1)->text(), QStringLiteral("0"));
    Compute();
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("+\n0*0 | 11 |     =0"));
  }

  void typingOverASizeDigit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digit") << "3"
                           << "3";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("six") << "6"
                         << "6";
    QTest::newRow("seven") << "7"
                           << "6";
    QTest::newRow("eight") << "8"
                           << "6";
    QTest::newRow("nine") << "9"
                          << "6";
    QTest::newRow("letter") << "x"
                            << "1";
    QTest::newRow("minus") << "-"
                           << "1";
    QTest::newRow("cyrillic") << "ж"
                              << "1";
    QTest::newRow("deleted") << ""
                             << "1";
  }
  void typingOverASizeDigit() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    for (const char* name : {"aa", "bb", "aa2", "bb2"}) {
      TypeOver(Field(name), typed);
      QCOMPARE(Field(name)->text(), kept);
    }
  }

  // Clicked into, a size field takes the typed digit wherever the caret
  // is; the rules for what it keeps stay.
  void typingIntoASizeFieldAnywhere_data() {
    QTest::addColumn<int>("key");  // where the caret goes first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("after the digit") << int(Qt::Key_End) << "3"
                                     << "3";
    QTest::newRow("before the digit") << int(Qt::Key_Home) << "3"
                                      << "3";
    QTest::newRow("seven") << int(Qt::Key_Home) << "7"
                           << "6";
    QTest::newRow("zero") << int(Qt::Key_End) << "0"
                          << "0";
    QTest::newRow("letter") << int(Qt::Key_End) << "x"
                            << "1";
    QTest::newRow("two digits") << int(Qt::Key_End) << "25"
                                << "5";
  }
  void typingIntoASizeFieldAnywhere() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    for (const char* name : {"aa", "bb", "aa2", "bb2"}) {
      QLineEdit* field = Field(name);
      QTest::mouseClick(field, Qt::LeftButton);
      QTest::keyClick(field, static_cast<Qt::Key>(key));
      TypeKeys(field, typed);
      QCOMPARE(field->text(), kept);
    }
    QCOMPARE(Visible('z').count(QLatin1Char(' ')) + 1,
             kept == QStringLiteral("0") ? 1 : kept.toInt() * kept.toInt());
  }

  void arrowsStepTheSizeAndEnterMovesOn() {
    QLineEdit* field = form->aa;
    QTest::mouseClick(field, Qt::LeftButton);
    QStringList seen;
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down,
                        Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
      QTest::keyClick(field, key);
      seen << field->text() + QLatin1Char('/') + form->bb2->text();
    }
    // Within 0..6, and the second matrix's rows follow as for a typed digit.
    QCOMPARE(seen.join(QLatin1Char(' ')),
             QStringLiteral("2/2 3/3 4/4 5/5 6/6 6/6 5/5 4/4 3/3 2/2 1/1 0/0 0/0"));
    QCOMPARE(Visible('z'), QString());
    // Backspace still leaves "1": a size field is never empty.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("1"));
    // Enter: a matrix's columns, its rows, its boxes shown; the first
    // matrix's boxes lead on to the second's, the last box to «Вычислить».
    TypeOver(form->aa2, QStringLiteral("2"));
    const auto enters = [](QWidget* from, int times) {
      QTest::mouseClick(from, Qt::LeftButton);
      QList<QWidget*> seenFocus;
      for (int i = 0; i < times; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        seenFocus.append(QApplication::focusWidget());
      }
      return seenFocus;
    };
    QCOMPARE(enters(form->aa, 5), QList<QWidget*>({form->bb, form->Cell('z', 1, 1), form->Cell('q', 1, 1),
                                                   form->Cell('q', 1, 2), form->Button1}));
    QCOMPARE(enters(form->aa2, 2), QList<QWidget*>({form->bb2, form->Cell('q', 1, 1)}));
    // A matrix with no box shown: its rows lead on to the next box shown.
    TypeOver(form->bb, QStringLiteral("0"));
    QCOMPARE(enters(form->bb, 1), QList<QWidget*>({form->Cell('q', 1, 1)}));
    TypeOver(form->aa2, QStringLiteral("0"));
    QCOMPARE(enters(form->bb2, 1), QList<QWidget*>({form->Button1}));
    QCOMPARE(form->Memo1->toPlainText(), QString());
  }

  // A new user's way in: the sizes typed, each with Enter, then the numbers,
  // each with Enter. What is typed after the first matrix's rows goes into
  // its boxes, never into the second matrix's sizes.
  void sizesThenNumbersWithEnterOnly() {
    const auto type = [](const QString& text) {
      QTest::keyClicks(QApplication::focusWidget(), text);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    QCOMPARE(QApplication::focusWidget(), form->aa);
    for (const char* typed : {"2", "2", "1", "2", "3", "4"}) type(QLatin1String(typed));
    QCOMPARE(form->aa2->text(), QStringLiteral("1"));
    QCOMPARE(form->bb2->text(), QStringLiteral("2"));
    QStringList first;
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 2; ++c) first << form->Cell('z', r, c)->text();
    QCOMPARE(first, QStringList({"1", "2", "3", "4"}));
    // After the first matrix's last box, the second's first one.
    QCOMPARE(QApplication::focusWidget(), form->Cell('q', 1, 1));
    // The second matrix the same way, from its columns.
    QTest::mouseClick(form->aa2, Qt::LeftButton);
    for (const char* typed : {"2", "2", "5", "6", "7", "8"}) type(QLatin1String(typed));
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(form->Memo1->toPlainText(),
             QStringLiteral("+\n1*5+2*7 | 11 |     =19\n1*6+2*8 | 12 |     =22\n\n"
                            "3*5+4*7 | 21 |     =43\n3*6+4*8 | 22 |     =50"));
  }

  // A cell holds what was typed or pasted, whole: nothing is cut at five
  // characters, and the box keeps its size.
  void cellsKeepLongNumbersWhole() {
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->aa, QStringLiteral("1"));
    QApplication::clipboard()->setText(QStringLiteral("3,14159"));
    QTest::mouseClick(form->Cell('z', 1, 1), Qt::LeftButton);
    QTest::keyClick(form->Cell('z', 1, 1), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Cell('z', 1, 1), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->Cell('z', 1, 1)->text(), QStringLiteral("3,14159"));
    TypeOver(form->Cell('q', 1, 1), QStringLiteral("-0,125"));
    Compute();
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("+\n3,14159*-0,125 | 11 |     =-0,39269875"));
    TypeOver(form->Cell('z', 1, 1), QStringLiteral("1,5E-7"));
    Compute();
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("+\n1,5E-7*-0,125 | 11 |     =-1,875E-8"));
    const QString longNumber = QStringLiteral("0,") + QString(200, QLatin1Char('0')) + QStringLiteral("25");
    TypeOver(form->Cell('q', 1, 1), longNumber);
    QCOMPARE(form->Cell('q', 1, 1)->text(), longNumber);
    QCOMPARE(form->Cell('q', 1, 1)->size(), QSize(50, 21));
    // A bad text is quoted whole in its message.
    TypeOver(form->Cell('q', 1, 1), QStringLiteral("-0,125x"));
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    Compute();
    QCOMPARE(box.text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("'-0,125x' is not a valid floating point value."));
  }

  void eightTypedIntoColumnsShapesBothGrids() {
    TypeOver(form->aa2, QStringLiteral("2"));
    TypeOver(form->aa, QStringLiteral("8"));
    // "8" becomes "6", the second matrix follows with six rows.
    QCOMPARE(form->aa->text(), QStringLiteral("6"));
    QCOMPARE(form->bb2->text(), QStringLiteral("6"));
    QCOMPARE(Visible('z'), QStringLiteral("11 12 13 14 15 16"));
    QCOMPARE(Visible('q'), QStringLiteral("11 12 21 22 31 32 41 42 51 52 61 62"));
  }

  void rowsOfTheSecondFollowColumnsOfTheFirst() {
    TypeOver(form->aa, QStringLiteral("3"));
    QCOMPARE(form->bb2->text(), QStringLiteral("3"));
    QCOMPARE(Visible('q'), QStringLiteral("11 21 31"));
    TypeOver(form->bb2, QStringLiteral("2"));
    QCOMPARE(form->bb2->text(), QStringLiteral("2"));
    QCOMPARE(form->aa->text(), QStringLiteral("3"));
    QCOMPARE(Visible('q'), QStringLiteral("11 21"));
    // Changing the first matrix's rows undoes the manual change.
    TypeOver(form->bb, QStringLiteral("2"));
    QCOMPARE(form->bb2->text(), QStringLiteral("3"));
    QCOMPARE(Visible('q'), QStringLiteral("11 21 31"));
  }

  void boxesInsideTheSizesShow_data() {
    QTest::addColumn<QString>("sizes");  // aa bb aa2 bb2, typed in this order
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("2x1 and 1x3") << "2113"
                                 << "11 12"
                                 << "11 21 31";
    QTest::newRow("zero columns") << "0311"
                                  << ""
                                  << "11";
    QTest::newRow("zero rows") << "3011"
                               << ""
                               << "11";
    QTest::newRow("second empty") << "1100"
                                  << "11"
                                  << "";
    QTest::newRow("full")
        << "6666"
        << "11 12 13 14 15 16 21 22 23 24 25 26 31 32 33 34 35 36 41 42 43 44 45 46 51 52 53 54 55 "
           "56 61 62 63 64 65 66"
        << "11 12 13 14 15 16 21 22 23 24 25 26 31 32 33 34 35 36 41 42 43 44 45 46 51 52 53 54 55 "
           "56 61 62 63 64 65 66";
  }
  void boxesInsideTheSizesShow() {
    QFETCH(QString, sizes);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const char* names[] = {"aa", "bb", "aa2", "bb2"};
    for (int i = 0; i < 4; ++i) TypeOver(Field(names[i]), sizes.mid(i, 1));
    QCOMPARE(Visible('z'), first);
    QCOMPARE(Visible('q'), second);
  }

  void resetSetsEveryBoxEvenHidden() {
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->Cell('z', 1, 2), QStringLiteral("7"));
    TypeOver(form->Cell('q', 2, 1), QStringLiteral("-3"));
    TypeOver(form->aa, QStringLiteral("0"));
    TypeOver(form->aa2, QStringLiteral("0"));
    QCOMPARE(Visible('z') + Visible('q'), QString());
    Click(form->Button4);
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) QCOMPARE(form->Cell(letter, r, c)->text(), QStringLiteral("0"));
    QCOMPARE(form->aa->text(), QStringLiteral("0"));
  }

  void copyMakesTheSecondMatrixEqualToTheFirst() {
    TypeOver(form->aa, QStringLiteral("3"));
    TypeOver(form->bb, QStringLiteral("2"));
    TypeOver(form->aa2, QStringLiteral("4"));  // q14 gets a text of its own first
    TypeOver(form->Cell('q', 1, 4), QStringLiteral("44"));
    TypeOver(form->aa2, QStringLiteral("1"));
    TypeOver(form->bb2, QStringLiteral("5"));
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 3; ++c) TypeOver(form->Cell('z', r, c), QString::number(r * 10 + c));
    Click(form->Button3);
    // Sizes included: the second grid shows exactly the copy.
    QCOMPARE(form->aa2->text(), QStringLiteral("3"));
    QCOMPARE(form->bb2->text(), QStringLiteral("2"));
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 3; ++c) QCOMPARE(form->Cell('q', r, c)->text(), QString::number(r * 10 + c));
    QCOMPARE(Visible('q'), Visible('z'));
    QCOMPARE(Visible('q'), QStringLiteral("11 12 13 21 22 23"));
    // A box outside the copy keeps its text, hidden.
    QCOMPARE(form->Cell('q', 1, 4)->text(), QStringLiteral("44"));
    QVERIFY(!form->Cell('q', 1, 4)->isVisible());
  }

  // «=» on unequal sizes, then "+": twice the first matrix, every entry.
  void copyThenSumDoublesTheFirstMatrix() {
    TypeOver(form->aa, QStringLiteral("3"));
    TypeOver(form->bb, QStringLiteral("2"));
    TypeOver(form->aa2, QStringLiteral("2"));  // the second matrix 3 x 2
    const char* texts[] = {"1", "2", "3", "4", "5", "6"};
    int i = 0;
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 3; ++c) TypeOver(form->Cell('z', r, c), QLatin1String(texts[i++]));
    Click(form->Button3);
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->OperationIndex(), 1);
    Compute();
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("\n2 | 4 | 6 | \n8 | 10 | 12 | "));
  }

  // Matrices that cannot be combined get no answer: the error box names
  // both sizes and the size field to change gets the focus; mended there
  // by typing, the same command computes.
  void refusedProductsAndSums_data() {
    QTest::addColumn<QString>("sizes");  // aa bb aa2 bb2, typed in this order
    QTest::addColumn<int>("operation");  // presses of the down arrow from "*"
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("mend");
    QTest::addColumn<QString>("answer");
    QTest::newRow("3x3 by 2 rows")
        << "3332" << 0 << "Матрицы нельзя перемножить: в первой 3 столбца, во второй 2 строки."
        << "bb2"
        << "3"
        << "+\n0*0+0*0+0*0 | 11 |     =0\n0*0+0*0+0*0 | 12 |     =0\n0*0+0*0+0*0 | 13 |     =0\n\n"
           "0*0+0*0+0*0 | 21 |     =0\n0*0+0*0+0*0 | 22 |     =0\n0*0+0*0+0*0 | 23 |     =0\n\n"
           "0*0+0*0+0*0 | 31 |     =0\n0*0+0*0+0*0 | 32 |     =0\n0*0+0*0+0*0 | 33 |     =0";
    QTest::newRow("2 columns by 3 rows")
        << "2113" << 0 << "Матрицы нельзя перемножить: в первой 2 столбца, во второй 3 строки."
        << "bb2"
        << "2"
        << "+\n0*0+0*0 | 11 |     =0";
    QTest::newRow("3x3 plus 2x3") << "3332" << 1 << "Матрицы разного размера (3 × 3 и 2 × 3) нельзя сложить."
                                  << "bb2"
                                  << "3"
                                  << "\n0 | 0 | 0 | \n0 | 0 | 0 | \n0 | 0 | 0 | ";
    QTest::newRow("2x3 minus 2x4") << "3242" << 2
                                   << "Матрицы разного размера (2 × 3 и 2 × 4) нельзя вычесть одну из другой."
                                   << "aa2"
                                   << "3"
                                   << "\n0 | 0 | 0 | \n0 | 0 | 0 | ";
  }
  void refusedProductsAndSums() {
    QFETCH(QString, sizes);
    QFETCH(int, operation);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, mend);
    QFETCH(QString, answer);
    Compute();  // an answer first, which the refusal must clear
    QVERIFY(!form->Memo1->toPlainText().isEmpty());
    const char* names[] = {"aa", "bb", "aa2", "bb2"};
    for (int i = 0; i < 4; ++i) TypeOver(Field(names[i]), sizes.mid(i, 1));
    for (int i = 0; i < operation; ++i) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->OperationIndex(), operation);
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    Compute();
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Лорвена"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(form->Memo1->toPlainText(), QString());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Field(qPrintable(field))));
    // The digit is selected: typing replaces it.
    TypeKeys(QApplication::focusWidget(), mend);
    ErrorBoxSeen none;
    CloseNextErrorBox(none);
    ComputeIn(form);
    QVERIFY(!none.seen);
    QCOMPARE(form->Memo1->toPlainText(), answer);
  }

  void computesTheWorkedExampleTypedKeyByKey() {
    TypeMatrices2x2(form);
    Compute();
    QCOMPARE(form->Memo1->toPlainText(),
             QStringLiteral("+\n1*5+2*7 | 11 |     =19\n1*6+2*8 | 12 |     =22\n\n"
                            "3*5+4*7 | 21 |     =43\n3*6+4*8 | 22 |     =50"));
    QCOMPARE(form->AnswerLines().size(), 6);
  }

  void badCellShowsTheErrorBoxAndGetsTheFocus() {
    TypeMatrices2x2(form);
    Compute();  // a good run first, so the failure has an answer to clear
    TypeOver(form->Cell('z', 1, 2), QStringLiteral("1x"));
    TypeOver(form->Cell('q', 2, 1), QStringLiteral("--"));
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    Compute();
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Лорвена"));
    // The designed message, and under it one line that names the cell.
    QCOMPARE(box.text, QStringLiteral("'1x' is not a valid floating point value.\n"
                                      "Первая матрица, строка 1, столбец 2: не число. Пишите цифры, знак и "
                                      "десятичный разделитель, например -2,5 или 1,5E3."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(form->Memo1->toPlainText(), QString());
    QTRY_COMPARE(form->focusWidget(), form->Cell('z', 1, 2));
    QCOMPARE(form->Cell('z', 1, 2)->selectedText(), QStringLiteral("1x"));
    // The window goes on working: mend the cell and compute again.
    QTest::keyClicks(form->Cell('z', 1, 2), QStringLiteral("2"));
    TypeOver(form->Cell('q', 2, 1), QStringLiteral("7"));
    Compute();
    QVERIFY(form->Memo1->toPlainText().startsWith(QStringLiteral("+\n1*5+2*7 | 11 |     =19")));
  }

  void overflowHasNoFullStopAddedTwice() {
    QCOMPARE(ui::ErrorBoxText(QStringLiteral("Floating point overflow")),
             QStringLiteral("Floating point overflow."));
    QCOMPARE(ui::ErrorBoxText(QStringLiteral("I/O error (5)")), QStringLiteral("I/O error (5)"));
    QCOMPARE(ui::ErrorBoxText(QStringLiteral("Done.")), QStringLiteral("Done."));
    TypeOver(form->aa, QStringLiteral("1"));
    form->Cell('z', 1, 1)->setText(QStringLiteral("1E300"));
    form->Cell('q', 1, 1)->setText(QStringLiteral("1E300"));
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    Compute();
    QCOMPARE(box.text,
             QStringLiteral("Floating point overflow.\nРезультат больше самого большого числа обычной "
                            "арифметики (около 1,8E308): уменьшите числа в клетках."));
    QCOMPARE(form->Memo1->toPlainText(), QString());
  }

  // A typed text is the operation when it is an item's own text, exactly;
  // anything else computes nothing, and says nothing. Return and the focus
  // leaving (QComboBox matches the text to its items then) change neither.
  void typedOperationIsTheOperation_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("answer");
    QTest::newRow("plus") << "+" << 1 << "\n6 | 8 | \n10 | 12 | ";
    QTest::newRow("minus") << "-" << 2 << "\n-4 | -4 | \n-4 | -4 | ";
    QTest::newRow("times") << "*" << 0
                           << "+\n1*5+2*7 | 11 |     =19\n1*6+2*8 | 12 |     =22\n\n"
                              "3*5+4*7 | 21 |     =43\n3*6+4*8 | 22 |     =50";
    QTest::newRow("det")
        << "det" << 3 << "A =\n1  2\n3  4\ndet A = 1*4 - 2*3\n      = 4 - 6\n      = -2\nОтвет: det A = -2";
    QTest::newRow("transpose") << "A^T" << 5
                               << "A =\n1  2\n3  4\nA^T =\n1  3\n2  4\nОтвет: A^T =\n1  3\n2  4";
    QTest::newRow("rank") << "rang" << 6
                          << "A =\n1  2\n3  4\nR2 = R2 - 3*R1\n1   2\n0  -2\nrang A = 2\nОтвет: rang A = 2";
    QTest::newRow("system")
        << "A|b" << 7
        << "A|b =\n1  |  2\n3  |  4\nR2 = R2 - 3*R1\n1  |   2\n0  |  -2\nrang A = 1, rang A|b = 2\n"
           "rang A < rang A|b: система несовместна.\nОтвет: решений нет.";
    QTest::newRow("a description") << "det — определитель" << -1 << "";
    QTest::newRow("other") << "x" << -1 << "";
    QTest::newRow("spaced") << " +" << -1 << "";
    QTest::newRow("twice") << "++" << -1 << "";
    QTest::newRow("emptied") << "" << -1 << "";
  }
  void typedOperationIsTheOperation() {
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, answer);
    TypeMatrices2x2(form);
    QLineEdit* field = form->ComboBox1->lineEdit();
    // From another item first, so that the typed text is never the one shown.
    form->ComboBox1->SetItemIndex(typed == QStringLiteral("*") ? 1 : 0);
    TypeOver(field, typed);
    QCOMPARE(form->OperationIndex(), index);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form->OperationIndex(), index);
    ErrorBoxSeen box;
    QPointer<QTimer> watch = CloseNextErrorBox(box);
    Compute();  // the click takes the focus away from the selector
    QCOMPARE(form->OperationIndex(), index);
    QCOMPARE(form->Memo1->toPlainText(), answer);
    QVERIFY(!box.seen);
    delete watch;
    QCOMPARE(field->text(), typed);
  }

  void choosingAfterTypingChoosesAgain() {
    TypeMatrices2x2(form);
    TypeOver(form->ComboBox1->lineEdit(), QStringLiteral("x"));
    QCOMPARE(form->OperationIndex(), -1);
    // The arrow keys step through the list from the item last current.
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->OperationIndex(), 1);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("+"));
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->OperationIndex(), 2);
    TypeOver(form->ComboBox1->lineEdit(), QStringLiteral("*"));
    QCOMPARE(form->OperationIndex(), 0);
    QTest::keyClick(form->ComboBox1, Qt::Key_Up);  // already the first item
    QCOMPARE(form->OperationIndex(), 0);
    Compute();
    QVERIFY(form->Memo1->toPlainText().startsWith(QStringLiteral("+\n1*5+2*7 | 11 |     =19")));
  }

  // The wheel turns the operation only while the selector has the focus;
  // otherwise it scrolls what lies under it, as elsewhere in the window.
  void wheelTurnsTheOperationOnlyWithTheFocus() {
    // One notch down, to the selector itself: the edit field over it passes
    // the wheel on, as it does with every wheel from the window system.
    auto wheel = [this] {
      QWidget* under = form->ComboBox1;
      const QPointF at(under->width() / 2.0, under->height() / 2.0);
      QWheelEvent event(at, under->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(under, &event);
      return event.isAccepted();
    };
    QCOMPARE(QApplication::focusWidget(), form->aa);
    QVERIFY(!wheel());  // left to what lies under the selector
    QCOMPARE(form->OperationIndex(), 0);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("*"));
    QCOMPARE(QApplication::focusWidget(), form->aa);  // the wheel takes no focus either
    QTest::mouseClick(form->ComboBox1->lineEdit(), Qt::LeftButton);
    QVERIFY(form->ComboBox1->hasFocus());
    QVERIFY(wheel());
    QCOMPARE(form->OperationIndex(), 1);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("+"));
    QCOMPARE(form->ComboBox1->focusPolicy(), Qt::StrongFocus);
  }

  void arrowsReachEveryOperationAndEachNameFits() {
    // Every row of the table of operations, by its short form.
    QStringList names;
    for (const core::Operation& op : core::Operations()) names.append(QString::fromUtf8(op.shortName));
    QCOMPARE(form->ComboBox1->count(), names.size());
    QLineEdit* field = form->ComboBox1->lineEdit();
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    for (int k = 0; k < 3; ++k) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    QCOMPARE(form->OperationIndex(), 0);
    const auto fits = [&](int i) {
      QCOMPARE(form->OperationIndex(), i);
      QCOMPARE(field->text(), names[i]);
      const QFontMetrics metrics(field->font());
      QVERIFY2(metrics.horizontalAdvance(names[i]) <= field->width() - 4, qPrintable(names[i]));
      // The designed three keep the designed size; the others stay legible.
      if (i < 3)
        QCOMPARE(field->font().pixelSize(), 48);
      else
        QVERIFY(field->font().pixelSize() >= 11);
    };
    for (int i = 1; i < names.size(); ++i) {
      QTest::keyClick(form->ComboBox1, Qt::Key_Down);
      fits(i);
    }
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);  // the last stays
    fits(static_cast<int>(names.size()) - 1);
    for (int i = static_cast<int>(names.size()) - 2; i >= 0; --i) {
      QTest::keyClick(form->ComboBox1, Qt::Key_Up);
      fits(i);
    }
    QCOMPARE(form->ComboBox1->width(), 57);
    // The list names each operation with its description, wide enough for
    // the longest.
    QCOMPARE(form->ComboBox1->itemData(7, Qt::AccessibleTextRole).toString(),
             QStringLiteral("система уравнений, метод Гаусса — A|b"));
    QTest::keyClick(form->ComboBox1, Qt::Key_F4);
    QTRY_VERIFY(form->ComboBox1->view()->isVisible());
    QStyleOptionViewItem option;
    option.initFrom(form->ComboBox1->view());
    const QSize hint =
        form->ComboBox1->itemDelegate()->sizeHint(option, form->ComboBox1->model()->index(7, 0));
    QVERIFY(form->ComboBox1->view()->width() >= hint.width());
    QTest::keyClick(form->ComboBox1->view(), Qt::Key_Escape);
    QTRY_VERIFY(!form->ComboBox1->view()->isVisible());
    QVERIFY(hint.width() > QFontMetrics(form->ComboBox1->itemData(7, Qt::FontRole).value<QFont>())
                               .horizontalAdvance(QStringLiteral("A|b — система уравнений, метод Гаусса")));
  }

  void exactOperationsRunFromTheKeyboard() {
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->bb, QStringLiteral("2"));
    TypeOver(form->aa2, QStringLiteral("2"));
    const char* texts[] = {"1/2", "1", "3", "4"};
    int i = 0;
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 2; ++c) TypeOver(form->Cell('z', r, c), QLatin1String(texts[i++]));
    form->Cell('q', 1, 1)->setText(QStringLiteral("not read"));
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    for (int k = 0; k < 7; ++k) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    for (int k = 0; k < 3; ++k) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("det"));
    Compute();
    QCOMPARE(form->Memo1->toPlainText(),
             QStringLiteral(
                 "A =\n1/2  1\n  3  4\ndet A = (1/2)*4 - 1*3\n      = 2 - 3\n      = -1\nОтвет: det A = -1"));
    // What cannot be computed: a Russian message, an empty answer.
    TypeOver(form->aa, QStringLiteral("3"));
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    Compute();
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral(
                           "Определитель есть только у квадратной матрицы, а в этой строк: 2, столбцов: 3."));
    QCOMPARE(form->Memo1->toPlainText(), QString());
    // A bad fraction is reported as any bad cell, and its box gets the focus.
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->Cell('z', 2, 1), QStringLiteral("3/0"));
    ErrorBoxSeen second;
    CloseNextErrorBox(second);
    Compute();
    QCOMPARE(second.text,
             QStringLiteral("Первая матрица, строка 2, столбец 1: '3/0' — знаменатель дроби равен нулю."));
    QTRY_COMPARE(form->focusWidget(), form->Cell('z', 2, 1));
    TypeOver(form->Cell('z', 2, 1), QStringLiteral("3"));
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    Compute();
    QVERIFY(form->Memo1->toPlainText().endsWith(QStringLiteral("\nОтвет: A^-1 =\n-4     1\n 3  -1/2")));
    // "*" keeps its number rules: a fraction is not a number there.
    for (int k = 0; k < 4; ++k) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    QCOMPARE(form->OperationIndex(), 0);
    ErrorBoxSeen third;
    CloseNextErrorBox(third);
    Compute();
    QCOMPARE(third.text,
             QStringLiteral("'1/2' is not a valid floating point value.\nПервая матрица, строка 1, "
                            "столбец 1: дробь. Дроби и точные числа считает действие «A*B точно»."));
    QCOMPARE(third.buttons, 2);
    QCOMPARE(form->Memo1->toPlainText(), QString());
    // Its second button computes the same in fractions.
    form->Cell('q', 1, 1)->setText(QStringLiteral("2"));
    bool offered = false;
    WhenModal<QMessageBox>([&offered](QMessageBox* box) {
      auto* offer = box->findChild<QPushButton*>(QStringLiteral("OfferButton"));
      offered = offer && offer->text() == QStringLiteral("Считать «A*B точно»");
      if (offer) QTest::mouseClick(offer, Qt::LeftButton);
    });
    Compute();
    QTRY_VERIFY(!form->Running());
    QVERIFY(offered);
    QCOMPARE(form->OperationIndex(), static_cast<int>(core::kExactProduct));
    QVERIFY2(form->Memo1->toPlainText().contains(QStringLiteral("c11 = (1/2)*2 + 1*0 = 1")),
             qPrintable(form->Memo1->toPlainText()));
    QVERIFY(form->Memo1->toPlainText().contains(QStringLiteral("\nОтвет: A*B =\n")));
    form->Cell('q', 1, 1)->setText(QStringLiteral("0"));
    form->ComboBox1->SetItemIndex(0);
  }

  // A system as students are set it: A on the left, b on the right. The
  // second matrix is greyed while the operation reads the first alone, and
  // its sizes follow the operation once it is chosen.
  void theSecondMatrixFollowsTheOperation() {
    const auto choose = [this](int operation) {
      form->ComboBox1->setFocus(Qt::TabFocusReason);
      while (form->OperationIndex() > operation) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
      while (form->OperationIndex() < operation) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
      // Enter makes the choice; the arrows alone only pass through.
      QTest::keyClick(form->ComboBox1->lineEdit(), Qt::Key_Return);
      QCOMPARE(form->OperationIndex(), operation);
    };
    const auto secondEnabled = [this] {
      bool all = form->aa2->isEnabled() && form->bb2->isEnabled();
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) all = all && form->Cell('q', r, c)->isEnabled();
      return all;
    };
    TypeOver(form->aa, QStringLiteral("3"));
    TypeOver(form->bb, QStringLiteral("3"));
    const char* a[] = {"1", "1", "1", "2", "-1", "1", "1", "2", "-1"};
    for (int i = 0; i < 9; ++i) TypeOver(form->Cell('z', 1 + i / 3, 1 + i % 3), QLatin1String(a[i]));
    QVERIFY(secondEnabled());

    choose(core::kDeterminant);
    QVERIFY(!form->aa2->isEnabled() && !form->bb2->isEnabled());
    QVERIFY(!form->Cell('q', 1, 1)->isEnabled());
    QCOMPARE(form->Cell('q', 1, 1)->text(), QStringLiteral("0"));  // greyed, its text kept
    // Enter from the first matrix's last box passes the greyed one by.
    form->Cell('z', 3, 3)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->Cell('z', 3, 3), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Button1));

    // b on the right, as the student typed it: the 3 x 3 and one column.
    choose(core::kMatrixEquation);
    QVERIFY(secondEnabled());
    QCOMPARE(form->bb2->text(), QStringLiteral("3"));  // as many equations
    TypeOver(form->aa2, QStringLiteral("1"));
    const char* b[] = {"6", "3", "2"};
    for (int r = 0; r < 3; ++r) TypeOver(form->Cell('q', r + 1, 1), QLatin1String(b[r]));
    const QString solution = QStringLiteral("\nОтвет: единственное решение\nx1 = 1\nx2 = 2\nx3 = 3");
    Compute();
    QVERIFY2(form->Memo1->toPlainText().endsWith(solution), qPrintable(form->Memo1->toPlainText()));

    // Cramer's rule takes b as one column of as many rows, whatever was set.
    TypeOver(form->aa2, QStringLiteral("4"));
    choose(core::kCramer);
    QCOMPARE(form->aa2->text(), QStringLiteral("1"));
    QCOMPARE(form->bb2->text(), QStringLiteral("3"));
    Compute();
    QVERIFY2(form->Memo1->toPlainText().endsWith(solution), qPrintable(form->Memo1->toPlainText()));
    choose(core::kMatrixMethod);
    Compute();
    QVERIFY2(form->Memo1->toPlainText().endsWith(solution), qPrintable(form->Memo1->toPlainText()));
    // And the rows follow a change of the first matrix's rows.
    TypeOver(form->bb, QStringLiteral("2"));
    QCOMPARE(form->bb2->text(), QStringLiteral("2"));

    // Back to "*": the second matrix as designed, bb2 following aa.
    choose(core::kProduct);
    QVERIFY(secondEnabled());
    TypeOver(form->aa, QStringLiteral("2"));
    QCOMPARE(form->bb2->text(), QStringLiteral("2"));
  }

  // A chain of matrices checked step by step: the next matrix typed on the
  // right, checked, moved to the left by the reverse copy.
  void aSolutionIsWalkedStepByStep() {
    QVERIFY(!form->Button5->isVisible());
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    while (form->OperationIndex() < core::kStepCheck) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QTest::keyClick(form->ComboBox1->lineEdit(), Qt::Key_Return);
    QVERIFY(form->Button5->isVisible());
    QVERIFY(!form->Button5->toolTip().isEmpty() && !form->Button5->accessibleName().isEmpty());
    TypeOver(form->aa, QStringLiteral("3"));
    TypeOver(form->bb, QStringLiteral("2"));
    // The second matrix takes the first's sizes.
    QCOMPARE(form->aa2->text(), QStringLiteral("3"));
    QCOMPARE(form->bb2->text(), QStringLiteral("2"));
    const char* a[] = {"1", "2", "-1", "2", "1", "3"};
    const char* b[] = {"1", "2", "-1", "0", "-3", "5"};
    for (int i = 0; i < 6; ++i) {
      TypeOver(form->Cell('z', 1 + i / 3, 1 + i % 3), QLatin1String(a[i]));
      TypeOver(form->Cell('q', 1 + i / 3, 1 + i % 3), QLatin1String(b[i]));
    }
    Compute();
    QVERIFY2(form->Memo1->toPlainText().endsWith(QStringLiteral("\nОтвет: шаг верен: R2 = R2 - 2*R1")),
             qPrintable(form->Memo1->toPlainText()));
    // Ctrl+R: the checked matrix becomes the first.
    QTest::keyClick(form, Qt::Key_R, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i) QCOMPARE(form->Cell('z', 1 + i / 3, 1 + i % 3)->text(), QLatin1String(b[i]));
    // The next matrix, with a sign lost: R2 scaled by -1/3 should give 5/(-3).
    TypeOver(form->Cell('q', 2, 2), QStringLiteral("1"));
    TypeOver(form->Cell('q', 2, 3), QStringLiteral("5/3"));
    Compute();
    const QString wrong = form->Memo1->toPlainText();
    QVERIFY2(wrong.contains(QStringLiteral("\nОтвет: шаг ")) && !wrong.contains(QStringLiteral("шаг верен")),
             qPrintable(wrong));
    QVERIFY2(wrong.contains(QStringLiteral("строка 2, столбец 3: ожидалось -5/3, записано 5/3")),
             qPrintable(wrong));
    // The button does the same as the key; back to "*" it is gone.
    TypeOver(form->aa2, QStringLiteral("2"));
    Click(form->Button5);
    QCOMPARE(form->aa->text(), QStringLiteral("2"));
    QCOMPARE(form->Cell('z', 2, 2)->text(), QStringLiteral("1"));
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    while (form->OperationIndex() > core::kProduct) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    QVERIFY(!form->Button5->isVisible());
  }

  // A listing wider than the answer area: after an exact operation the end
  // of the listing shows with the starts of its lines, where a matrix's
  // name and its rows begin; after "*" the view follows the caret to the
  // end of the last line, as it always has.
  void listingEndShowsWithTheStartsOfTheLines() {
    QScrollBar* across = form->Memo1->horizontalScrollBar();
    QScrollBar* down = form->Memo1->verticalScrollBar();
    for (QLineEdit* size : {form->aa, form->bb, form->aa2}) TypeOver(size, QStringLiteral("6"));
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) TypeOver(form->Cell(letter, r, c), QStringLiteral("123456789"));
    const auto computeProduct = [&] {
      Compute();
      QCoreApplication::processEvents();
      return QPoint(across->value(), down->value());
    };
    QCOMPARE(form->OperationIndex(), 0);
    const QPoint product = computeProduct();
    QVERIFY(form->Memo1->textCursor().atEnd());
    QVERIFY(product.x() > across->minimum());
    QVERIFY(product.y() > down->minimum());

    // The first matrix's inverse: the Hilbert matrix over a thousand million,
    // whose inverse has integers of up to sixteen digits, after a listing of
    // fractions.
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c)
        TypeOver(form->Cell('z', r, c), QStringLiteral("1/%1").arg(qint64{r + c - 1} * 1000000000));
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    for (int k = 0; k < 4; ++k) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("A^-1"));
    Compute();
    QCOMPARE(form->AnswerLines().last().split(QLatin1Char(' '), Qt::SkipEmptyParts),
             QStringList({"-2772000000000", "83160000000000", "-582120000000000", "1552320000000000",
                          "-1746360000000000", "698544000000000"}));
    // The lines run wider than the area, and the listing is longer.
    QVERIFY(across->maximum() > across->minimum());
    QVERIFY(down->maximum() > down->minimum());
    // As shown, as painted, and with the focus in the answer area.
    for (int look = 0; look < 3; ++look) {
      if (look == 1) QVERIFY(QTest::qWaitForWindowExposed(form));
      if (look == 2) QTest::mouseClick(form->Memo1->viewport(), Qt::LeftButton, {}, {5, 5});
      QCoreApplication::processEvents();
      QCOMPARE(across->value(), across->minimum());
      QCOMPARE(down->value(), down->maximum());
    }

    // Back to "*": the view as it was.
    for (int k = 0; k < 4; ++k) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c) TypeOver(form->Cell('z', r, c), QStringLiteral("123456789"));
    QCOMPARE(form->OperationIndex(), 0);
    QCOMPARE(computeProduct(), product);
    QVERIFY(form->Memo1->textCursor().atEnd());
  }

  void enterMovesToTheNextVisibleBox() {
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->aa2, QStringLiteral("1"));  // first grid 1 x 2, second 2 x 1
    QTest::mouseClick(form->Cell('z', 1, 1), Qt::LeftButton);
    QList<QWidget*> seen;
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      seen.append(QApplication::focusWidget());
    }
    const QList<QWidget*> expected = {form->Cell('z', 1, 2), form->Cell('q', 1, 1), form->Cell('q', 2, 1),
                                      form->Button1};
    QCOMPARE(seen, expected);
    QCOMPARE(form->Memo1->toPlainText(), QString());  // Enter in a cell only moves the focus
    // On «Вычислить», Enter presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("+\n0*0+0*0 | 11 |     =0"));
    // Tab walks the same way through the visible boxes.
    QTest::mouseClick(form->Cell('z', 1, 1), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Cell('z', 1, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Cell('q', 1, 1));
  }

  // The focus starts in the first size field, and Tab and Shift+Tab go
  // round the controls the user sees, nothing else: not the client area,
  // not a hidden box.
  void tabGoesRoundTheVisibleControls() {
    QCOMPARE(QApplication::focusWidget(), form->aa);
    auto walk = [this](Qt::KeyboardModifiers modifiers) {
      QList<QWidget*> stops;
      for (int i = 0; i < 100; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        QWidget* now = QApplication::focusWidget();
        if (now == form->aa) break;
        stops.append(now);
      }
      return stops;
    };
    const QList<QWidget*> atStart = {
        form->bb,      form->aa2,       form->bb2,     form->Cell('z', 1, 1), form->Cell('q', 1, 1),
        form->Button1, form->ComboBox1, form->Button4, form->Button3,         form->Memo1,
        form->BitBtn1};
    QCOMPARE(walk(Qt::NoModifier), atStart);
    QCOMPARE(QApplication::focusWidget(), form->aa);
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->aa2, QStringLiteral("0"));
    form->aa->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> withBoxes = {
        form->bb,      form->aa2,       form->bb2,     form->Cell('z', 1, 1), form->Cell('z', 1, 2),
        form->Button1, form->ComboBox1, form->Button4, form->Button3,         form->Memo1,
        form->BitBtn1};
    QCOMPARE(walk(Qt::NoModifier), withBoxes);
    QList<QWidget*> back(withBoxes.rbegin(), withBoxes.rend());
    QCOMPARE(walk(Qt::ShiftModifier), back);
    // Page Down from the first field scrolls nothing.
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
    QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(form->aa, Qt::Key_PageDown);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), form->aa);
  }

  // Alt and the underlined letter, as on the menu bar: «Настройки» and «О
  // программе» open their dialogs, «Выход» ends the program.
  static void AltAnd(QWidget* widget, char16_t capital) {
    const QString typed = QString(QChar(capital)).toLower();
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(capital), typed, Qt::AltModifier);
  }
  void menuCommandsByAltAndLetter() {
    struct Case {
      char16_t letter;
      QDialog* dialog;
    };
    for (const Case& c : {Case{u'Н', &form->Form3()}, Case{u'О', &form->Form4()}}) {
      QDialog* shown = nullptr;
      WhenModal<QDialog>([&shown](QDialog* d) {
        shown = d;
        d->close();
      });
      AltAnd(form->aa, c.letter);
      QTRY_COMPARE(shown, c.dialog);
      // Back in the main window, as the window system does after a dialog
      // (the offscreen platform leaves no window active).
      form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form));
      // The menu bar lets go of the command a moment after it ran (a user's
      // next key always comes later than that).
      QTRY_VERIFY(!form->menuBar()->activeAction());
    }
    for (QAction* a : form->menuBar()->actions())
      QCOMPARE(QKeySequence::mnemonic(a->text()).toString(), QStringLiteral("Alt+") + a->text().mid(1, 1));
    AltAnd(form->Cell('z', 1, 1), u'В');
    QTRY_VERIFY(!form->isVisible());
  }

  // What a screen reader is told of a box: its name and its role, through
  // the accessibility interface the platform's bridge reads.
  void screenReaderNamesTheBoxes() {
    struct Case {
      QWidget* box;
      const char* spoken;
    };
    TypeOver(form->aa, QStringLiteral("6"));
    TypeOver(form->bb, QStringLiteral("6"));
    TypeOver(form->aa2, QStringLiteral("6"));
    for (const Case& c :
         {Case{form->Cell('z', 2, 3), "Первая матрица, строка 2, столбец 3"},
          Case{form->Cell('q', 6, 1), "Вторая матрица, строка 6, столбец 1"},
          Case{form->aa, "Столбцы первой матрицы"}, Case{form->bb2, "Строки второй матрицы"}}) {
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(c.box);
      QVERIFY(spoken);
      QCOMPARE(spoken->text(QAccessible::Name), QString::fromUtf8(c.spoken));
      QCOMPARE(spoken->role(), QAccessible::EditableText);
      QVERIFY(!spoken->state().invisible);
    }
  }

  void controlsAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("place");  // height -1: the style decides
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("content");  // items of a list joined by "|"
    QTest::addColumn<int>("limit");        // the most characters a box takes
    auto row = [](const char* name, const char* kind, QRect place, const QString& family, int pixels,
                  const QString& content, int limit = 0) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << place << family
                          << pixels << content << limit;
    };
    row("Memo1", "ui::TextArea", {24, 272, 801, 369}, ui::kTimes, 19, "");
    row("Button1", "QPushButton", {32, 648, 777, 33}, ui::kTimes, 29, "Вычислить");
    row("Button4", "QPushButton", {384, 8, 75, 25}, ui::kTimes, 19, "Сброс");
    row("Button3", "QPushButton", {382, 40, 75, 25}, ui::kTimes, 64, "=");
    QStringList operations;
    for (const core::Operation& op : core::Operations()) operations.append(QString::fromUtf8(op.shortName));
    row("ComboBox1", "ui::TrackedComboBox", {396, 72, 57, -1}, ui::kTimes, 48,
        operations.join(QLatin1Char('|')));
    row("BitBtn1", "QPushButton", {776, 280, 20, 20}, ui::kSansSerif, 11, "");
    row("aa", "QLineEdit", {40, 16, 49, 21}, ui::kSansSerif, 11, "1", 1);
    row("bb", "QLineEdit", {160, 16, 49, 21}, ui::kSansSerif, 11, "1", 1);
    row("aa2", "QLineEdit", {656, 16, 49, 21}, ui::kSansSerif, 11, "1", 1);
    row("bb2", "QLineEdit", {776, 16, 49, 21}, ui::kSansSerif, 11, "1", 1);
    // Cells take any length: no number is ever cut short.
    const int any = std::numeric_limits<int>::max();
    row("z11", "QLineEdit", {40, 72, 50, 21}, ui::kSansSerif, 11, "0", any);
    row("z23", "QLineEdit", {152, 104, 50, 21}, ui::kSansSerif, 11, "0", any);
    row("z66", "QLineEdit", {320, 232, 50, 21}, ui::kSansSerif, 11, "0", any);
    row("q11", "QLineEdit", {480, 72, 50, 21}, ui::kSansSerif, 11, "0", any);
    row("q66", "QLineEdit", {760, 232, 50, 21}, ui::kSansSerif, 11, "0", any);
  }
  void controlsAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, place);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(QString, content);
    QFETCH(int, limit);
    auto* w = form->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
    QCOMPARE(w->parentWidget(), ClientArea());
    QCOMPARE(w->pos(), place.topLeft());
    QCOMPARE(w->width(), place.width());
    if (place.height() >= 0) QCOMPARE(w->height(), place.height());
    // The face the text is drawn in: the designed one where the system has
    // it, else its metric-compatible stand-in, asked for by that name.
    QCOMPARE(w->font().family(), ExpectedFace(family));
    QCOMPARE(QFontInfo(w->font()).family(), ExpectedFace(family));
    QCOMPARE(w->font().pixelSize(), pixels);
    // Whatever face stands in, it can write Russian.
    QVERIFY(QFontMetrics(w->font()).inFontUcs4(U'Ж'));
    if (auto* b = qobject_cast<QPushButton*>(w)) QCOMPARE(b->text(), content);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      QCOMPARE(e->text(), content);
      QCOMPARE(e->maxLength(), limit);
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) QCOMPARE(m->toPlainText(), content);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      QStringList items;
      for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
      QCOMPARE(items.join(QLatin1Char('|')), content);
      QVERIFY(c->isEditable());
      QCOMPARE(c->view()->sizeHintForRow(0), 55);
    }
  }

  void labelsAsDesigned() {
    struct Label {
      QString text;
      QPoint at;
      QString family;
      int pixels;
    };
    QList<Label> labels = {
        {QStringLiteral("Столбцы"), {42, 0}, ui::kSansSerif, 11},
        {QStringLiteral("Строки"), {165, 0}, ui::kSansSerif, 11},
        {QStringLiteral("Столбцы"), {658, 0}, ui::kSansSerif, 11},
        {QStringLiteral("Строки"), {781, 0}, ui::kSansSerif, 11},
        {QStringLiteral("a="), {11, 13}, ui::kSansSerif, 24},
        {QStringLiteral("b="), {130, 13}, ui::kSansSerif, 24},
        {QStringLiteral("a="), {627, 13}, ui::kSansSerif, 24},
        {QStringLiteral("b="), {746, 13}, ui::kSansSerif, 24},
    };
    for (int i = 1; i <= 6; ++i) {
      const QString n = QString::number(i);
      labels.append({n, {62 + 56 * (i - 1), 48}, ui::kTimes, 21});
      labels.append({n, {502 + 56 * (i - 1), 48}, ui::kTimes, 21});
      labels.append({n, {18, 72 + 32 * (i - 1)}, ui::kTimes, 21});
      labels.append({n, {818, 72 + 32 * (i - 1)}, ui::kTimes, 21});
    }
    const auto all = ClientArea()->findChildren<QLabel*>();
    QCOMPARE(all.size(), labels.size());
    for (const Label& l : labels) {
      const bool found = std::any_of(all.begin(), all.end(), [&](QLabel* q) {
        return q->text() == l.text && q->pos() == l.at && q->font().family() == ExpectedFace(l.family) &&
               q->font().pixelSize() == l.pixels && q->isVisible();
      });
      QVERIFY2(found, qPrintable(l.text + QStringLiteral(" at %1,%2").arg(l.at.x()).arg(l.at.y())));
    }
  }

  void menuAndAnswerArea() {
    QStringList captions;
    for (QAction* a : form->menuBar()->actions()) {
      captions << a->objectName() + QLatin1Char('=') + a->text();
      QVERIFY(!a->menu());
    }
    QCOMPARE(captions, QStringList({QStringLiteral("N1=&Выход"), QStringLiteral("N2=&Настройки"),
                                    QStringLiteral("N3=&О программе")}));
    QCOMPARE(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!form->Memo1->isReadOnly());
    QCOMPARE(form->ComboBox1->palette().color(QPalette::Text), QColor(Qt::blue));
    // The diskette button is drawn above the answer area.
    const auto children = ClientArea()->children();
    QVERIFY(children.indexOf(form->BitBtn1) > children.indexOf(form->Memo1));
    QVERIFY(form->Memo1->geometry().contains(form->BitBtn1->geometry()));
    QCOMPARE(form->childAt(ClientArea()->mapTo(form, QPoint(786, 290))), form->BitBtn1);
    QVERIFY(!form->BitBtn1->icon().isNull());
  }

  // The window is resizable. What it has beyond its designed size goes to
  // the answer area and to «Вычислить» below it, the diskette button keeping
  // to the answer area's top right corner; lower than designed, the answer
  // area gives up height first, down to five lines, and only below that the
  // client area scrolls. At the designed size everything is where it was.
  void answerAreaTakesTheWindowsRoom() {
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
    const auto scrolls = [scroll] {
      return scroll->verticalScrollBar()->maximum() > 0 || scroll->horizontalScrollBar()->maximum() > 0;
    };
    const QMap<QString, QRect> designed = Places();
    QCOMPARE(designed.size(), 4 + 8 + 72 + 24 + 6 + 1);
    QCOMPARE(designed.value("Memo1"), QRect(24, 272, 801, 369));
    QCOMPARE(designed.value("Button1"), QRect(32, 648, 777, 33));
    QCOMPARE(designed.value("BitBtn1"), QRect(776, 280, 20, 20));
    const auto placedAs = [this](const QMap<QString, QRect>& expected) {
      const QMap<QString, QRect> seen = Places();
      QStringList wrong;
      for (auto it = expected.begin(); it != expected.end(); ++it)
        if (seen.value(it.key()) != it.value())
          wrong << QStringLiteral("%1 at %2,%3 %4x%5")
                       .arg(it.key())
                       .arg(seen.value(it.key()).x())
                       .arg(seen.value(it.key()).y())
                       .arg(seen.value(it.key()).width())
                       .arg(seen.value(it.key()).height());
      return wrong.join(QStringLiteral("; "));
    };
    auto changed = [&designed](int wider, int taller) {
      QMap<QString, QRect> places = designed;
      places["Memo1"].adjust(0, 0, wider, taller);
      places["Button1"].adjust(0, taller, wider, taller);
      places["BitBtn1"].translate(wider, 0);
      return places;
    };

    QVERIFY(ResizeOuter({1500, 950}));
    QCOMPARE(placedAs(changed(1500 - 862, 950 - 751)), QString());
    QVERIFY(!scrolls());
    QVERIFY(ResizeOuter({862, 751}));
    QCOMPARE(placedAs(designed), QString());

    // Lower: «Вычислить» keeps its margin at the bottom, the answer area
    // ends above it where it ended before.
    QVERIFY(ResizeOuter({862, 600}));
    const int lower = ClientArea()->height() - 689;
    QVERIFY(lower < 0);
    QCOMPARE(placedAs(changed(0, lower)), QString());
    QVERIFY(!scrolls());
    QVERIFY(scroll->viewport()->rect().contains(form->Button1->geometry()));

    // Too low even for five lines: the client area scrolls, and «Вычислить»
    // is below the answer area's five lines.
    QVERIFY(ResizeOuter({862, 300}));
    QVERIFY(scrolls());
    QVERIFY(form->Memo1->viewport()->height() >= 5 * QFontMetrics(form->Memo1->font()).lineSpacing());
    QVERIFY(form->Memo1->height() < 5 * 2 * QFontMetrics(form->Memo1->font()).lineSpacing());
    QCOMPARE(placedAs(changed(0, form->Memo1->height() - 369)), QString());
    QCOMPARE(ClientArea()->height(), form->Button1->geometry().bottom() + 1 + 8);

    QVERIFY(ResizeOuter({862, 751}));
    QCOMPARE(placedAs(designed), QString());
    QVERIFY(!scrolls());
  }

  // Qt's own texts are Russian too: the cell boxes' and the answer's menus.
  void contextMenusAreInRussian() {
    QVERIFY2(ui::LoadQtTranslation(), "Qt's Russian translation (qtbase_ru.qm) was not found");
    for (QWidget* box : std::initializer_list<QWidget*>{form->Cell('z', 1, 1), form->Memo1}) {
      std::unique_ptr<QMenu> menu(qobject_cast<QLineEdit*>(box)
                                      ? qobject_cast<QLineEdit*>(box)->createStandardContextMenu()
                                      : form->Memo1->createStandardContextMenu());
      QStringList texts;
      for (QAction* action : menu->actions())
        if (!action->isSeparator())
          texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
      QVERIFY2(texts.size() >= 6, qPrintable(texts.join(QStringLiteral(", "))));
      for (const char* english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
        QVERIFY2(!texts.contains(QLatin1String(english)), qPrintable(texts.join(QStringLiteral(", "))));
      QVERIFY2(texts.contains(QStringLiteral("Копировать")), qPrintable(texts.join(QStringLiteral(", "))));
    }
  }

  // Sharp on screens of twice the density: pictures of their own there,
  // never a small one scaled up.
  void iconsHaveImagesForHighDensity() {
    const QPixmap diskette = form->BitBtn1->icon().pixmap(QSize(14, 14), 2.0);
    QCOMPARE(diskette.size(), QSize(28, 28));
    QCOMPARE(form->BitBtn1->icon().pixmap(QSize(14, 14), 1.0).size(), QSize(14, 14));
    QCOMPARE(QApplication::windowIcon().pixmap(QSize(48, 48), 2.0).size(), QSize(96, 96));
  }

  // Each dialog is made by the first command that needs it, with its
  // designed values, and that same window comes back every time after.
  void eachDialogIsMadeOnFirstUseAndKept() {
    QVERIFY(form->findChildren<QDialog*>().isEmpty());
    QList<QDialog*> shown;
    const auto open = [&](const std::function<void()>& command, const std::function<void(QDialog*)>& inside) {
      WhenModal<QDialog>([&](QDialog* d) {
        shown.append(d);
        inside(d);
        d->close();
      });
      command();
    };
    const auto save = [this] { Click(form->BitBtn1); };
    open(save, [](QDialog* d) {
      auto* drive = d->findChild<QLineEdit*>(QStringLiteral("Edit1"));
      QCOMPARE(drive->text(), QStringLiteral("C"));
      drive->setText(QStringLiteral("D"));
    });
    QCOMPARE(form->findChildren<QDialog*>().size(), 1);
    open(save, [](QDialog* d) {
      QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("D"));
    });
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], shown[1]);
    QCOMPARE(shown[0], static_cast<QDialog*>(&form->Form2()));
    open([this] { form->findChild<QAction*>(QStringLiteral("N2"))->trigger(); }, [](QDialog*) {});
    open([this] { form->findChild<QAction*>(QStringLiteral("N3"))->trigger(); }, [](QDialog*) {});
    QCOMPARE(form->findChildren<QDialog*>().size(), 3);
    QCOMPARE(shown[2], static_cast<QDialog*>(&form->Form3()));
    QCOMPARE(shown[3], static_cast<QDialog*>(&form->Form4()));
  }

  void enterPressesTheFocusedButton() {
    TypeMatrices2x2(form);
    // Enter from the last cell walks to «Вычислить»; Enter there computes.
    QTest::mouseClick(form->Cell('q', 2, 2), Qt::LeftButton);
    QTest::keyClick(form->Cell('q', 2, 2), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    QTest::keyClick(form->Button1, Qt::Key_Return);
    QVERIFY(form->Memo1->toPlainText().startsWith(QStringLiteral("+\n1*5+2*7 | 11 |     =19")));
    // The keypad's Enter on «=» copies; Return on «Сброс» resets.
    TypeOver(form->Cell('q', 1, 1), QStringLiteral("9"));
    form->Button3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->Button3, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form->Cell('q', 1, 1)->text(), QStringLiteral("1"));
    form->Button4->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->Button4, Qt::Key_Return);
    QCOMPARE(form->Cell('z', 1, 2)->text(), QStringLiteral("0"));
    // Return on the diskette button opens the save dialog.
    QDialog* shown = nullptr;
    WhenModal<QDialog>([&shown](QDialog* d) {
      shown = d;
      d->close();
    });
    form->BitBtn1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->BitBtn1, Qt::Key_Return);
    QCOMPARE(shown, static_cast<QDialog*>(&form->Form2()));
    // Enter elsewhere presses no button: in the answer area it is a new line.
    form->Memo1->clear();
    form->Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("\n"));
  }

  void errorBoxShowsTheCellAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("bold") << "<b>1";
    QTest::newRow("break") << "<br>";
    QTest::newRow("rule") << "<hr>";
    QTest::newRow("entity") << "&amp;";
  }
  void errorBoxShowsTheCellAsTyped() {
    QFETCH(QString, typed);
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->aa, QStringLiteral("1"));  // shows z11
    TypeOver(form->Cell('z', 1, 1), typed);
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    Compute();
    const QString message = QStringLiteral("'%1' is not a valid floating point value.").arg(typed);
    QCOMPARE(box.text.section(QLatin1Char('\n'), 0, 0), message);
    QCOMPARE(box.shown, box.text);
    QCOMPARE(box.format, Qt::PlainText);
  }

  void menuShowsTheDialogsModally() {
    struct Case {
      const char* action;
      QDialog* dialog;
    };
    for (const Case& c : {Case{"N2", &form->Form3()}, Case{"N3", &form->Form4()}}) {
      QDialog* shown = nullptr;
      WhenModal<QDialog>([&shown](QDialog* d) {
        shown = d;
        d->close();
      });
      form->findChild<QAction*>(QLatin1String(c.action))->trigger();
      QCOMPARE(shown, c.dialog);
    }
    QDialog* shown = nullptr;
    WhenModal<QDialog>([&shown](QDialog* d) {
      shown = d;
      d->close();
    });
    Click(form->BitBtn1);
    QCOMPARE(shown, static_cast<QDialog*>(&form->Form2()));
  }

  // Last: once the event loop has run and ended, Windows' modal boxes no
  // longer come up in this process.
  void exitEndsTheProgram() {
    // «Выход» must end the event loop, not only take the window away.
    QTimer::singleShot(0, form, [this] { form->findChild<QAction*>(QStringLiteral("N1"))->trigger(); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form->isVisible());
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
