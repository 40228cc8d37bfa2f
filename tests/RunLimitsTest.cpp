// A run held to its limits: a stop asked for ends it, a listing past its
// length drops its steps and keeps its answer, and outside a run nothing is
// limited.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Calculator.h"
#include "FakeWindow.h"
#include "Operations.h"
#include "Phrases.h"
#include "RunLimits.h"
#include "Solution.h"

namespace {

using lorvena_test::FakeWindow;

FakeWindow Inverse6x6() {
  FakeWindow w;
  w.sizes = {6, 6, 1, 1};
  w.operation = core::kInverse;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c)
      w.cells[core::CellName('z', r, c)] = std::to_string((r * 7 + c * c) % 11 - 5);
  return w;
}

// The lines of an answer, without the line breaks.
std::vector<std::string> LinesOf(const core::AnswerText& answer) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < answer.LineCount(); ++i) lines.push_back(answer.Line(i));
  return lines;
}

// Past its length a listing drops its steps and goes on to the result:
// the line that says so, the check's outcome and the answer block as the
// whole listing ends with it.
std::vector<std::string> Shortened(const core::AnswerText& whole, std::size_t answerLines, bool checked) {
  const std::vector<std::string> lines = LinesOf(whole);
  std::vector<std::string> shown = {core::PhraseText(core::Phrase::kStepsTooLong)};
  if (checked) shown.push_back(core::PhraseText(core::Phrase::kCheckHeldLine));
  shown.insert(shown.end(), lines.end() - static_cast<std::ptrdiff_t>(answerLines), lines.end());
  return shown;
}

TEST(RunLimits, AListingPastItsLengthKeepsItsAnswer) {
  const FakeWindow w = Inverse6x6();
  core::Calculator calc(',');
  core::AnswerText whole;
  calc.Button1Click(w, whole);  // no limits outside a run
  ASSERT_GT(whole.Text().size(), 2000u);
  ASSERT_NE(calc.LastSolution(), nullptr);

  core::RunLimits limits(1000);
  core::RunScope scope(limits);
  core::AnswerText answer;
  calc.Button1Click(w, answer);
  EXPECT_TRUE(limits.StepsDropped());
  // A singular matrix: no check, the answer in one line.
  EXPECT_EQ(LinesOf(answer), Shortened(whole, 1, false));
  // The LaTeX copy is of a whole solution only.
  EXPECT_EQ(calc.LastSolution(), nullptr);
  // The next run in the same scope starts its count afresh only with a new
  // scope; a run within the limit is whole.
  core::RunLimits roomy;
  core::RunScope inner(roomy);
  core::AnswerText again;
  calc.Button1Click(w, again);
  EXPECT_EQ(again.Text(), whole.Text());
  EXPECT_FALSE(roomy.StepsDropped());
}

// A 6 × 6 inverse of 500-digit numbers: its steps pass 2 MB, its answer
// does not. An answer block past the limit by itself leaves only the line
// of a run that did not reach its end.
TEST(RunLimits, ALongInverseAnswersWithItsResult) {
  FakeWindow w = Inverse6x6();
  std::mt19937 random(39);
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 6; ++c) {
      std::string digits(1, static_cast<char>('1' + random() % 9));
      while (digits.size() < 500) digits += static_cast<char>('0' + random() % 10);
      w.cells[core::CellName('z', r, c)] = (r + c) % 3 ? digits : "-" + digits;
    }
  }
  core::Calculator calc(',');
  core::AnswerText whole;
  calc.Button1Click(w, whole);
  ASSERT_GT(whole.Text().size(), core::kMaxListingBytes);

  core::RunLimits limits;
  core::RunScope scope(limits);
  core::AnswerText answer;
  calc.Button1Click(w, answer);
  const std::vector<std::string> shown = Shortened(whole, 7, true);
  EXPECT_EQ(LinesOf(answer), shown);
  EXPECT_EQ(shown[2], "Ответ: A^-1 =");
  EXPECT_EQ(answer.MatrixRows(), (std::vector<std::size_t>{3, 4, 5, 6, 7, 8}));
  std::size_t bytes = 0;
  for (const std::string& line : shown) bytes += line.size() + 2;
  EXPECT_LT(bytes, core::kMaxListingBytes);

  core::RunLimits tight(bytes / 2);
  core::RunScope inner(tight);
  core::AnswerText cut;
  calc.Button1Click(w, cut);
  EXPECT_EQ(cut.Text(), core::kTooLongLine);
}

// A check that failed is said so in its one line. The steps pass the
// limit of 250 bytes at the matrix of 300 digits, or, with 200 digits, at
// the answer's first line: the block is kept from its start either way.
TEST(RunLimits, ADroppedCheckThatFailedIsSaidSo) {
  for (const bool inAnswer : {false, true}) {
    core::RunLimits limits(250);
    core::RunScope scope(limits);
    core::Solution s;
    core::ExactMatrix a(1, 1);
    a(1, 1) = core::ParseExact(std::string(inAnswer ? 200 : 300, '7'));
    s.Show("A", a);
    s.BeginCheck();
    s.Add(
        core::Computation{{core::Chain{"", {core::Expression::Value(3)}, false}}, false, core::Rational(4)});
    s.BeginAnswer();
    s.Compute(core::Chain{"x1", {core::Expression::Value(core::Rational(1) / 2)}, true});
    const core::Lines lines = WriteText(s);
    std::vector<std::string> expected = {core::PhraseText(core::Phrase::kStepsTooLong),
                                         core::PhraseText(core::Phrase::kCheckFailedLine),
                                         "Ответ: x1 = 1/2 ~ 0,5"};
    EXPECT_TRUE(s.StepsDropped());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
  }
}

// Every byte of the listing counts once, with its line break: a limit of
// exactly its length lets it through whole, one byte less does not. The
// step check, whose lines are written as it goes, counts them once too.
TEST(RunLimits, AListingCountsEachOfItsBytesOnce) {
  FakeWindow step({{"1", "2", "-1"}, {"2", "1", "3"}}, {{"1", "2", "-1"}, {"0", "-3", "5"}});
  step.operation = core::kStepCheck;
  for (const FakeWindow& w : {Inverse6x6(), step}) {
    core::Calculator calc(',');
    core::AnswerText whole;
    calc.Button1Click(w, whole);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < whole.LineCount(); ++i) bytes += whole.Line(i).size() + 2;
    for (const std::size_t limit : {bytes, bytes - 1}) {
      core::RunLimits limits(limit);
      core::RunScope scope(limits);
      core::AnswerText answer;
      calc.Button1Click(w, answer);
      // The step check writes its lines as it computes: it cannot drop them.
      const std::string past = w.operation == core::kStepCheck
                                   ? std::string(core::kTooLongLine)
                                   : core::PhraseText(core::Phrase::kStepsTooLong);
      if (limit == bytes)
        EXPECT_EQ(answer.Text(), whole.Text()) << w.operation;
      else
        EXPECT_EQ(answer.Text().substr(0, past.size()), past) << w.operation << ", limit " << limit;
    }
  }
}

// A 6 x 6 of 990-digit decimals, over `below`-digit integers where that is
// not 0.
FakeWindow LongNumbers(core::OperationId operation, int below) {
  FakeWindow w = Inverse6x6();
  w.operation = operation;
  std::mt19937 random(7);
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) {
      std::string digits, under;
      for (int k = 0; k < 990; ++k) digits += static_cast<char>('0' + random() % 10);
      for (int k = 0; k < below; ++k) under += static_cast<char>('1' + random() % 9);
      w.cells[core::CellName('z', r, c)] =
          (r * c % 2 ? "-" : "") + std::to_string(r + c) + "," + digits + (below > 0 ? "/" + under : "");
    }
  return w;
}

// How long a run takes to end once a stop is asked for from another
// thread `afterMs` into it; -1 where it ended before.
long long MillisecondsToStop(const FakeWindow& w, int afterMs) {
  core::RunLimits limits;
  bool stopped = false;
  std::thread run([&] {
    core::RunScope scope(limits);
    core::Calculator calc(',');
    core::AnswerText answer;
    try {
      calc.Button1Click(w, answer);
    } catch (const core::RunStopped&) {
      stopped = true;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
  const auto asked = std::chrono::steady_clock::now();
  limits.RequestStop();
  run.join();
  if (!stopped) return -1;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked)
      .count();
}

// A stop in the middle of a long run ends it within half a second: in the
// elimination of fractions of thousands of digits (one column's steps took
// a second, and the stop waited for them), and in the gcds and the root
// brackets of a characteristic polynomial of long entries (up to 1.5 s).
TEST(RunLimits, AStopInALongRunEndsItAtOnce) {
  const struct {
    core::OperationId operation;
    int below;
    int afterMs;
  } cases[] = {{core::kInverse, 700, 1200}, {core::kEigen, 0, 1000}, {core::kEigen, 0, 2000}};
  for (const auto& c : cases) {
    const long long took = MillisecondsToStop(LongNumbers(c.operation, c.below), c.afterMs);
    EXPECT_GE(took, 0) << c.operation << ": the run ended before the stop";
    EXPECT_LT(took, 500) << c.operation << ", stopped " << c.afterMs << " ms in";
  }
}

TEST(RunLimits, AStopEndsTheRunWithRunStopped) {
  const FakeWindow w = Inverse6x6();
  core::Calculator calc(',');
  core::RunLimits limits;
  limits.RequestStop();
  core::RunScope scope(limits);
  core::AnswerText answer;
  EXPECT_THROW(calc.Button1Click(w, answer), core::RunStopped);
  EXPECT_EQ(answer.Text(), "");
  // The designed operations are not held to it: they run on the window's
  // thread and are quick.
  FakeWindow product({{"1", "2"}}, {{"3"}, {"4"}});
  calc.Button1Click(product, answer);
  EXPECT_EQ(answer.Text(), "+\r\n1*3+2*4 | 11 |     =11");
}

}  // namespace
