// Thousands of random steps on the real main window (typing into size
// fields and cells, choosing or typing an operation, Compute, reset, copy,
// save), with the window's invariants checked after every step. Seeded:
// the seed is fixed and printed, and LORVENA_SOAK_SEED picks another
// (LORVENA_SOAK_STEPS sets the number of steps).
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>
#if defined(__GLIBC__) || defined(Q_OS_WIN)
#include <malloc.h>
#endif

#include "Combinable.h"
#include "ErrorBox.h"
#include "GuiTest.h"
#include "Program.h"
#include "SavedAnswer.h"

using namespace guitest;

namespace {

// What the program holds: the bytes in use from the allocator (glibc's
// count, or the C runtime's heap walked on Windows), exact and blind to
// freed memory being used again, as the resident pages are not. -1 where
// it cannot be read.
long long HeldBytes() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#elif defined(Q_OS_WIN)
  _HEAPINFO entry{};
  long long used = 0;
  int status;
  while ((status = _heapwalk(&entry)) == _HEAPOK)
    if (entry._useflag == _USEDENTRY) used += static_cast<long long>(entry._size);
  return status == _HEAPEND ? used : -1;
#else
  return -1;
#endif
}

}  // namespace

class SoakTest : public WindowSuite {
  Q_OBJECT

  std::mt19937 rng;
  QString lastError;
  int errorsSeen = 0;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  QLineEdit* SizeField(int i) {
    return std::array{form->aa, form->bb, form->aa2, form->bb2}[static_cast<std::size_t>(i)];
  }

  QString Invariants() {
    int size[4];
    for (int i = 0; i < 4; ++i) {
      const QString t = SizeField(i)->text();
      if (t.size() != 1 || t[0] < QLatin1Char('0') || t[0] > QLatin1Char('6'))
        return QStringLiteral("size field %1 holds '%2'").arg(SizeField(i)->objectName(), t);
      size[i] = t.toInt();
    }
    for (char letter : {'z', 'q'}) {
      const int rows = letter == 'z' ? size[1] : size[3];
      const int columns = letter == 'z' ? size[0] : size[2];
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
          if (form->Cell(letter, r, c)->isVisible() != (r <= rows && c <= columns))
            return QStringLiteral("%1%2%3 shown wrongly for sizes %4%5")
                .arg(letter)
                .arg(r)
                .arg(c)
                .arg(rows)
                .arg(columns);
    }
    return {};
  }

  QString Compute() {
    core::Calculator reference(',');
    core::AnswerText expected;
    QString expectedError;
    // Matrices that cannot be combined are refused before the run.
    if (const auto mismatch = core::Mismatch(form->ReadSizes(), form->OperationIndex())) {
      expectedError = ui::ErrorBoxText(QString::fromStdString(mismatch->message));
    } else {
      try {
        reference.Button1Click(*form, expected);
      } catch (const core::CalcError& e) {
        expectedError = ui::ErrorBoxText(QString::fromUtf8(e.what()));
        if (!e.Detail().empty()) expectedError += QLatin1Char('\n') + QString::fromUtf8(e.Detail());
      }
    }
    const int errorsBefore = errorsSeen;
    ComputeIn(form);
    const QString shown = form->Memo1->toPlainText();
    if (!expectedError.isEmpty()) {
      if (errorsSeen != errorsBefore + 1 || lastError != expectedError || !shown.isEmpty())
        return QStringLiteral("expected the error '%1', saw '%2' and answer '%3'")
            .arg(expectedError, lastError, shown);
      return {};
    }
    const QString want =
        QString::fromStdString(expected.Text()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (errorsSeen != errorsBefore || shown != want)
      return QStringLiteral("answer differs:\n%1\nexpected:\n%2").arg(shown, want);
    return {};
  }

  // A few listings written out by hand, entered as a user enters them in
  // the middle of the random session, so that a fault of the calculation
  // cannot hide behind its own use as the reference above.
  QString Golden() {
    struct Case {
      const char* sizes;  // aa, bb, aa2
      QStringList first, second;
      int operation;  // steps down the selector from "*"
      const char* listing;
    };
    static const Case cases[] = {
        {"222",
         {"1", "2", "3", "4"},
         {"5", "6", "7", "8"},
         0,
         "+\n1*5+2*7 | 11 |     =19\n1*6+2*8 | 12 |     =22\n\n3*5+4*7 | 21 |     =43\n3*6+4*8 | 22 |     "
         "=50"},
        {"222", {"1", "2", "3", "4"}, {"5", "6", "7", "8"}, 1, "\n6 | 8 | \n10 | 12 | "},
        {"222", {"1", "2", "3", "4"}, {"1", "2", "3", "4"}, 2, "\n0 | 0 | \n0 | 0 | "},
        {"311", {"0,5", "-3", "2"}, {"4", "1", "1E-5"}, 0, "+\n0,5*4+-3*1+2*1E-5 | 11 |     =-0,99998"},
    };
    const Case& c = cases[Pick(static_cast<int>(std::size(cases)))];
    // The operation first, as a user chooses it: an operation on the first
    // matrix alone greys the second, which then takes no typing.
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    // A step down first: an arrow that does not move chooses nothing, and
    // the field may hold a typed text.
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    for (int i = 0; i < 20; ++i) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    for (int i = 0; i < c.operation; ++i) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    TypeOver(form->aa, QString(QLatin1Char(c.sizes[0])));
    TypeOver(form->bb, QString(QLatin1Char(c.sizes[1])));
    TypeOver(form->aa2, QString(QLatin1Char(c.sizes[2])));
    // An earlier step may have changed the second matrix's rows by hand,
    // and typing a size field's own digit changes nothing.
    TypeOver(form->bb2, QString(QLatin1Char(c.sizes[0])));
    const int columns = c.sizes[0] - '0';
    const int columns2 = c.sizes[2] - '0';
    for (int i = 0; i < c.first.size(); ++i)
      TypeOver(form->Cell('z', i / columns + 1, i % columns + 1), c.first[i]);
    for (int i = 0; i < c.second.size(); ++i)
      TypeOver(form->Cell('q', i / columns2 + 1, i % columns2 + 1), c.second[i]);
    ComputeIn(form);
    const QString shown = form->Memo1->toPlainText();
    if (shown != QString::fromUtf8(c.listing))
      return QStringLiteral("the fixed case %1 gives:\n%2\nwritten by hand:\n%3")
          .arg(QLatin1String(c.sizes), shown, QString::fromUtf8(c.listing));
    return {};
  }

  QString Save() {
    const QString path = home->filePath(QStringLiteral("1.txt"));
    QFile before(path);
    const QByteArray old = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
    before.close();
    std::vector<std::string> lines;
    for (const QString& line : form->AnswerLines()) lines.push_back(line.toStdString());
    QByteArray added;
    for (const std::string& line :
         core::SavedLines(lines, form->bb->text().toInt(), form->aa2->text().toInt(), form->SavedRule()))
      added += QByteArray::fromStdString(line) + "\r\n";
    WhenModal<ui::TForm2>([this](ui::TForm2* d) {
      d->Edit2->setText(Typed(QStringLiteral("1.txt")));
      Click(d->Button1);
    });
    Click(form->BitBtn1);
    QFile after(path);
    if (!after.open(QIODevice::ReadOnly) || after.readAll() != old + added)
      return QStringLiteral("the file is not the previous file plus the answer");
    return {};
  }

  QString Step() {
    static const QString sizeKeys = QStringLiteral("0123456789x-");
    static const QString cellKeys = QStringLiteral("0123456789,-+eE .x");
    switch (Pick(13)) {
      case 0:
      case 1:
      case 2: {
        QLineEdit* field = SizeField(Pick(4));
        const int k = Pick(static_cast<int>(sizeKeys.size()) + 1);
        TypeOver(field, k == sizeKeys.size() ? QString() : sizeKeys.mid(k, 1));
        return {};
      }
      case 3:
      case 4:
      case 5: {
        QList<QLineEdit*> shown;
        for (char letter : {'z', 'q'})
          for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 6; ++c)
              if (form->Cell(letter, r, c)->isVisible()) shown.append(form->Cell(letter, r, c));
        if (shown.isEmpty()) return {};
        QString text;
        for (int n = 1 + Pick(5); n > 0; --n) text += cellKeys[Pick(static_cast<int>(cellKeys.size()))];
        // Mostly numbers, so that most runs compute.
        if (Pick(3) > 0) text = QString::number(Pick(41) - 20) + (Pick(2) ? QStringLiteral(",5") : QString());
        TypeOver(shown[Pick(static_cast<int>(shown.size()))], text);
        return {};
      }
      case 6: {
        const int how = Pick(3);
        if (how == 0)
          TypeOver(form->ComboBox1->lineEdit(), QStringLiteral("*+-x").mid(Pick(4), 1));
        else
          QTest::keyClick(form->ComboBox1, how == 1 ? Qt::Key_Down : Qt::Key_Up);
        return {};
      }
      case 7:
      case 8:
        return Compute();
      case 9:
        Click(form->Button4);
        return {};
      case 10:
        Click(form->Button3);
        return {};
      case 11:
        return Golden();
      default:
        return Save();
    }
  }

  // The first Computes fill caches once, and now and then a cache is
  // pruned; a leak grows what the program holds in every round. So the
  // rounds come after a warm-up, and the middle round's growth counts, which
  // one round's cache growth or pruning does not move: a leak of 128 bytes
  // or more per Compute fails.
  static constexpr int kWarmUp = 100;
  static constexpr int kRounds = 5;
  static constexpr int kPerRound = 200;
  static constexpr long long kAllowedPerRound = kPerRound * 128LL;

  void FillForLargeAnswers() {
    for (QLineEdit* size : {form->aa, form->bb, form->aa2}) TypeOver(size, QStringLiteral("6"));
    // The product, whichever operation the random steps left selected.
    form->ComboBox1->SetItemIndex(0);
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
          form->Cell(letter, r, c)->setText(QString::number(r * 7 - c) + QStringLiteral(",25"));
  }

  // A Compute as a user gives it: a click, then back to the event loop.
  void ComputeAsAUser() {
    form->Button1->click();
    QCoreApplication::processEvents();
  }

  template <typename Compute>
  long long MiddleRoundGrowth(Compute compute) {
    for (int i = 0; i < kWarmUp; ++i) compute();
    std::vector<long long> growths;
    for (int round = 0; round < kRounds; ++round) {
      const long long before = HeldBytes();
      for (int i = 0; i < kPerRound; ++i) compute();
      growths.push_back(HeldBytes() - before);
      qInfo("round %d: %lld bytes more held after %d Computes", round + 1, growths.back(), kPerRound);
    }
    std::sort(growths.begin(), growths.end());
    return growths[growths.size() / 2];
  }

 private slots:
  void randomStepsKeepTheInvariants() {
    const QByteArray seedText = qgetenv("LORVENA_SOAK_SEED");
    // A fixed seed unless another is asked for, so that a red run is
    // replayed by running it again.
    constexpr unsigned kSeed = 20261222;
    const unsigned seed = seedText.isEmpty() ? kSeed : seedText.toUInt();
    const int steps = qEnvironmentVariableIsSet("LORVENA_SOAK_STEPS")
                          ? qEnvironmentVariableIntValue("LORVENA_SOAK_STEPS")
                          : 3000;
    qInfo("soak seed %u (replay with LORVENA_SOAK_SEED=%u), %d steps", seed, seed, steps);
    rng.seed(seed);
    // The grids follow the sizes from the start.
    QVERIFY2(Invariants().isEmpty(), qPrintable(Invariants()));
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->aa2, QStringLiteral("2"));

    // Every error box is read and closed as soon as it is up.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        lastError = box->text();
        ++errorsSeen;
        box->button(QMessageBox::Ok)->click();
      }
    });
    closer.start(1);

    for (int i = 0; i < steps; ++i) {
      const QString fault = Step();
      QVERIFY2(fault.isEmpty(),
               qPrintable(QStringLiteral("step %1 (seed %2): %3").arg(i).arg(seed).arg(fault)));
      const QString broken = Invariants();
      QVERIFY2(broken.isEmpty(),
               qPrintable(QStringLiteral("step %1 (seed %2): %3").arg(i).arg(seed).arg(broken)));
    }
  }

  void computingLeavesMemoryFlat() {
#ifdef LORVENA_SANITIZED
    QSKIP("the sanitizers' own bookkeeping grows with every allocation");
#endif
    if (HeldBytes() < 0) QSKIP("no way to read the memory held here");
    FillForLargeAnswers();
    const long long growth = MiddleRoundGrowth([this] { ComputeAsAUser(); });
    QVERIFY(form->Memo1->toPlainText().startsWith(QStringLiteral("+\n")));
    QVERIFY2(growth <= kAllowedPerRound,
             qPrintable(QStringLiteral("memory held grew by %1 bytes in the middle round of %2 Computes")
                            .arg(growth)
                            .arg(kPerRound)));
  }

  // The measurement above must see a leak of a few hundred bytes per
  // Compute, or its passing says nothing.
  void aSmallLeakPerComputeIsSeen() {
#ifdef LORVENA_SANITIZED
    QSKIP("the sanitizers' own bookkeeping grows with every allocation");
#endif
    if (HeldBytes() < 0) QSKIP("no way to read the memory held here");
    FillForLargeAnswers();
    std::vector<std::vector<char>> kept;
    kept.reserve(kWarmUp + kRounds * kPerRound);
    const long long growth = MiddleRoundGrowth([&] {
      ComputeAsAUser();
      kept.emplace_back(256, 'x');
    });
    QVERIFY2(growth > kAllowedPerRound,
             qPrintable(
                 QStringLiteral(
                     "a leak of 256 bytes per Compute grew memory held by only %1 bytes in the middle round")
                     .arg(growth)));
  }
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
