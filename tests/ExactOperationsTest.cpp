// The exact operations: reading a cell as an exact value, what cannot be
// computed, and thousands of random matrices checked against computations
// made here independently. Their golden listings are GoldenListingsTest.cpp's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "ExactNumber.h"
#include "ExactOperations.h"
#include "ExactTestKit.h"
#include "FakeWindow.h"
#include "ListingReplay.h"
#include "Operations.h"
#include "SolutionLatex.h"

using boost::multiprecision::cpp_int;
using core::AnswerText;
using core::CalcError;
using core::Calculator;
using core::ExactText;
using core::ParseExact;
using core::Rational;
using lorvena_test::FakeWindow;

namespace {

// The tests below count on det, inverse, transpose, rank and system having consecutive numbers in
// this order: one loops from kDet to kSystem, another picks kDet + i % 5.
constexpr int kDet = core::kDeterminant, kInverse = core::kInverse, kTranspose = core::kTranspose,
              kRank = core::kRank, kSystem = core::kSystem, kEquation = core::kMatrixEquation;

using lorvena_test::Cells;
using lorvena_test::Leibniz;
using lorvena_test::MakeLowRank;
using lorvena_test::MakeRandom;
using lorvena_test::RandomMatrix;
using lorvena_test::Range;
using lorvena_test::ReadExact;
using lorvena_test::ReadFile;
using lorvena_test::SplitLines;
using lorvena_test::Words;

// The operation runs as a click does, with the cells and the choice coming from a window. The
// calculator is the caller's, so it can be used for many runs and asked for its last solution
// afterwards.
std::string Listing(Calculator& calc, const Cells& a, int operation, const Cells& b = {}) {
  FakeWindow w(a, b);
  w.operation = operation;
  AnswerText answer;
  calc.Button1Click(w, answer);
  return answer.Text();
}

// A new calculator for each call, so nothing from an earlier run can reach the listing.
std::string Listing(const Cells& a, int operation, char separator = ',', const Cells& b = {}) {
  Calculator calc(separator);
  return Listing(calc, a, operation, b);
}

// ---------------------------------------------------------------------------
// Reading a cell

Rational TenTo(int power) {
  // The power is raised without its sign, since the integer pow takes an unsigned exponent, and
  // inverted afterwards: TenTo(-3) is 1/1000.
  const Rational p =
      boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(power < 0 ? -power : power));
  return power < 0 ? 1 / p : p;
}

TEST(ParseExact, IsTheExactDecimalOfTheText) {
  // The reading is lenient in fixed ways: either separator, blanks around the text, an E without
  // digits counting as no exponent, and a lone comma as 0. Both sides of a fraction may be
  // decimals with exponents of their own, and a minus may stand on either side.
  const std::pair<const char*, Rational> cases[] = {
      {"0,1", Rational(1, 10)},
      {"0.1", Rational(1, 10)},
      {"1,5E3", 1500},
      {"1e-3", Rational(1, 1000)},
      {" -2,5e1 ", -25},
      {",", 0},
      {"+,5", Rational(1, 2)},
      {"-0", 0},
      {"7E", 7},
      {"0,000", 0},
      {"00012,50", Rational(25, 2)},
      {"1/3", Rational(1, 3)},
      {"-2/5", Rational(-2, 5)},
      {"1,5/4", Rational(3, 8)},
      {"1.5/4", Rational(3, 8)},
      {"1E3/7", Rational(1000, 7)},
      {"6/4", Rational(3, 2)},
      {"1/-2", Rational(-1, 2)},
      {"-3/-6", Rational(1, 2)},
      {" 1/3 ", Rational(1, 3)},
      {"0/5", 0},
      {"1,5/0,5", 3},
      {"2.5/0.5", 5},
      // No double in between: what the text writes, far past a double's
      // range too.
      {"1E-400", TenTo(-400)},
      {"2E-324", 2 * TenTo(-324)},
      {"3E-324", 3 * TenTo(-324)},
      {"1E400", TenTo(400)},
      {"1E309", TenTo(309)},
      {"1/1E-400", TenTo(400)},
      {"1E-310", TenTo(-310)},
      {"-1E-999", -TenTo(-999)},
      {"1E-400/3", TenTo(-400) / 3},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseExact(text), value) << text;
  // The text has 16 digits after the comma, and these use up 16 of the 308 places, so 292 zeros
  // follow the 17 digits.
  EXPECT_EQ(ExactText(ParseExact("1,7976931348623157E308")), "17976931348623157" + std::string(292, '0'));
  // At the bound: a thousand digits with the exponent's size, and no more.
  EXPECT_EQ(ParseExact(std::string(1000, '9')), TenTo(1000) - 1);
  // The bound counts written digits plus the size of the exponent, leading zeros included. Here
  // 500 digits and E500 make 1000; in the next line one digit before the comma and 999 after it
  // make 1000 as well.
  EXPECT_EQ(ParseExact("1" + std::string(499, '0') + "E500"), TenTo(999));
  EXPECT_EQ(ParseExact("0," + std::string(998, '0') + "1"), TenTo(-999));
}

TEST(ParseExact, RefusesWithARussianMessageQuotingTheText) {
  const std::string tooLong =
      " — слишком длинное число: в точных действиях цифр вместе с порядком (E) не больше 1000";
  // The form is judged before the length: 5000 ones and an x are reported as no number, not as too
  // long. One digit with E-1000 already counts 1001. A text of more than sixty characters is
  // quoted by its first sixty and an ellipsis.
  const std::pair<std::string, std::string> cases[] = {
      {"1x", "'1x' — не число и не дробь вида 1/3"},
      {"1,5.5", "'1,5.5' — не число и не дробь вида 1/3"},
      {"1 5", "'1 5' — не число и не дробь вида 1/3"},
      {"- 1", "'- 1' — не число и не дробь вида 1/3"},
      {"", "клетка пуста: впишите в неё число"},
      {"   ", "клетка пуста: впишите в неё число"},
      {"1/0", "'1/0' — знаменатель дроби равен нулю"},
      {"-1/0.0E5", "'-1/0.0E5' — знаменатель дроби равен нулю"},
      {"1 /3", "'1 /3' — не число и не дробь вида 1/3"},
      {"1/ 3", "'1/ 3' — не число и не дробь вида 1/3"},
      {"1//3", "'1//3' — не число и не дробь вида 1/3"},
      {"1/2/3", "'1/2/3' — не число и не дробь вида 1/3"},
      {"/3", "'/3' — не число и не дробь вида 1/3"},
      {"3/", "'3/' — не число и не дробь вида 1/3"},
      {"/", "'/' — не число и не дробь вида 1/3"},
      {"a/3", "'a/3' — не число и не дробь вида 1/3"},
      {"1E9999", "'1E9999'" + tooLong},
      {"1E1001", "'1E1001'" + tooLong},
      {"1E-1000", "'1E-1000'" + tooLong},
      {"3/1E1000", "'3/1E1000'" + tooLong},
      {"1" + std::string(500, '0') + "E500", "'1" + std::string(59, '0') + "…'" + tooLong},
      {std::string(1001, '7'), "'" + std::string(60, '7') + "…'" + tooLong},
      {std::string(5000, '1') + "x", "'" + std::string(60, '1') + "…' — не число и не дробь вида 1/3"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseExact(text);
      // Reached only when nothing was thrown. The failure is recorded and the loop goes on, so one
      // accepted text does not hide the cases after it.
      ADD_FAILURE() << text << " was accepted";
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST(ParseExact, AgreesWithParseNumberOnRandomTexts) {
  // The designed rules accept a subset of what the exact reading does (one
  // separator, a double's range), and where both accept a text, the double
  // nearest to the exact value is the double ParseNumber rounds to (it is
  // correctly rounded), subnormals and long digit runs included.
  std::mt19937 random(11);
  // Zeros and nines are repeated so that digits outweigh signs and separators, and long runs of
  // either digit, hard to round, come up often. There is no slash: ScanNumber below reads one
  // number, not a fraction.
  const std::string alphabet = "0123456789,eE+- 0000099999.";
  int accepted = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    // The appended digits run from 0 to 29, so the exponent becomes -30 to -39 or -310 to -329.
    // The second range lies around the smallest doubles.
    if (i % 3 == 0) text += "E-3" + std::to_string(random() % 30);  // near and below the subnormals
    bool exactOk = true;
    Rational exact;
    try {
      exact = ParseExact(text);
    } catch (const CalcError&) {
      exactOk = false;
    }
    // What ParseExact should accept is worked out again from the scanned parts: the form must be
    // valid with either separator, and digits plus exponent must stay within the bound. 0,5E-3
    // counts 2 + 3 = 5. The comparison catches both wrong refusals and wrong acceptances.
    const auto parts = core::ScanNumber(text, ",.");
    const bool withinBound =
        parts && static_cast<std::int64_t>(parts->integerDigits.size() + parts->fractionDigits.size()) +
                         std::abs(parts->exponent) <=
                     core::kMaxExactDigits;
    ASSERT_EQ(exactOk, withinBound) << text;
    if (!exactOk) continue;
    try {
      // Two routes to one double: the exact fraction rounded once, and the text rounded directly.
      // They must agree to the last bit, hence the plain equality.
      ASSERT_EQ(core::NearestDouble(exact), core::ParseNumber(text, ',')) << text;
      ++accepted;
    } catch (const CalcError& e) {
      // Beyond a double, or with "." for a separator.
      ASSERT_TRUE(std::string(e.what()) == core::kOverflowMessage || text.find('.') != std::string::npos)
          << text;
    }
  }
  // Most random texts are no numbers, and runs that are skipped prove nothing. This makes sure
  // that enough of them reached the comparison.
  EXPECT_GT(accepted, 2000);
}

TEST(ExactText, IntegersAndReducedFractionsWithAPositiveDenominator) {
  EXPECT_EQ(ExactText(Rational(12)), "12");
  EXPECT_EQ(ExactText(Rational(-3)), "-3");
  // The value is written in lowest terms with the sign in front, -14/6 as -7/3. A denominator of 1
  // is left out, which also covers a product that comes back to an integer and 0/5.
  EXPECT_EQ(ExactText(Rational(-14, 6)), "-7/3");
  EXPECT_EQ(ExactText(-Rational(1, 3) * 3), "-1");
  EXPECT_EQ(ExactText(Rational(0, 5)), "0");
}

// Integers at the edges of one limb and of the eighteen-digit groups the
// digits are written in, zeros inside a group, and fractions of them, each
// written as its decimal text reads.
TEST(ExactText, LongIntegersDigitForDigit) {
  const std::vector<std::string> integers = {
      "9223372036854775807",
      "9223372036854775808",
      "18446744073709551615",
      "18446744073709551616",
      "999999999999999999",
      "1000000000000000000",
      "1000000000000000001",
      "-1000000000000000000000000000000000001",
      "-340282366920938463463374607431768211456",
      "123456789012345678901234567890123456789012345678901234567890",
  };
  for (const std::string& text : integers) {
    EXPECT_EQ(ExactText(Rational(cpp_int(text))), text);
    // The denominator is 2^64 + 1, just over one 64-bit limb. The expected text keeps both numbers
    // as they are, so an integer added to the list must share no factor with it.
    EXPECT_EQ(ExactText(Rational(cpp_int(text), cpp_int("18446744073709551617"))),
              text + "/18446744073709551617");
  }
}

// Reduced once at the end, the sum is the one that reduces after each term:
// terms over equal, coprime and shared denominators, negatives, zeros, and
// sums that cancel to zero or to an integer.
TEST(ProductSum, IsTheSumOfTheProducts) {
  // The empty sum is 0. In the fourth case 1/6 + 1/6 - 1/3 cancels to 0, and in the sixth 1/9 -
  // 1/9 + 14 leaves the integer 14, so a common denominator built up on the way has to vanish
  // again.
  const std::vector<std::vector<std::pair<Rational, Rational>>> cases = {
      {},
      {{Rational(0), Rational(5, 3)}},
      {{Rational(2, 3), Rational(3, 2)}},
      {{Rational(1, 6), Rational(1)}, {Rational(1, 6), Rational(1)}, {Rational(-1, 3), Rational(1)}},
      {{Rational(1, 7), Rational(-3, 11)},
       {Rational(5, 14), Rational(2, 33)},
       {Rational(-4), Rational(9, 10)}},
      {{Rational(1, 3), Rational(1, 3)}, {Rational(-1, 9), Rational(1)}, {Rational(7), Rational(2)}},
      {{Rational(99999), Rational(-1, 1000000000)},
       {Rational(617, 500), Rational(-3, 7)},
       {Rational(0), Rational(1)}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    core::ProductSum sum;
    Rational expected = 0;
    for (const auto& [x, y] : cases[i]) {
      sum.Add(x, y);
      // The reference adds with the fraction type's own operators, term by term. The texts are
      // compared besides the values, so the result must also be written as the ordinary sum is.
      expected += x * y;
    }
    const Rational value = sum.Value();
    EXPECT_EQ(value, expected) << "case " << i;
    EXPECT_EQ(ExactText(value), ExactText(expected)) << "case " << i;
  }
}

TEST(NearestDouble, IsCorrectlyRounded) {
  // For numerators and denominators that doubles hold exactly, IEEE
  // division is the correctly rounded quotient.
  std::mt19937_64 random(17);
  for (int i = 0; i < 20000; ++i) {
    const int bits = 1 + static_cast<int>(random() % 53);
    const auto p = static_cast<std::int64_t>(random() >> (64 - bits)) * (random() % 2 ? 1 : -1);
    // The shift leaves 1 to 53 bits and the 1 added keeps q from being 0, so q is at most 2^53 and
    // a double holds it exactly. The same goes for p with up to 53 bits; without that the division
    // below would start from rounded numbers and prove nothing.
    const auto q = static_cast<std::int64_t>(random() >> (64 - 1 - random() % 53)) + 1;
    EXPECT_EQ(core::NearestDouble(Rational(p, q)), static_cast<double>(p) / static_cast<double>(q))
        << p << "/" << q;
  }
  const cpp_int one = 1;
  // From 2^53 on doubles lie 2 apart, so 2^53 + 1 is half way between two of them and goes to
  // 2^53, whose significand is even. 2^53 + 3 goes up to 2^53 + 4 by the same rule.
  EXPECT_EQ(core::NearestDouble(Rational((one << 53) + 1)), 9007199254740992.0);  // a tie, to even
  EXPECT_EQ(core::NearestDouble(Rational((one << 53) + 3)), 9007199254740996.0);  // a tie, to even
  EXPECT_EQ(core::NearestDouble(Rational(1, one << 1074)), DBL_TRUE_MIN);
  EXPECT_EQ(core::NearestDouble(Rational(1, one << 1075)), 0.0);               // half the least: to even
  EXPECT_EQ(core::NearestDouble(Rational(3, one << 1075)), 2 * DBL_TRUE_MIN);  // one and a half: to even
  EXPECT_EQ(core::NearestDouble(Rational(3, one << 1076)), DBL_TRUE_MIN);      // above half
  EXPECT_EQ(core::NearestDouble(Rational(cpp_int(DBL_MAX))), DBL_MAX);
  // The largest double is an integer and comes back unchanged in the line above; 2^1024 is one
  // step further and becomes infinity, not an error.
  EXPECT_EQ(core::NearestDouble(Rational(one << 1024)), HUGE_VAL);
  EXPECT_EQ(core::NearestDouble(-Rational(1, 3)), -1.0 / 3.0);
}

TEST(ApproxText, TheNearestDoubleAsTheAnswerWritesIt) {
  const cpp_int ten = 10;
  const auto tenTo = [](int k) {
    const cpp_int p = boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(std::abs(k)));
    return k >= 0 ? Rational(p) : Rational(1, p);
  };
  const std::pair<Rational, const char*> cases[] = {
      {Rational(-7, 3), "-2,33333333333333"},
      {Rational(2, 3), "0,666666666666667"},
      {Rational(1, 100000), "1E-5"},
      {Rational(1, 7), "0,142857142857143"},
      // Beyond a double: the value itself to fifteen digits.
      {Rational(boost::multiprecision::pow(ten, 400), 3), "3,33333333333333E399"},
      {Rational(-2, 3 * boost::multiprecision::pow(ten, 400)), "-6,66666666666667E-401"},
      {Rational(1, boost::multiprecision::pow(ten, 320)), "1E-320"},
      {Rational(boost::multiprecision::pow(ten, 315) - 1), "1E315"},
      // At the powers of ten beyond a double and next to them: the decade
      // found for the value, and the rounding that carries into the next.
      {tenTo(400), "1E400"},
      {tenTo(400) + tenTo(-50), "1E400"},
      {tenTo(400) - tenTo(-50), "1E400"},
      {tenTo(400) + tenTo(386), "1,00000000000001E400"},
      {tenTo(400) - tenTo(385), "9,99999999999999E399"},
      {tenTo(400) - tenTo(385) / 2, "1E400"},  // half way: up
      {tenTo(400) - tenTo(385) / 2 - tenTo(-50), "9,99999999999999E399"},
      {tenTo(-400), "1E-400"},
      {tenTo(-400) + tenTo(-450), "1E-400"},
      {tenTo(-400) - tenTo(-450), "1E-400"},
      {tenTo(-400) + tenTo(-414), "1,00000000000001E-400"},
      {tenTo(-400) - tenTo(-415) / 2, "1E-400"},
      {tenTo(-400) - tenTo(-415) / 2 - tenTo(-450), "9,99999999999999E-401"},
      {-tenTo(400), "-1E400"},
      {-(tenTo(400) - tenTo(-50)), "-1E400"},
      {-(tenTo(400) - tenTo(385)), "-9,99999999999999E399"},
      {-tenTo(-400), "-1E-400"},
      {-(tenTo(-400) - tenTo(-450)), "-1E-400"},
      {-(tenTo(-400) + tenTo(-414)), "-1,00000000000001E-400"},
      {tenTo(309), "1E309"},
      {tenTo(-324), "1E-324"},
  };
  // Fifteen digits just below 10^400 go in steps of 10^385. So 10^400 - 10^385/2 is half way
  // between 9,99999999999999E399 and 1E400 and goes up, while 10^-50 less is enough to stay below.
  // A rounding that looked at a few more digits only would miss so small a difference.
  for (const auto& [value, text] : cases) EXPECT_EQ(core::ApproxText(value, ','), text) << ExactText(value);
  EXPECT_EQ(core::ApproxText(Rational(5, 2), '.'), "2.5");
  EXPECT_EQ(core::ApproxText(Rational(0), ','), "0");
}

// ---------------------------------------------------------------------------
// What cannot be computed

TEST(ExactRun, WhatCannotBeComputedGetsARussianMessageAndAnEmptyAnswer) {
  struct Case {
    int operation;
    int rows, columns;
    const char* message;
    int rows2 = 1, columns2 = 1;
    // The window field the error points to: aa2 where the second matrix has no columns, bb2 where
    // its number of rows is wrong. Errors about the first matrix name no field in these cases.
    const char* field = "";
  };
  const Case cases[] = {
      {kDet, 2, 3, "Определитель есть только у квадратной матрицы, а в этой строк: 2, столбцов: 3"},
      {kInverse, 3, 1, "Обратная матрица есть только у квадратной матрицы, а в этой строк: 3, столбцов: 1"},
      {kSystem, 4, 1,
       "В матрице системы нужны столбцы коэффициентов и последний столбец правых частей, а в этой столбцов: "
       "1"},
      {kDet, 0, 0, "Матрица пуста (строк: 0, столбцов: 0), вычислять нечего"},
      {kInverse, 0, 3, "Матрица пуста (строк: 0, столбцов: 3), вычислять нечего"},
      {kTranspose, 2, 0, "Матрица пуста (строк: 2, столбцов: 0), вычислять нечего"},
      {kRank, 0, 6, "Матрица пуста (строк: 0, столбцов: 6), вычислять нечего"},
      {kSystem, 0, 2, "Матрица пуста (строк: 0, столбцов: 2), вычислять нечего"},
      {kEquation, 0, 3, "Первая матрица пуста (строк: 0, столбцов: 3), вычислять нечего", 0, 1},
      {kEquation, 3, 3,
       "В A·X = B у матрицы B столько же строк, сколько у A, а здесь A 3 × 3 (3 строки), B 2 × 1 (2 строки).",
       2, 1, "bb2"},
      {kEquation, 1, 2,
       "В A·X = B у матрицы B столько же строк, сколько у A, а здесь A 1 × 2 (1 строка), B 5 × 2 (5 строк).",
       5, 2, "bb2"},
      {kEquation, 2, 2, "Вторая матрица пуста (строк: 2, столбцов: 0), вычислять нечего", 2, 0, "aa2"},
      {kEquation, 2, 2, "Вторая матрица пуста (строк: 0, столбцов: 3), вычислять нечего", 0, 3, "bb2"},
  };
  Calculator calc(',');
  for (const auto& c : cases) {
    FakeWindow w;
    // The window holds its sizes as columns before rows, for the first matrix and then the second,
    // while the cases above list rows first.
    w.sizes = {c.columns, c.rows, c.columns2, c.rows2};
    w.operation = c.operation;
    w.cells["z11"] = "bad";  // the sizes are checked before any cell
    AnswerText answer;
    // The answer starts out filled, so the check below shows that a failed run clears what an
    // earlier one left and does not merely write nothing.
    answer.Append("an earlier answer");
    try {
      calc.Button1Click(w, answer);
      ADD_FAILURE() << "no error for " << c.operation;
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.Cell(), c.field);
    }
    EXPECT_EQ(answer.Text(), "");
    EXPECT_TRUE(w.read.empty());
  }
}

TEST(ExactRun, ReadsTheFirstMatrixOnlyAndNamesTheBadCell) {
  for (int operation = kDet; operation <= kSystem; ++operation) {
    // The second matrix holds words. Had an operation on one matrix read it, the run would have
    // failed; the list of cells read below says the same directly, and fixes the order, row by
    // row.
    FakeWindow w({{"1", "1/2"}, {"3", "4"}}, {{"not", "read"}});
    w.operation = operation;
    AnswerText answer;
    Calculator calc(',');
    calc.Button1Click(w, answer);
    EXPECT_EQ(w.read, (std::vector<std::string>{"z11", "z12", "z21", "z22"}));
    EXPECT_NE(answer.Text(), "");

    // Two cells are bad at once. The one met first in reading order is reported, so the x in z22
    // must not appear in the message.
    w.cells["z21"] = "1/0";
    w.cells["z22"] = "x";
    try {
      calc.Button1Click(w, answer);
      ADD_FAILURE() << "no error";
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Первая матрица, строка 2, столбец 1: '1/0' — знаменатель дроби равен нулю");
      EXPECT_EQ(e.Cell(), "z21");
    }
    EXPECT_EQ(answer.Text(), "");
  }
  // The three of the classic design keep their number rules.
  FakeWindow w({{"1/3"}}, {{"1"}});
  // A fraction in a cell is an error for these three, although the exact operations accept the
  // same text.
  for (int operation : {0, 1, 2}) {
    w.operation = operation;
    AnswerText answer;
    Calculator calc(',');
    EXPECT_THROW(calc.Button1Click(w, answer), CalcError);
  }
}

// A|b with the three-methods system typed as the exercise has it, A on the
// left and b on the right: A is read as A|b, and the answer's last line
// says where b was taken from and what to choose for b on the right; not
// where the second matrix is no such column or holds no number but 0.
TEST(ExactRun, ASystemWithBOnTheRightSaysWhereBWasTaken) {
  const std::string said = "Внимание: b взят из последнего столбца A; для b справа — «A*X=B».";
  const Cells square = {{"1", "1", "1"}, {"2", "-1", "1"}, {"1", "2", "-1"}};
  struct Case {
    Cells a, b;
    bool says;
  };
  // The remark needs a square first matrix and a single column on the right, with as many rows and
  // some number other than 0. The last case is a full 3 × 4 system, whose own last column is meant
  // as b, so nothing is said even with a column beside it.
  const Case cases[] = {
      {square, {{"6"}, {"3"}, {"2"}}, true},
      {square, {{"0"}, {"x"}, {"-1/2"}}, true},  // a cell that is no number is passed over
      {square, {{"0"}, {"0,0"}, {"x"}}, false},
      {square, {{"6", "1"}, {"3", "1"}, {"2", "1"}}, false},
      {square, {{"6"}, {"3"}}, false},
      {{{"1", "1", "1", "6"}, {"2", "-1", "1", "3"}, {"1", "2", "-1", "2"}}, {{"6"}, {"3"}, {"2"}}, false},
  };
  for (const Case& c : cases) {
    Calculator calc(',');
    const std::vector<std::string> lines = SplitLines(Listing(calc, c.a, kSystem, c.b));
    // Counted over the whole listing and then compared with the last line: the remark stands once,
    // at the very end, after the answer block.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), said), c.says ? 1 : 0) << lines.back();
    if (c.says) {
      EXPECT_EQ(lines.back(), said);
    }
    EXPECT_TRUE(lorvena_test::ReplayListing(lines).faults.empty());
#ifdef LORVENA_PDFLATEX
    if (!c.says) continue;
    const std::string folder = ::testing::TempDir() + "lorvena-b-on-the-right";
    std::filesystem::create_directories(folder);
    // The stream is a temporary and is destroyed at the end of the statement, so the file is
    // complete and closed before the command below reads it. The solution is the one the same
    // calculator kept from the listing above.
    std::ofstream(folder + "/b.tex", std::ios::binary)
        << core::LatexDocument(core::WriteLatex(*calc.LastSolution()));
    const std::string command = "cd '" + folder + "' && " + LORVENA_PDFLATEX +
                                " -interaction=nonstopmode -halt-on-error b.tex > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << folder;
#endif
  }
}

// The listing's last lines, from the answer block's first line on.
std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t count) {
  // The count is held to the number of lines, as going back further than the first line would be
  // undefined. A listing that is too short then fails the comparison.
  return {lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end()};
}

TEST(ExactRun, TheAnswerBlockEndsEveryListing) {
  struct Case {
    Cells a;
    int operation;
    char separator;
    std::vector<std::string> tail;
  };
  // The three systems with many solutions differ by their right-hand side: with b = 0 the block
  // goes on to the fundamental system and X = c1*F1, while {0, 2, 1, 3} stops at the line of the
  // free unknowns. The first matrix has det A = 1*(-1/3) - 2*3 = -19/3.
  const Case cases[] = {
      {{{"1", "2"}, {"3", "-1/3"}},
       kDet,
       ',',
       {"      = -19/3 ~ -6,33333333333333", "Ответ: det A = -19/3 ~ -6,33333333333333"}},
      {{{"1", "2"}, {"3", "-1/3"}},
       kDet,
       '.',
       {"      = -19/3 ~ -6.33333333333333", "Ответ: det A = -19/3 ~ -6.33333333333333"}},
      {{{"0"}},
       kInverse,
       ',',
       {"det A = 0", "det A = 0: матрица вырожденная.", "Ответ: обратной матрицы нет, det A = 0."}},
      {{{"0", "0"}, {"0", "0"}},
       kRank,
       ',',
       {"rang A = 0", "В ступенчатом виде ненулевых строк: 0, это и есть ранг.", "Ответ: rang A = 0"}},
      {{{"1", "2", "3"}}, kTranspose, ',', {"3", "Ответ: A^T =", "1", "2", "3"}},
      {{{"0", "0", "1"}},
       kSystem,
       ',',
       {"rang A = 0, rang A|b = 1", "rang A < rang A|b: система несовместна.", "Ответ: решений нет."}},
      {{{"0", "0", "0"}},
       kSystem,
       ',',
       {"Ответ: бесконечно много решений", "x1, x2 — свободные неизвестные, любые числа",
        "Фундаментальная система решений: F1, F2", "X = c1*F1 + c2*F2"}},
      {{{"1", "-1", "0"}},
       kSystem,
       ',',
       {"Ответ: бесконечно много решений", "x1 = x2", "x2 — свободная неизвестная, любое число",
        "Фундаментальная система решений: F1", "X = c1*F1"}},
      {{{"0", "2", "1", "3"}},
       kSystem,
       ',',
       {"Ответ: бесконечно много решений", "x2 = 3/2 - 1/2*x3",
        "x1, x3 — свободные неизвестные, любые числа"}},
      {{{"4", "2"}}, kSystem, '.', {"4*(1/2) = 2", "Ответ: единственное решение", "x1 = 1/2 ~ 0.5"}},
  };
  for (const Case& c : cases) {
    const auto lines = SplitLines(Listing(c.a, c.operation, c.separator));
    // As many lines are compared as the case lists, so a case may reach back past the answer block
    // to the lines that lead up to it.
    EXPECT_EQ(Tail(lines, c.tail.size()), c.tail) << c.operation << " " << c.a[0][0];
  }
}

TEST(ExactMatrix, AnEntryOutsideTheMatrixIsCaught) {
#ifndef LORVENA_CHECKED_ACCESS
  GTEST_SKIP() << "entries are checked in the builds with the tests";
#else
  core::ExactMatrix m(2, 3);
  // A const reference, so that the reading access is tested along with the writing one; for the
  // non-const matrix the other overload would be chosen.
  const core::ExactMatrix& read = m;
  m(2, 3) = 5;
  EXPECT_EQ(read(2, 3), 5);
  // One step outside on each side of a 2 × 3 matrix, and one place outside in both directions. Row
  // 3 and column 4 are the first past the end, row 0 and column 0 are what counting from 0 would
  // give.
  for (const auto& [r, c] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 4}, {-1, -1}}) {
    EXPECT_THROW(m(r, c), std::out_of_range) << r << ", " << c;
    EXPECT_THROW(read(r, c), std::out_of_range) << r << ", " << c;
  }
  EXPECT_THROW(core::ExactMatrix()(1, 1), std::out_of_range);
#endif
}

TEST(ExactRun, AChecksFailureIsSaidNotHidden) {
  // Never seen in a listing: the writers are given a wrong result here.
  core::ExactMatrix a(1, 2), x(2, 1), wrong(1, 1);
  a(1, 1) = 2;
  a(1, 2) = -1;
  x(1, 1) = Rational(1, 2);
  x(2, 1) = 3;
  wrong(1, 1) = 5;
  core::Solution solution;
  // The product is 2*(1/2) + (-1)*3 = -2, while the result handed in is 5. The function must both
  // return false and write that the check failed; the next two calls do the same for one equation,
  // right and wrong.
  EXPECT_FALSE(core::WriteProductCheck(solution, a, x, wrong, "A*X = B"));
  EXPECT_TRUE(core::WriteSystemCheck(solution, a, {Rational(1, 2), 3}, {Rational(-2)}));
  EXPECT_FALSE(core::WriteSystemCheck(solution, a, {Rational(1, 2), 3}, {Rational(5)}));
  // All three checks wrote into the same solution, so the expected text is their output in the
  // order of the calls.
  const core::Lines out = core::WriteText(solution);
  EXPECT_EQ(
      std::vector<std::string>(out.begin(), out.end()),
      (std::vector<std::string>{"c11 = 2*(1/2) + (-1)*3 = -2", "Проверка не сошлась: неверно, что A*X = B.",
                                "2*(1/2) + (-1)*3 = -2", "2*(1/2) + (-1)*3 = -2 ≠ 5"}));
}

// ---------------------------------------------------------------------------
// Random matrices against independent computations

// The rank as the size of the largest non-zero minor.
int RankByMinors(const std::vector<std::vector<Rational>>& a, int rows, int columns) {
  // The sizes go down from the largest possible, so the first non-zero minor found settles the
  // rank. A zero matrix runs through all of them and ends at 0.
  for (int k = std::min(rows, columns); k > 0; --k) {
    std::vector<bool> rowPick(static_cast<std::size_t>(rows), false);
    // Starting with the chosen rows in front gives the last arrangement in order, from which
    // prev_permutation walks through all the others: for two of three 110, 101, 011. From any
    // other start some choices would be left out.
    std::fill(rowPick.begin(), rowPick.begin() + k, true);
    do {
      std::vector<bool> columnPick(static_cast<std::size_t>(columns), false);
      std::fill(columnPick.begin(), columnPick.begin() + k, true);
      std::vector<int> rs;
      for (int r = 0; r < rows; ++r)
        if (rowPick[r]) rs.push_back(r);
      do {
        std::vector<int> cs;
        for (int c = 0; c < columns; ++c)
          if (columnPick[c]) cs.push_back(c);
        // Leibniz takes the lists of rows and columns, so the minor is computed straight from the
        // full matrix without copying it.
        if (Leibniz(a, rs, cs) != 0) return k;
      } while (std::prev_permutation(columnPick.begin(), columnPick.end()));
    } while (std::prev_permutation(rowPick.begin(), rowPick.end()));
  }
  return 0;
}

// Fewer random cases where each costs many times more: under the address
// sanitizer and in the Windows build, which runs under Wine.
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
constexpr int kShare = 6;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature is asked for in an #if of its own, inside the branch that knows the macro exists. In
// a single condition a preprocessor without __has_feature could not parse the call.
constexpr int kShare = 6;
#else
constexpr int kShare = 1;
#endif
#else
constexpr int kShare = 1;
#endif
// The division drops the remainder: with a share of 6, Runs(1500) is 250 and Runs(100) is 16. The
// tests scale their minimum counts with the same function, so these stay in proportion to the
// runs.
constexpr int Runs(int full) { return full / kShare; }

// `count` rows after the first line `header`.
std::vector<std::vector<Rational>> MatrixAfter(const std::vector<std::string>& lines,
                                               const std::string& header, int count) {
  const auto at = std::find(lines.begin(), lines.end(), header);
  std::vector<std::vector<Rational>> m;
  // Without the header the result is empty, and near the end of the listing it is shorter than
  // asked, so callers see a mismatch instead of a read past the end.
  for (auto it = at; it != lines.end() && it + 1 != lines.end() && static_cast<int>(m.size()) < count; ++it) {
    m.emplace_back();
    // The bar of an augmented matrix takes a place of its own as a 0, so the entries to the right
    // of it stand one place further than in the matrix.
    for (const std::string& w : Words(*(it + 1))) m.back().push_back(w == "|" ? Rational(0) : ReadExact(w));
  }
  return m;
}

std::string ValueText(const Rational& v) {
  // An integer stands alone; a fraction is followed by its decimal form, as in -19/3 ~
  // -6,33333333333333.
  return denominator(v) == 1 ? ExactText(v) : ExactText(v) + " ~ " + core::ApproxText(v, ',');
}

// Where the answer block begins: the one line that begins with "Ответ:",
// or lines.size() when there is none or more than one.
std::size_t BlockStart(const std::vector<std::string>& lines) {
  std::size_t at = lines.size();
  int found = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("Ответ:", 0) == 0) {
      ++found;
      at = i;
    }
  }
  return found == 1 ? at : lines.size();
}

std::vector<std::string> From(const std::vector<std::string>& lines, std::size_t at) {
  // The start is held to the number of lines. What BlockStart returns for a missing or repeated
  // answer therefore gives an empty block, which no expected block equals.
  return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(at, lines.size())), lines.end()};
}

// A written sum of products, "2*1 + (-1)*(1/2) = 3/2": each product's two
// factors and the value after the last " = ".
struct WrittenSum {
  std::vector<std::pair<Rational, Rational>> products;
  Rational value;
};

Rational ReadFactor(std::string text) {
  // One pair of outer brackets is taken off, as in (-1) or (1/2); the number inside has none of
  // its own.
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  return ReadExact(text);
}

WrittenSum ReadWrittenSum(const std::string& text) {
  WrittenSum sum;
  // The value follows the last equals sign, and what stands before it is the sum.
  const std::size_t equals = text.rfind(" = ");
  sum.value = ReadExact(text.substr(equals + 3));
  const std::string body = text.substr(0, equals);
  for (std::size_t begin = 0;;) {
    // Terms can be split at the plus signs alone, because negative factors are written in brackets
    // and not with a minus between terms. "2*(1/2) + (-1)*3 = -2" gives the products (2, 1/2) and
    // (-1, 3) and the value -2.
    const std::size_t plus = body.find(" + ", begin);
    const std::string term = body.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
    const std::size_t star = term.find('*');
    sum.products.emplace_back(ReadFactor(term.substr(0, star)), ReadFactor(term.substr(star + 1)));
    if (plus == std::string::npos) return sum;
    begin = plus + 3;
  }
}

// The check of a solution x of the equations with right-hand sides b: one
// line per equation from lines[at], each recomputed here.
void ExpectEquationsChecked(const std::vector<std::string>& lines, std::size_t at,
                            const std::vector<std::vector<Rational>>& a, const std::vector<Rational>& x,
                            const std::vector<Rational>& b, int matrix) {
  for (std::size_t r = 0; r < b.size(); ++r) {
    // An assertion that fails here leaves this helper only; the test that called it goes on with
    // its next step.
    ASSERT_LT(at + r, lines.size()) << "matrix " << matrix;
    const WrittenSum sum = ReadWrittenSum(lines[at + r]);
    // There is one product for each unknown, those with a zero coefficient included, so the place
    // in the sum tells the unknown.
    ASSERT_EQ(sum.products.size(), x.size()) << "matrix " << matrix << ": " << lines[at + r];
    Rational left = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      ASSERT_EQ(sum.products[k], std::make_pair(a[r][k], x[k]))
          << "matrix " << matrix << ": " << lines[at + r];
      left += a[r][k] * x[k];
    }
    ASSERT_EQ(sum.value, left) << "matrix " << matrix << ": " << lines[at + r];
    // The written value is held against the sum recomputed here and against the right-hand side.
    // The first shows that the arithmetic is right, the second that x really solves the equation.
    ASSERT_EQ(sum.value, b[r]) << "matrix " << matrix << ": the check failed at " << lines[at + r];
  }
}

TEST(RandomMatrices, DeterminantIsThePermutationExpansion) {
  std::mt19937 random(1);
  Calculator calc(',');
  for (int i = 0; i < Runs(1500); ++i) {
    const int n = 1 + i % 6;
    const RandomMatrix m = MakeRandom(random, n, n, i % 3 == 0 ? 40 : 10);
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kDet));
    // The expected value comes from the sum over permutations, which shares no step with the
    // listing's elimination or expansion.
    const Rational expected = Leibniz(m.value, Range(n), Range(n));
    const std::size_t start = BlockStart(lines);
    // Two lines at least must come before the answer, so that the line before it exists and
    // belongs to the derivation.
    ASSERT_GE(start, 2u) << "matrix " << i;
    ASSERT_EQ(From(lines, start), std::vector<std::string>{"Ответ: det A = " + ValueText(expected)})
        << "matrix " << i;
    // The derivation ends in the value, or, by elimination, in the reason
    // why it is 0; a continued computation never repeats "det A =".
    const std::string& end = lines[start - 1];
    const std::string said = "= " + ValueText(expected);
    // The length is tested first, because the sizes are unsigned and the difference would wrap
    // round for a line shorter than the value.
    const bool ends =
        end.size() >= said.size() && end.compare(end.size() - said.size(), said.size(), said) == 0;
    // From 4 × 4 on, a zero determinant may end in a sentence giving the reason instead of in "=
    // 0"; for smaller matrices the value itself is required.
    const bool why = expected == 0 && n >= 4 && end.find(": det A = 0.") != std::string::npos;
    ASSERT_TRUE(ends || why) << "matrix " << i << ": " << end;
    ASSERT_LE(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("det A =", 0) == 0; }),
              1)
        << "matrix " << i;
  }
}

// det разл. along each line of one 4 × 4 that an exercise may name, along
// a line past its size (the best line instead, said so) and along the best
// line: one determinant, the heading naming the line, every listing
// replayed.
TEST(ExactRun, TheExpansionGoesAlongTheChosenLine) {
  const lorvena_test::Cells a = {
      {"2", "0", "1", "-1"}, {"1", "3", "0", "2"}, {"0", "1", "-2", "1"}, {"4", "-1", "1/2", "0"}};
  Calculator calc(',');
  const std::vector<std::string> det = SplitLines(Listing(calc, a, kDet));
  for (bool column : {false, true})
    for (int number = 0; number <= 5; ++number) {
      FakeWindow w(a, {});
      w.operation = core::kExpansion;
      // Number 0 names no line and 5 is one past the matrix. Both expect the same determinant, but
      // 5 brings the sentence that there is no such line, while 0 expects neither sentence.
      w.line = {column, number};
      AnswerText answer;
      calc.Button1Click(w, answer);
      const std::string text = answer.Text();
      const std::vector<std::string> lines = SplitLines(text);
      // The answer line is compared with that of the plain determinant, which was computed once
      // above; whichever line is chosen, the value may not change.
      EXPECT_EQ(lines.back(), det.back()) << text;
      const std::string kind = column ? "столбцу " : "строке ";
      const std::string chosen = "Разложение det A по " + kind + std::to_string(number) + ", как задано.";
      const std::string past = std::string(column ? "Столбца " : "Строки ") + std::to_string(number) +
                               " в матрице нет: раскладываем по лучшей линии.";
      EXPECT_EQ(std::count(lines.begin(), lines.end(), chosen), number >= 1 && number <= 4 ? 1 : 0) << text;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), past), number == 5 ? 1 : 0) << text;
      const lorvena_test::ReplayReport replay = lorvena_test::ReplayListing(text);
      EXPECT_TRUE(replay.faults.empty()) << replay.Text() << text;
      EXPECT_EQ(replay.skipped, 0) << text;
    }
}

// The first line of an expansion writes what it expands: of det A the
// names a11, a12, ... of A's own entries, of det(A - λE) the entries
// themselves as A - λE shows them along the line its heading names, each
// before its cofactor; random 4 × 4 to 6 × 6 matrices with zeros.
TEST(ExactRun, TheExpansionsFirstLineWritesTheEntriesOfWhatItExpands) {
  struct Expanded {
    int operation;
    const char* matrix;
    const char* value;
  };
  const Expanded kinds[] = {{core::kExpansion, "A", "det A"}, {core::kEigen, "A - λE", "det(A - λE)"}};
  // "-λ + 2  1  0" as its cells.
  const auto cells = [](const std::string& row) {
    std::vector<std::string> out;
    for (std::size_t at = row.find_first_not_of(' '); at != std::string::npos;) {
      // Two blanks separate the entries, because one entry such as -λ + 2 has single blanks
      // inside. The example above is cut into "-λ + 2", "1" and "0".
      const std::size_t end = row.find("  ", at);
      out.push_back(row.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? end : row.find_first_not_of(' ', end);
    }
    return out;
  };
  std::mt19937 random(38);
  int checked = 0;
  for (int n = 4; n <= 6; ++n)
    for (int run = 0; run < 4; ++run) {
      const RandomMatrix a = MakeRandom(random, n, n, 40);
      for (const Expanded& kind : kinds) {
        const std::string text = Listing(a.cells, kind.operation);
        const std::vector<std::string> lines = SplitLines(text);
        SCOPED_TRACE(text);
        const auto shown = std::find(lines.begin(), lines.end(), std::string(kind.matrix) + " =");
        const std::string heading = std::string("Разложение ") + kind.value + " по ";
        const auto along = std::find_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.rfind(heading, 0) == 0; });
        const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
          return l.rfind(std::string(kind.value) + " = ", 0) == 0;
        });
        ASSERT_LT(shown + n, lines.end());
        if (along == lines.end()) continue;  // a line of zeros: nothing expanded
        ASSERT_NE(first, lines.end());
        const std::string byColumn = heading + "столбцу ", byRow = heading + "строке ";
        const bool column = along->rfind(byColumn, 0) == 0;
        // One character is enough for the number of the line, since the matrices have at most six
        // rows and columns.
        const int number = (*along)[(column ? byColumn : byRow).size()] - '0';
        // The terms at the top level of the brackets.
        std::vector<std::string> terms;
        int depth = 0;
        std::string term;
        // The scan starts after the name of the determinant and the three characters of " = ".
        for (std::size_t i = std::string(kind.value).size() + 3; i < first->size(); ++i) {
          const char c = (*first)[i];
          depth += c == '(' ? 1 : c == ')' ? -1 : 0;
          // A plus inside brackets belongs to an entry: in (-λ + 2)*A11 + 3*A12 the cut is made at
          // the second plus, where the depth is back at 0.
          if (depth == 0 && first->compare(i, 3, " + ") == 0) {
            terms.push_back(std::exchange(term, ""));
            // Together with the step of the loop this passes the three characters of " + ".
            i += 2;
            continue;
          }
          term += c;
        }
        terms.push_back(term);
        ASSERT_EQ(static_cast<int>(terms.size()), n) << *first;
        for (int t = 1; t <= n; ++t) {
          // The terms run along the chosen line: for a column t is the row, for a row t is the
          // column, and the number from the heading stays fixed.
          const int i = column ? t : number, j = column ? number : t;
          const std::string index = std::to_string(i) + std::to_string(j);
          const std::string& written = terms[static_cast<std::size_t>(t - 1)];
          // The cofactor's name takes four characters, * and A and two digits. Asking for more
          // than four makes sure that a factor is left before it, so its first and last characters
          // can be looked at.
          ASSERT_TRUE(written.size() > 4 && written.substr(written.size() - 4) == "*A" + index) << written;
          std::string factor = written.substr(0, written.size() - 4);
          if (kind.operation == core::kExpansion) {
            EXPECT_EQ(factor, "a" + index);
            continue;
          }
          if (factor.front() == '(' && factor.back() == ')') factor = factor.substr(1, factor.size() - 2);
          // The iterator stands on the line "A - λE =", so i lines further is row i of the matrix
          // as the listing shows it. Comparing with that text ties the expansion to what the
          // reader sees above it.
          EXPECT_EQ(factor, cells(*(shown + i)).at(static_cast<std::size_t>(j - 1))) << *first;
        }
        ++checked;
      }
    }
  // There are 12 matrices and two kinds, so 24 expansions at most. More than 16 must have been
  // checked, since those that find a line of zeros are passed over.
  EXPECT_GT(checked, 16);
}

TEST(RandomMatrices, InverseTimesTheMatrixIsTheIdentityAndItsCheckHolds) {
  std::mt19937 random(2);
  Calculator calc(',');
  int singular = 0;
  for (int i = 0; i < Runs(1500); ++i) {
    const int n = 1 + i % 6;
    // Every seventh matrix is built with a rank of at most n - 1, so it is singular. A 1 × 1
    // matrix is left out of this, as its rank would have to be 0.
    const RandomMatrix m = i % 7 == 0 && n > 1 ? MakeLowRank(random, n, n, n - 1)
                                               : MakeRandom(random, n, n, i % 3 == 0 ? 40 : 10);
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kInverse));
    const std::size_t start = BlockStart(lines);
    ASSERT_LT(start, lines.size()) << "matrix " << i;
    // The branch is chosen by the independent determinant and not by what the listing says, so a
    // wrong verdict fails in either direction.
    if (Leibniz(m.value, Range(n), Range(n)) == 0) {
      ++singular;
      ASSERT_EQ(From(lines, start), std::vector<std::string>{"Ответ: обратной матрицы нет, det A = 0."})
          << "matrix " << i;
      ASSERT_EQ(lines[start - 1], "det A = 0: матрица вырожденная.") << "matrix " << i;
      ASSERT_EQ(std::find(lines.begin(), lines.end(), "Проверка:"), lines.end()) << "matrix " << i;
      // Gauss-Jordan stops where it sees it, and a row it calls zero is.
      const std::string& why = lines[start - 2];
      const std::string zero = " левой части стала нулевой: det A = 0.";
      if (n >= 4 && why.size() > zero.size() &&
          why.compare(why.size() - zero.size(), zero.size(), zero) == 0) {
        // The offset is the length of the word in bytes, as the Russian letters take two each; the
        // number of the row follows it.
        const int row = std::stoi(why.substr(std::string("Строка ").size()));
        // The last matrix stands directly above the sentence, so row n is one line up and row 1 is
        // n lines up: for n = 4 and row 3 it is two lines up. The first n words are the left part,
        // which has to be all zeros.
        const auto rowWords = Words(lines[start - 2 - static_cast<std::size_t>(n - row + 1)]);
        for (int c = 0; c < n; ++c) ASSERT_EQ(rowWords.at(c), "0") << "matrix " << i << ": " << why;
      } else if (n >= 4) {
        ASSERT_TRUE(why.rfind("В столбце ", 0) == 0 ||
                    why.find(" левой части состоит из нулей") != std::string::npos)
            << "matrix " << i << ": " << why;
      }
      continue;
    }
    const std::vector<std::string> block = From(lines, start);
    ASSERT_EQ(block.size(), static_cast<std::size_t>(n + 1)) << "matrix " << i;
    ASSERT_EQ(block[0], "Ответ: A^-1 =") << "matrix " << i;
    const auto inverse = MatrixAfter(block, "Ответ: A^-1 =", n);
    ASSERT_EQ(MatrixAfter(lines, "A^-1 =", n), inverse) << "matrix " << i << ": the block repeats the answer";
    for (int r = 0; r < n; ++r) {
      ASSERT_EQ(inverse[r].size(), static_cast<std::size_t>(n));
      for (int c = 0; c < n; ++c) {
        Rational sum = 0;
        for (int k = 0; k < n; ++k) sum += m.value[r][k] * inverse[k][c];
        ASSERT_EQ(sum, r == c ? 1 : 0) << "matrix " << i << " entry " << r << c;
      }
    }
    // The check: every entry of A*A^-1 written out, recomputed here.
    const auto check = std::find(lines.begin(), lines.end(), "Проверка:");
    // The heading, n * n lines with one entry each, and the line A*A^-1 = E; for a 2 × 2 matrix
    // that is 6 lines before the answer.
    ASSERT_EQ(lines.begin() + static_cast<std::ptrdiff_t>(start) - check, n * n + 2) << "matrix " << i;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        // The entries are written row by row, so c21 of a 2 × 2 matrix is the third line after the
        // heading.
        const std::string& line = *(check + 1 + r * n + c);
        const std::string name = "c" + std::to_string(r + 1) + std::to_string(c + 1) + " = ";
        ASSERT_EQ(line.substr(0, name.size()), name) << "matrix " << i;
        const WrittenSum sum = ReadWrittenSum(line.substr(name.size()));
        ASSERT_EQ(sum.products.size(), static_cast<std::size_t>(n)) << line;
        for (int k = 0; k < n; ++k)
          ASSERT_EQ(sum.products[k], std::make_pair(m.value[r][k], inverse[k][c])) << line;
        ASSERT_EQ(sum.value, r == c ? 1 : 0) << "matrix " << i << ": " << line;
      }
    }
    ASSERT_EQ(lines[start - 1], "A*A^-1 = E") << "matrix " << i;
  }
  EXPECT_GT(singular, Runs(100));  // the singular branch was taken often enough to mean something
}

TEST(RandomMatrices, RankIsTheLargestNonZeroMinor) {
  std::mt19937 random(3);
  Calculator calc(',');
  for (int i = 0; i < Runs(1200); ++i) {
    const int rows = 1 + i % 6;
    // The rows change with each run and the columns after every six, so 36 runs in a row meet each
    // size from 1 × 1 to 6 × 6 once.
    const int columns = 1 + (i / 6) % 6;
    const int k = static_cast<int>(random() % std::min(rows, columns)) + 1;
    const RandomMatrix m =
        i % 2 ? MakeLowRank(random, rows, columns, k) : MakeRandom(random, rows, columns, 50);
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kRank));
    const std::string rank = "rang A = " + std::to_string(RankByMinors(m.value, rows, columns));
    // The first nine characters are "rang A = ", and what follows is the number.
    const std::string echelon =
        "В ступенчатом виде ненулевых строк: " + rank.substr(9) + ", это и есть ранг.";
    ASSERT_EQ(Tail(lines, 3), (std::vector<std::string>{rank, echelon, "Ответ: " + rank})) << "matrix " << i;
    // The answer block is the last line alone, so nothing may come after the rank.
    ASSERT_EQ(BlockStart(lines), lines.size() - 1) << "matrix " << i;
  }
}

// Reads "x1 = 2 - 3*x3 + 1/2*x4" into the constant and the coefficients of
// the free unknowns.
struct Solved {
  int unknown;
  Rational constant;
  std::vector<std::pair<int, Rational>> terms;
};

Solved ReadSolutionLine(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  // The first word is the unknown and the second the equals sign, so the terms begin with the
  // third.
  Solved s{std::stoi(words.at(0).substr(1)), 0, {}};
  Rational sign = 1;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::string& w = words[i];
    // What follows is the decimal form of the same value and would be read as a second constant.
    if (w == "~") break;
    if (w == "+" || w == "-") {
      sign = w == "-" ? -1 : 1;
      continue;
    }
    std::string term = w;
    // A minus can also be joined to the first term, as in -x2 or -3*x4, where it is no word of its
    // own. A negative constant keeps its minus and is read with it.
    if (term[0] == '-' && term.find('x') != std::string::npos) {
      sign = -sign;
      term.erase(0, 1);
    }
    const std::size_t x = term.find('x');
    if (x == std::string::npos) {
      s.constant = sign * ReadExact(term);
    } else {
      // The character before x is the multiplication sign, so one less is taken; an x in front
      // stands for the coefficient 1. "x1 = 2 - 3*x3 + 1/2*x4" gives the constant 2 and the terms
      // (3, -3) and (4, 1/2).
      const Rational coefficient = x == 0 ? Rational(1) : ReadExact(term.substr(0, x - 1));
      s.terms.emplace_back(std::stoi(term.substr(x + 1)), sign * coefficient);
    }
    sign = 1;
  }
  return s;
}

// The unknowns named in "x2, x4 — свободные неизвестные, любые числа" or
// "x2 — свободная неизвестная, любое число"; none when the line is neither.
std::vector<int> ReadFreeLine(const std::string& line) {
  const std::string many = " — свободные неизвестные, любые числа";
  const std::string one = " — свободная неизвестная, любое число";
  const std::size_t dash = line.find(" — ");
  if (dash == std::string::npos) return {};
  // The wording after the dash is compared once the names are counted, so a plural after a single
  // unknown, or the reverse, is not accepted as such a line.
  const std::string tail = line.substr(dash);
  std::vector<int> free;
  std::istringstream names(line.substr(0, dash));
  for (std::string name; std::getline(names, name, ',');) {
    if (name.rfind(' ', 0) == 0) name.erase(0, 1);
    if (name.size() < 2 || name[0] != 'x') return {};
    free.push_back(std::stoi(name.substr(1)));
  }
  if (tail != (free.size() == 1 ? one : many)) return {};
  return free;
}

std::string Names(const std::vector<int>& unknowns) {
  std::string text;
  for (int k : unknowns) text += (text.empty() ? "x" : ", x") + std::to_string(k);
  return text;
}

TEST(RandomMatrices, SolutionsSatisfyEveryEquationAndTheirChecksHold) {
  std::mt19937 random(4);
  Calculator calc(',');
  int none = 0, unique = 0, families = 0;
  for (int i = 0; i < Runs(1500); ++i) {
    // One to six equations in one to five unknowns: the last column of the window's matrix is
    // taken by the right-hand sides.
    const int rows = 1 + i % 6;
    const int columns = 2 + (i / 6) % 5;
    const int unknowns = columns - 1;
    RandomMatrix m;
    if (i % 3 == 0) {
      m = MakeRandom(random, rows, columns, 30);
    } else {
      // Coefficients of low rank; right-hand sides from a known solution,
      // or now and then not.
      const int k = static_cast<int>(random() % std::min(rows, unknowns)) + 1;
      m = MakeLowRank(random, rows, columns, k);
      const RandomMatrix x = MakeRandom(random, 1, unknowns, 20);
      for (int r = 0; r < rows; ++r) {
        Rational b = 0;
        for (int c = 0; c < unknowns; ++c) b += m.value[r][c] * x.value[0][c];
        // In these runs 1 is added to each right-hand side. That makes the system inconsistent
        // only where a column of ones is no combination of the coefficient columns, so the
        // expected outcome is taken from the ranks below and not from i.
        if (i % 5 == 0) b += 1;
        m.value[r][unknowns] = b;
        // The text and the number must be changed together: the listing is made from the cells,
        // and what is expected of it from the values.
        m.cells[r][unknowns] = ExactText(b);
      }
    }
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kSystem));
    std::vector<std::vector<Rational>> coefficients = m.value;
    std::vector<Rational> b;
    for (auto& row : coefficients) {
      b.push_back(row.back());
      row.pop_back();
    }
    // The ranks of A and of A|b, found by minors, decide between no solution, one and many,
    // independently of the elimination in the listing.
    const int rankA = RankByMinors(coefficients, rows, unknowns);
    const int rankAb = RankByMinors(m.value, rows, columns);
    const std::string ranks = "rang A = " + std::to_string(rankA) + ", rang A|b = " + std::to_string(rankAb);
    const auto at = std::find(lines.begin(), lines.end(), ranks);
    ASSERT_NE(at, lines.end()) << "matrix " << i << ": no line " << ranks;
    ASSERT_NE(at + 1, lines.end()) << "matrix " << i;
    const std::size_t start = BlockStart(lines);
    ASSERT_LT(start, lines.size()) << "matrix " << i;
    const std::vector<std::string> block = From(lines, start);
    const auto check = std::find(lines.begin(), lines.end(), "Проверка:");
    const std::string equal = "rang A = rang A|b = " + std::to_string(rankA);
    // Every right-hand side 0: said after A|b; its family is the
    // fundamental system alone, X0 = 0 neither written nor checked.
    const bool homogeneous = std::all_of(b.begin(), b.end(), [](const Rational& v) { return v == 0; });
    // The listing opens with a heading and one line for each equation, so the remark, if any, is
    // the line after those.
    ASSERT_EQ(lines.at(static_cast<std::size_t>(rows) + 1) == "Система однородная.", homogeneous)
        << "matrix " << i;
    if (rankA < rankAb) {
      ++none;
      ASSERT_EQ(*(at + 1), "rang A < rang A|b: система несовместна.") << "matrix " << i;
      ASSERT_EQ(block, std::vector<std::string>{"Ответ: решений нет."}) << "matrix " << i;
      ASSERT_EQ(check, lines.end()) << "matrix " << i;
      continue;
    }
    ASSERT_NE(check, lines.end()) << "matrix " << i;
    const auto checkAt = static_cast<std::size_t>(check - lines.begin());
    if (rankA == unknowns) {
      ++unique;
      ASSERT_EQ(*(at + 1), equal + ": система совместна, решение единственное.") << "matrix " << i;
      ASSERT_EQ(block.size(), static_cast<std::size_t>(unknowns + 1)) << "matrix " << i;
      ASSERT_EQ(block[0], "Ответ: единственное решение") << "matrix " << i;
      std::vector<Rational> x;
      for (int k = 1; k <= unknowns; ++k) {
        const Solved s = ReadSolutionLine(block[k]);
        ASSERT_EQ(s.unknown, k) << "matrix " << i << ": every unknown, in order";
        ASSERT_TRUE(s.terms.empty()) << "matrix " << i;
        ASSERT_EQ(block[k], "x" + std::to_string(k) + " = " + ValueText(s.constant)) << "matrix " << i;
        x.push_back(s.constant);
      }
      // The heading of the check and one line per equation fill the space up to the answer, so no
      // equation is left out and nothing else is added.
      ASSERT_EQ(start - checkAt, static_cast<std::size_t>(rows + 1)) << "matrix " << i;
      ExpectEquationsChecked(lines, checkAt + 1, coefficients, x, b, i);
      continue;
    }
    ++families;
    const int freeCount = unknowns - rankA;
    ASSERT_EQ(*(at + 1),
              equal + " < " + std::to_string(unknowns) +
                  ": решений бесконечно много; свободных неизвестных: " + std::to_string(freeCount) + ".")
        << "matrix " << i;
    // The block: the word, a line per basic unknown in order, the free ones
    // named; every unknown exactly once.
    ASSERT_EQ(block.size(), static_cast<std::size_t>(rankA + (homogeneous ? 4 : 2))) << "matrix " << i;
    ASSERT_EQ(block[0], "Ответ: бесконечно много решений") << "matrix " << i;
    std::vector<Solved> solution;
    std::vector<int> basicNames;
    for (int k = 1; k <= rankA; ++k) {
      solution.push_back(ReadSolutionLine(block[k]));
      basicNames.push_back(solution.back().unknown);
      if (k > 1) {
        ASSERT_LT(basicNames[k - 2], basicNames[k - 1]) << "matrix " << i << ": in order";
      }
    }
    const std::vector<int> free = ReadFreeLine(block.at(static_cast<std::size_t>(rankA) + 1));
    ASSERT_EQ(static_cast<int>(free.size()), freeCount) << "matrix " << i << ": " << block.back();
    std::vector<int> seen(static_cast<std::size_t>(unknowns + 1), 0);
    for (int k : basicNames) ++seen.at(k);
    for (int k : free) ++seen.at(k);
    // Each unknown is either basic or free: a 0 would be one forgotten, a 2 one named in both
    // places. The slot 0 is not used, as the unknowns count from 1.
    for (int k = 1; k <= unknowns; ++k) ASSERT_EQ(seen[k], 1) << "matrix " << i << ": x" << k;
    ASSERT_EQ(*(at + 2),
              (rankA == 0 ? "базисных неизвестных нет" : "базисные неизвестные: " + Names(basicNames)) +
                  "; свободные: " + Names(free))
        << "matrix " << i;
    // A solution for any values of the free unknowns: X0 at 0, each free
    // one alone at 1 for the homogeneous system, and a third point.
    const auto solve = [&](const std::vector<Rational>& freeValues) {
      std::vector<Rational> x(static_cast<std::size_t>(unknowns), Rational(0));
      // The free values are set before the basic unknowns are computed, because each line of the
      // answer is written in terms of the free ones alone.
      for (std::size_t f = 0; f < free.size(); ++f) x[free[f] - 1] = freeValues[f];
      for (const Solved& s : solution) {
        Rational v = s.constant;
        for (const auto& [j, coefficient] : s.terms) {
          EXPECT_EQ(seen[j], 1);
          EXPECT_TRUE(std::find(free.begin(), free.end(), j) != free.end()) << "a basic unknown on the right";
          v += coefficient * x[j - 1];
        }
        x[s.unknown - 1] = v;
      }
      return x;
    };
    const std::vector<Rational> x0 = solve(std::vector<Rational>(free.size(), Rational(0)));
    std::vector<Rational> third;
    // The free unknown xk gets k/7, so with several of them the values differ and coefficients
    // written under each other's names would not cancel out.
    for (int k : free) third.push_back(Rational(k, 7));
    for (const std::vector<Rational>& x : {x0, solve(third)}) {
      for (int r = 0; r < rows; ++r) {
        Rational lhs = 0;
        for (int c = 0; c < unknowns; ++c) lhs += coefficients[r][c] * x[c];
        ASSERT_EQ(lhs, b[r]) << "matrix " << i << " equation " << r + 1;
      }
    }
    // The general solution and the check: X0 into the system, each F into
    // the homogeneous one.
    std::string general = homogeneous ? "X = " : "X = X0";
    std::string fundamentalNames = "Фундаментальная система решений:";
    for (std::size_t f = 0; f < free.size(); ++f) {
      const std::string name = "F" + std::to_string(f + 1);
      general += homogeneous ? (f ? " + c" : "c") + std::to_string(f + 1) + "*" + name
                             : " + x" + std::to_string(free[f]) + "*" + name;
      fundamentalNames += (f ? ", " : " ") + name;
    }
    ASSERT_NE(std::find(lines.begin(), lines.end(), general), lines.end()) << "matrix " << i;
    // Where X0 stands, if anywhere: its check's lines come first.
    const std::size_t x0Lines = homogeneous ? 0 : static_cast<std::size_t>(rows + 1);
    if (homogeneous) {
      ASSERT_EQ(std::find(lines.begin(), lines.end(), "X0 ="), lines.end()) << "matrix " << i;
      ASSERT_EQ(block.at(static_cast<std::size_t>(rankA) + 2), fundamentalNames) << "matrix " << i;
      ASSERT_EQ(block.back(), general) << "matrix " << i;
    } else {
      std::vector<std::vector<Rational>> x0Column;
      for (const Rational& v : x0) x0Column.push_back({v});
      ASSERT_EQ(MatrixAfter(lines, "X0 =", unknowns), x0Column) << "matrix " << i;
      ASSERT_EQ(lines.at(checkAt + 1), "X0:") << "matrix " << i;
      ExpectEquationsChecked(lines, checkAt + 2, coefficients, x0, b, i);
    }
    const std::vector<Rational> zeros(b.size(), Rational(0));
    for (std::size_t f = 0; f < free.size(); ++f) {
      std::vector<Rational> unit(free.size(), Rational(0));
      unit[f] = 1;
      std::vector<Rational> fundamental = solve(unit);
      // Taking X0 away removes the constants and leaves a solution of the homogeneous system. From
      // x1 = 2 - 3*x3 the value at x3 = 1 is -1, and -1 - 2 = -3 is the entry of F.
      for (int k = 0; k < unknowns; ++k) fundamental[k] -= x0[k];
      const std::string name = "F" + std::to_string(f + 1);
      std::vector<std::vector<Rational>> column;
      for (const Rational& v : fundamental) column.push_back({v});
      ASSERT_EQ(MatrixAfter(lines, name + " =", unknowns), column) << "matrix " << i;
      // Past the heading and the lines of X0, each F takes its own title and one line per
      // equation. With two equations and an X0, the part of F2 begins 1 + 3 + 3 = 7 lines after
      // the heading.
      const std::size_t part = checkAt + 1 + x0Lines + f * static_cast<std::size_t>(rows + 1);
      ASSERT_EQ(lines.at(part), name + ", однородная система:") << "matrix " << i;
      ExpectEquationsChecked(lines, part + 1, coefficients, fundamental, zeros, i);
    }
    ASSERT_EQ(start, checkAt + 1 + x0Lines + free.size() * static_cast<std::size_t>(rows + 1))
        << "matrix " << i;
  }
  // The three outcomes are counted so that none of these branches passes merely because the random
  // matrices seldom reached it.
  EXPECT_GT(none, Runs(100));
  EXPECT_GT(unique, Runs(100));
  EXPECT_GT(families, Runs(100));
}

TEST(RandomMatrices, AnEquationIsItsSystemColumnByColumnAndItsCheckHolds) {
  std::mt19937 random(7);
  Calculator calc(',');
  int oneColumn = 0, everyOneUnique = 0, apart = 0;
  for (int i = 0; i < Runs(900); ++i) {
    const int rows = 1 + i % 6;
    const int unknowns = 1 + (i / 6) % 6;
    // The third size changes after all 36 pairs of the first two, so 108 runs cover each
    // combination, and a third of the runs have a single right-hand column.
    const int columns = 1 + (i / 36) % 3;
    const int k = static_cast<int>(random() % std::min(rows, unknowns)) + 1;
    const RandomMatrix a =
        i % 3 ? MakeRandom(random, rows, unknowns, 20) : MakeLowRank(random, rows, unknowns, k);
    RandomMatrix b = MakeRandom(random, rows, columns, 20);
    if (i % 2) {
      // Right-hand sides from a known X, so that families come too.
      const RandomMatrix x = MakeRandom(random, unknowns, columns, 20);
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          Rational v = 0;
          for (int t = 0; t < unknowns; ++t) v += a.value[r][t] * x.value[t][c];
          // As before, number and text are replaced together. With B = A*X every column can be
          // solved, while in the even runs B is random and may leave columns without a solution.
          b.value[r][c] = v;
          b.cells[r][c] = ExactText(v);
        }
      }
    }
    const std::vector<std::string> lines = SplitLines(Listing(calc, a.cells, kEquation, b.cells));
    // Each column as A|b solves it, itself checked above; called here
    // directly, as six unknowns do not fit the window's A|b.
    std::vector<std::vector<std::string>> systems;
    for (int c = 0; c < columns; ++c) {
      core::ExactMatrix augmented(rows, unknowns + 1);
      for (int r = 0; r < rows; ++r) {
        for (int t = 0; t < unknowns; ++t) augmented(r + 1, t + 1) = a.value[r][t];
        augmented(r + 1, unknowns + 1) = b.value[r][c];
      }
      const core::Lines system = core::WriteText(core::SystemSteps(augmented, ','));
      systems.emplace_back(system.begin(), system.end());
    }
    if (columns == 1) {
      ++oneColumn;
      // With a single column on the right the equation is the system A|b itself, and the two
      // listings must agree line by line.
      ASSERT_EQ(lines, systems[0]) << "matrix " << i;
      continue;
    }
    const std::size_t start = BlockStart(lines);
    ASSERT_LT(start, lines.size()) << "matrix " << i;
    const std::vector<std::string> block = From(lines, start);
    bool unique = true;
    for (const auto& system : systems)
      unique = unique && system[BlockStart(system)] == "Ответ: единственное решение";
    // A column with no solution: the equation has none, and each such
    // column is named.
    std::vector<std::string> none{"Ответ: уравнение A*X = B решений не имеет"};
    for (int c = 0; c < columns; ++c)
      if (systems[c][BlockStart(systems[c])] == "Ответ: решений нет.")
        none.push_back("система A|b" + std::to_string(c + 1) + " несовместна");
    if (none.size() > 1) {
      ++apart;
      ASSERT_EQ(block, none) << "matrix " << i;
      ASSERT_EQ(std::find(lines.begin(), lines.end(), "Проверка:"), lines.end()) << "matrix " << i;
      continue;
    }
    if (!unique) {
      // Each column has many solutions: X with its free entries as
      // themselves and every other entry as its column's system solves
      // it, the unknowns xj named xjc; then the free entries.
      ++apart;
      // The column's number is put after the index of each unknown: for the second column "3/2 -
      // 1/2*x3" becomes "3/2 - 1/2*x32". One digit is copied as the index, which is enough for six
      // unknowns.
      const auto ofColumn = [](const std::string& text, int c) {
        std::string named;
        for (std::size_t k = 0; k < text.size(); ++k) {
          named += text[k];
          if (text[k] == 'x' && k + 1 < text.size() &&
              std::isdigit(static_cast<unsigned char>(text[k + 1]))) {
            named += text[++k];
            named += std::to_string(c + 1);
          }
        }
        return named;
      };
      std::vector<std::vector<std::string>> x(static_cast<std::size_t>(unknowns),
                                              std::vector<std::string>(static_cast<std::size_t>(columns)));
      std::string free;
      for (int c = 0; c < columns; ++c) {
        // Each entry begins as its own name, and those the system solves are overwritten below;
        // what is left are the free entries, shown as themselves.
        for (int t = 0; t < unknowns; ++t) x[t][c] = "x" + std::to_string(t + 1) + std::to_string(c + 1);
        const std::vector<std::string> answer = From(systems[c], BlockStart(systems[c]));
        // All columns share the same A, and its rank alone decides whether a solvable column has
        // one solution or many. So once one of them is not unique, none of them is.
        ASSERT_EQ(answer[0], "Ответ: бесконечно много решений") << "matrix " << i;
        for (auto line = answer.begin() + 1; line != answer.end(); ++line) {
          if (line->find(" — свободн") != std::string::npos) {
            free += (free.empty() ? "" : ", ") + ofColumn(line->substr(0, line->find(" — ")), c);
            continue;
          }
          const std::size_t is = line->find(" = ");
          // Passes over the two lines a homogeneous column adds, the list of the F and the general
          // solution: neither gives the value of an unknown.
          if (is == std::string::npos || line->starts_with("X = ")) continue;
          x[std::stoi(line->substr(1, is - 1)) - 1][c] = ofColumn(line->substr(is + 3), c);
        }
      }
      ASSERT_EQ(block.at(0), "Ответ: бесконечно много решений") << "matrix " << i;
      ASSERT_EQ(block.at(1), "X =") << "matrix " << i;
      for (int t = 0; t < unknowns; ++t) {
        std::vector<std::string> row;
        // Two blanks or more between the entries, one within.
        const std::string& text = block.at(2 + static_cast<std::size_t>(t));
        for (std::size_t k = 0; k < text.size();) {
          while (k < text.size() && text[k] == ' ') ++k;
          const std::size_t begin = k;
          while (k < text.size() && !(text[k] == ' ' && (k + 1 == text.size() || text[k + 1] == ' '))) ++k;
          if (k > begin) row.push_back(text.substr(begin, k - begin));
        }
        ASSERT_EQ(row, x[t]) << "matrix " << i << ", row " << t + 1 << " of X";
      }
      // What remains after the heading, the line "X =" and the rows of X.
      const std::vector<std::string> named(block.begin() + 2 + unknowns, block.end());
      ASSERT_FALSE(named.empty()) << "matrix " << i;
      std::string names;
      for (const std::string& line : named) {
        ASSERT_NE(line.find(" — свободн"), std::string::npos) << "matrix " << i;
        names += (names.empty() ? "" : ", ") + line.substr(0, line.find(" — "));
      }
      // The names are joined over all the lines, column by column, so the comparison holds however
      // they are divided among the lines.
      ASSERT_EQ(names, free) << "matrix " << i;
      ASSERT_NE(std::find(lines.begin(), lines.end(), "Проверка:"), lines.end()) << "matrix " << i;
      continue;
    }
    ++everyOneUnique;
    ASSERT_EQ(block.size(), static_cast<std::size_t>(unknowns + 1)) << "matrix " << i;
    const auto x = MatrixAfter(block, "Ответ: X =", unknowns);
    for (int c = 0; c < columns; ++c) {
      const std::vector<std::string>& system = systems[c];
      for (int t = 0; t < unknowns; ++t)
        ASSERT_EQ(x[t].at(c), ReadSolutionLine(system[BlockStart(system) + 1 + t]).constant)
            << "matrix " << i;
    }
    // The check: every entry of A*X written out, recomputed here.
    const auto check = std::find(lines.begin(), lines.end(), "Проверка:");
    // The heading, one line for each entry of A*X and the closing line A*X = B come before the
    // answer.
    ASSERT_EQ(lines.begin() + static_cast<std::ptrdiff_t>(start) - check, rows * columns + 2)
        << "matrix " << i;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const std::string& line = *(check + 1 + r * columns + c);
        const std::string name = "c" + std::to_string(r + 1) + std::to_string(c + 1) + " = ";
        ASSERT_EQ(line.substr(0, name.size()), name) << "matrix " << i;
        const WrittenSum sum = ReadWrittenSum(line.substr(name.size()));
        ASSERT_EQ(sum.products.size(), static_cast<std::size_t>(unknowns)) << line;
        for (int t = 0; t < unknowns; ++t)
          ASSERT_EQ(sum.products[t], std::make_pair(a.value[r][t], x[t][c])) << line;
        ASSERT_EQ(sum.value, b.value[r][c]) << "matrix " << i << ": the check failed at " << line;
      }
    }
    // The matrix X stands directly above the check: its rows fill the lines between, and its title
    // is one line before them.
    ASSERT_EQ(*(check - 1 - unknowns), "X =") << "matrix " << i;
    ASSERT_EQ(MatrixAfter(lines, "X =", unknowns), x) << "matrix " << i << ": the block repeats the answer";
    ASSERT_EQ(lines[start - 1], "A*X = B") << "matrix " << i;
  }
  EXPECT_GT(oneColumn, Runs(100));
  EXPECT_GT(everyOneUnique, Runs(100));
  EXPECT_GT(apart, Runs(100));
}

TEST(RandomMatrices, TransposeSwapsRowsAndColumns) {
  std::mt19937 random(5);
  Calculator calc(',');
  for (int i = 0; i < Runs(500); ++i) {
    const int rows = 1 + i % 6;
    const int columns = 1 + (i / 6) % 6;
    const RandomMatrix m = MakeRandom(random, rows, columns, 20);
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kTranspose));
    const std::size_t start = BlockStart(lines);
    // The title and one line for each column of the original are all the answer has.
    ASSERT_EQ(lines.size() - start, static_cast<std::size_t>(columns + 1)) << "matrix " << i;
    const auto t = MatrixAfter(lines, "Ответ: A^T =", columns);
    ASSERT_EQ(MatrixAfter(lines, "A^T =", columns), t) << "matrix " << i;
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r) ASSERT_EQ(t[c].at(r), m.value[r][c]) << "matrix " << i;
  }
}

// ---------------------------------------------------------------------------
// The global locales play no part

// A C++ locale that writes numbers as a Russian one does, with grouping.
struct RussianPunctuation : std::numpunct<char> {
  // With these rules a stream that takes up the global locale would write 1234567 as 1 234 567 and
  // 0.5 as 0,5, so any number formatted that way shows up as a difference.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ' '; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ExactRun, TheSameBytesUnderEveryGlobalLocale) {
  std::vector<std::pair<Cells, int>> runs;
  std::mt19937 random(6);
  for (int i = 0; i < 200; ++i) {
    const int n = 1 + i % 6;
    // Now and then there is one column more than rows, so the determinant and the inverse are
    // refused; the error texts carry numbers too and are compared along with the listings.
    runs.emplace_back(MakeRandom(random, n, n + (n < 6 && i % 7 == 0), 15).cells, kDet + i % 5);
  }
  // Added for what the small random entries lack: a long integer, an exponent and a decimal comma
  // together with a fraction.
  runs.push_back({{{"123456789", "1/3"}, {"1E20", "-1234,5"}}, kInverse});
  const auto listings = [&] {
    std::string all;
    // A new calculator is made for every run, so each is also constructed under the locale in
    // force at that moment.
    for (const auto& [cells, op] : runs) {
      try {
        all += Listing(cells, op) + "\n";
      } catch (const CalcError& e) {
        all += std::string(e.what()) + "\n";
      }
    }
    return all;
  };
  const std::string plain = listings();
  const char* found = nullptr;
  // The first of these that is installed is used. All of them have a decimal comma, which would
  // change what the C library's number functions read and write.
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      found = name;
      break;
    }
  // The new locale owns the facet and deletes it. Having no name, it leaves the C locale as it was
  // set above, so both changes are in force during the second pass.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new RussianPunctuation));
  const std::string russian = listings();
  // Both are set back before the comparison, because they belong to the whole process and the
  // tests that run later would inherit them.
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(russian, plain) << "C locale " << (found ? found : "(no Russian locale installed)");
  if (!found)
    std::cout << "[ NOTE     ] no ru_RU or de_DE C locale installed: only the C++ locale was changed\n";
}

}  // namespace
