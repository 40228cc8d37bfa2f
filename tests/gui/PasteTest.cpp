// Pasting into the text areas in every way a user can: Ctrl+V, Shift+Insert,
// the middle click (where the system has a selection), «Вставить» of the
// context menu and a drop, with the clipboard and the selection emptied, with
// data that holds no text, and with text. Nothing that holds no text changes
// the answer or ends the program; text pastes as it always did. Run on every
// platform the test command has: offscreen, X11, Wayland and Windows.
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "GuiTest.h"
#include "Program.h"

using namespace guitest;

namespace {

// What the clipboard and the selection are left holding.
enum class Holding { Nothing, NoFormats, OnlyAnImage, Text };

const QString kPasted = QStringLiteral("12,5");

void Fill(Holding holding, QClipboard::Mode mode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  switch (holding) {
    case Holding::Nothing:
      clipboard->clear(mode);
      return;
    case Holding::NoFormats:
      clipboard->setMimeData(new QMimeData, mode);
      return;
    case Holding::OnlyAnImage: {
      auto* data = new QMimeData;
      data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
      clipboard->setMimeData(data, mode);
      return;
    }
    case Holding::Text:
      clipboard->setText(kPasted, mode);
      return;
  }
}

// False when text was put there and the clipboard does not give it back
// (Wayland without a seat has no clipboard).
bool FillClipboardAndSelection(Holding holding) {
  Fill(holding, QClipboard::Clipboard);
  if (QGuiApplication::clipboard()->supportsSelection()) Fill(holding, QClipboard::Selection);
  return holding != Holding::Text || QGuiApplication::clipboard()->text() == kPasted;
}

QMimeData* Dragged(Holding holding) {
  auto* data = new QMimeData;
  if (holding == Holding::OnlyAnImage)
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
  if (holding == Holding::Text) data->setText(kPasted);
  return data;
}

}  // namespace

Q_DECLARE_METATYPE(Holding)

class PasteTest : public WindowSuite {
  Q_OBJECT

  // Chooses «Вставить» in the text area's own context menu, opened by a
  // right click as a user opens it; false when it is not there or is
  // disabled (then the menu is closed by Escape).
  bool PasteFromContextMenu(QAbstractScrollArea* area) {
    const QPoint at = area->viewport()->rect().center();
    auto open = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    QTest::mouseClick(area->viewport(), Qt::RightButton, {}, at);
    // The window system turns a right click into the context menu event;
    // events sent straight to the widget, as here, do not pass it.
    if (!QTest::qWaitFor([&] { return open() != nullptr; }, 200)) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->viewport()->mapToGlobal(at));
      QCoreApplication::sendEvent(area->viewport(), &event);
    }
    if (!QTest::qWaitFor([&] { return open() != nullptr; }, 5000)) {
      qWarning("no context menu came up");
      return false;
    }
    QMenu* menu = open();
    for (QAction* action : menu->actions()) {
      if (action->objectName() != QStringLiteral("edit-paste")) continue;
      if (!action->isEnabled()) break;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return QTest::qWaitFor([&] { return open() == nullptr; }, 5000);
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    if (!QTest::qWaitFor([&] { return open() == nullptr; }, 5000)) qWarning("the context menu stayed open");
    return false;
  }

  void Drop(QAbstractScrollArea* area, Holding holding) {
    std::unique_ptr<QMimeData> data(Dragged(holding));
    const QPoint at = area->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area->viewport(), &move);
    // Dropped even where the area turned the drag away: a system may drop
    // without asking.
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area->viewport(), &drop);
  }

  // Each way of pasting, one after the other on the same area; returns the
  // ways that pasted.
  int PasteEveryWay(QPlainTextEdit* area, Holding holding) {
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    int ways = 0;
    area->setFocus();
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_Insert, Qt::ShiftModifier);
    ways += 2;
    if (selection) {
      QTest::mouseClick(area->viewport(), Qt::MiddleButton, {}, area->viewport()->rect().center());
      ++ways;
    }
    // The menu offers «Вставить» only when there is text to paste.
    if (PasteFromContextMenu(area) != (holding == Holding::Text)) return -1;
    if (holding == Holding::Text) ++ways;
    Drop(area, holding);
    ++ways;
    return ways;
  }

 private slots:
  void pasteIntoTheAnswer_data() {
    QTest::addColumn<Holding>("holding");
    QTest::newRow("clipboard and selection emptied") << Holding::Nothing;
    QTest::newRow("data of no format") << Holding::NoFormats;
    QTest::newRow("only an image") << Holding::OnlyAnImage;
    QTest::newRow("text") << Holding::Text;
  }
  void pasteIntoTheAnswer() {
    QFETCH(Holding, holding);
    QPlainTextEdit* answer = form->Memo1;
    // An answer as Compute leaves it, then the same area all through.
    TypeOver(form->aa, QStringLiteral("1"));
    TypeOver(form->bb, QStringLiteral("1"));
    TypeOver(form->aa2, QStringLiteral("1"));
    TypeOver(form->Cell('z', 1, 1), QStringLiteral("2"));
    TypeOver(form->Cell('q', 1, 1), QStringLiteral("3"));
    ComputeIn(form);
    const QString before = answer->toPlainText();
    QVERIFY(!before.isEmpty());
    QVERIFY(!before.contains(kPasted));
    QTest::mouseClick(answer->viewport(), Qt::LeftButton, {}, QPoint(5, 5));

    if (!FillClipboardAndSelection(holding)) QSKIP("this display has no clipboard that holds text for us");
    const int ways = PasteEveryWay(answer, holding);
    QVERIFY2(ways > 0, "«Вставить» is offered for what holds no text, or not offered for text");
    if (holding != Holding::Text) {
      QCOMPARE(answer->toPlainText(), before);
    } else {
      QCOMPARE(answer->toPlainText().count(kPasted), ways);
      QString rest = answer->toPlainText();
      QCOMPARE(rest.remove(kPasted), before);
    }
    // The program goes on as before: it computes again.
    TypeOver(form->Cell('q', 1, 1), QStringLiteral("4"));
    ComputeIn(form);
    QVERIFY(form->isVisible());
    QVERIFY2(answer->toPlainText().contains(QStringLiteral("=8")), qPrintable(answer->toPlainText()));
  }

  // The about text is read-only: nothing pastes into it, and nothing ends
  // the program there either.
  void pasteIntoTheAboutText_data() { pasteIntoTheAnswer_data(); }
  void pasteIntoTheAboutText() {
    QFETCH(Holding, holding);
    bool shown = false;
    QString before;
    QString after;
    WhenModal<ui::TForm4>([&](ui::TForm4* about) {
      shown = true;
      before = about->Memo1->toPlainText();
      QTest::mouseClick(about->Memo1->viewport(), Qt::LeftButton);
      FillClipboardAndSelection(holding);
      QTest::keyClick(about->Memo1, Qt::Key_V, Qt::ControlModifier);
      QTest::keyClick(about->Memo1, Qt::Key_Insert, Qt::ShiftModifier);
      QTest::mouseClick(about->Memo1->viewport(), Qt::MiddleButton, {},
                        about->Memo1->viewport()->rect().center());
      PasteFromContextMenu(about->Memo1);
      Drop(about->Memo1, holding);
      after = about->Memo1->toPlainText();
      about->BitBtn1->click();
    });
    form->findChild<QAction*>(QStringLiteral("N3"))->trigger();
    QVERIFY(shown);
    QVERIFY(!before.isEmpty());
    QCOMPARE(after, before);
    QVERIFY(form->isVisible());
  }

  // An input method (IBus) sends events that carry nothing when the focus
  // moves: nothing may change, and nothing may say it changed. A
  // composition still works: its text shows while it is open, an empty
  // event ends it, and what is committed is typed.
  void emptyInputMethodEventsChangeNothing() {
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->Cell('z', 1, 1), QStringLiteral("5"));
    ComputeIn(form);
    const QString answer = form->Memo1->toPlainText();
    const QList<QWidget*> boxes = {
        form->aa,   form->bb, form->aa2, form->bb2, form->Cell('z', 1, 1), form->ComboBox1->lineEdit(),
        form->Memo1};
    QStringList texts;
    for (QWidget* box : boxes)
      texts << (qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box)->text() : QString());
    for (QWidget* box : boxes) {
      box->setFocus();
      int changes = 0;
      const QMetaObject::Connection watch =
          qobject_cast<QLineEdit*>(box)
              ? connect(qobject_cast<QLineEdit*>(box), &QLineEdit::textChanged, this,
                        [&changes] { ++changes; })
              : connect(form->Memo1, &QPlainTextEdit::textChanged, this, [&changes] { ++changes; });
      for (int i = 0; i < 3; ++i) {
        QInputMethodEvent empty;
        QCoreApplication::sendEvent(box, &empty);
      }
      disconnect(watch);
      QVERIFY2(changes == 0,
               qPrintable(QStringLiteral("%1 reported %2 changes").arg(box->objectName()).arg(changes)));
    }
    for (int i = 0; i < boxes.size(); ++i)
      if (auto* line = qobject_cast<QLineEdit*>(boxes[i])) QCOMPARE(line->text(), texts[i]);
    QCOMPARE(form->Memo1->toPlainText(), answer);
    QVERIFY(!form->Memo1->document()->isModified());

    // A composition in the answer area, ended empty, then one committed.
    QTextCursor end = form->Memo1->textCursor();
    end.movePosition(QTextCursor::End);
    form->Memo1->setTextCursor(end);
    QInputMethodEvent composing(QStringLiteral("ж"), {});
    QCoreApplication::sendEvent(form->Memo1, &composing);
    QCOMPARE(form->Memo1->textCursor().block().layout()->preeditAreaText(), QStringLiteral("ж"));
    QInputMethodEvent ended;
    QCoreApplication::sendEvent(form->Memo1, &ended);
    QCOMPARE(form->Memo1->textCursor().block().layout()->preeditAreaText(), QString());
    QCOMPARE(form->Memo1->toPlainText(), answer);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("ж"));
    QCoreApplication::sendEvent(form->Memo1, &committed);
    QCOMPARE(form->Memo1->toPlainText(), answer + QStringLiteral("ж"));
  }
};

QTEST_MAIN(PasteTest)
#include "PasteTest.moc"
