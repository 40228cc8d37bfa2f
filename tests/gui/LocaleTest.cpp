// Started by CTest under several locales; EXPECTED_SEPARATOR says which
// decimal separator that locale must give.
#include <QtTest>

#include "Unit1.h"

class LocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void separatorComesFromTheLocale() {
    const QByteArray expected = qgetenv("EXPECTED_SEPARATOR");
    QCOMPARE(expected.size(), 1);
    QCOMPARE(ui::LocaleSeparator(), expected[0]);
  }
};

QTEST_MAIN(LocaleTest)
#include "LocaleTest.moc"
