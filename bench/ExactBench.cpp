// The exact operations as a person waits for them, on the real main window
// (offscreen): from the click on «Вычислить» to the answer area painted, for
// a 6 × 6 inverse (Gauss-Jordan on A|E) and a 6 × 6 system (five unknowns,
// six equations) whose entries mix large integers, tiny decimals and
// fractions, so that the fractions of every step grow long; beside each,
// the floor: the same text set into a fresh text area of the same size and
// font and painted once. One 60 Hz frame is 16.7 ms.
//   QT_QPA_PLATFORM=offscreen exact_bench
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include "ExactCells.h"
#include "PaintedAnswer.h"
#include "Program.h"

namespace {

// The system's last row is twice the first, so that the six equations in
// five unknowns have one solution.
const char* const kTwiceTheFirst[6] = {"199998", "-2E-9", "2,468", "14", "-6/7", "4"};

using bench::kInverse;
using bench::kSystem;

struct Window : bench::MainWindow {
  void Choose(int operation) {
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c)
        form->Cell('z', r, c)->setText(QString::fromUtf8(
            operation == kSystem && r == 6 ? kTwiceTheFirst[c - 1] : bench::kExactCells[r - 1][c - 1]));
    form->ComboBox1->SetItemIndex(operation);
  }
};

// Click to painted answer.
void Compute(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  const int operation = static_cast<int>(state.range(0));
  w.Choose(operation);
  bench::ClickToPaintedBesideItsFloor(state, *w.form);
  const QStringList lines = w.form->AnswerLines();
  // The run must have given its answer, not an error box or "det A = 0".
  const bool answered = operation == kInverse ? lines.contains(QStringLiteral("A^-1 ="))
                                              : lines.last().startsWith(QStringLiteral("x5 = "));
  if (!answered) state.SkipWithError("no answer");
}

// The same text into a fresh text area of the same size and font, painted.
void Floor(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  w.Choose(static_cast<int>(state.range(0)));
  bench::Computed(*w.form);
  bench::PaintedFloor(state, *w.form);
}

}  // namespace

BENCHMARK(Compute)
    ->Arg(kInverse)
    ->Arg(kSystem)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond)
    ->Name("Compute/inverse,system");
BENCHMARK(Floor)->Arg(kInverse)->Arg(kSystem)->Unit(benchmark::kMillisecond)->Name("Floor/inverse,system");

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
