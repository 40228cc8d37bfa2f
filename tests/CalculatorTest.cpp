/*
 * Checks the calculator from the outside, by the exact text it writes, the errors it throws and
 * the cells it reads. A test fills a FakeWindow with cell texts, sizes and an operation number,
 * and Button1Click reads that window and either fills an AnswerText or throws a CalcError. Some
 * tests keep one Calculator over several runs, because its matrices and term slots are members
 * that outlive a run and must not leak into the next one.
 */
#include "Calculator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeWindow.h"
#include "Operations.h"

using core::AnswerText;
using core::CalcError;
using core::Calculator;
using core::Sizes;
using lorvena_test::FakeWindow;

namespace {

// Takes the calculator from the caller, so that a test can run it twice and see whether the first
// run shows in the second.
std::string Compute(Calculator& calc, const FakeWindow& w) {
  AnswerText answer;
  calc.Button1Click(w, answer);
  return answer.Text();
}

// Makes a new calculator for each call, so no earlier run can affect the result. The separator is
// the decimal sign for both the cells and the answer.
std::string Compute(const FakeWindow& w, char separator = ',') {
  Calculator calc(separator);
  return Compute(calc, w);
}

// Small enough to check by hand: the product kA*kB is (19 22 / 43 50), with 1*5+2*7 = 19 as its
// first entry.
const std::vector<std::vector<std::string>> kA = {{"1", "2"}, {"3", "4"}};
const std::vector<std::vector<std::string>> kB = {{"5", "6"}, {"7", "8"}};

TEST(CellName, LetterRowColumn) {
  EXPECT_EQ(core::CellName('z', 2, 3), "z23");
  EXPECT_EQ(core::CellName('q', 6, 1), "q61");
}

TEST(AnswerText, LinesAreSeparatedByCrLf) {
  AnswerText t;
  EXPECT_EQ(t.LineCount(), 1u);
  EXPECT_EQ(t.Line(0), "");
  t.Append("+");
  t.AppendLineBreak();
  t.AppendLineBreak();
  t.Append("a b");
  EXPECT_EQ(t.Text(), "+\r\n\r\na b");
  EXPECT_EQ(t.LineCount(), 3u);
  EXPECT_EQ(t.Line(0), "+");
  EXPECT_EQ(t.Line(1), "");
  EXPECT_EQ(t.Line(2), "a b");
  EXPECT_EQ(t.Line(3), "");
  EXPECT_EQ(t.Line(100), "");
}

// One run and its whole expected answer. The name also becomes part of the GoogleTest test name,
// so it must be unique in the suite and hold only letters, digits and underscores.
struct ListingCase {
  const char* name;
  std::vector<std::vector<std::string>> a, b;
  int operation;
  const char* answer;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ListingCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }

class Listing : public testing::TestWithParam<ListingCase> {};

TEST_P(Listing, IsWrittenExactly) {
  const auto& c = GetParam();
  FakeWindow w(c.a, c.b);
  w.operation = c.operation;
  // Compares the whole text, so a changed space, a missing "\r\n" or a lost trailing " | " fails
  // the case.
  EXPECT_EQ(Compute(w), c.answer);
}

// A product starts with "+" and gives each entry a line with its terms, its row and column digits
// and its value, with an empty line between result rows. A sum or difference starts each row with
// a line break and ends each value with " | ". In signsAndFractions, 2*-3+0,5*4 is -6+2 = -4, and
// the negative factor gets no brackets. The case unknownOperation takes the size of the operation
// list, the first index past its end, so it stays unknown when operations are added.
INSTANTIATE_TEST_SUITE_P(
    Operations, Listing,
    testing::Values(
        ListingCase{"product2x2", kA, kB, 0,
                    "+\r\n1*5+2*7 | 11 |     =19\r\n1*6+2*8 | 12 |     =22\r\n\r\n"
                    "3*5+4*7 | 21 |     =43\r\n3*6+4*8 | 22 |     =50"},
        ListingCase{"sum2x2", kA, kB, 1, "\r\n6 | 8 | \r\n10 | 12 | "},
        ListingCase{"difference2x2", kA, kB, 2, "\r\n-4 | -4 | \r\n-4 | -4 | "},
        ListingCase{"product1x1Zeros", {{"0"}}, {{"0"}}, 0, "+\r\n0*0 | 11 |     =0"},
        ListingCase{
            "signsAndFractions", {{"2", "0,5"}}, {{"-3"}, {"4"}}, 0, "+\r\n2*-3+0,5*4 | 11 |     =-4"},
        // A non-square result: each row of the result is one run.
        ListingCase{"product2x3",
                    {{"1"}, {"2"}},
                    {{"1", "2", "3"}},
                    0,
                    "+\r\n1*1 | 11 |     =1\r\n1*2 | 12 |     =2\r\n1*3 | 13 |     =3\r\n\r\n"
                    "2*1 | 21 |     =2\r\n2*2 | 22 |     =4\r\n2*3 | 23 |     =6"},
        ListingCase{
            "productOfAColumnAndARow", {{"1", "2"}}, {{"3"}, {"4"}}, 0, "+\r\n1*3+2*4 | 11 |     =11"},
        ListingCase{"sumOfFractions", {{"0,1", "1E20"}}, {{"0,2", "-1E-20"}}, 1, "\r\n0,3 | 1E20 | "},
        ListingCase{"equalOperandsDifference", {{"1,5"}}, {{"1,5"}}, 2, "\r\n0 | "},
        // Where the second matrix has no cells the first matrix's values
        // stand unchanged; its extra rows and columns are ignored.
        ListingCase{"sumSecondSmaller", kA, {{"1"}}, 1, "\r\n2 | 2 | \r\n3 | 4 | "},
        ListingCase{"sumSecondLarger", {{"1"}}, kB, 1, "\r\n6 | "},
        ListingCase{"noSelection", kA, kB, -1, ""},
        ListingCase{"unknownOperation", kA, kB, static_cast<int>(core::Operations().size()), ""}),
    [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

// Sizes of zero are valid input and give a short answer, not an error. In a product, bb counts the
// rows of the result, aa2 its columns and aa the terms of each entry; in a sum, bb counts the rows
// and aa the values in each.
TEST(CalculationRun, EmptySizes) {
  struct Case {
    Sizes sizes;
    int operation;
    const char* answer;
  };
  // With {0, 2, 2, 0} the product still has 2 × 2 entries, but each is a sum of no terms: its line
  // shows the value 0 without terms or index digits. With {0, 3, 1, 1} the sum has three rows
  // without values, so just their three line breaks remain.
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, "+"},
      {{0, 0, 0, 0}, 1, ""},
      {{0, 0, 0, 0}, 2, ""},
      {{0, 2, 2, 0}, 0, "+\r\n |     =0\r\n |     =0\r\n\r\n |     =0\r\n |     =0"},  // aa = 0
      {{2, 0, 2, 2}, 0, "+"},                                                          // bb = 0
      {{2, 2, 0, 2}, 0, "+"},                                                          // aa2 = 0
      {{0, 3, 1, 1}, 1, "\r\n\r\n\r\n"},                                               // aa = 0 in a sum
      {{2, 0, 2, 2}, 1, ""},                                                           // bb = 0 in a sum
  };
  for (const auto& c : cases) {
    FakeWindow w;
    w.sizes = c.sizes;
    w.operation = c.operation;
    EXPECT_EQ(Compute(w), c.answer) << c.sizes.aa << c.sizes.bb << c.sizes.aa2 << c.sizes.bb2 << " op "
                                    << c.operation;
  }
}

// The window records the name of each cell it is asked for. Comparing the full list checks the
// order, that nothing is read twice and that the cells outside the sizes stay untouched. The order
// matters to the user, since it decides which of several bad cells is reported.
TEST(CalculationRun, ReadsCellsBySizeInReadingOrder) {
  FakeWindow w(kA, kB);
  w.cells["z33"] = "not read";  // outside the sizes: never read, no error
  w.cells["q13"] = "no";
  Compute(w);
  const std::vector<std::string> expected = {"z11", "z12", "z21", "z22", "q11", "q12", "q21", "q22"};
  EXPECT_EQ(w.read, expected);
}

TEST(CalculationRun, ReportsTheFirstBadCellAndLeavesTheAnswerEmpty) {
  // The operation -1 selects nothing, yet the bad cell is still reported: the cells are read
  // whether or not there is something to compute.
  for (int operation : {0, 1, -1}) {
    FakeWindow w(kA, kB);
    w.operation = operation;
    // Three cells are bad, and z21 is set before z12 on purpose of the check: reading order is
    // z11, z12, z21, so z12 must be the one named, whatever the order of assignment.
    w.cells["z21"] = "3x";
    w.cells["z12"] = " 1 2";
    w.cells["q11"] = "";
    Calculator calc(',');
    AnswerText answer;
    // Text from an earlier run must be gone after a failed one, or the old answer would stand
    // beside the new error.
    answer.Append("an earlier answer");
    try {
      calc.Button1Click(w, answer);
      FAIL() << "no error";
    } catch (const CalcError& e) {
      EXPECT_STREQ(e.what(), "' 1 2' is not a valid floating point value");
      EXPECT_EQ(e.Cell(), "z12");
    }
    EXPECT_EQ(answer.Text(), "");
    // The cells read before the bad one keep their values.
    EXPECT_EQ(calc.MatrixA[1][1], 1.0);
  }
  // With the first matrix readable, reading gets as far as the second one, and the error names its
  // cell.
  FakeWindow w(kA, kB);
  w.cells["q11"] = "";
  try {
    Compute(w);
    FAIL() << "no error";
  } catch (const CalcError& e) {
    EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
    EXPECT_EQ(e.Cell(), "q11");
  }
}

// A CalcError carries three things for the user: the message in what(), a Russian line in Detail()
// that names the place and the remedy, and in Suggested() the number of an operation that can take
// the input, or -1. The bad text is put into q21 each time, hence row 2, column 1 of the second
// matrix in every detail.
TEST(CalculationRun, TheDesignedMessageGetsOneRussianLineNamingTheCell) {
  // The text is a std::string because two cases hold a NUL, at which a plain C string would end.
  // Those cases pass the length 4 for the same reason, and split the literal so that "\0" and "5"
  // are not read as the single octal escape "\05".
  struct Case {
    std::string text;
    int operation;
    const char* message;
    const char* detail;
    int suggested;
  };
  const Case cases[] = {
      {"1x", core::kProduct, "'1x' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: не число. Пишите цифры, знак и десятичный разделитель, например "
       "-2,5 "
       "или 1,5E3.",
       -1},
      {"1.5", core::kSum, "'1.5' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: не число. Пишите цифры, знак и десятичный разделитель, например "
       "-2,5 "
       "или 1,5E3.",
       -1},
      {" ", core::kDifference, "' ' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: клетка пуста, впишите в неё число.", -1},
      {"1/3", core::kProduct, "'1/3' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: дробь. Дроби и точные числа считает действие «A*B точно».",
       core::kExactProduct},
      {"-2/7", core::kSum, "'-2/7' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: дробь. Дроби и точные числа считает действие «A+B точно».",
       core::kExactSum},
      {"1E400", core::kDifference, "Floating point overflow",
       "Вторая матрица, строка 2, столбец 1: точное число. Дроби и точные числа считает действие «A-B "
       "точно».",
       core::kExactDifference},
      {"1/0", core::kProduct, "'1/0' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: не число. Пишите цифры, знак и десятичный разделитель, например "
       "-2,5 "
       "или 1,5E3.",
       -1},
      // What the eye does not see, or takes for another character, is named.
      {"1\u00A0000", core::kProduct, "'1\u00A0000' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: в клетке неразрывный пробел; уберите его.", -1},
      {"\t2", core::kSum, "'\t2' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: в клетке знак табуляции; уберите его.", -1},
      {"\u22121", core::kProduct, "'\u22121' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: в клетке знак «−» (U+2212): нужен дефис-минус «-».", -1},
      {"\u200E5", core::kProduct, "'\u200E5' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: в клетке невидимый знак направления письма (U+200E); уберите "
       "его.",
       -1},
      {"2\u202F5\u2212", core::kProduct, "'2\u202F5\u2212' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: в клетке узкий неразрывный пробел; уберите его.", -1},
      {"\x1B", core::kProduct, "'\x1B' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: в клетке управляющий знак U+001B; уберите его.", -1},
      // A NUL: the message is read whole, the NUL shown as a visible sign.
      {std::string("1.\0"
                   "5",
                   4),
       core::kProduct, "'1.␀5' is not a valid floating point value",
       "Вторая матрица, строка 2, столбец 1: в клетке знак NUL (␀); уберите его.", -1},
      // The exact operations' messages are Russian; the line under them
      // names the same characters.
      {std::string("1.\0"
                   "5",
                   4),
       core::kExactProduct, "Вторая матрица, строка 2, столбец 1: '1.␀5' — не число и не дробь вида 1/3",
       "Вторая матрица, строка 2, столбец 1: в клетке знак NUL (␀); уберите его.", -1},
      {"\u22121/3", core::kExactProduct,
       "Вторая матрица, строка 2, столбец 1: '\u22121/3' — не число и не дробь вида 1/3",
       "Вторая матрица, строка 2, столбец 1: в клетке знак «−» (U+2212): нужен дефис-минус «-».", -1},
  };
  // Shared by all cases, so each run also starts from a calculator whose previous run ended in an
  // exception.
  Calculator calc(',');
  for (const Case& c : cases) {
    FakeWindow w(kA, kB);
    w.operation = c.operation;
    w.cells["q21"] = c.text;
    AnswerText answer;
    try {
      calc.Button1Click(w, answer);
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test at
      // once.
      ADD_FAILURE() << c.text << ": no error";
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
      EXPECT_EQ(e.Detail(), c.detail) << c.text;
      EXPECT_EQ(e.Suggested(), c.suggested) << c.text;
      EXPECT_EQ(e.Cell(), "q21");
    }
  }
}

// Overflow while reading names the cell; overflow in the arithmetic has an empty cell name, since
// no single cell is at fault.
TEST(CalculationRun, Overflow) {
  struct Case {
    std::vector<std::vector<std::string>> a, b;
    int operation;
    const char* cell;
  };
  // A double ends near 1.8E308. In the running sum both products are 1E308 and fit, but their
  // total of 2E308 does not, so the sum needs its own check besides the one on each product.
  const Case cases[] = {
      {{{"1E400"}}, {{"1"}}, 0, "z11"},               // while reading a cell
      {{{"1"}}, {{"-1E999"}}, 1, "q11"},              // while reading a cell
      {{{"1E300"}}, {{"1E300"}}, 0, ""},              // in a product
      {{{"1E308", "1E308"}}, {{"1"}, {"1"}}, 0, ""},  // in the running sum
      {{{"1E308"}}, {{"1E308"}}, 1, ""},              // in a sum
      {{{"-1E308"}}, {{"1E308"}}, 2, ""},             // in a difference
  };
  for (const auto& c : cases) {
    FakeWindow w(c.a, c.b);
    w.operation = c.operation;
    Calculator calc(',');
    AnswerText answer;
    try {
      calc.Button1Click(w, answer);
      ADD_FAILURE() << "no overflow";
    } catch (const CalcError& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
      EXPECT_EQ(e.Cell(), c.cell);
    }
    // Also holds for overflow in the arithmetic, after all cells were read: no partial listing may
    // remain.
    EXPECT_EQ(answer.Text(), "");
  }
}

// The separator applies to the terms and the result alike. The cell "1e-5" comes back as "1E-5",
// so terms are written from the parsed values, not copied from the cells. The value is 2 -
// 0.0000225 = 1.9999775.
TEST(CalculationRun, SeparatorFromTheLocale) {
  FakeWindow w({{"0.5", "-2.25"}}, {{"4"}, {"1e-5"}});
  EXPECT_EQ(Compute(w, '.'), "+\r\n0.5*4+-2.25*1E-5 | 11 |     =1.9999775");
}

TEST(CalculationRun, SecondMatrixOutsideItsSizesCountsAsZero) {
  // A second matrix with three rows leaves 7 in row 3 of the workspace.
  FakeWindow first({{"1", "1", "1"}}, {{"1"}, {"1"}, {"7"}});
  Calculator calc(',');
  EXPECT_EQ(Compute(calc, first), "+\r\n1*1+1*1+1*7 | 11 |     =9");
  // The user then shrinks the second matrix to two rows: the 7 is in no
  // visible cell any more and must not enter the product.
  FakeWindow second = first;
  // The first matrix still has three columns, so each entry keeps three terms, and the third needs
  // a row 3 that the second matrix no longer has. It must count as 0: 1+1+0 = 2, not the 9 of the
  // first run.
  second.sizes.bb2 = 2;
  second.cells["q31"] = "0";
  const std::string expected = "+\r\n1*1+1*1+1*0 | 11 |     =2";
  EXPECT_EQ(Compute(calc, second), expected);
  second.cells["q31"] = "7";  // hidden text outside the sizes is not read either
  EXPECT_EQ(Compute(calc, second), expected);
  // A calculator without a past gives the same answer, so the 0 does not depend on what ran
  // before.
  Calculator fresh(',');
  EXPECT_EQ(Compute(fresh, second), expected);
}

TEST(CalculationRun, EachRunStartsFromAnEmptyWorkspace) {
  FakeWindow big(kA, kB);
  Calculator calc(',');
  Compute(calc, big);
  FakeWindow small({{"2"}}, {{"3"}});
  EXPECT_EQ(Compute(calc, small), "+\r\n2*3 | 11 |     =6");
  // The 1 × 1 product may leave values in slot 1 only. The slots after it must be back at 0 and
  // empty, whatever the 2 × 2 run put there.
  for (int p = 2; p <= core::kSlots; ++p) {
    EXPECT_EQ(calc.TermSum[static_cast<std::size_t>(p)], 0.0);
    EXPECT_EQ(calc.TermText[static_cast<std::size_t>(p)], "");
  }
}

TEST(CalculationRun, FullSizeProductHasOneLinePerEntryAndRowsAsRuns) {
  std::vector<std::vector<std::string>> m(6, std::vector<std::string>(6));
  // The entries run from -17,5 to 18,5 in reading order, all different, so a wrong row or column
  // in a term would show in the text.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) m[r][c] = std::to_string(r * 6 + c - 17) + ",5";
  FakeWindow w(m, m);
  Calculator calc(',');
  AnswerText answer;
  calc.Button1Click(w, answer);
  EXPECT_EQ(answer.LineCount(), 6u * 6u + 6u);
  EXPECT_EQ(answer.Line(0), "+");
  EXPECT_EQ(answer.Line(7), "");
  EXPECT_EQ(answer.Line(1),
            "-17,5*-17,5+-16,5*-11,5+-15,5*-5,5+-14,5*1,5+-13,5*7,5+-12,5*13,5 | 11 |     =289,5");
  EXPECT_EQ(answer.Line(41), "13,5*-12,5+14,5*-6,5+15,5*0,5+16,5*6,5+17,5*12,5+18,5*18,5 | 66 |     =413");
}

// A single size out of range is enough to be refused: aa is 7, and the other three are 1.
TEST(CalculationRun, RejectsSizesOutOfRange) {
  FakeWindow w;
  w.sizes = {7, 1, 1, 1};
  Calculator calc(',');
  AnswerText answer;
  EXPECT_THROW(calc.Button1Click(w, answer), std::invalid_argument);
}

}  // namespace
