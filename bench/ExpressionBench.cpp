// An expression as a person waits for it, on the real main window
// (offscreen): A^2 - 3*A + 2*E of a 6 × 6 integer matrix typed into the
// selector, from the click on «Вычислить» to the answer area painted;
// beside it the floor, the same text set into a fresh text area of the
// same size and font and painted once, measured in the same iterations
// (the `ratio` counter). The click should stay within twice the floor.
//   QT_QPA_PLATFORM=offscreen expression_bench
#include <benchmark/benchmark.h>
#include <QApplication>

#include "PaintedAnswer.h"

namespace {

struct Window : bench::MainWindow {
  Window() {
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c) form->Cell('z', r, c)->setText(QString::number((r * 7 + c * 3) % 19 - 9));
    form->ComboBox1->SetItemIndex(-1);
    form->ComboBox1->lineEdit()->setText(QStringLiteral("A^2 - 3*A + 2*E"));
  }
};

void Compute(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  bench::ClickToPaintedBesideItsFloor(state, *w.form);
  if (!w.form->AnswerLines().contains(QStringLiteral("Ответ: A^2 - 3*A + 2*E =")))
    state.SkipWithError("no answer");
}

void Floor(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  bench::Computed(*w.form);
  bench::PaintedFloor(state, *w.form);
}

}  // namespace

BENCHMARK(Compute)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond)->Name("Compute/A^2-3A+2E");
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->Name("Floor/A^2-3A+2E");

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
