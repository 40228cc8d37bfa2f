// Started by CTest on screens of several sizes and scales; the environment
// says where the windows must open there: EXPECTED_MAIN and EXPECTED_SAVE
// are "x,y,width,height" of the outer rectangle, EXPECTED_SCROLL whether
// the main window's client area scrolls ("none", "vertical", "horizontal"
// or "both"). Where it does not, the whole window shows, «Вычислить»
// included, as it opens.
#include <QAbstractItemView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

#include "GuiTest.h"

using namespace guitest;

namespace {

QRect RectFrom(const QByteArray& text) {
  const QList<QByteArray> parts = text.split(',');
  if (parts.size() != 4) return {};
  return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

}  // namespace

class ScreenFitTest : public WindowSuite {
  Q_OBJECT

 private slots:
  // The open operation list lies within the screen, every item whole,
  // where the window opens and with the window against the screen's right
  // edge.
  void theOpenListIsWithinTheScreen_data() {
    QTest::addColumn<bool>("atTheRightEdge");
    QTest::newRow("where it opens") << false;
    QTest::newRow("at the right edge") << true;
  }
  void theOpenListIsWithinTheScreen() {
    QFETCH(bool, atTheRightEdge);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (atTheRightEdge) {
      form->move(area.right() + 1 - form->frameGeometry().width(), form->frameGeometry().top());
      QTRY_COMPARE(form->frameGeometry().right(), area.right());
    }
    form->ComboBox1->showPopup();
    QAbstractItemView* view = form->ComboBox1->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // With the frame the platform gives it.
    const QRect outer = view->window()->geometry() + view->window()->windowHandle()->frameMargins();
    QVERIFY2(area.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(outer.x())
                                                  .arg(outer.y())
                                                  .arg(outer.width())
                                                  .arg(outer.height())));
    for (int i = 0; i < form->ComboBox1->count(); ++i) {
      const QModelIndex item = form->ComboBox1->model()->index(i, 0);
      view->scrollTo(item);
      const QRect shown(view->viewport()->mapToGlobal(view->visualRect(item).topLeft()),
                        view->visualRect(item).size());
      QVERIFY2(area.contains(shown), qPrintable(form->ComboBox1->itemText(i)));
      // Its text whole in the item's width.
      QStyleOptionViewItem option;
      option.initFrom(view);
      QVERIFY2(view->itemDelegate()->sizeHint(option, item).width() <= view->viewport()->width() ||
                   outer.width() == area.width(),
               qPrintable(form->ComboBox1->itemText(i)));
    }
    form->ComboBox1->hidePopup();
  }
  void windowsFitTheScreen() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    qInfo("available %dx%d at %d,%d, scale %s", area.width(), area.height(), area.x(), area.y(),
          qgetenv("QT_SCALE_FACTOR").constData());
    QCOMPARE(form->frameGeometry(), RectFrom(qgetenv("EXPECTED_MAIN")));
    QVERIFY(area.contains(form->frameGeometry()));

    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
    QVERIFY(scroll);
    const bool vertical = scroll->verticalScrollBar()->isVisible();
    const bool horizontal = scroll->horizontalScrollBar()->isVisible();
    QCOMPARE(QString::fromLatin1(vertical ? (horizontal ? "both" : "vertical")
                                          : (horizontal ? "horizontal" : "none")),
             QString::fromLatin1(qgetenv("EXPECTED_SCROLL")));
    // At its designed size the window is as designed. Lower, the answer
    // area gives up height, and «Вычислить» stays right below it.
    if (form->frameGeometry().size() == QSize(862, 751)) {
      QCOMPARE(form->Button1->geometry(), QRect(32, 648, 777, 33));
      QCOMPARE(form->Memo1->geometry(), QRect(24, 272, 801, 369));
    }
    QCOMPARE(form->Memo1->geometry().topLeft(), QPoint(24, 272));
    QCOMPARE(form->Memo1->width(), 801);
    QCOMPARE(form->Button1->geometry(), QRect(32, form->Memo1->geometry().bottom() + 8, 777, 33));
    qInfo("answer area %dx%d in a client area of %dx%d", form->Memo1->width(), form->Memo1->height(),
          scroll->viewport()->width(), scroll->viewport()->height());
    const int line = QFontMetrics(form->Memo1->font()).lineSpacing();
    QVERIFY2(form->Memo1->viewport()->height() >= 5 * line,
             qPrintable(QString::number(form->Memo1->height())));
    if (!vertical && !horizontal) {
      const QRect shown(form->Button1->mapTo(scroll->viewport(), QPoint(0, 0)), form->Button1->size());
      QVERIFY2(scroll->viewport()->rect().contains(shown),
               qPrintable(QStringLiteral("«Вычислить» at %1,%2 in %3x%4")
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(scroll->viewport()->width())
                              .arg(scroll->viewport()->height())));
      QVERIFY(QRect(QPoint(0, 0), form->size())
                  .contains(QRect(form->Button1->mapTo(form, QPoint(0, 0)), form->Button1->size())));
    }

    // «Вычислить» can be reached: the focus brings the area to it, it is
    // then what the window shows at its place, and Enter presses it.
    form->Button1->setFocus(Qt::TabFocusReason);
    scroll->ensureWidgetVisible(form->Button1);
    const QPoint centre = form->mapFromGlobal(form->Button1->mapToGlobal(form->Button1->rect().center()));
    QVERIFY(form->rect().contains(centre));
    QCOMPARE(form->childAt(centre), static_cast<QWidget*>(form->Button1));
    QTest::keyClick(form->Button1, Qt::Key_Return);
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("+\n0*0 | 11 |     =0"));

    // The save dialog too opens inside the area.
    QRect save;
    const QRect expected = RectFrom(qgetenv("EXPECTED_SAVE"));
    WhenModal<QDialog>([&save, &expected](QDialog* d) {
      // The window system reports the frame a moment after the show.
      // A frame that never comes right shows in the comparison below.
      static_cast<void>(QTest::qWaitFor([&] { return d->frameGeometry() == expected; }, 5000));
      save = d->frameGeometry();
      d->close();
    });
    Click(form->BitBtn1);
    QCOMPARE(save, expected);
    QVERIFY(area.contains(save));
  }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
