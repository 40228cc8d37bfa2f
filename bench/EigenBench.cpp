// The eigenvalues and eigenvectors as a student waits for them, on the real
// main window (offscreen): a 3 × 3 with the integer eigenvalues 1, 2 and 3
// (det(A - λE) by the formula, each root by Horner's scheme, three systems
// by Gauss and three checks), from the click on «Вычислить» to the answer
// area painted, and in the same iterations the floor: the same text set
// into a fresh text area of the same size and font and painted once. Its
// counters: the floor, the ratio of the two, and the share of clicks
// painted within one 60 Hz frame beside the floor (16.7 ms more than it).
//   QT_QPA_PLATFORM=offscreen eigen_bench
#include <benchmark/benchmark.h>
#include <QApplication>

#include "Operations.h"
#include "PaintedAnswer.h"
#include "Program.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Its eigenvalues 1, 2, 3.
const char* const kCells[3][3] = {{"2", "0", "0"}, {"1", "3", "0"}, {"0", "1", "1"}};

struct Window : bench::MainWindow {
  Window() {
    for (QLineEdit* size : {form->aa, form->bb}) size->setText(QStringLiteral("3"));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) form->Cell('z', r, c)->setText(QString::fromUtf8(kCells[r - 1][c - 1]));
    form->ComboBox1->SetItemIndex(core::kEigen);
  }
};

void Eigen3x3(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  const bench::ClicksAndFloors sums = bench::ClickBesideFloor(
      state, *w.form, [](double click, double floor) { return click <= floor + kFrame; });
  const QStringList lines = w.form->AnswerLines();
  if (lines.isEmpty() || lines.last() != QStringLiteral("матрица диагонализируема"))
    state.SkipWithError("not the eigenvalues' listing with its answer block");
  const double n = static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["floor_ms"] = sums.floors / n * 1e3;
  state.counters["ratio"] = sums.clicks / sums.floors;
  state.counters["within_a_frame"] = sums.fast / n;
}

}  // namespace

BENCHMARK(Eigen3x3)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
