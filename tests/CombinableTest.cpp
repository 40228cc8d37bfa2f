// Which matrices the operations refuse, with the message the user reads and
// the size field that gets the focus; and that everything else passes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Combinable.h"

namespace {

// A row that expects a refusal fills both message and field, and a row that expects none leaves
// both nullptr. The test returns before it looks at a null field, so the two must be null
// together.
struct MismatchCase {
  // Serves twice: as the text after a failed check and, with spaces and punctuation turned into
  // underscores, as the test's name. Two rows must therefore stay different after that change.
  const char* what;
  // Columns stand before rows: {3, 2, 4, 3} is a 2 x 3 matrix followed by a 3 x 4 one.
  core::Sizes sizes;  // aa, bb, aa2, bb2
  // In the table 0 is the product, 1 the sum, 2 the difference, -1 no choice made, and 99 a number
  // with no operation behind it.
  int operation;
  const char* message;  // nullptr: the two can be combined
  // An empty string, as in the row of the one-column system, expects a message that names no
  // field.
  const char* field;
};

class MismatchTest : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(MismatchTest, RefusesOnlyWhatCannotBeCombined) {
  const MismatchCase& c = GetParam();
  const auto found = core::Mismatch(c.sizes, c.operation);
  if (!c.message) {
    // The streamed part runs only when the check fails, that is when found holds a value, so
    // found->message is never read from an empty result.
    EXPECT_FALSE(found) << c.what << ": " << found->message;
    return;
  }
  // ASSERT, not EXPECT: the two lines below dereference found, so the test has to stop here when
  // it is empty.
  ASSERT_TRUE(found) << c.what;
  EXPECT_EQ(found->message, c.message) << c.what;
  EXPECT_EQ(found->field, c.field) << c.what;
}

// For sums, differing rows decide the field first: {3, 3, 2, 2} differs in both sizes and names
// bb2, while {3, 2, 4, 2} has 2 rows on both sides and names aa2. The product rows also walk the
// noun endings after 0, 1, 2, 3, 4, 5 and 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, MismatchTest,
    ::testing::Values(
        // Products: the first matrix's columns against the second's rows.
        MismatchCase{"3 x 3 by 2 rows",
                     {3, 3, 3, 2},
                     0,
                     "Матрицы нельзя перемножить: в первой 3 столбца, во второй 2 строки.",
                     "bb2"},
        MismatchCase{"2 columns by 3 rows",
                     {2, 3, 3, 3},
                     0,
                     "Матрицы нельзя перемножить: в первой 2 столбца, во второй 3 строки.",
                     "bb2"},
        MismatchCase{"one column by five rows",
                     {1, 4, 2, 5},
                     0,
                     "Матрицы нельзя перемножить: в первой 1 столбец, во второй 5 строк.",
                     "bb2"},
        MismatchCase{"six columns by one row",
                     {6, 1, 1, 1},
                     0,
                     "Матрицы нельзя перемножить: в первой 6 столбцов, во второй 1 строка.",
                     "bb2"},
        MismatchCase{"no columns by four rows",
                     {0, 2, 2, 4},
                     0,
                     "Матрицы нельзя перемножить: в первой 0 столбцов, во второй 4 строки.",
                     "bb2"},
        MismatchCase{"2 x 3 by 3 x 4", {3, 2, 4, 3}, 0, nullptr, nullptr},
        MismatchCase{"as at start", {1, 1, 1, 1}, 0, nullptr, nullptr},
        MismatchCase{"empty by empty", {0, 0, 0, 0}, 0, nullptr, nullptr},
        MismatchCase{"no rows, columns meet", {4, 0, 6, 4}, 0, nullptr, nullptr},
        // Sums and differences: the same shape, rows × columns.
        MismatchCase{"3 x 3 plus 2 x 2",
                     {3, 3, 2, 2},
                     1,
                     "Матрицы разного размера (3 × 3 и 2 × 2) нельзя сложить.",
                     "bb2"},
        MismatchCase{"3 x 3 minus 2 x 2",
                     {3, 3, 2, 2},
                     2,
                     "Матрицы разного размера (3 × 3 и 2 × 2) нельзя вычесть одну из другой.",
                     "bb2"},
        MismatchCase{"columns differ only",
                     {3, 2, 4, 2},
                     1,
                     "Матрицы разного размера (2 × 3 и 2 × 4) нельзя сложить.",
                     "aa2"},
        MismatchCase{"rows differ only",
                     {3, 2, 3, 5},
                     2,
                     "Матрицы разного размера (2 × 3 и 5 × 3) нельзя вычесть одну из другой.",
                     "bb2"},
        MismatchCase{"a row and a column",
                     {3, 1, 1, 3},
                     1,
                     "Матрицы разного размера (1 × 3 и 3 × 1) нельзя сложить.",
                     "bb2"},
        MismatchCase{"2 x 3 plus 2 x 3", {3, 2, 3, 2}, 1, nullptr, nullptr},
        MismatchCase{"6 x 6 minus 6 x 6", {6, 6, 6, 6}, 2, nullptr, nullptr},
        MismatchCase{"empty minus empty", {0, 0, 0, 0}, 2, nullptr, nullptr},
        // Nothing selected, and the operations on the first matrix alone:
        // whatever the second matrix is, nothing to match.
        MismatchCase{"nothing selected", {3, 3, 2, 2}, -1, nullptr, nullptr},
        MismatchCase{"det", {3, 3, 1, 5}, core::kDeterminant, nullptr, nullptr},
        MismatchCase{"transpose", {2, 4, 6, 1}, core::kTranspose, nullptr, nullptr},
        MismatchCase{"system", {2, 6, 0, 0}, core::kSystem, nullptr, nullptr},
        // ... but their own sizes, the same rule as the run's.
        MismatchCase{
            "system of one column",
            {1, 6, 0, 0},
            core::kSystem,
            "В матрице системы нужны столбцы коэффициентов и последний столбец правых частей, а в этой "
            "столбцов: 1",
            ""},
        MismatchCase{"past the table", {1, 1, 1, 1}, 99, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<MismatchCase>& info) {
      // GoogleTest takes ASCII letters, digits and underscores in a parameter's name, so "3 x 3 by
      // 2 rows" becomes "3_x_3_by_2_rows". The cast to unsigned char matters because std::isalnum
      // is undefined for a negative char.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
