// Speed of the step check (A ~ B) from the cells' texts to the listing:
// two unrelated 6 x 6 matrices of fractions of a thousand digits above and
// below the bar, the worst the cells accept, beside the same check on two
// unrelated 6 x 6 matrices of small integers (their ratio stands in
// docs/performance.md). The goal is the long one within a second.
//   step_check_bench
#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>

#include "Calculator.h"
#include "Operations.h"

namespace {

class Window : public core::CalcInputs {
 public:
  explicit Window(int digits) {
    std::mt19937 rng(35);
    const auto number = [&](int length) {
      std::string text(1, static_cast<char>('1' + rng() % 9));
      while (static_cast<int>(text.size()) < length) text += static_cast<char>('0' + rng() % 10);
      return text;
    };
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
          cells[core::CellName(letter, r, c)] =
              digits > 1 ? (rng() % 2 ? "-" : "") + number(digits) + "/" + number(digits)
                         : std::to_string(static_cast<int>(rng() % 19) - 9);
  }
  core::Sizes ReadSizes() const override { return {6, 6, 6, 6}; }
  std::string CellText(const std::string& name) const override { return cells.at(name); }
  int OperationIndex() const override { return core::kStepCheck; }

  std::map<std::string, std::string> cells;
};

void StepCheck(benchmark::State& state) {
  const Window window(static_cast<int>(state.range(0)));
  core::Calculator calc(',');
  core::AnswerText answer;
  for (auto _ : state) {
    calc.Button1Click(window, answer);
    benchmark::DoNotOptimize(answer.Text().data());
  }
  if (answer.Text().find("Ответ: шаг") == std::string::npos) state.SkipWithError("no verdict");
  state.counters["bytes"] = static_cast<double>(answer.Text().size());
}
BENCHMARK(StepCheck)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
