// What the answer benchmarks share: the main window of a program started
// with "," as the separator in a home folder of its own, the click on
// «Вычислить» timed to the answer painted, and the floor beside it: the
// same text set into a fresh text area of the same size and font and
// painted once.
#pragma once

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>

#include <functional>
#include <memory>
#include <vector>

#include "Program.h"

namespace bench {

// Counts the paints of one widget; given a condition, only those made
// while it holds.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget, std::function<bool()> counts = {}) : counts_(std::move(counts)) {
    widget->installEventFilter(this);
  }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && (!counts_ || counts_())) ++paints;
    return false;
  }

 private:
  std::function<bool()> counts_;
};

// The answer area's paints once the run has given its answer: an exact
// operation runs off the window's thread, and the area is painted while
// it runs too.
inline std::function<bool()> Answered(const ui::TForm1& form) {
  return [&form] { return !form.Running(); };
}

inline void PaintedOnce(const PaintCounter& counter, int before) {
  while (counter.paints == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The program's main window, shown, with all three sizes at 6.
struct MainWindow {
  QTemporaryDir home;
  std::unique_ptr<ui::Program> program;
  ui::TForm1* form = nullptr;

  virtual ~MainWindow() = default;
  MainWindow() {
    qputenv("HOME", QFile::encodeName(home.path()));
    program = std::make_unique<ui::Program>(',');
    form = program->Form1.get();
    program->Start();
    for (QLineEdit* size : {form->aa, form->bb, form->aa2}) size->setText(QStringLiteral("6"));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  }
};

// The windows made by TheWindow, deleted as RunWindowBenchmarks ends, while
// Qt's application still stands: a window left for the program's exit would
// go after it.
inline std::vector<std::unique_ptr<MainWindow>>& Windows() {
  static std::vector<std::unique_ptr<MainWindow>> windows;
  return windows;
}

// The benchmark's one window of type W, made on its first use.
template <class W>
W& TheWindow() {
  static W* const window = [] {
    auto made = std::make_unique<W>();
    W* const kept = made.get();
    Windows().push_back(std::move(made));
    return kept;
  }();
  return *window;
}

// A click on «Вычислить» and the wait for its answer.
inline void Computed(ui::TForm1& form) {
  form.Button1->click();
  while (form.Running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline double FloorOnce(ui::TForm1& form, bool atTheEnd = false);

// Each iteration a click on «Вычислить», timed until the answer is painted.
inline void ClickToPainted(benchmark::State& state, ui::TForm1& form) {
  PaintCounter counter(form.Memo1->viewport(), Answered(form));
  for (auto _ : state) {
    const int before = counter.paints;
    form.Button1->click();
    PaintedOnce(counter, before);
  }
  state.counters["lines"] = static_cast<double>(form.AnswerLines().size());
}

// Each iteration a click on «Вычислить», timed (manually) until the answer
// is painted, and in the same iterations the floor of the same text
// painted into a fresh area: their ratio, the floor, and the share of the
// click spent before the run's end (the exact run computing off the
// window's thread); beside them the floor of the view the answer area ends
// in, its last lines from their starts, and the ratio to that.
inline void ClickToPaintedBesideItsFloor(benchmark::State& state, ui::TForm1& form) {
  PaintCounter counter(form.Memo1->viewport(), Answered(form));
  double clicks = 0, floors = 0, endFloors = 0, runs = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const int before = counter.paints;
    form.Button1->click();
    while (form.Running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    runs += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    PaintedOnce(counter, before);
    const double click = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    state.SetIterationTime(click);
    clicks += click;
    floors += FloorOnce(form);
    endFloors += FloorOnce(form, true);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(form.AnswerLines().size());
  state.counters["floor_ms"] = floors / n * 1e3;
  state.counters["run_ms"] = runs / n * 1e3;
  state.counters["ratio"] = clicks / floors;
  // The floor with the view the answer area ends in, and the ratio to it.
  state.counters["end_floor_ms"] = endFloors / n * 1e3;
  state.counters["end_ratio"] = clicks / endFloors;
}

// `text` in a fresh text area of the answer's size and font, beside the
// answer, once it has been painted; the caller deletes it.
// With `atTheEnd`, the area shows what the answer area shows after an exact
// run: the last lines, from their starts.
inline QPlainTextEdit* PaintedFreshArea(ui::TForm1& form, const QString& text, bool atTheEnd = false) {
  auto* fresh = new QPlainTextEdit(form.Memo1->parentWidget());
  fresh->setGeometry(form.Memo1->geometry());
  fresh->setFont(form.Memo1->font());
  fresh->setLineWrapMode(QPlainTextEdit::NoWrap);
  PaintCounter counter(fresh->viewport());
  fresh->setPlainText(text);
  if (atTheEnd) fresh->setTextCursor(QTextCursor(fresh->document()->lastBlock()));
  fresh->show();
  PaintedOnce(counter, 0);
  return fresh;
}

// The answer's present text into a fresh text area: the seconds until it
// is painted once.
inline double FloorOnce(ui::TForm1& form, bool atTheEnd) {
  const QString text = form.Memo1->toPlainText();
  QElapsedTimer clock;
  clock.start();
  QPlainTextEdit* fresh = PaintedFreshArea(form, text, atTheEnd);
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  delete fresh;
  QCoreApplication::processEvents();
  return seconds;
}

// Each iteration the answer's present text into a fresh text area, timed
// until it is painted once.
inline void PaintedFloor(benchmark::State& state, ui::TForm1& form) {
  const QString text = form.Memo1->toPlainText();
  for (auto _ : state) {
    QPlainTextEdit* fresh = PaintedFreshArea(form, text);
    state.PauseTiming();
    delete fresh;
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

// The main() of a benchmark of the windows: Qt's application, set up as the
// program sets it up, around Google Benchmark's own run.
// Each iteration a click on «Вычислить», timed until the answer is painted
// (the iteration's manual time), and then the floor of its text. Returns
// the sums of both and how many clicks `fast` called fast (given the
// click's and the floor's seconds).
struct ClicksAndFloors {
  double clicks = 0;
  double floors = 0;
  int fast = 0;
};
inline ClicksAndFloors ClickBesideFloor(benchmark::State& state, ui::TForm1& form,
                                        const std::function<bool(double, double)>& fast) {
  PaintCounter counter(form.Memo1->viewport(), Answered(form));
  ClicksAndFloors sums;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const int before = counter.paints;
    form.Button1->click();
    PaintedOnce(counter, before);
    const double click = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    state.SetIterationTime(click);
    const double floor = FloorOnce(form);
    sums.clicks += click;
    sums.floors += floor;
    sums.fast += fast(click, floor);
  }
  return sums;
}

inline int RunWindowBenchmarks(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::InitialiseApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Windows().clear();
  return 0;
}

}  // namespace bench
