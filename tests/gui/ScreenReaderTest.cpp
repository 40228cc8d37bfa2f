// A screen reader on the real main window, on Windows: a UI Automation
// client on a thread of its own asks for every shown window of the program
// again and again, reads what it is called and lets it go, as Narrator and
// NVDA do, while the main thread types cells, changes sizes so that cells
// appear and vanish, computes and opens and closes the dialogs and an error
// box with real key presses and clicks. One program, one window, for the
// whole suite. The program must be alive and right at the end, and the
// reader must have read what a user hears of each window while it is up:
// its title, as the window it is.
//
// What Wine's UI Automation client (Wine 8.0) offers, and so what the
// reader does: UiaNodeFromHandle, UiaGetPropertyValue and UiaNodeRelease
// work and reach Qt's provider of each window (the name, automation id,
// control type, focus and runtime id come from it, through the program's
// thread); the last release of an element runs Qt's Release() on the
// reader's thread. Wine offers no way down to the controls inside a
// window, so the names the fields, cells and buttons carry cannot be read
// here: UiaNavigate to a child ends in a deadlock inside Wine (the
// program's thread, answering, waits on Wine's provider thread, which waits
// on the program's thread for the child's runtime id), and UiaFind walks the
// same way; UiaNodeFromFocus is not implemented and aborts the process. Nor
// does Wine listen for events (UiaClientsAreListening is always false), so
// Qt never raises any.
// windows.h first: the COM headers need what it declares.
#include <windows.h>

#include <ole2.h>
#include <oleauto.h>
#include <uiautomationclient.h>

#include <QAction>
#include <QHash>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "GuiTest.h"
#include "Program.h"

using namespace guitest;

namespace {

// The client side of UI Automation, which MinGW-w64 declares nothing of (its
// uiautomationcoreapi.h names a parameter "new", which C++ cannot read) and
// has no import library for: taken from uiautomationcore.dll by name.
DECLARE_HANDLE(HUIANODE);
constexpr int kWindowControlType = 50032;  // UIA_WindowControlTypeId

struct Client {
  HRESULT(WINAPI* nodeFromHandle)(HWND, HUIANODE*) = nullptr;
  BOOL(WINAPI* nodeRelease)(HUIANODE) = nullptr;
  HRESULT(WINAPI* propertyValue)(HUIANODE, PROPERTYID, VARIANT*) = nullptr;

  bool Load() {
    HMODULE dll = LoadLibraryW(L"uiautomationcore.dll");
    if (!dll) return false;
    auto take = [dll](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(
          reinterpret_cast<void*>(GetProcAddress(dll, name)));
      return f != nullptr;
    };
    return take(nodeFromHandle, "UiaNodeFromHandle") && take(nodeRelease, "UiaNodeRelease") &&
           take(propertyValue, "UiaGetPropertyValue");
  }
};

// What one reading of a window gave.
struct Element {
  QString name;
  QString automationId;
  int controlType = 0;
  bool focused = false;
  bool hasRuntimeId = false;
};

// The reader: asks for each shown window of the program's thread in turn,
// reads it and lets it go, until told to stop. It keeps how often it read
// each window, by automation id and name.
class Reader {
 public:
  explicit Reader(DWORD guiThread) : guiThread_(guiThread) {}

  // One thread: two that read at once end the process inside Wine 8.0
  // itself (its type library marshaller builds a proxy for both at once and
  // faults), with either Qt.
  bool Start() {
    if (!client_.Load()) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }
  // The reader may be waiting on this thread's answer to its last question,
  // so this thread keeps answering until the reader is done.
  void Stop() {
    stop_ = true;
    while (!finished_) QTest::qWait(10);
    if (thread_.joinable()) thread_.join();
  }

  // Times the window with this automation id was read under this name, as
  // a window (the control type of one) with the keyboard focus in it.
  int Heard(const QString& automationId, const QString& name) const {
    std::lock_guard lock(mutex_);
    return heard_.value(Key(automationId, name, true));
  }
  // Everything read, for a failure's message.
  QStringList Everything() const {
    std::lock_guard lock(mutex_);
    return heard_.keys();
  }
  int Rounds() const { return rounds_; }
  // Windows read without a runtime id, or not as a window.
  int Odd() const { return odd_; }

 private:
  void Run() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    while (!stop_) {
      std::vector<HWND> windows;
      EnumThreadWindows(
          guiThread_,
          [](HWND hwnd, LPARAM list) {
            if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&windows));
      for (HWND hwnd : windows) {
        HUIANODE node = nullptr;
        // A window may be gone by now: then there is nothing to read.
        if (FAILED(client_.nodeFromHandle(hwnd, &node)) || !node) continue;
        const Element e = Read(node);
        client_.nodeRelease(node);
        std::lock_guard lock(mutex_);
        if (e.controlType == kWindowControlType && e.hasRuntimeId)
          ++heard_[Key(e.automationId, e.name, e.focused)];
        else
          ++odd_;
      }
      ++rounds_;
    }
    CoUninitialize();
    finished_ = true;
  }

  static QString Key(const QString& automationId, const QString& name, bool focused) {
    return automationId + QLatin1Char('|') + name + (focused ? QStringLiteral("|focused") : QString());
  }

  Element Read(HUIANODE node) {
    Element e;
    VARIANT v;
    auto get = [&](PROPERTYID id) {
      VariantInit(&v);
      return SUCCEEDED(client_.propertyValue(node, id, &v));
    };
    auto text = [&] {
      return v.vt == VT_BSTR && v.bstrVal
                 ? QString::fromWCharArray(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal)))
                 : QString();
    };
    if (get(UIA_NamePropertyId)) e.name = text();
    VariantClear(&v);
    if (get(UIA_AutomationIdPropertyId)) e.automationId = text();
    VariantClear(&v);
    if (get(UIA_ControlTypePropertyId) && v.vt == VT_I4) e.controlType = v.lVal;
    VariantClear(&v);
    if (get(UIA_HasKeyboardFocusPropertyId) && v.vt == VT_BOOL) e.focused = v.boolVal != VARIANT_FALSE;
    VariantClear(&v);
    if (get(UIA_RuntimeIdPropertyId) && v.vt == (VT_ARRAY | VT_I4)) e.hasRuntimeId = true;
    VariantClear(&v);
    return e;
  }

  DWORD guiThread_;
  Client client_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int> rounds_{0};
  std::atomic<int> odd_{0};
  mutable std::mutex mutex_;
  QHash<QString, int> heard_;
};

const QString kMainTitle = QStringLiteral("Нахождение произведения  и суммы матриц  и ход решения");

}  // namespace

class ScreenReaderTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<ui::Program> program;
  ui::TForm1* form = nullptr;
  std::unique_ptr<Reader> reader;

  // Waits until the reader has read the window `id` under `name` once more
  // than `before` times, answering it meanwhile.
  bool HeardAgain(const QString& id, const QString& name, int before) {
    return QTest::qWaitFor([&] { return reader->Heard(id, name) > before; }, 60000);
  }
  // The reader's progress: some whole rounds over the windows.
  bool RoundsGo(int rounds) {
    const int from = reader->Rounds();
    return QTest::qWaitFor([&] { return reader->Rounds() >= from + rounds; }, 60000);
  }

  // Opens a dialog with `open`, a real click; while it is up, waits until
  // the reader has read it under `title`, does `inside` and closes it with
  // `close`.
  template <class W>
  void WhileUp(const std::function<void()>& open, const QString& id, const QString& title,
               const std::function<void(W*)>& inside, const std::function<void(W*)>& close, bool& heard) {
    bool seen = false;
    WhenModal<W>([&](W* w) {
      seen = true;
      const int before = reader->Heard(id, title);
      inside(w);
      heard = HeardAgain(id, title, before);
      close(w);
    });
    open();
    QTRY_VERIFY_WITH_TIMEOUT(seen, 30000);
  }

  void ClickMenu(const char* name) {
    QMenuBar* bar = form->menuBar();
    auto* action = form->findChild<QAction*>(QLatin1String(name));
    QVERIFY(action);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
  }

 private slots:
  void initTestCase() {
    ui::InitialiseApplication();
    StartProgram(home, program, form);
    if (QTest::currentTestFailed()) return;
    reader = std::make_unique<Reader>(GetCurrentThreadId());
    QVERIFY2(reader->Start(), "uiautomationcore.dll has no UI Automation client");
  }

  // Sizes typed one after another, so that rows and columns of cells come
  // and go under the reader, with numbers typed into the cells shown and
  // the answer computed each time.
  void readsTheMainWindowWhileCellsComeAndGo() {
    QVERIFY2(HeardAgain(QStringLiteral("Form1"), kMainTitle, 0),
             qPrintable(reader->Everything().join(u", ")));
    const int before = reader->Heard(QStringLiteral("Form1"), kMainTitle);
    const int rounds = reader->Rounds();
    const char* sizes[] = {"666", "111", "342", "616", "252", "161", "426", "555", "213", "636"};
    int typed = 0;
    for (const char* s : sizes) {
      TypeOver(form->aa, QString(QLatin1Char(s[0])));
      TypeOver(form->bb, QString(QLatin1Char(s[1])));
      TypeOver(form->aa2, QString(QLatin1Char(s[2])));
      for (char letter : {'z', 'q'})
        for (int r = 1; r <= 6; ++r)
          for (int c = 1; c <= 6; ++c) {
            QLineEdit* cell = form->Cell(letter, r, c);
            if (cell->isVisible() && (r + c + typed) % 4 == 0)
              TypeOver(cell, QString::number(++typed % 9 + 1));
          }
      ComputeIn(form);
      QVERIFY(!form->Memo1->toPlainText().isEmpty());
      QVERIFY(RoundsGo(1));
    }
    QVERIFY(reader->Heard(QStringLiteral("Form1"), kMainTitle) > before);
    qInfo("%d rounds of the reader while the cells changed", reader->Rounds() - rounds);
  }

  // The save dialog, the settings, the about window and an error box, each
  // opened as a user opens it and read while it is up, again and again.
  void readsEachDialogWhileItIsUp() {
    for (int round = 0; round < 3; ++round) {
      bool heard = false;
      WhileUp<ui::TForm2>([this] { Click(form->BitBtn1); }, QStringLiteral("Form1.Form2"),
                          QStringLiteral("Сохранить"),
                          [](ui::TForm2* d) { TypeOver(d->Edit2, QStringLiteral("ответ.txt")); },
                          [](ui::TForm2* d) { QTest::keyClick(d, Qt::Key_Escape); }, heard);
      QVERIFY2(heard, qPrintable(QStringLiteral("the save dialog was not read while it was up; read: ") +
                                 reader->Everything().join(u", ")));

      heard = false;
      WhileUp<ui::TForm3>([this] { ClickMenu("N2"); }, QStringLiteral("Form1.Form3"),
                          QStringLiteral("Настройки"),
                          [](ui::TForm3* d) { QTest::keyClick(d->TrackBar1, Qt::Key_Right); },
                          [](ui::TForm3* d) { QTest::keyClick(d, Qt::Key_Escape); }, heard);
      QVERIFY2(heard, qPrintable(QStringLiteral("the settings were not read while they were up; read: ") +
                                 reader->Everything().join(u", ")));

      heard = false;
      WhileUp<ui::TForm4>([this] { ClickMenu("N3"); }, QStringLiteral("Form1.Form4"),
                          QStringLiteral("О программе"), [](ui::TForm4*) {},
                          [](ui::TForm4* d) { Click(d->BitBtn1); }, heard);
      QVERIFY2(heard, qPrintable(QStringLiteral("the about window was not read while it was up; read: ") +
                                 reader->Everything().join(u", ")));

      // A cell that holds no number: the error box names the program. The
      // box has no automation id of its own.
      TypeOver(form->aa, QStringLiteral("1"));
      TypeOver(form->bb, QStringLiteral("1"));
      TypeOver(form->aa2, QStringLiteral("1"));
      TypeOver(form->Cell('z', 1, 1), QStringLiteral("1x"));
      heard = false;
      WhileUp<QMessageBox>(
          [this] { ComputeIn(form); }, QString(), QStringLiteral("Лорвена"), [](QMessageBox*) {},
          [](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); }, heard);
      QVERIFY2(heard, qPrintable(QStringLiteral("the error box was not read while it was up; read: ") +
                                 reader->Everything().join(u", ")));
      TypeOver(form->Cell('z', 1, 1), QStringLiteral("2"));
    }
  }

  // The reader stops; the program goes on as before: the worked example
  // gives its answer.
  void theProgramLivesOn() {
    QVERIFY(RoundsGo(3));
    reader->Stop();
    // Odd readings are those of a window going as it was read, and of
    // windows that are not windows to UI Automation (a tooltip).
    qInfo("%d rounds of the reader in all, %d odd readings", reader->Rounds(), reader->Odd());
    QVERIFY(form->isVisible());
    TypeMatrices2x2(form);
    ComputeIn(form);
    QCOMPARE(form->Memo1->toPlainText(),
             QStringLiteral("+\n1*5+2*7 | 11 |     =19\n1*6+2*8 | 12 |     =22\n\n"
                            "3*5+4*7 | 21 |     =43\n3*6+4*8 | 22 |     =50"));
  }

  void cleanupTestCase() {
    if (reader) reader->Stop();
    const QList<QTimer*> left = Watches().findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(left);
    program.reset();
  }
};

QTEST_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
