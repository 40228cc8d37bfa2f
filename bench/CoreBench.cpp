// Speed of the number text and of a whole 6 x 6 product run, each beside
// the standard library's bare conversions on the same values, with the
// ratios printed at the end.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Calculator.h"

namespace {

std::vector<double> RandomDoubles() {
  std::mt19937_64 rng(42);
  std::vector<double> v;
  while (v.size() < 4096) {
    const double d = std::bit_cast<double>(rng());
    if (std::isfinite(d)) v.push_back(d);
  }
  return v;
}

const std::vector<double>& Doubles() {
  static const std::vector<double> values = RandomDoubles();
  return values;
}

void FormatNumber(benchmark::State& state) {
  const auto& values = Doubles();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::FormatNumber(values[i++ & 4095], ','));
  }
}
BENCHMARK(FormatNumber);

void ToCharsScientific17(benchmark::State& state) {
  const auto& values = Doubles();
  std::size_t i = 0;
  char buf[40];
  for (auto _ : state) {
    auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 4095], std::chars_format::scientific, 17);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ToCharsScientific17);

// Two 6 x 6 matrices of the kind people type into five-character boxes.
class Window : public core::CalcInputs {
 public:
  Window() {
    std::mt19937 rng(3);
    const char* samples[] = {"-12.5", "3", "0.25", "17", "-4", "1.125", "250", "-0.75", "9.5", "-33"};
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) {
          std::string text = samples[rng() % 10];
          cells[core::CellName(letter, r, c)] = text;
          texts.push_back(text);
        }
  }
  core::Sizes ReadSizes() const override { return {6, 6, 6, 6}; }
  std::string CellText(const std::string& name) const override { return cells.at(name); }
  int OperationIndex() const override { return 0; }

  std::map<std::string, std::string> cells;
  std::vector<std::string> texts;
};

void ProductRun6x6(benchmark::State& state) {
  Window window;
  core::Calculator calc('.');
  core::AnswerText answer;
  for (auto _ : state) {
    calc.Button1Click(window, answer);
    benchmark::DoNotOptimize(answer.Text().data());
  }
}
BENCHMARK(ProductRun6x6);

// The least such a run can cost: read the 72 texts and write the 252
// numbers of the listing (216 factors on the left of each product and the
// 36 sums) with the bare standard conversions.
void ProductRunLowerBound(benchmark::State& state) {
  Window window;
  core::Calculator calc('.');
  core::AnswerText answer;
  calc.Button1Click(window, answer);
  std::vector<double> written;
  for (int r = 1; r <= 6; ++r)
    for (int k = 1; k <= 6; ++k) {
      for (int j = 1; j <= 6; ++j) written.push_back(calc.MatrixA[r][j]);
      written.push_back(calc.TermSum[static_cast<std::size_t>((r - 1) * 6 + k)]);
    }
  char buf[40];
  for (auto _ : state) {
    double sum = 0;
    for (const auto& t : window.texts) {
      double v = 0;
      std::from_chars(t.data(), t.data() + t.size(), v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
    for (double v : written) {
      auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
      benchmark::DoNotOptimize(r.ptr);
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(ProductRunLowerBound);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* a, const char* b) {
    if (reporter.times.count(a) && reporter.times.count(b) && reporter.times[b] > 0)
      std::printf("%-40s %.2fx (goal: at most 2x)\n", (std::string(a) + " / " + b).c_str(),
                  reporter.times[a] / reporter.times[b]);
  };
  ratio("FormatNumber", "ToCharsScientific17");
  ratio("ProductRun6x6", "ProductRunLowerBound");
  benchmark::Shutdown();
}
