// How long a person waits for what they asked for, on the real main window
// (offscreen): from the click on «Вычислить» to the answer area painted with
// the listing, for a 6 × 6 product, a 6 × 6 sum and an empty selection;
// beside the floor, the same text set into a fresh QPlainTextEdit of the
// same size and font and painted once. Also the diskette's click to the save
// dialog painted, each dialog's first opening (made and painted), and one
// save of a 6 × 6 listing (OK to the dialog closed, the file written).
//   QT_QPA_PLATFORM=offscreen answer_bench
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "PaintedAnswer.h"
#include "Program.h"

namespace {

// The window with 6 x 6 matrices of decimals in both grids.
struct Window : bench::MainWindow {
  Window() {
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
          form->Cell(letter, r, c)->setText(QString::number(r * 7 - c) + QStringLiteral(",25"));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  }
};

// Click to painted answer, for operation 0 (product), 1 (sum) or -1 (none).
void Compute(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  w.form->ComboBox1->SetItemIndex(static_cast<int>(state.range(0)));
  bench::ClickToPainted(state, *w.form);
}

// The floor: the same text into a fresh text area of the same size and font,
// painted once.
void Floor(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  w.form->ComboBox1->SetItemIndex(static_cast<int>(state.range(0)));
  w.form->Button1->click();
  bench::PaintedFloor(state, *w.form);
}

// The diskette's click to the save dialog painted.
void OpenSaveDialog(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  QDialog* dialog = &w.form->Form2();
  bench::PaintCounter counter(dialog);
  for (auto _ : state) {
    const int before = counter.paints;
    QElapsedTimer clock;
    clock.start();
    double seconds = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, dialog, [&] {
      if (counter.paints > before && dialog->isVisible()) {
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        dialog->close();
      }
    });
    poll.start(0);
    w.form->BitBtn1->click();
    state.SetIterationTime(seconds);
  }
}

// Remembers the first dialog painted anywhere in the program.
class DialogPaints : public QObject {
 public:
  DialogPaints() { QCoreApplication::instance()->installEventFilter(this); }
  QPointer<QDialog> dialog;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !dialog) dialog = qobject_cast<QDialog*>(watched);
    return false;
  }
};

// A command's click to its dialog painted, the first time, when the dialog
// is made: 2 the save dialog, 3 the settings, 4 the about dialog. Every
// iteration has a fresh main window of its own.
void FirstOpening(benchmark::State& state) {
  QTemporaryDir home;
  qputenv("HOME", QFile::encodeName(home.path()));
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<ui::TForm1>(',');
    form->show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    state.ResumeTiming();
    DialogPaints painted;
    QElapsedTimer clock;
    clock.start();
    double seconds = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
      if (painted.dialog) {
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        painted.dialog->close();
      }
    });
    poll.start(0);
    switch (state.range(0)) {
      case 2:
        form->BitBtn1Click();
        break;
      case 3:
        form->N2Click();
        break;
      default:
        form->N3Click();
        break;
    }
    state.SetIterationTime(seconds);
    state.PauseTiming();
    form.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

// One save of the 6 × 6 listing: OK to the dialog closed and the file written.
void SaveOnce(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  w.form->ComboBox1->SetItemIndex(0);
  w.form->Button1->click();
  auto* save = &w.form->Form2();
  for (auto _ : state) {
    double seconds = 0;
    QTimer::singleShot(0, save, [&] {
      QElapsedTimer clock;
      clock.start();
      save->Button1->click();
      while (save->isVisible()) QCoreApplication::processEvents();
      seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    });
    w.form->BitBtn1->click();
    state.SetIterationTime(seconds);
    state.PauseTiming();
    QFile::remove(w.home.filePath(QStringLiteral("1.txt")));
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(Compute)->Arg(0)->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond)->Name("Compute/product,sum,none");
BENCHMARK(Floor)->Arg(0)->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond)->Name("Floor/product,sum,none");
BENCHMARK(OpenSaveDialog)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstOpening)->Arg(2)->Arg(3)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOnce)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
