// A run held to its limits: a stop asked for ends it, a listing past its
// length is answered by one line, and outside a run nothing is limited.
#include <gtest/gtest.h>

#include "Calculator.h"
#include "FakeWindow.h"
#include "Operations.h"
#include "RunLimits.h"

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

TEST(RunLimits, AListingPastItsLengthIsAnsweredByOneLine) {
  const FakeWindow w = Inverse6x6();
  core::Calculator calc(',');
  core::AnswerText whole;
  calc.Button1Click(w, whole);  // no limits outside a run
  ASSERT_GT(whole.Text().size(), 2000u);

  core::RunLimits limits(1000);
  core::RunScope scope(limits);
  core::AnswerText answer;
  calc.Button1Click(w, answer);
  EXPECT_EQ(answer.Text(), core::kTooLongLine);
  // The next run in the same scope starts its count afresh only with a new
  // scope; a run within the limit is whole.
  core::RunLimits roomy;
  core::RunScope inner(roomy);
  core::AnswerText again;
  calc.Button1Click(w, again);
  EXPECT_EQ(again.Text(), whole.Text());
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
      EXPECT_EQ(answer.Text(), limit == bytes ? whole.Text() : std::string(core::kTooLongLine))
          << w.operation << ", limit " << limit << " of " << bytes;
    }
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
