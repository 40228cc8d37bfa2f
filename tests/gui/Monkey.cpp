// Random keys and clicks on the real program for a given time: every event
// goes to whatever window a user's would reach (an open popup menu, else the
// modal dialog or message box, else the active window), through the window
// system's own path, so that shortcuts, context menus, Alt and F10 work as
// on a desktop. When «Выход» ends the program it is started again.
//
// A crash, a sanitizer's report or a hang (no event handled for
// LORVENA_MONKEY_HANG seconds, default 10) ends the run with a failure and
// prints the seed and the last events. Seeded: LORVENA_MONKEY_SEED picks
// the seed (else one from the clock, printed), LORVENA_MONKEY_SECONDS the
// length of the run (default 60). Event timing depends on the machine, so
// a seed replays the same choices, not always the same moments.
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#ifdef LORVENA_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include "Program.h"

namespace {

// The last events, kept where a signal handler can still write them out.
constexpr int kKept = 40;
constexpr int kLine = 160;
char lastEvents[kKept][kLine];
std::atomic<long> eventsSent{0};
unsigned seedUsed = 0;

void WriteOut(const char* text) {
  const std::size_t length = std::strlen(text);
  if (write(STDERR_FILENO, text, length) < 0) return;
}

void PrintLastEvents() {
  char head[128];
  std::snprintf(head, sizeof head,
                "\nmonkey: seed %u (replay with LORVENA_MONKEY_SEED=%u), %ld events; the last:\n", seedUsed,
                seedUsed, eventsSent.load());
  WriteOut(head);
  const long sent = eventsSent.load();
  for (long i = std::max(0L, sent - kKept); i < sent; ++i) {
    WriteOut("  ");
    WriteOut(lastEvents[i % kKept]);
    WriteOut("\n");
  }
}

void OnFatalSignal(int signal) {
  char text[64];
  std::snprintf(text, sizeof text, "\nmonkey: the program died of signal %d", signal);
  WriteOut(text);
  PrintLastEvents();
  std::raise(signal);
}

class Monkey : public QObject {
 public:
  Monkey(unsigned seed, int seconds) : rng_(seed), end_(Clock::now() + std::chrono::seconds(seconds)) {}

  bool TimeIsUp() const { return Clock::now() >= end_; }
  std::chrono::steady_clock::time_point LastStep() const {
    return Clock::time_point(Clock::duration(lastStep_.load()));
  }

  // The next step is scheduled before this one's event is sent: an event
  // that opens a modal window returns only when that window closes, and the
  // steps in between go to it. A step that comes while an earlier one is
  // still being handled waits for it, unless a modal window has opened
  // since (Qt Test handles pending events after each synthetic one).
  void Step() {
    pending_ = false;
    if (TimeIsUp()) {
      QCoreApplication::exit(0);
      return;
    }
    // A modal window or a menu of its own (a scroll bar's runs until it
    // closes) has the event loop.
    QWidget* own = QApplication::activePopupWidget();
    if (!own) own = QApplication::activeModalWidget();
    if (!handling_.isEmpty() && (!own || handling_.contains(own))) {
      Schedule(1);
      return;
    }
    handling_.append(own);
    Schedule(0);
    SendOne(Target());
    handling_.removeLast();
  }
  // One chain of steps, also across a start again.
  void Schedule(int milliseconds) {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(milliseconds, this, [this] { Step(); });
  }

 private:
  using Clock = std::chrono::steady_clock;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void Note(const QString& what, QWidget* target) {
    const QString line =
        QStringLiteral("%1 to %2 (%3)")
            .arg(what, target ? QString::fromLatin1(target->metaObject()->className()) : QStringLiteral("-"),
                 target ? target->objectName() : QString());
    const long n = eventsSent.load();
    std::snprintf(lastEvents[n % kKept], kLine, "%ld: %s", n, line.toUtf8().constData());
    eventsSent = n + 1;
    lastStep_ = Clock::now().time_since_epoch().count();
  }

  // Where a user's key or click goes now.
  static QWidget* Target() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // Else the window the window system gives the keys to, found among the
    // windows that are there now.
    QWidget* main = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      if (QGuiApplication::focusWindow() && top->windowHandle() == QGuiApplication::focusWindow()) return top;
      if (top->objectName() == QStringLiteral("Form1")) main = top;
    }
    return main;
  }

  void SendOne(QWidget* target) {
    if (!target || !target->windowHandle()) return;
    QWindow* window = target->windowHandle();
    const int what = Pick(100);
    if (what < 55) {
      Key(target);
    } else if (what < 90) {
      Click(window, target);
    } else if (what < 96) {
      Wheel(target);
    } else {
      // What happens to the clipboard outside the program: another program
      // copies text, or quits and takes its clipboard with it.
      QClipboard* clipboard = QGuiApplication::clipboard();
      const QClipboard::Mode mode =
          clipboard->supportsSelection() && Pick(2) ? QClipboard::Selection : QClipboard::Clipboard;
      switch (Pick(3)) {
        case 0:
          Note(QStringLiteral("clipboard emptied"), nullptr);
          clipboard->clear(mode);
          break;
        case 1:
          Note(QStringLiteral("clipboard holds data of no format"), nullptr);
          clipboard->setMimeData(new QMimeData, mode);
          break;
        default: {
          static const char* texts[] = {"2", "-1,5", "1e308", "x", "3\n4", "0,0000001", "7\t8", ""};
          const char* text = texts[Pick(8)];
          Note(QStringLiteral("clipboard holds '%1'").arg(QString::fromUtf8(text)), nullptr);
          clipboard->setText(QString::fromUtf8(text), mode);
        }
      }
    }
  }

  void Key(QWidget* target) {
    static const QString printable = QStringLiteral("0123456789,,,..--+eExaz*/ ");
    struct Named {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char* name;
    };
    static const Named named[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
        {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
        {Qt::Key_Alt, Qt::NoModifier, "Alt"},
        {Qt::Key_F10, Qt::NoModifier, "F10"},
        {Qt::Key_Menu, Qt::NoModifier, "Menu"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
    };
    // Alt with a letter: the menu's and the buttons' mnemonics.
    if (Pick(12) == 0) {
      static const QString letters = QStringLiteral("ВНОСabcdefghijklmnopqrstuvwxyz");
      const QChar letter = letters[Pick(static_cast<int>(letters.size()))];
      Note(QStringLiteral("Alt+%1").arg(letter), target);
      const Qt::Key key =
          letter.unicode() < 128 ? static_cast<Qt::Key>(letter.toUpper().unicode()) : Qt::Key_unknown;
      Chord(key, QString(letter), Qt::AltModifier);
      return;
    }
    if (Pick(2) == 0) {
      const QChar ch = printable[Pick(static_cast<int>(printable.size()))];
      Note(QStringLiteral("key '%1'").arg(ch), target);
      Chord(QTest::asciiToKey(ch.toLatin1()), QString(ch), Qt::NoModifier);
      return;
    }
    const Named& key = named[Pick(static_cast<int>(std::size(named)))];
    Note(QStringLiteral("key %1").arg(QLatin1String(key.name)), target);
    Chord(key.key, QString(), key.modifiers);
  }

  // Each key of a chord goes to the window that has the keys at that
  // moment, as a window system sends it: pressing Alt alone closes a popup
  // menu, and the letter then goes elsewhere.
  static void Chord(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
    struct Modifier {
      Qt::KeyboardModifier flag;
      Qt::Key key;
    };
    static const Modifier all[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                   {Qt::ControlModifier, Qt::Key_Control},
                                   {Qt::AltModifier, Qt::Key_Alt}};
    auto send = [](bool press, int code, Qt::KeyboardModifiers held, const QString& typed) {
      QWidget* target = Target();
      if (target && target->windowHandle())
        QTest::simulateEvent(target->windowHandle(), press, code, held, typed, false, -1);
    };
    Qt::KeyboardModifiers held;
    for (const Modifier& m : all)
      if (modifiers & m.flag) {
        send(true, m.key, held, QString());
        held |= m.flag;
      }
    held |= modifiers & Qt::KeypadModifier;
    send(true, key, held, text);
    send(false, key, held, text);
    for (int i = static_cast<int>(std::size(all)) - 1; i >= 0; --i)
      if (modifiers & all[i].flag) {
        held &= ~all[i].flag;
        send(false, all[i].key, held, QString());
      }
  }

  // A press may close the window it went to (a popup menu deletes itself);
  // the release then goes where the next event would.
  static QWindow* StillThere(const QPointer<QWindow>& window) {
    if (window) return window;
    QWidget* target = Target();
    return target ? target->windowHandle() : nullptr;
  }

  static void ClickOnce(QWindow* window, Qt::MouseButton button, QPoint at) {
    QPointer<QWindow> pressed = window;
    const QPoint global = window->mapToGlobal(at);
    QTest::mousePress(window, button, {}, at);
    if (QWindow* now = StillThere(pressed)) QTest::mouseRelease(now, button, {}, now->mapFromGlobal(global));
  }

  // Anywhere in the window, and now and then just outside it (which closes
  // a popup menu).
  QPoint Somewhere(QWidget* target) {
    const QSize size = target->size();
    return {Pick(size.width() + 20) - 10, Pick(size.height() + 20) - 10};
  }

  void Click(QWindow* window, QWidget* target) {
    const QPoint at = Somewhere(target);
    QWidget* under = target->childAt(at);
    const int which = Pick(10);
    const Qt::MouseButton button = which < 6   ? Qt::LeftButton
                                   : which < 9 ? Qt::RightButton
                                               : Qt::MiddleButton;
    const char* name = button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle";
    if (button == Qt::LeftButton && Pick(8) == 0) {
      Note(QStringLiteral("double click at %1,%2").arg(at.x()).arg(at.y()), under ? under : target);
      QPointer<QWindow> first = window;
      ClickOnce(window, button, at);
      if (first) ClickOnce(first, button, at);
      return;
    }
    Note(QStringLiteral("%1 click at %2,%3").arg(QLatin1String(name)).arg(at.x()).arg(at.y()),
         under ? under : target);
    ClickOnce(window, button, at);
  }

  void Wheel(QWidget* target) {
    const QPoint at = Somewhere(target);
    QWidget* under = target->childAt(at);
    if (!under) under = target;
    const int delta = Pick(2) ? 120 : -120;
    Note(QStringLiteral("wheel %1 at %2,%3").arg(delta).arg(at.x()).arg(at.y()), under);
    const QPointF local = under->mapFrom(target, at);
    QWheelEvent wheel(local, target->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(under, &wheel);
  }

  std::mt19937 rng_;
  const Clock::time_point end_;
  bool pending_ = false;
  // The popup or modal window each step still being handled went to.
  QList<QPointer<QWidget>> handling_;
  std::atomic<Clock::rep> lastStep_{Clock::now().time_since_epoch().count()};
};

}  // namespace

int main(int argc, char** argv) {
  const QByteArray seedText = qgetenv("LORVENA_MONKEY_SEED");
  seedUsed = seedText.isEmpty() ? static_cast<unsigned>(std::random_device{}()) : seedText.toUInt();
  const int seconds = qEnvironmentVariableIsSet("LORVENA_MONKEY_SECONDS")
                          ? qEnvironmentVariableIntValue("LORVENA_MONKEY_SECONDS")
                          : 60;
  const int hang = qEnvironmentVariableIsSet("LORVENA_MONKEY_HANG")
                       ? qEnvironmentVariableIntValue("LORVENA_MONKEY_HANG")
                       : 10;
  std::fprintf(stderr, "monkey: seed %u (replay with LORVENA_MONKEY_SEED=%u), %d s\n", seedUsed, seedUsed,
               seconds);
  // On a stack of its own, so that an overflowed stack is reported too.
  static char alternateStack[1 << 16];
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
  // Qt Test's note on each click outside the window (which closes a popup
  // menu) and the offscreen platform's on what it cannot do say nothing
  // here.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("occurs outside target window")) ||
        message.startsWith(QLatin1String("This plugin does not support")))
      return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  });
#ifdef LORVENA_SANITIZED
  __sanitizer_set_death_callback([] { PrintLastEvents(); });
#endif

  QApplication app(argc, argv);
  ui::InitialiseApplication();
  // A home of its own, so that what the monkey saves lands there.
  QTemporaryDir home;
  if (!home.isValid()) {
    std::fprintf(stderr, "monkey: no temporary folder\n");
    return 2;
  }
  qputenv("HOME", QFile::encodeName(home.path()));
  QDir::setCurrent(home.path());

  Monkey monkey(seedUsed, seconds);
  // The watch on another thread: the program must keep taking events.
  std::atomic<bool> done{false};
  std::thread watch([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (!done && std::chrono::steady_clock::now() - monkey.LastStep() > std::chrono::seconds(hang)) {
        char text[96];
        std::snprintf(text, sizeof text, "\nmonkey: no event handled for %d s: the program hangs", hang);
        WriteOut(text);
        PrintLastEvents();
        _exit(3);
      }
    }
  });

  int starts = 0;
  while (!monkey.TimeIsUp()) {
    ++starts;
    ui::Program program(',');
    program.Start();
    monkey.Schedule(0);
    app.exec();
    if (!monkey.TimeIsUp()) {
      const long n = eventsSent.load();
      std::snprintf(lastEvents[n % kKept], kLine, "%ld: the program ended; started again", n);
      eventsSent = n + 1;
    }
  }
  done = true;
  watch.join();
  std::fprintf(stderr, "monkey: %ld events in %d s, the program started %d times, nothing went wrong\n",
               eventsSent.load(), seconds, starts);
  return 0;
}
