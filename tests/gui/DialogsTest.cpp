#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>

#include <thread>
#endif
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#endif

#include "CommandLine.h"
#include "Fonts.h"
#include "GuiTest.h"
#include "Operations.h"
#include "Program.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "Unit2.h"

using namespace guitest;

// Takes the place of the system's browser: the links the program opens.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

class DialogsTest : public WindowSuite {
  Q_OBJECT

  QString HomeFile(const QString& name) const { return home->filePath(name); }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // Opens a dialog with `open`, runs `body` on it while it is shown
  // modally, then closes it by its close box if it is still open.
  template <class D>
  void WithDialog(const std::function<void()>& open, const std::function<void(D*)>& body) {
    bool shown = false;
    WhenModal<D>([&](D* d) {
      shown = true;
      body(d);
      if (d->isVisible()) d->close();
    });
    open();
    QVERIFY(shown);
  }
  void OpenSave() { Click(form->BitBtn1); }
  void OpenSettings() { form->findChild<QAction*>(QStringLiteral("N2"))->trigger(); }

  // Saves with the dialog's current texts; returns the error box's text, or
  // "" when the save succeeded and the dialog closed itself.
  QString Save(const QString& drive = QStringLiteral("C"), const QString& rest = QStringLiteral("1.txt"),
               const std::function<void()>& beforeOk = {}, const std::function<void()>& afterOk = {}) {
    return SaveAs(drive, Typed(rest), beforeOk, afterOk);
  }
  // The same with the path box's text as it stands.
  QString SaveAs(const QString& drive, const QString& path, const std::function<void()>& beforeOk = {},
                 const std::function<void()>& afterOk = {}) {
    ErrorBoxSeen box;
    bool stayedOpen = false;
    QPointer<QTimer> watch;
    WithDialog<ui::TForm2>([this] { OpenSave(); },
                           [&](ui::TForm2* d) {
                             TypeOver(d->Edit1, drive);
                             TypeOver(d->Edit2, path);
                             watch = CloseNextErrorBox(box);
                             if (beforeOk) beforeOk();
                             Click(d->Button1);
                             if (afterOk) afterOk();
                             stayedOpen = d->isVisible();
                           });
    // A failure keeps the dialog open; a success closes it.
    if (box.seen != stayedOpen)
      return QStringLiteral("<dialog open: %1, error: %2>").arg(stayedOpen).arg(box.text);
    if (box.seen && (box.title != ui::kAppTitle || box.icon != QMessageBox::Critical))
      return QStringLiteral("<not the error box>");
    // No watch may outlive this call and meet the next test's error box.
    delete watch.data();
    // The designed message; the Russian line under it is kept apart.
    lastDetail_ = box.text.section(QLatin1Char('\n'), 1);
    return box.text.section(QLatin1Char('\n'), 0, 0);
  }
  QString lastDetail_;

  void Compute2x2(int operation) {
    TypeOver(form->aa, QStringLiteral("2"));
    TypeOver(form->bb, QStringLiteral("2"));
    TypeOver(form->aa2, QStringLiteral("2"));
    int v = 0;
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) TypeOver(form->Cell(letter, r, c), QString::number(++v));
    form->ComboBox1->SetItemIndex(operation);
    ComputeIn(form);
  }

  static constexpr const char* kProduct =
      "+\r\n1*5+2*7 | 11 |     =19\r\n1*6+2*8 | 12 |     =22\r\n\r\n3*5+4*7 | 21 |     =43\r\n3*6+4*8 | 22 | "
      "    =50\r\n";

 private slots:
  void saveDialogAsDesigned() {
    ui::TForm2* d = &form->Form2();
    QCOMPARE(d->windowTitle(), QStringLiteral("Сохранить"));
    QCOMPARE(d->pos(), QPoint(735, 326));
    QCOMPARE(d->size(), QSize(280, 132));
    QCOMPARE(d->Edit1->geometry(), QRect(16, 32, 17, 21));
    QCOMPARE(d->Edit2->geometry(), QRect(43, 32, 206, 21));
    QCOMPARE(d->Button1->geometry(), QRect(94, 64, 75, 25));
    QCOMPARE(d->Label1->pos(), QPoint(32, 29));
    QCOMPARE(d->Label1->text(), QStringLiteral(":\\"));
    QCOMPARE(d->Label1->font().pixelSize(), 19);
#ifdef Q_OS_WIN
    const ui::SaveStart start = ui::SaveStartIn(
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    QCOMPARE(d->Edit1->text(), start.drive);
    QCOMPARE(d->Edit2->text(), start.rest);
#else
    QCOMPARE(d->Edit1->text(), QStringLiteral("C"));
    QCOMPARE(d->Edit2->text(), QStringLiteral("1.txt"));
#endif
    QCOMPARE(d->Edit1->maxLength(), 32767);
    QCOMPARE(d->font().family(), ExpectedFace(ui::kSansSerif));
  }

  void savesTheWorkedExampleByteForByte() {
    Compute2x2(0);
    QCOMPARE(Save(), QString());
    // N = 2 * 2 + 2: the six lines, one padding line and the closing one.
    const QByteArray once = QByteArray(kProduct) + "\r\n\r\n";
    QCOMPARE(Read(HomeFile(QStringLiteral("1.txt"))), once);
    // Saving again appends; the dialog kept what was typed.
    QCOMPARE(Save(), QString());
    QCOMPARE(Read(HomeFile(QStringLiteral("1.txt"))), once + once);
    QCOMPARE(form->Form2().Edit1->text(), QStringLiteral("C"));
  }

  void savesWhatTheSizesGive_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("noRows");
    QTest::addColumn<QByteArray>("file");
    // A sum: three answer lines, then padding to N + 1 lines and one more.
    QTest::newRow("sum") << 1 << false << QByteArray("\r\n6 | 8 | \r\n10 | 12 | \r\n\r\n\r\n\r\n\r\n\r\n");
    // bb = 0: N = 0, the first line and one empty line.
    QTest::newRow("no rows") << 0 << true << QByteArray("+\r\n\r\n");
    // Before any calculation: N + 1 = 3 empty lines, then one more.
    QTest::newRow("nothing computed") << -1 << false << QByteArray("\r\n\r\n\r\n\r\n");
  }
  void savesWhatTheSizesGive() {
    QFETCH(int, operation);
    QFETCH(bool, noRows);
    QFETCH(QByteArray, file);
    if (operation >= 0) Compute2x2(operation);
    if (noRows) {
      TypeOver(form->bb, QStringLiteral("0"));
      ComputeIn(form);
    }
    QCOMPARE(Save(), QString());
    QCOMPARE(Read(HomeFile(QStringLiteral("1.txt"))), file);
  }

  void aLongerAnswerIsSavedWhole() {
    Compute2x2(0);
    // The first matrix shrinks after the run: N = 1 * 2 + 1 = 3, while the
    // answer has six lines. None of them may be lost, and the two empty
    // lines follow as after any product's listing.
    TypeOver(form->bb, QStringLiteral("1"));
    QCOMPARE(Save(), QString());
    QCOMPARE(Read(HomeFile(QStringLiteral("1.txt"))), QByteArray(kProduct) + "\r\n\r\n");
    // Lines typed into the answer are kept too.
    form->Memo1->setPlainText(QStringLiteral("a\nb\nc\nd\ne\nf\ng"));
    QFile::remove(HomeFile(QStringLiteral("1.txt")));
    QCOMPARE(Save(), QString());
    QCOMPARE(Read(HomeFile(QStringLiteral("1.txt"))),
             QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n\r\n\r\n"));
  }

  void anExactListingIsSavedWhole() {
    Compute2x2(4);  // A^-1 of (1 2 / 3 4): twenty-six lines, more than N + 1
    QFile::remove(HomeFile(QStringLiteral("1.txt")));
    QCOMPARE(Save(), QString());
    QByteArray file = Read(HomeFile(QStringLiteral("1.txt")));
#ifdef Q_OS_WIN
    // A new file begun with an exact listing has UTF-8's byte-order mark there.
    QVERIFY2(file.startsWith("\xEF\xBB\xBF"), file.left(3).toHex().constData());
    file.remove(0, 3);
#endif
    QVERIFY2(file.startsWith("A =\r\n1  2\r\n3  4\r\ndet A = 1*4 - 2*3\r\n"), file.constData());
    QVERIFY2(file.endsWith("\r\nОтвет: A^-1 =\r\n -2     1\r\n3/2  -1/2\r\n\r\n\r\n"), file.constData());
    QCOMPARE(file.count("\r\n"), 28);  // and the two empty lines
    QVERIFY(!file.contains("\n\n"));
  }

  // The start of the first save on Windows, from the Documents folder as
  // the system gives it.
  void theFirstSaveStartsInDocuments_data() {
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("rest");
    QTest::newRow("profile") << "C:\\Users\\student\\Documents"
                             << "C"
                             << "Users\\student\\Documents\\1.txt";
    QTest::newRow("redirected") << "D:\\Профили\\Студент\\OneDrive\\Документы"
                                << "D"
                                << "Профили\\Студент\\OneDrive\\Документы\\1.txt";
    QTest::newRow("trailing backslash") << "E:\\Docs\\"
                                        << "E"
                                        << "Docs\\1.txt";
    QTest::newRow("a drive's root") << "H:\\"
                                    << "H"
                                    << "1.txt";
    QTest::newRow("network share") << "\\\\server\\home\\student\\Documents"
                                   << "C"
                                   << "1.txt";
    QTest::newRow("long form") << "\\\\?\\C:\\Users\\student\\Documents"
                               << "C"
                               << "1.txt";
    QTest::newRow("unknown") << ""
                             << "C"
                             << "1.txt";
  }
  void theFirstSaveStartsInDocuments() {
    QFETCH(QString, documents);
    QFETCH(QString, drive);
    QFETCH(QString, rest);
    const ui::SaveStart start = ui::SaveStartIn(documents);
    QCOMPARE(start.drive, drive);
    QCOMPARE(start.rest, rest);
  }

#ifdef Q_OS_WIN
  // A first save with the dialog's starting texts lands in the user's
  // Documents folder, which a standard user may write to (the root of C:
  // is not), and what the boxes show is exactly where it went.
  void theFirstSaveGoesToDocuments() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(!documents.isEmpty());
    const QString path = documents + QStringLiteral("/1.txt");
    QFile::remove(path);
    Compute2x2(0);
    ErrorBoxSeen box;
    QString shown;
    WithDialog<ui::TForm2>([this] { OpenSave(); },
                           [&](ui::TForm2* d) {
                             shown = d->Edit1->text() + d->Label1->text() + d->Edit2->text();
                             CloseNextErrorBox(box);
                             Click(d->Button1);
                           });
    QVERIFY(!box.seen);
    QCOMPARE(shown, QDir::toNativeSeparators(path));
    QCOMPARE(Read(path), QByteArray(kProduct) + "\r\n\r\n");
    QFile::remove(path);
  }
#endif

  void pathsOnTheHomeDrive() {
    Compute2x2(1);
    QVERIFY(QDir(home->path()).mkpath(QStringLiteral("work/sub")));
    QCOMPARE(Save(QStringLiteral("c"), QStringLiteral("work\\sub\\answer.txt")), QString());
    QCOMPARE(Read(HomeFile(QStringLiteral("work/sub/answer.txt"))).left(13), QByteArray("\r\n6 | 8 | \r\n1"));
  }

  void failuresAreReportedAndChangeNothing() {
    Compute2x2(0);
    const QByteArray before("kept\r\n");
    Write(HomeFile(QStringLiteral("1.txt")), before);

#ifdef Q_OS_WIN
    // The system's own codes, as Wine gives them (see docs/windows.md where they
    // differ from what Windows documents).
    QCOMPARE(Save(QStringLiteral("Q")), QStringLiteral("Invalid filename."));
    // Device names: the console, which a windowed program has none of, and
    // the null device, which is no file.
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("CON")), QStringLiteral("I/O error 6."));
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("NUL")), QStringLiteral("File access denied."));
    QCOMPARE(Save(QString()), QStringLiteral("Invalid filename."));
#else
    QCOMPARE(Save(QStringLiteral("D")), QStringLiteral("Invalid filename."));
    QCOMPARE(lastDetail_,
             QStringLiteral("Диска «D:» здесь нет: диск C — это домашняя папка «%1». Укажите диск C.")
                 .arg(home->path()));
    QCOMPARE(Save(QString()), QStringLiteral("Invalid filename."));
#endif
    // A NUL pasted into the path: no save into the name before it.
    WithDialog<ui::TForm2>(
        [this] { OpenSave(); },
        [this](ui::TForm2* d) {
          TypeOver(d->Edit1, QStringLiteral("C"));
          const QString pasted = Typed(QStringLiteral("kept")) + QChar(u'\0') + QStringLiteral("lost.txt");
          QApplication::clipboard()->setText(pasted);
          TypeOver(d->Edit2, QString());
          QTest::keyClick(d->Edit2, Qt::Key_V, Qt::ControlModifier);
          // A clipboard that passes no NUL (Wayland's) ends the text there; the
          // box then gets the text as the paste would have left it.
          if (d->Edit2->text() != pasted) d->Edit2->setText(pasted);
          ErrorBoxSeen box;
          const QPointer<QTimer> watch = CloseNextErrorBox(box);
          Click(d->Button1);
          delete watch.data();
          QCOMPARE(box.text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Invalid filename."));
          QVERIFY2(box.text.section(QLatin1Char('\n'), 1)
                       .startsWith(QStringLiteral("Такого имени файла быть не может: «")),
                   qPrintable(box.text));
          QVERIFY(box.text.contains(QStringLiteral("kept\u2400lost.txt»")));
          d->close();
        });
    QVERIFY(!QFile::exists(HomeFile(QStringLiteral("kept"))));
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("missing\\1.txt")),
             QStringLiteral("Invalid filename."));
    // One line under it names the folder that is missing.
    QCOMPARE(lastDetail_, QStringLiteral("Папки «%1» нет: создайте её или укажите другую.")
                              .arg(QDir::toNativeSeparators(HomeFile(QStringLiteral("missing")))));
    QVERIFY(!QFile::exists(HomeFile(QStringLiteral("missing"))));

    QVERIFY(QDir(home->path()).mkdir(QStringLiteral("folder.txt")));
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("folder.txt")), QStringLiteral("File access denied."));
    QCOMPARE(lastDetail_, QStringLiteral("«%1» — папка, а не файл: допишите к пути имя файла.")
                              .arg(QDir::toNativeSeparators(HomeFile(QStringLiteral("folder.txt")))));

#ifdef Q_OS_WIN
    // A read-only file, where the system keeps it so: Wine run by root
    // leaves the attribute to the file's Unix permissions, which do not
    // stop root.
    Write(HomeFile(QStringLiteral("ro.txt")), before);
    const QString readOnly = QDir::toNativeSeparators(HomeFile(QStringLiteral("ro.txt")));
    QVERIFY(SetFileAttributesW(reinterpret_cast<LPCWSTR>(readOnly.utf16()), FILE_ATTRIBUTE_READONLY));
    HANDLE probe = CreateFileW(reinterpret_cast<LPCWSTR>(readOnly.utf16()), FILE_APPEND_DATA, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
      QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("ro.txt")), QStringLiteral("File access denied."));
      QCOMPARE(Read(HomeFile(QStringLiteral("ro.txt"))), before);
    } else {
      CloseHandle(probe);
      qWarning("the read-only attribute is not enforced here; that case is left out");
    }
    // A file held open without sharing: the sharing violation's own code.
    const QString held = QDir::toNativeSeparators(HomeFile(QStringLiteral("held.txt")));
    HANDLE holder = CreateFileW(reinterpret_cast<LPCWSTR>(held.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(holder != INVALID_HANDLE_VALUE);
    const QString sharing = Save(QStringLiteral("C"), QStringLiteral("held.txt"));
    CloseHandle(holder);
    QCOMPARE(sharing, QStringLiteral("I/O error 32."));
    QCOMPARE(Read(HomeFile(QStringLiteral("held.txt"))), QByteArray());
#endif

#ifdef Q_OS_UNIX
    // The process's own limits: no descriptor left, a file that may not
    // grow. Not on Wayland: there the error box, a new window, needs a
    // shared-memory file of its own for its picture, and Qt 6.4's Wayland
    // client paints into the buffer it failed to make under either limit (a
    // crash in QWaylandShmBackingStore::resize).
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
      // No descriptor left for the file.
      rlimit saved{};
      QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
      const QString tooMany = Save(
          QStringLiteral("C"), QStringLiteral("1.txt"),
          [&saved] {
            // The lowest free descriptor, whichever of 0, 1 and 2 are open:
            // with the limit there, the save's open is the one refused.
            const int lowest = open("/dev/null", O_RDONLY | O_CLOEXEC);
            QVERIFY(lowest >= 0);
            close(lowest);
            rlimit low = {static_cast<rlim_t>(lowest), saved.rlim_max};
            QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
          },
          [&saved] { setrlimit(RLIMIT_NOFILE, &saved); });
      setrlimit(RLIMIT_NOFILE, &saved);
      QCOMPARE(tooMany, QStringLiteral("Too many open files."));
      QCOMPARE(Read(HomeFile(QStringLiteral("1.txt"))), before);

      // A file that may not grow: the write fails with the system's code.
      const QString tooBig = Save(
          QStringLiteral("C"), QStringLiteral("big.txt"),
          [] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = {16, RLIM_INFINITY};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &small);
          },
          [] {
            rlimit any{};
            getrlimit(RLIMIT_FSIZE, &any);
            any.rlim_cur = any.rlim_max;
            setrlimit(RLIMIT_FSIZE, &any);
            std::signal(SIGXFSZ, SIG_DFL);
          });
      QCOMPARE(tooBig, QStringLiteral("I/O error %1.").arg(EFBIG));
    } else {
      qInfo("the process's limits: not on Wayland, where the error box itself needs a file");
    }
#endif

    QCOMPARE(Read(HomeFile(QStringLiteral("1.txt"))), before);
    // The window goes on working: the next save succeeds.
    QCOMPARE(Save(), QString());
    QCOMPARE(Read(HomeFile(QStringLiteral("1.txt"))), before + kProduct + "\r\n\r\n");
  }

  // Names as a student types or pastes them: a Cyrillic drive letter from
  // the Russian layout, a whole path copied from the file manager, a ":"
  // inside the name. In the path, {typed} stands for what leads to the
  // test's folder after "C:\" and {home} for that folder's whole path.
  void namesAsTypedAndPasted_data() {
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");  // "" for a save that succeeds
    QTest::addColumn<QString>("written");  // the one file the test's folder then holds
    QTest::newRow("Cyrillic С") << "С"
                                << "{typed}1.txt"
                                << ""
                                << "1.txt";
    QTest::newRow("Cyrillic с") << "с"
                                << "{typed}1.txt"
                                << ""
                                << "1.txt";
    QTest::newRow("not a look-alike") << "Д"
                                      << "{typed}1.txt"
                                      << "Invalid filename."
                                      << "";
    QTest::newRow("two letters") << "CD"
                                 << "{typed}1.txt"
                                 << "Invalid filename."
                                 << "";
#ifdef Q_OS_WIN
    QTest::newRow("pasted whole") << "Q"
                                  << "{home}\\ответ.txt"
                                  << ""
                                  << "ответ.txt";
    QTest::newRow("pasted in quotes") << "C"
                                      << "\"{home}\\ответ.txt\""
                                      << ""
                                      << "ответ.txt";
    QTest::newRow("pasted with slashes") << ""
                                         << "{home-slashes}/ответ.txt"
                                         << ""
                                         << "ответ.txt";
    QTest::newRow("pasted, Cyrillic С") << "C"
                                        << "С{home-without-drive}\\ответ.txt"
                                        << ""
                                        << "ответ.txt";
    // On NTFS these would write into a hidden stream of a file "a".
    QTest::newRow("colon in the name") << "C"
                                       << "{typed}a:b.txt"
                                       << "Invalid filename."
                                       << "";
    QTest::newRow("colon in a folder") << "C"
                                       << "{typed}a:\\b.txt"
                                       << "Invalid filename."
                                       << "";
    QTest::newRow("colon after a pasted path") << "C"
                                               << "{home}\\a:b.txt"
                                               << "Invalid filename."
                                               << "";
    QTest::newRow("colon in a network path") << "C"
                                             << "\\\\server\\share\\a:b.txt"
                                             << "Invalid filename."
                                             << "";
    QTest::newRow("colon for a drive") << "C:"
                                       << "{typed}1.txt"
                                       << "Invalid filename."
                                       << "";
    QTest::newRow("empty drive") << ""
                                 << "{typed}1.txt"
                                 << "Invalid filename."
                                 << "";
#else
    // Drive C is the home folder; a Windows path pasted keeps its drive.
    QTest::newRow("pasted Windows path") << "Q"
                                         << "C:\\ответ.txt"
                                         << ""
                                         << "ответ.txt";
    QTest::newRow("pasted, Cyrillic С") << "Q"
                                        << "С:\\ответ.txt"
                                        << ""
                                        << "ответ.txt";
    QTest::newRow("pasted, drive D") << "C"
                                     << "D:\\ответ.txt"
                                     << "Invalid filename."
                                     << "";
    // A path of this system, pasted from the file manager.
    QTest::newRow("pasted whole") << "Q"
                                  << "{home}/ответ.txt"
                                  << ""
                                  << "ответ.txt";
    // A ":" is an ordinary character in a name here: the file is there to see.
    QTest::newRow("colon in the name") << "C"
                                       << "a:b.txt"
                                       << ""
                                       << "a:b.txt";
#endif
  }
  void namesAsTypedAndPasted() {
    QFETCH(QString, drive);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, written);
    const QString folder = QDir::toNativeSeparators(home->path());
    path.replace(QStringLiteral("{typed}"), Typed(QString()));
    path.replace(QStringLiteral("{home-slashes}"), home->path());
    path.replace(QStringLiteral("{home}"), folder);
    path.replace(QStringLiteral("{home-without-drive}"), folder.mid(1));
    if (path.contains(QStringLiteral("<not on C>"))) QSKIP("the test's folder is not on drive C");
    Compute2x2(0);
    QCOMPARE(SaveAs(drive, path), message);
    const QStringList held =
        QDir(home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QCOMPARE(held, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty()) QCOMPARE(Read(HomeFile(written)), QByteArray(kProduct) + "\r\n\r\n");
  }

#ifndef Q_OS_WIN
  void onlyTheTypedPartIsRespelled() {
    // A home folder whose own name holds a "\\", beside a folder that the
    // respelled name would lead to.
    const QString odd = home->filePath(QStringLiteral("a\\b"));
    QVERIFY(QDir().mkpath(odd));
    QVERIFY(QDir().mkpath(home->filePath(QStringLiteral("a/b"))));
    qputenv("HOME", QFile::encodeName(odd));
    Compute2x2(0);
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("1.txt")), QString());
    QCOMPARE(Read(odd + QStringLiteral("/1.txt")), QByteArray(kProduct) + "\r\n\r\n");
    QVERIFY(!QFile::exists(home->filePath(QStringLiteral("a/b/1.txt"))));
  }
#endif

#ifdef Q_OS_UNIX
  // Only a regular file takes the answer; anything else is refused at once,
  // and nothing waits for a reader.
  void onlyRegularFilesAreWritten() {
    Compute2x2(0);
    const QByteArray fifo = QFile::encodeName(HomeFile(QStringLiteral("fifo.txt")));
    QCOMPARE(mkfifo(fifo.constData(), 0644), 0);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("fifo.txt")), QStringLiteral("File access denied."));
    QVERIFY(clock.elapsed() < 5000);
    const auto notOrdinary = [this](const char* name) {
      return QStringLiteral(
                 "«%1» — не обычный файл (устройство, канал или сокет): укажите имя обычного файла.")
          .arg(HomeFile(QLatin1String(name)));
    };
    QCOMPARE(lastDetail_, notOrdinary("fifo.txt"));
    // The same FIFO with a reader waiting on it.
    const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("fifo.txt")), QStringLiteral("File access denied."));
    char byte = 0;
    QCOMPARE(read(reader, &byte, 1), ssize_t(0));  // nothing was written into it
    close(reader);
    // A device, through a link, and a socket.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), HomeFile(QStringLiteral("null.txt"))));
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("null.txt")), QStringLiteral("File access denied."));
    QCOMPARE(lastDetail_, notOrdinary("null.txt"));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Bound by a name relative to the home folder: a socket's address has
    // room for 107 bytes, however long the folder's path.
    const char sockName[] = "socket.txt";
    std::memcpy(address.sun_path, sockName, sizeof sockName);
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home->path()));
    const int bound = bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    QDir::setCurrent(cwd);
    QCOMPARE(bound, 0);
    QCOMPARE(Save(QStringLiteral("C"), QStringLiteral("socket.txt")), QStringLiteral("File access denied."));
    QCOMPARE(lastDetail_, notOrdinary("socket.txt"));
    close(sock);
  }
#endif

  void closingBoxWritesNothing() {
    Compute2x2(0);
    WithDialog<ui::TForm2>([this] { OpenSave(); }, [](ui::TForm2* d) { d->close(); });
    QVERIFY(!QFile::exists(HomeFile(QStringLiteral("1.txt"))));
  }

  void settingsDialogAsDesigned() {
    ui::TForm3* d = &form->Form3();
    QCOMPARE(d->windowTitle(), QStringLiteral("Настройки"));
    QCOMPARE(d->pos(), QPoint(239, 247));
    QCOMPARE(d->size(), QSize(506, 178));
    QCOMPARE(d->GroupBox1->geometry(), QRect(10, 8, 475, 50));
    QCOMPARE(d->TrackBar1->parentWidget(), d->GroupBox1);
    QCOMPARE(d->TrackBar1->geometry(), QRect(11, 12, 454, 28));
    QCOMPARE(d->Label1->geometry(), QRect(18, 64, 209, 27));
    QCOMPARE(d->ComboBox1->pos(), QPoint(242, 65));
    QCOMPARE(d->ComboBox1->width(), 183);
    QCOMPARE(d->Button3->geometry(), QRect(428, 65, 25, 25));
    QCOMPARE(d->Button2->geometry(), QRect(458, 65, 25, 25));
    QCOMPARE(d->Button1->geometry(), QRect(209, 104, 75, 25));
    QCOMPARE(d->Button3->text(), QStringLiteral("Ж"));
    QVERIFY(d->Button3->font().bold());
    QCOMPARE(d->Button2->text(), QStringLiteral("K"));
    QVERIFY(d->Button2->font().italic());
    QCOMPARE(d->ComboBox1->font().family(), ExpectedFace(ui::kCourier));
    QCOMPARE(d->Label1->font().pixelSize(), 24);
    QCOMPARE(d->TrackBar1->minimum(), 8);
    QCOMPARE(d->TrackBar1->maximum(), 25);
    QCOMPARE(d->TrackBar1->value(), 14);
    QCOMPARE(d->ComboBox1->currentText(), ui::kTimes);
    QCOMPARE(d->ComboBox1->ItemIndex(), -1);
  }

  void sliderSetsTheAnswerSize() {
    QCOMPARE(form->Memo1->logicalDpiY(), 96);
    QCOMPARE(form->Memo1->font().pixelSize(), 19);
    QString startCaption;
    QStringList seen;
    WithDialog<ui::TForm3>(
        [this] { OpenSettings(); },
        [&](ui::TForm3* d) {
          startCaption = d->GroupBox1->title();
          d->TrackBar1->setFocus();
          for (Qt::Key key :
               {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_Right}) {
            QTest::keyClick(d->TrackBar1, key);
            seen << d->GroupBox1->title() + QStringLiteral(" / %1").arg(form->Memo1->font().pixelSize());
          }
        });
    QCOMPARE(startCaption, QStringLiteral("Настроить размер шрифта ответа"));
    const QString c = QStringLiteral("Настроить размер шрифта ответа ");
    QCOMPARE(seen, QStringList({c + "8 / 11", c + "25 / 33", c + "24 / 32", c + "25 / 33", c + "8 / 11",
                                c + "9 / 12"}));
    // Closed by its close box, the dialog keeps every change.
    QCOMPARE(form->Memo1->font().pixelSize(), 12);
  }

  // The answer has the style the two buttons show, each button pressed
  // while its style is on: every one of the four states, reached by
  // clicks and by Space, and back.
  void boldAndItalicCombineAsTheButtonsShow() {
    QStringList seen;
    bool drawnPressed = false;
    WithDialog<ui::TForm3>(
        [this] { OpenSettings(); },
        [&](ui::TForm3* d) {
          QVERIFY(d->Button3->isCheckable() && d->Button2->isCheckable());
          const QImage boldOff = d->Button3->grab().toImage();
          const auto state = [&] {
            const QFont f = form->Memo1->font();
            seen << QStringLiteral("%1%2 %3%4 %5%6")
                        .arg(d->Button3->isChecked() ? "Ж" : "-", d->Button2->isChecked() ? "K" : "-",
                             d->BoldOn ? "B" : "-", d->ItalicOn ? "I" : "-", f.bold() ? "b" : "-",
                             f.italic() ? "i" : "-");
          };
          state();
          for (QPushButton* b : {d->Button3, d->Button2, d->Button3, d->Button2, d->Button2, d->Button3}) {
            Click(b);
            state();
          }
          // Space on the focused button presses it as a click does.
          d->Button2->setFocus(Qt::TabFocusReason);
          QTest::keyClick(d->Button2, Qt::Key_Space);
          state();
          // Some styles fade from one state to the next.
          drawnPressed = QTest::qWaitFor([&] { return d->Button3->grab().toImage() != boldOff; }, 3000);
          Click(d->Button3);
          state();
        });
    QCOMPARE(seen, QStringList({"-- -- --", "Ж- B- b-", "ЖK BI bi", "-K -I -i", "-- -- --", "-K -I -i",
                                "ЖK BI bi", "Ж- B- b-", "-- -- --"}));
    QVERIFY2(drawnPressed, "the bold button looks the same pressed and not");
    QCOMPARE(form->Memo1->font().family(), ExpectedFace(ui::kTimes));
    QCOMPARE(form->Memo1->font().pixelSize(), 19);
  }

  void enterPressesTheFocusedSettingsButton() {
    bool bold = false;
    bool italic = false;
    bool openAfterFaceEnter = false;
    bool closedByOk = false;
    WithDialog<ui::TForm3>([this] { OpenSettings(); },
                           [&](ui::TForm3* d) {
                             // Enter in the face box presses no button.
                             d->ComboBox1->lineEdit()->setFocus(Qt::TabFocusReason);
                             QTest::keyClick(d->ComboBox1->lineEdit(), Qt::Key_Return);
                             openAfterFaceEnter = d->isVisible() && !d->BoldOn && !d->ItalicOn;
                             d->Button3->setFocus(Qt::TabFocusReason);
                             QTest::keyClick(d->Button3, Qt::Key_Return);
                             bold = d->BoldOn && form->Memo1->font().bold();
                             d->Button2->setFocus(Qt::TabFocusReason);
                             QTest::keyClick(d->Button2, Qt::Key_Enter, Qt::KeypadModifier);
                             italic = d->ItalicOn && form->Memo1->font().italic();
                             d->Button1->setFocus(Qt::TabFocusReason);
                             QTest::keyClick(d->Button1, Qt::Key_Return);
                             closedByOk = !d->isVisible();
                           });
    QVERIFY(openAfterFaceEnter);
    QVERIFY(bold);
    QVERIFY(italic);
    QVERIFY(closedByOk);
  }

  void faceChangesOnlyForAChosenItem() {
    QStringList seen;
    WithDialog<ui::TForm3>([this] { OpenSettings(); },
                           [&](ui::TForm3* d) {
                             TypeOver(d->ComboBox1->lineEdit(), QStringLiteral("Courier New"));
                             QTest::keyClick(d->ComboBox1->lineEdit(), Qt::Key_Return);
                             seen << form->Memo1->font().family();
                             // Choosing from the list: the arrow keys step through the items.
                             QTest::keyClick(d->ComboBox1, Qt::Key_Up);
                             seen << form->Memo1->font().family();
                             QTest::keyClick(d->ComboBox1, Qt::Key_Down);
                             seen << form->Memo1->font().family();
                           });
    QCOMPARE(seen, QStringList(
                       {ExpectedFace(ui::kTimes), ExpectedFace(ui::kSansSerif), ExpectedFace(ui::kCourier)}));
  }

  // On Windows a new file whose first answer is not plain ASCII begins with
  // UTF-8's byte-order mark; a file of ASCII answers is as designed; every
  // append is the answer in UTF-8 after what the file held, whatever it
  // held. Elsewhere no file has the mark.
  void savedFilesReadEverywhere_data() {
    QTest::addColumn<QByteArray>("held");  // "<none>": no file yet
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("marked");  // on Windows
    const QByteArray none("<none>");
    QTest::newRow("new, an exact listing") << none << int(core::kDeterminant) << true;
    QTest::newRow("new, the product") << none << int(core::kProduct) << false;
    QTest::newRow("empty, an exact listing") << QByteArray() << int(core::kDeterminant) << true;
    QTest::newRow("ASCII answers, then an exact listing")
        << QByteArray("+\r\n0*0 | 11 |     =0\r\n") << int(core::kDeterminant) << false;
    QTest::newRow("marked, then an exact listing") << QByteArray(
                                                          "\xEF\xBB\xBF"
                                                          "Ответ: det A = 5\r\n")
                                                   << int(core::kDeterminant) << false;
    QTest::newRow("another encoding, then an exact listing")
        << QByteArray("\xCE\xF2\xE2\xE5\xF2\r\n") << int(core::kDeterminant) << false;
  }
  void savedFilesReadEverywhere() {
    QFETCH(QByteArray, held);
    QFETCH(int, operation);
    QFETCH(bool, marked);
    const QString path = HomeFile(QStringLiteral("1.txt"));
    if (held != "<none>") Write(path, held);
    Compute2x2(operation);
    QCOMPARE(Save(), QString());
    const QByteArray file = Read(path);
    QByteArray expected = held == "<none>" ? QByteArray() : held;
#ifdef Q_OS_WIN
    if (marked) expected += "\xEF\xBB\xBF";
#else
    Q_UNUSED(marked);
#endif
    expected += form->AnswerLines().join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    QVERIFY2(file.startsWith(expected), file.left(200).toHex(' ').constData());
    // Only the saved rule's empty lines after it.
    QCOMPARE(file.mid(expected.size()).count("\r\n"), file.mid(expected.size()).size() / 2);
  }

  // The program ended by «Выход» and started again, as a user does.
  void Restart() {
    form->findChild<QAction*>(QStringLiteral("N1"))->trigger();
    QVERIFY(!form->isVisible());
    StartAgain();
  }
  // A new main window of the program, which reads the store anew.
  void StartAgain() {
    program.reset();
    program = std::make_unique<ui::Program>(',');
    form = program->Form1.get();
    program->Start();
    QVERIFY(QTest::qWaitForWindowExposed(form));
  }
  // What the main window shows: the sizes, every box's text, the operation.
  QStringList Inputs() const {
    QStringList seen = {form->aa->text(), form->bb->text(), form->aa2->text(), form->bb2->text()};
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) seen << form->Cell(letter, r, c)->text();
    seen << QString::number(form->OperationIndex()) << form->ComboBox1->currentText();
    return seen;
  }
  // The designed start.
  QStringList DesignedInputs() const {
    QStringList seen(4, QStringLiteral("1"));
    for (int i = 0; i < 72; ++i) seen << QStringLiteral("0");
    return seen << QStringLiteral("0") << QStringLiteral("*");
  }
  // The store as the program keeps it.
  static std::unique_ptr<QSettings> Store() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("lorvena"), QStringLiteral("lorvena"));
#else
    return std::make_unique<QSettings>(ui::Settings::Place(), QSettings::IniFormat);
#endif
  }
  // Matrices, an operation and a font chosen in «Настройки».
  void LeaveWork() {
    TypeMatrices2x2(form);
    TypeOver(form->aa2, QStringLiteral("3"));
    TypeOver(form->Cell('q', 2, 3), QStringLiteral("-1/3"));
    TypeOver(form->Cell('z', 5, 5), QStringLiteral("hidden, 7"));
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    while (form->OperationIndex() < core::kDeterminant) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QTest::keyClick(form->ComboBox1->lineEdit(), Qt::Key_Return);
    WithDialog<ui::TForm3>([this] { OpenSettings(); },
                           [&](ui::TForm3* d) {
                             d->TrackBar1->setFocus();
                             QTest::keyClick(d->TrackBar1, Qt::Key_End);
                             QTest::keyClick(d->ComboBox1, Qt::Key_Down);
                             QTest::keyClick(d->ComboBox1, Qt::Key_Down);
                             Click(d->Button3);
                           });
  }

  // What a run left is there at the next start: both matrices, hidden
  // boxes included, the operation, and the answer's font, which the
  // settings show as chosen. «Сброс» is as designed and kept as any change.
  void whatARunLeavesIsKeptForTheNext() {
    LeaveWork();
    const QStringList left = Inputs();
    const QFont font = form->Memo1->font();
    QCOMPARE(font.pixelSize(), 33);
    // The typed expressions, the latest first: ten of them.
    QStringList typed;
    for (int i = 11; i >= 1; --i) typed << QStringLiteral("%1A − 3B^T, «%1»").arg(i);
    ui::Settings::SetExpressions(typed);
    Restart();
    QCOMPARE(ui::Settings::Expressions(), typed.mid(0, 10));
    QCOMPARE(Inputs(), left);
    QCOMPARE(form->Memo1->font().pixelSize(), 33);
    QCOMPARE(form->Memo1->font().family(), font.family());
    QVERIFY(form->Memo1->font().bold() && !form->Memo1->font().italic());
    // Greyed by the kept operation, its sizes as kept, not as it makes them follow.
    QVERIFY(!form->aa2->isEnabled() && !form->Cell('q', 2, 3)->isEnabled());
    QCOMPARE(form->ComboBox1->accessibleName(), QStringLiteral("Действие: определитель"));
    // Its short form whole in the closed field, in the face that fits it,
    // as when it is chosen from the list.
    const QLineEdit* const field = form->ComboBox1->lineEdit();
    QCOMPARE(field->text(), QStringLiteral("det"));
    QVERIFY2(QFontMetrics(field->font()).horizontalAdvance(field->text()) <= field->width() - 4,
             qPrintable(QStringLiteral("«det» at %1 px in a field %2 px wide")
                            .arg(field->font().pixelSize())
                            .arg(field->width())));
    WithDialog<ui::TForm3>([this] { OpenSettings(); },
                           [&](ui::TForm3* d) {
                             QCOMPARE(d->GroupBox1->title(),
                                      QStringLiteral("Настроить размер шрифта ответа 25"));
                             QCOMPARE(d->TrackBar1->value(), 25);
                             QCOMPARE(d->ComboBox1->currentText(), ui::kSansSerif);
                             QVERIFY(d->BoldOn && d->Button3->isChecked() && !d->ItalicOn);
                             Click(d->Button3);
                           });
    QVERIFY(!form->Memo1->font().bold());
    Click(form->Button4);
    Restart();
    QStringList reset = left;
    for (int i = 4; i < 76; ++i) reset[i] = QStringLiteral("0");
    QCOMPARE(Inputs(), reset);
    QVERIFY(!form->Memo1->font().bold());
    QCOMPARE(form->Memo1->font().pixelSize(), 33);
    // A run that left the font alone leaves it as designed.
    ui::Settings::Remove();
    Restart();
    Restart();
    QCOMPARE(form->Memo1->font().pixelSize(), 19);
    QCOMPARE(form->Memo1->font().family(), ExpectedFace(ui::kTimes));
  }

  // What cannot be read is ignored as a whole with one line on standard
  // error; the window opens as designed, and its close writes a sound store.
  void aDamagedStoreIsIgnored_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("a size out of range") << "inputs/aa"
                                         << "9";
    QTest::newRow("an operation past the list")
        << "inputs/operation" << QString::number(core::Operations().size());
    QTest::newRow("a size of no face") << "answer/points"
                                       << "3";
    QTest::newRow("another version") << "version"
                                     << "2";
#ifndef Q_OS_WIN
    QTest::newRow("not a store at all") << "bytes"
                                        << "\x01\xff[inputs\n\x7f=\"\n";
    QTest::newRow("a folder in its place") << "folder"
                                           << "";
    QTest::newRow("unreadable") << "unreadable"
                                << "";
#endif
  }
  void aDamagedStoreIsIgnored() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    LeaveWork();
    Restart();
    QVERIFY(Inputs() != DesignedInputs());
    const QString path = ui::Settings::Place();
    if (key == QLatin1String("bytes")) {
      Write(path, value.toLatin1());
    } else if (key == QLatin1String("folder")) {
      QVERIFY(QFile::remove(path) && QDir().mkpath(path));
    } else if (key == QLatin1String("unreadable")) {
#ifdef Q_OS_UNIX
      if (geteuid() == 0) QSKIP("root reads every file");
#endif
      QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else {
      Store()->setValue(key, value);
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^lorvena: сохранённые настройки \\(.*lorvena.*\\) "
                                           "повреждены или недоступны и не прочитаны; окно открыто "
                                           "как при первом запуске$")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^lorvena: ")));
    StartAgain();
    QCOMPARE(Inputs(), DesignedInputs());
    QCOMPARE(form->Memo1->font().pixelSize(), 19);
    if (key == QLatin1String("folder")) QVERIFY(QDir(path).removeRecursively());
    TypeOver(form->aa, QStringLiteral("4"));
    Restart();
    QCOMPARE(form->aa->text(), QStringLiteral("4"));
  }

  // --reset starts as designed, removing what was kept.
  void resetStartsAsDesigned() {
    LeaveWork();
    Restart();
    QVERIFY(Inputs() != DesignedInputs());
    QCOMPARE(ui::ReadCommandLine({QStringLiteral("lorvena"), QStringLiteral("--reset")}), std::nullopt);
#ifndef Q_OS_WIN
    QVERIFY(!QFileInfo::exists(ui::Settings::Place()));
#endif
    QVERIFY(Store()->allKeys().isEmpty());
    StartAgain();
    QCOMPARE(Inputs(), DesignedInputs());
    QCOMPARE(form->Memo1->font().pixelSize(), 19);
  }

  // Where the guide lies for a program in each folder, written out: the
  // about box and --help follow the program wherever it was installed.
  void guideIsNamedWhereItIsInstalled_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("guide");
#ifdef Q_OS_WIN
    QTest::newRow("program files") << "C:/Program Files/Lorvena"
                                   << "C:\\Program Files\\Lorvena\\guide\\index.html";
    QTest::newRow("unzipped") << "D:/tools/lorvena-1.0.0"
                              << "D:\\tools\\lorvena-1.0.0\\guide\\index.html";
    QTest::newRow("build tree") << "Z:/work/lorvena/build/windows/ui"
                                << "Z:\\work\\lorvena\\build\\windows\\ui\\guide\\index.html";
#else
    QTest::newRow("package") << "/usr/bin"
                             << "/usr/share/doc/lorvena/guide/index.html";
    QTest::newRow("local") << "/usr/local/bin"
                           << "/usr/local/share/doc/lorvena/guide/index.html";
    QTest::newRow("unpacked") << "/tmp/x/usr/bin"
                              << "/tmp/x/usr/share/doc/lorvena/guide/index.html";
    QTest::newRow("build tree") << "/work/lorvena/build/release/ui"
                                << "/work/lorvena/build/release/share/doc/lorvena/guide/index.html";
#endif
  }
  void guideIsNamedWhereItIsInstalled() {
    QFETCH(QString, programFolder);
    QFETCH(QString, guide);
    QCOMPARE(ui::GuidePath(programFolder), guide);
  }

#ifndef Q_OS_WIN
  // Started from the build tree (scripts/run.sh), the program finds the
  // guide's copy there, pictures included.
  void theBuiltProgramFindsItsGuide() {
    const QString guide = ui::GuidePath(QStringLiteral(LORVENA_BUILT_PROGRAM_DIR));
    QVERIFY2(QFileInfo(guide).isFile(), qPrintable(guide));
    QFile page(guide);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (auto m = picture.globalMatch(html); m.hasNext(); ++pictures) {
      const QString file = QFileInfo(guide).dir().filePath(m.next().captured(1));
      QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    }
    QVERIFY(pictures > 0);
  }
#endif

  // The about box's own lines: the version, and a link to the guide of this
  // very program that opens it in the system's browser.
  void aboutBoxLinksToTheGuide() {
    ui::TForm4* d = &form->Form4();
    const QString guide = ui::GuidePath(QCoreApplication::applicationDirPath());
    QStringList lines = d->Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[3], QStringLiteral("Версия 1.0.0. Ещё она в дробях находит определитель,"));
    // The whole path, or where it does not fit, its start and its end.
    const QString end = QDir::toNativeSeparators(QStringLiteral("/guide/index.html"));
    if (lines[6] != guide)
      QVERIFY2(
          lines[6].startsWith(guide.left(8)) && lines[6].contains(QChar(0x2026)) && lines[6].endsWith(end),
          qPrintable(lines[6]));
    // No English word in the box's own lines.
    for (int i = 3; i < 6; ++i)
      QVERIFY2(!lines[i].contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(lines[i]));

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    WithDialog<ui::TForm4>([this] { form->findChild<QAction*>(QStringLiteral("N3"))->trigger(); },
                           [&](ui::TForm4* about) {
                             QTextCursor inLink(about->Memo1->document());
                             inLink.movePosition(QTextCursor::End);
                             inLink.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 4);
                             const QPoint at = about->Memo1->cursorRect(inLink).center();
                             QTest::mouseClick(about->Memo1->viewport(), Qt::LeftButton, {}, at);
                             Click(about->BitBtn1);
                           });
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(guide)});
    QCOMPARE(QDir::toNativeSeparators(catcher.urls.value(0).toLocalFile()), guide);
  }

  // Where nothing opens the guide (a desktop without a program for web
  // pages), a box says so and gives the guide's path, to be selected and
  // copied.
  void aGuideThatNothingOpensIsNamedInABox() {
    const QString guide = ui::GuidePath(QCoreApplication::applicationDirPath());
    QList<QUrl> tried;
    form->Form4().OpenUrl = [&tried](const QUrl& url) {
      tried << url;
      return false;
    };
    ErrorBoxSeen box;
    Qt::TextInteractionFlags flags;
    QString selected;
    QString copied;
    bool boxActive = false;
    bool lineReached = false;
    bool lineFocused = false;
    QString lineSelected;
    QString lineCopied;
    QString lineAfterTyping;
    bool lineReadOnly = false;
    bool lineInside = false;
    QGuiApplication::clipboard()->clear();
    WithDialog<ui::TForm4>([this] { form->findChild<QAction*>(QStringLiteral("N3"))->trigger(); },
                           [&](ui::TForm4* about) {
                             WhenModal<QMessageBox>([&](QMessageBox* shown) {
                               box.seen = true;
                               box.title = shown->windowTitle();
                               box.text = shown->text();
                               box.icon = shown->icon();
                               box.buttons = static_cast<int>(shown->buttons().size());
                               auto* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                               box.format = label->textFormat();
                               flags = label->textInteractionFlags();
                               // Selected and copied with the keyboard, as a user would.
                               label->setFocus(Qt::TabFocusReason);
                               QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
                               selected = label->selectedText();
                               QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
                               copied = QGuiApplication::clipboard()->text();
                               // The path's own line: Tab from OK reaches it, whole
                               // and selected, and Ctrl+C copies just the path.
                               boxActive = QTest::qWaitForWindowActive(shown);
                               QAbstractButton* ok = shown->button(QMessageBox::Ok);
                               ok->setFocus(Qt::OtherFocusReason);
                               QGuiApplication::clipboard()->clear();
                               QTest::keyClick(ok, Qt::Key_Tab);
                               auto* line = qobject_cast<QLineEdit*>(shown->focusWidget());
                               lineReached = line != nullptr;
                               if (line) {
                                 lineFocused = QTest::qWaitFor([line] { return line->hasFocus(); }, 2000);
                                 lineSelected = line->selectedText();
                                 lineReadOnly = line->isReadOnly();
                                 QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
                                 lineCopied = QGuiApplication::clipboard()->text();
                                 TypeKeys(line, QStringLiteral("x"));
                                 lineAfterTyping = line->text();
                                 // Laid out inside the box, under its text.
                                 lineInside = shown->rect().contains(line->geometry());
                               }
                               QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
                             });
                             QTextCursor inLink(about->Memo1->document());
                             inLink.movePosition(QTextCursor::End);
                             inLink.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 4);
                             QTest::mouseClick(about->Memo1->viewport(), Qt::LeftButton, {},
                                               about->Memo1->cursorRect(inLink).center());
                             // Back in the about box, which goes on as before.
                             QVERIFY(about->isVisible());
                             Click(about->BitBtn1);
                           });
    QCOMPARE(tried, QList<QUrl>{QUrl::fromLocalFile(guide)});
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Лорвена"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, 1);
    QVERIFY2(box.text.startsWith(QStringLiteral("Не удалось открыть руководство пользователя")),
             qPrintable(box.text));
    QVERIFY2(box.text.endsWith(QLatin1Char('\n') + guide), qPrintable(box.text));
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse) && flags.testFlag(Qt::TextSelectableByKeyboard));
    QVERIFY2(selected.contains(guide), qPrintable(selected));
    QVERIFY2(copied.contains(guide), qPrintable(copied));
    QVERIFY(boxActive);
    QVERIFY2(lineReached, "Tab from OK reaches no line");
    QVERIFY(lineFocused);
    QVERIFY(lineReadOnly);
    QCOMPARE(lineSelected, guide);
    QCOMPARE(lineCopied, guide);
    QCOMPARE(lineAfterTyping, guide);
    QVERIFY(lineInside);
  }

  // However long the folder's path (a OneDrive folder, a deep unzip), the
  // link shows the start and the end of it, on its one line, inside the box.
  void aLongGuidePathIsShortenedInTheMiddle() {
    ui::TForm4* d = &form->Form4();
#ifdef Q_OS_WIN
    const QString path = QStringLiteral(
        "C:\\Users\\Александра Константиновна\\OneDrive - Московский государственный университет\\"
        "Документы\\Учёба\\Линейная алгебра\\Программы\\lorvena-1.0.0-win64\\guide\\index.html");
#else
    const QString path = QStringLiteral(
        "/home/aleksandra/Документы/Учёба/Линейная алгебра/Программы для проверки домашних заданий/"
        "lorvena/usr/share/doc/lorvena/guide/index.html");
#endif
    d->ShowGuide(path);
    QTextCursor link(d->Memo1->document());
    link.movePosition(QTextCursor::End);
    link.movePosition(QTextCursor::Left);
    const QString href = link.charFormat().anchorHref();
    const QStringList lines = d->Memo1->toPlainText().split(QLatin1Char('\n'));
    d->ShowGuide(ui::GuidePath(QCoreApplication::applicationDirPath()));

    QCOMPARE(lines.size(), 7);
    QVERIFY2(lines[6].endsWith(QStringLiteral("index.html")), qPrintable(lines[6]));
    QVERIFY2(lines[6].startsWith(path.left(4)), qPrintable(lines[6]));
    QVERIFY(lines[6].contains(QChar(0x2026)));
    QCOMPARE(QUrl(href), QUrl::fromLocalFile(path));
    // Every line on one row of the box, all rows inside it.
    const QFontMetrics metrics(d->Memo1->font());
    for (const QString& line : lines)
      QVERIFY2(metrics.horizontalAdvance(line) <= d->Memo1->width() - 2 * d->Memo1->frameWidth(),
               qPrintable(line));
    d->ShowGuide(path);
    d->Memo1->document()->setTextWidth(d->Memo1->width() - 2 * d->Memo1->frameWidth());
    const int rows = d->Memo1->document()->lineCount();
    const qreal height = d->Memo1->document()->size().height();
    d->ShowGuide(ui::GuidePath(QCoreApplication::applicationDirPath()));
    QCOMPARE(rows, 7);
    QVERIFY2(height <= d->Memo1->height() - 2 * d->Memo1->frameWidth(), qPrintable(QString::number(height)));
  }

#ifdef Q_OS_WIN
  // Started from Explorer, with no console and no redirected output, the
  // program answers its command line in a message box: the text, the icon
  // of an answer or of a refusal, and the status once OK is pressed.
  void theCommandLineAnswersInAMessageBox() {
    struct Case {
      QStringList arguments;
      int status;
      QString firstLine;
      bool error;
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, QStringLiteral("Лорвена (lorvena) 1.0.0"), false},
        {{QStringLiteral("--help")}, 0, QStringLiteral("Использование: lorvena [параметр]"), false},
        {{QStringLiteral("C:\\Users\\student\\Documents\\1.txt")},
         1,
         QStringLiteral("lorvena: лишний аргумент «C:\\Users\\student\\Documents\\1.txt»: программа не "
                        "принимает аргументов"),
         true},
    };
    for (const Case& c : cases) {
      const auto outcome = ui::ReadCommandLine(QStringList{QStringLiteral("lorvena.exe")} + c.arguments);
      QVERIFY(outcome.has_value());
      // The box is modal in this thread; another finds it, reads it and
      // presses its OK.
      QString text;
      bool errorIcon = false;
      std::thread presser([&] {
        for (int i = 0; i < 200; ++i) {
          HWND box = FindWindowW(L"#32770", reinterpret_cast<LPCWSTR>(ui::kAppTitle.utf16()));
          if (box) {
            wchar_t buffer[4096] = {};
            GetDlgItemTextW(box, 0xFFFF, buffer, 4096);
            text = QString::fromWCharArray(buffer);
            // The icon: the one static control of the box that holds one.
            HICON icon = nullptr;
            EnumChildWindows(
                box,
                [](HWND child, LPARAM found) -> BOOL {
                  const auto shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                  if (shown) *reinterpret_cast<HICON*>(found) = shown;
                  return shown == nullptr;
                },
                reinterpret_cast<LPARAM>(&icon));
            errorIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_ERROR);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
          }
          Sleep(50);
        }
      });
      const int status = ui::Report(*outcome, ui::Presentation::Box);
      presser.join();
      QCOMPARE(status, c.status);
      QCOMPARE(text.section(QLatin1Char('\n'), 0, 0).trimmed(), c.firstLine);
      QCOMPARE(errorIcon, c.error);
    }
    // The help names no manual page: Windows has none.
    QVERIFY(!ui::ReadCommandLine({QStringLiteral("lorvena.exe"), QStringLiteral("--help")})
                 ->out.contains(QStringLiteral("man ")));
  }
#endif

  // Each dialog over the main window as the screen shows it, frame
  // included: with LORVENA_SCREENSHOT set to a command that writes a
  // picture of the screen to the PNG file it is given (the Wayland check
  // gives one with Weston's screenshooter), the picture is taken while the
  // dialog is up, kept in LORVENA_SCREENSHOT_DIR if set, and the dialog's
  // frame must be in it in its own colour.
  void eachDialogStandsOutOnTheScreen() {
    const QString command = qEnvironmentVariable("LORVENA_SCREENSHOT");
    if (command.isEmpty()) QSKIP("no screenshot command given (LORVENA_SCREENSHOT)");
    const QString folder = qEnvironmentVariable("LORVENA_SCREENSHOT_DIR", home->path());
    QStringList framed;
    const auto photograph = [&](const QString& name, const std::function<void()>& open) {
      WhenModal<QDialog>([&, name](QDialog* d) {
        QTest::qWait(300);  // painted, frame included
        const QString png = QDir(folder).absoluteFilePath(name + QStringLiteral(".png"));
        QProcess shot;
        shot.start(QStringLiteral("sh"), {QStringLiteral("-c"), command + QStringLiteral(" \"$0\""), png});
        // The window goes on answering the compositor meanwhile.
        const bool done = QTest::qWaitFor([&shot] { return shot.state() == QProcess::NotRunning; }, 20000);
        const QImage picture(png);
        // The title row and the border: at least the dialog's width times
        // the title row's height, in the frame's colour.
        qsizetype inFrameColour = 0;
        for (int y = 0; y < picture.height(); ++y)
          for (int x = 0; x < picture.width(); ++x)
            if (QColor(picture.pixel(x, y)) == ui::kDialogFrame) ++inFrameColour;
        qInfo("%s: %lld pixels of the frame's colour", qPrintable(png),
              static_cast<long long>(inFrameColour));
        if (done && inFrameColour >= d->width() * 20) framed << name;
        d->close();
      });
      open();
    };
    photograph(QStringLiteral("save"), [this] { OpenSave(); });
    photograph(QStringLiteral("settings"), [this] { OpenSettings(); });
    photograph(QStringLiteral("about"),
               [this] { form->findChild<QAction*>(QStringLiteral("N3"))->trigger(); });
    TypeOver(form->Cell('z', 1, 1), QStringLiteral("x"));
    photograph(QStringLiteral("error"), [this] { ComputeIn(form); });
    QCOMPARE(framed, QStringList({"save", "settings", "about", "error"}));
  }

  // Shown, each dialog has its designed place and outer size, frame included
  // where the window system draws one.
  void dialogsHaveTheirDesignedOuterSize() {
    struct Case {
      std::function<void()> open;
      QRect outer;
    };
    const Case cases[] = {
        {[this] { OpenSave(); }, QRect(735, 326, 280, 132)},
        {[this] { OpenSettings(); }, QRect(239, 247, 506, 178)},
        {[this] { form->findChild<QAction*>(QStringLiteral("N3"))->trigger(); }, QRect(375, 182, 556, 278)},
    };
    for (const Case& c : cases) {
      QRect seen;
      WithDialog<QDialog>(c.open, [&seen, &c](QDialog* d) {
        // The window system reports the frame a moment after the show.
        // A frame that never comes right shows in the comparison below.
        static_cast<void>(QTest::qWaitFor([&] { return d->frameGeometry() == c.outer; }, 5000));
        seen = d->frameGeometry();
      });
      QCOMPARE(seen, c.outer);
    }
  }

  void aboutTextCannotBeEdited() {
    ui::TForm4* d = &form->Form4();
    QCOMPARE(d->windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(d->pos(), QPoint(375, 182));
    QCOMPARE(d->size(), QSize(556, 278));
    QCOMPARE(d->Memo1->geometry(), QRect(18, 30, 511, 179));
    QCOMPARE(d->BitBtn1->geometry(), QRect(236, 216, 75, 23));
    QCOMPARE(d->Memo1->font().family(), ExpectedFace(ui::kTimes));
    QCOMPARE(d->Memo1->font().pixelSize(), 19);
    const QString text = d->Memo1->toPlainText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QStringLiteral("     Это эксперементальная программа, служащая для"));
    QCOMPARE(lines[1], QStringLiteral("сложения и симуляции перемножения двух матриц,"));
    QCOMPARE(lines[2], QStringLiteral("она делает перемножение и сложение  матриц плёвым делом."));
    QString after;
    WithDialog<ui::TForm4>([this] { form->findChild<QAction*>(QStringLiteral("N3"))->trigger(); },
                           [&](ui::TForm4* about) {
                             QTest::mouseClick(about->Memo1->viewport(), Qt::LeftButton);
                             TypeKeys(about->Memo1, QStringLiteral("xyz"));
                             QTest::keyClick(about->Memo1, Qt::Key_Backspace);
                             QTest::keyClick(about->Memo1, Qt::Key_Delete);
                             after = about->Memo1->toPlainText();
                             Click(about->BitBtn1);
                           });
    QVERIFY(d->Memo1->isReadOnly());
    QCOMPARE(after, text);
    QVERIFY(!d->isVisible());
  }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
