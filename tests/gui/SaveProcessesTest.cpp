// Saving as separate copies of the program do it: two at once into one
// file, as an unprivileged user where the file or folder is not writable,
// and onto small file systems mounted for the test (a full one, a read-only
// one). Run as "SaveProcessesTest --saver HOME FILE SAVES DIGIT", the
// program is one such copy: it computes a 6 × 6 product of DIGITs and saves
// it SAVES times through the save dialog, printing the error box's text if
// a save fails, and the Russian line under it on a line of its own.
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>

#include "AnswerFile.h"
#include "ErrorBox.h"
#include "Program.h"

namespace {

int Saver(int argc, char** argv) {
  if (argc != 6) return 2;
  // HOME comes percent-encoded, so that any bytes can pass.
  const QByteArray home = QByteArray::fromPercentEncoding(argv[2]);
  qputenv("HOME", home);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::InitialiseApplication();
  ui::TForm1 form(',');
  ui::TForm2 save(form);
  for (QLineEdit* size : {form.aa, form.bb, form.aa2}) size->setText(QStringLiteral("6"));
  for (char letter : {'z', 'q'})
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c) form.Cell(letter, r, c)->setText(QString::fromLatin1(argv[5]));
  form.Button1Click();
  save.Edit2->setText(QString::fromLocal8Bit(argv[3]));
  const int saves = QByteArray(argv[4]).toInt();
  // Copies started together begin saving together: each says it is ready,
  // then waits for the word to go.
  const QString go = QFile::decodeName(home) + QStringLiteral("/go");
  if (saves > 1) {
    std::printf("ready\n");
    std::fflush(stdout);
    for (int waited = 0; !QFile::exists(go) && waited < 60000; ++waited) usleep(1000);
  }
  for (int i = 0; i < saves; ++i) {
    try {
      save.Button1Click();
    } catch (const core::CalcError& e) {
      std::printf("%s\n%s\n", qPrintable(ui::ErrorBoxText(QString::fromUtf8(e.what()))), e.Detail().c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

class SaveProcessesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  QString mounted;
  // The Russian line under the last failed save's message.
  static inline QString detail;

  // Runs a saving copy of this program; returns what it printed, or "" when
  // every save succeeded; `unprivileged` runs it as user and group 65534.
  static QString RunSaver(const QString& home, const QString& file, int saves, int digit,
                          bool unprivileged = false) {
    QProcess p;
    QStringList args = {QStringLiteral("--saver"), home, file, QString::number(saves),
                        QString::number(digit)};
    QString program = QCoreApplication::applicationFilePath();
    if (unprivileged) {
      args.prepend(program);
      args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                         QStringLiteral("--clear-groups"), QStringLiteral("--")} +
             args;
      program = QStringLiteral("setpriv");
    }
    p.start(program, args);
    if (!p.waitForFinished(120000)) return QStringLiteral("<still running>");
    QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    detail = out.section(QLatin1Char('\n'), 1);
    out = out.section(QLatin1Char('\n'), 0, 0);
    if (p.exitStatus() != QProcess::NormalExit) return QStringLiteral("<crashed>");
    if (p.exitCode() == 0) return out.isEmpty() ? QString() : QStringLiteral("<exit 0 with: %1>").arg(out);
    return out.isEmpty() ? QStringLiteral("<exit %1>").arg(p.exitCode()) : out;
  }

  static QByteArray Listing(int digit) {
    QByteArray text = "+";
    const QByteArray d = QByteArray::number(digit);
    for (int r = 1; r <= 6; ++r) {
      for (int k = 1; k <= 6; ++k) {
        text += k == 1 && r > 1 ? "\r\n\r\n" : "\r\n";
        QByteArray terms;
        for (int j = 1; j <= 6; ++j) terms += (j > 1 ? "+" : "") + d + "*" + d;
        text += terms + " | " + QByteArray::number(r) + QByteArray::number(k) +
                " |     =" + QByteArray::number(6 * digit * digit);
      }
    }
    return text + "\r\n\r\n\r\n";
  }

  bool Mount(const QString& options) {
    mounted = dir->filePath(QStringLiteral("mnt"));
    QDir().mkpath(mounted);
    if (mount("tmpfs", QFile::encodeName(mounted).constData(), "tmpfs", 0, options.toLatin1().constData()) !=
        0) {
      mounted.clear();
      return false;
    }
    return true;
  }

 private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Reachable by the unprivileged user too.
    QVERIFY(QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                   QFileDevice::ExeGroup));
  }
  void cleanup() {
    if (!mounted.isEmpty()) umount(QFile::encodeName(mounted).constData());
    mounted.clear();
    dir.reset();
  }

  void twoProgramsSavingAtOnceNeverMix() {
    constexpr int kSaves = 500;
    QProcess a;
    QProcess b;
    const QString home = dir->path();
    for (auto [p, digit] : {std::pair{&a, 2}, std::pair{&b, 3}})
      p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--saver"), home, QStringLiteral("1.txt"), QString::number(kSaves),
                QString::number(digit)});
    for (QProcess* p : {&a, &b}) {
      while (!p->canReadLine() && p->waitForReadyRead(30000)) {
      }
      QCOMPARE(p->readLine(), QByteArray("ready\n"));
    }
    QFile go(home + QStringLiteral("/go"));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QFile f(dir->filePath(QStringLiteral("1.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const QByteArray one = Listing(2);
    const QByteArray two = Listing(3);
    QCOMPARE(one.size(), two.size());
    QCOMPARE(text.size(), 2 * kSaves * one.size());
    int ones = 0;
    int twos = 0;
    for (qsizetype at = 0; at < text.size(); at += one.size()) {
      const QByteArray block = text.mid(at, one.size());
      if (block == one)
        ++ones;
      else if (block == two)
        ++twos;
      else
        QFAIL(qPrintable(QStringLiteral("save %1 is not whole").arg(at / one.size())));
    }
    QCOMPARE(ones, kSaves);
    QCOMPARE(twos, kSaves);
  }

  void accessDeniedToAnUnprivilegedUser() {
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
      QSKIP("needs root and setpriv to run a copy as an unprivileged user");
    if (RunSaver(dir->path(), QStringLiteral("probe.txt"), 0, 1, true) != QString())
      QSKIP("this program cannot be run by the unprivileged user from where it lies");
    // A read-only file in a folder the user may write to.
    const QString open = dir->filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkdir(open));
    QVERIFY(chmod(QFile::encodeName(open).constData(), 0777) == 0);
    QFile readOnly(open + QStringLiteral("/1.txt"));
    QVERIFY(readOnly.open(QIODevice::WriteOnly));
    readOnly.write("kept\r\n");
    readOnly.close();
    QVERIFY(chmod(QFile::encodeName(readOnly.fileName()).constData(), 0444) == 0);
    QCOMPARE(RunSaver(open, QStringLiteral("1.txt"), 1, 1, true), QStringLiteral("File access denied."));
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    QCOMPARE(readOnly.readAll(), QByteArray("kept\r\n"));
    readOnly.close();
    // A folder without write permission, for a file that does not exist yet.
    const QString closed = dir->filePath(QStringLiteral("closed"));
    QVERIFY(QDir().mkdir(closed));
    QVERIFY(chmod(QFile::encodeName(closed).constData(), 0755) == 0);
    QCOMPARE(RunSaver(closed, QStringLiteral("1.txt"), 1, 1, true), QStringLiteral("File access denied."));
    QVERIFY(!QFile::exists(closed + QStringLiteral("/1.txt")));
  }

  void readOnlyFileSystem() {
    if (!Mount(QStringLiteral("ro,size=64k"))) QSKIP("cannot mount a file system here");
    QCOMPARE(RunSaver(mounted, QStringLiteral("1.txt"), 1, 1), QStringLiteral("File access denied."));
  }

  // A save that would pass the file-size limit (ulimit -f) fails as a full
  // disk does: the box names EFBIG, the file is left as it was (an earlier
  // one at its old length, a new one removed), and the program goes on.
  // The copy starts as from a shell, with SIGXFSZ at its default, which
  // ends a process; the program itself must see to it.
  void aSavePastTheFileSizeLimitIsAnError() {
    constexpr int kLimit = 1024;
    const QByteArray before(1000, 'k');
    QFile file(dir->filePath(QStringLiteral("1.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();
    QVERIFY(Listing(2).size() > kLimit);
    for (const char* name : {"1.txt", "new.txt"}) {
      QProcess p;
      p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{kLimit, kLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      });
      p.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--saver"), dir->path(), QLatin1String(name), QStringLiteral("1"),
               QStringLiteral("2")});
      QVERIFY(p.waitForFinished(120000));
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QCOMPARE(p.exitCode(), 1);
      QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0),
               QStringLiteral("I/O error %1.").arg(EFBIG));
    }
    QCOMPARE(EFBIG, 27);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("new.txt"))));
  }

  // While one copy saves into a file, another waits for its lock, however
  // long the first takes: here the test holds the lock for a while.
  void aSaveWaitsForTheLockOfAnother() {
    QFile file(dir->filePath(QStringLiteral("1.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier\r\n");
    file.flush();
    QCOMPARE(flock(file.handle(), LOCK_EX), 0);
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--saver"), dir->path(), QStringLiteral("1.txt"), QStringLiteral("1"),
             QStringLiteral("2")});
    QVERIFY(!p.waitForFinished(1500));
    QCOMPARE(QFileInfo(file.fileName()).size(), qint64(9));
    QCOMPARE(flock(file.handle(), LOCK_UN), 0);
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "earlier\r\n" + Listing(2));
  }

  // A home folder whose name is not UTF-8 is used byte for byte.
  void homeFolderOfOtherBytes() {
    const QByteArray home = QFile::encodeName(dir->path()) + "/caf\xe9-\xff";
    QVERIFY(mkdir(home.constData(), 0755) == 0);
    QCOMPARE(RunSaver(QString::fromLatin1(home.toPercentEncoding("/")), QStringLiteral("1.txt"), 1, 2),
             QString());
    struct stat info {};
    QVERIFY(stat((home + "/1.txt").constData(), &info) == 0);
    QCOMPARE(static_cast<qsizetype>(info.st_size), Listing(2).size());
  }

  // A full disk: a new file is not left behind, and an earlier one keeps
  // exactly its bytes, whatever part of the answer found room; the Russian
  // line says which.
  void fullFileSystem() {
    if (!Mount(QStringLiteral("size=64k"))) QSKIP("cannot mount a file system here");
    // Earlier answers that leave 100 bytes of their last block free, then
    // the rest filled up to the last block.
    const QByteArray earlier(2 * 4096 - 100, 'e');
    QFile answers(mounted + QStringLiteral("/1.txt"));
    QVERIFY(answers.open(QIODevice::WriteOnly));
    QCOMPARE(answers.write(earlier), earlier.size());
    answers.close();
    QFile filler(mounted + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    QVERIFY(Listing(1).size() > 100);
    QCOMPARE(RunSaver(mounted, QStringLiteral("new.txt"), 1, 1), QStringLiteral("I/O error %1.").arg(ENOSPC));
    QVERIFY(!QFile::exists(mounted + QStringLiteral("/new.txt")));
    QCOMPARE(detail, QStringLiteral(
                         "Ответ в «%1/new.txt» не записан (например, на диске нет места), и файл не создан.")
                         .arg(mounted));
    QCOMPARE(RunSaver(mounted, QStringLiteral("1.txt"), 1, 1), QStringLiteral("I/O error %1.").arg(ENOSPC));
    QVERIFY(answers.open(QIODevice::ReadOnly));
    QCOMPARE(answers.readAll(), earlier);
    answers.close();
    QCOMPARE(
        detail,
        QStringLiteral(
            "Ответ в «%1/1.txt» не записан (например, на диске нет места): файл остался таким, каким был.")
            .arg(mounted));
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && qstrcmp(argv[1], "--saver") == 0) return Saver(argc, argv);
  QCoreApplication app(argc, argv);
  SaveProcessesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "SaveProcessesTest.moc"
