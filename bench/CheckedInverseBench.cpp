// The longest listing a student asks for, as they wait for it on the real
// main window (offscreen): the 6 × 6 inverse by Gauss-Jordan on A|E with
// its check, A*A^-1 = E written out entry by entry (36 lines of products of
// fractions up to 60 digits long), and its answer block; from the click on
// «Вычислить» to the answer area painted, and in the same iterations the
// floor: the same text set into a fresh text area of the same size and font
// and painted once. Its counters: the floor, the ratio of the two, and the
// share of clicks painted within two 60 Hz frames (33 ms).
//   QT_QPA_PLATFORM=offscreen checked_inverse_bench
#include <benchmark/benchmark.h>
#include <QApplication>

#include <algorithm>

#include "ExactCells.h"
#include "PaintedAnswer.h"
#include "Program.h"

namespace {

constexpr double kTwoFrames = 2.0 / 60.0;

struct Window : bench::MainWindow {
  Window() {
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c)
        form->Cell('z', r, c)->setText(QString::fromUtf8(bench::kExactCells[r - 1][c - 1]));
    form->ComboBox1->SetItemIndex(bench::kInverse);
  }
};

// The listing the benchmark means: the inverse, its 36-line check holding,
// the answer block last.
bool IsTheCheckedInverse(const QStringList& lines) {
  const auto check = lines.indexOf(QStringLiteral("Проверка:"));
  if (check < 0 || lines.size() < check + 1 + 36 + 1 + 7) return false;
  for (int i = 1; i <= 36; ++i)
    if (!lines[check + i].startsWith(QLatin1Char('c'))) return false;
  return lines[check + 37] == QStringLiteral("A*A^-1 = E") &&
         lines[check + 38] == QStringLiteral("Ответ: A^-1 =") && lines.size() == check + 38 + 7;
}

void CheckedInverse(benchmark::State& state) {
  Window& w = bench::TheWindow<Window>();
  bench::PaintCounter counter(w.form->Memo1->viewport(), bench::Answered(*w.form));
  double clicks = 0, floors = 0, endFloors = 0, longest = 0;
  int withinTwoFrames = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const int before = counter.paints;
    w.form->Button1->click();
    bench::PaintedOnce(counter, before);
    const double click = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    state.SetIterationTime(click);
    clicks += click;
    withinTwoFrames += click <= kTwoFrames;
    const double floor = bench::FloorOnce(*w.form);
    floors += floor;
    endFloors += bench::FloorOnce(*w.form, true);
  }
  const QStringList lines = w.form->AnswerLines();
  if (!IsTheCheckedInverse(lines)) state.SkipWithError("not the inverse with its check and answer block");
  for (const QString& line : lines) longest = std::max(longest, static_cast<double>(line.size()));
  const double n = static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["longest"] = longest;
  state.counters["floor_ms"] = floors / n * 1e3;
  state.counters["ratio"] = clicks / floors;
  // Beside the floor of the view the answer area ends in: the last lines.
  state.counters["end_floor_ms"] = endFloors / n * 1e3;
  state.counters["end_ratio"] = clicks / endFloors;
  state.counters["within_33ms"] = withinTwoFrames / n;
}

}  // namespace

BENCHMARK(CheckedInverse)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
