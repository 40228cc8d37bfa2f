// Which lines a save writes: the designed count of lines, empty lines past
// the answer's end, the whole of a longer answer, and the closing empty line.
#include <gtest/gtest.h>

#include "SavedAnswer.h"

namespace {

using Lines = std::vector<std::string>;

struct SaveCase {
  const char* what;
  Lines answer;
  int bb;
  int aa2;
  Lines saved;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

class SavedLinesTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SavedLinesTest, WritesTheDesignedLinesAndNeverCutsTheAnswer) {
  const SaveCase& c = GetParam();
  EXPECT_EQ(core::SavedLines(c.answer, c.bb, c.aa2), c.saved) << c.what;
}

TEST(SavedLines, AnExactListingIsWrittenWholeWhateverTheSizes) {
  // det of a 1 x 1 with six columns in the second matrix: no padding
  // counted from the second matrix's sizes.
  const Lines listing = {"A =", "5", "Ответ: det A = 5"};
  for (const auto& [bb, aa2] : {std::pair{1, 6}, std::pair{0, 0}, std::pair{6, 6}})
    EXPECT_EQ(core::SavedLines(listing, bb, aa2, core::SavedRule::kWhole),
              (Lines{"A =", "5", "Ответ: det A = 5", "", ""}));
}

// `head`, then empty lines up to `size` lines in all.
Lines Padded(Lines head, std::size_t size) {
  head.resize(size);
  return head;
}

const Lines kProduct2x2 = {"+", "1*5+2*7 | 11 |     =19", "1*6+2*8 | 12 |     =22",
                           "",  "3*5+4*7 | 21 |     =43", "3*6+4*8 | 22 |     =50"};

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedLinesTest,
    ::testing::Values(
        // N = 2 * 2 + 2 = 6: the six lines, line 6 past the end, and one more.
        SaveCase{"square product",
                 kProduct2x2,
                 2,
                 2,
                 {"+", "1*5+2*7 | 11 |     =19", "1*6+2*8 | 12 |     =22", "", "3*5+4*7 | 21 |     =43",
                  "3*6+4*8 | 22 |     =50", "", ""}},
        SaveCase{
            "sum", {"", "6 | 8 | ", "10 | 12 | "}, 2, 2, {"", "6 | 8 | ", "10 | 12 | ", "", "", "", "", ""}},
        SaveCase{"no rows", {"+"}, 0, 3, {"+", ""}}, SaveCase{"before any run", {""}, 1, 1, {"", "", "", ""}},
        // The rows shrunk after a 2 x 2 product: N = 1 * 2 + 1 = 3, the
        // listing has six lines, all written, then two empty lines.
        SaveCase{"longer than N",
                 kProduct2x2,
                 1,
                 2,
                 {"+", "1*5+2*7 | 11 |     =19", "1*6+2*8 | 12 |     =22", "", "3*5+4*7 | 21 |     =43",
                  "3*6+4*8 | 22 |     =50", "", ""}},
        // Exactly N + 1 lines: as designed, no line more.
        SaveCase{"exactly N plus one lines", {"a", "b", "c", "d"}, 1, 2, {"a", "b", "c", "d", ""}},
        // N = 6 * 6 + 6 = 42.
        SaveCase{"largest", {"+"}, 6, 6, Padded({"+"}, 44)}),
    [](const ::testing::TestParamInfo<SaveCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
