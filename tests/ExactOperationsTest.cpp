// The exact operations: reading a cell as an exact value, the listings
// (golden files, byte for byte), what cannot be computed, and thousands of
// random matrices checked against computations made here independently.
//
// A golden file is written from the program itself when the test runs with
// LORVENA_WRITE_GOLDEN set: after a deliberate change of a listing, or for a
// new row of the table below (its file is made then),
//   LORVENA_WRITE_GOLDEN=1 ctest --test-dir build/test -R 'Golden\.ListingIsWrittenExactly/det_4x4_swap'
// (all of them: -R 'Golden\.ListingIsWrittenExactly'), or the same filter as
// --gtest_filter='Listings/Golden.*/det_4x4_swap' of core_tests. A file so
// written says only what the code writes today, so it is checked before it
// is committed: read through by hand, line by line against a computation of
// one's own (git diff tests/golden), and replayed step by step by
// ReplayTest.cpp's GoldenReplay, which reads every file of the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <fstream>
#include <locale>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "ExactNumber.h"
#include "FakeWindow.h"
#include "Operations.h"

using boost::multiprecision::cpp_int;
using core::AnswerText;
using core::CalcError;
using core::Calculator;
using core::ExactText;
using core::ParseExact;
using core::Rational;
using lorvena_test::FakeWindow;

namespace {

constexpr int kDet = core::kDeterminant, kInverse = core::kInverse, kTranspose = core::kTranspose,
              kRank = core::kRank, kSystem = core::kSystem;

using Cells = std::vector<std::vector<std::string>>;

std::string Listing(Calculator& calc, const Cells& a, int operation) {
  FakeWindow w(a, {});
  w.operation = operation;
  AnswerText answer;
  calc.Button1Click(w, answer);
  return answer.Text();
}

std::string Listing(const Cells& a, int operation, char separator = ',') {
  Calculator calc(separator);
  return Listing(calc, a, operation);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t at = text.find("\r\n", begin);
    lines.push_back(text.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
    if (at == std::string::npos) return lines;
    begin = at + 2;
  }
}

// "12", "-7/3" as a listing writes them.
Rational ReadExact(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return Rational(cpp_int(text));
  return Rational(cpp_int(text.substr(0, slash)), cpp_int(text.substr(slash + 1)));
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// ---------------------------------------------------------------------------
// Reading a cell

Rational TenTo(int power) {
  const Rational p =
      boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(power < 0 ? -power : power));
  return power < 0 ? 1 / p : p;
}

TEST(ParseExact, IsTheExactDecimalOfTheText) {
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
  EXPECT_EQ(ExactText(ParseExact("1,7976931348623157E308")), "17976931348623157" + std::string(292, '0'));
  // At the bound: a thousand digits with the exponent's size, and no more.
  EXPECT_EQ(ParseExact(std::string(1000, '9')), TenTo(1000) - 1);
  EXPECT_EQ(ParseExact("1" + std::string(499, '0') + "E500"), TenTo(999));
  EXPECT_EQ(ParseExact("0," + std::string(998, '0') + "1"), TenTo(-999));
}

TEST(ParseExact, RefusesWithARussianMessageQuotingTheText) {
  const std::string tooLong =
      " — слишком длинное число: в точных действиях цифр вместе с порядком (E) не больше 1000";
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
  const std::string alphabet = "0123456789,eE+- 0000099999.";
  int accepted = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    if (i % 3 == 0) text += "E-3" + std::to_string(random() % 30);  // near and below the subnormals
    bool exactOk = true;
    Rational exact;
    try {
      exact = ParseExact(text);
    } catch (const CalcError&) {
      exactOk = false;
    }
    const auto parts = core::ScanNumber(text, ",.");
    const bool withinBound =
        parts && static_cast<std::int64_t>(parts->integerDigits.size() + parts->fractionDigits.size()) +
                         std::abs(parts->exponent) <=
                     core::kMaxExactDigits;
    ASSERT_EQ(exactOk, withinBound) << text;
    if (!exactOk) continue;
    try {
      ASSERT_EQ(core::NearestDouble(exact), core::ParseNumber(text, ',')) << text;
      ++accepted;
    } catch (const CalcError& e) {
      // Beyond a double, or with "." for a separator.
      ASSERT_TRUE(std::string(e.what()) == core::kOverflowMessage || text.find('.') != std::string::npos)
          << text;
    }
  }
  EXPECT_GT(accepted, 2000);
}

TEST(ExactText, IntegersAndReducedFractionsWithAPositiveDenominator) {
  EXPECT_EQ(ExactText(Rational(12)), "12");
  EXPECT_EQ(ExactText(Rational(-3)), "-3");
  EXPECT_EQ(ExactText(Rational(-14, 6)), "-7/3");
  EXPECT_EQ(ExactText(-Rational(1, 3) * 3), "-1");
  EXPECT_EQ(ExactText(Rational(0, 5)), "0");
}

TEST(NearestDouble, IsCorrectlyRounded) {
  // For numerators and denominators that doubles hold exactly, IEEE
  // division is the correctly rounded quotient.
  std::mt19937_64 random(17);
  for (int i = 0; i < 20000; ++i) {
    const int bits = 1 + static_cast<int>(random() % 53);
    const auto p = static_cast<std::int64_t>(random() >> (64 - bits)) * (random() % 2 ? 1 : -1);
    const auto q = static_cast<std::int64_t>(random() >> (64 - 1 - random() % 53)) + 1;
    EXPECT_EQ(core::NearestDouble(Rational(p, q)), static_cast<double>(p) / static_cast<double>(q))
        << p << "/" << q;
  }
  const cpp_int one = 1;
  EXPECT_EQ(core::NearestDouble(Rational((one << 53) + 1)), 9007199254740992.0);  // a tie, to even
  EXPECT_EQ(core::NearestDouble(Rational((one << 53) + 3)), 9007199254740996.0);  // a tie, to even
  EXPECT_EQ(core::NearestDouble(Rational(1, one << 1074)), DBL_TRUE_MIN);
  EXPECT_EQ(core::NearestDouble(Rational(1, one << 1075)), 0.0);               // half the least: to even
  EXPECT_EQ(core::NearestDouble(Rational(3, one << 1075)), 2 * DBL_TRUE_MIN);  // one and a half: to even
  EXPECT_EQ(core::NearestDouble(Rational(3, one << 1076)), DBL_TRUE_MIN);      // above half
  EXPECT_EQ(core::NearestDouble(Rational(cpp_int(DBL_MAX))), DBL_MAX);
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
  for (const auto& [value, text] : cases) EXPECT_EQ(core::ApproxText(value, ','), text) << ExactText(value);
  EXPECT_EQ(core::ApproxText(Rational(5, 2), '.'), "2.5");
  EXPECT_EQ(core::ApproxText(Rational(0), ','), "0");
}

// ---------------------------------------------------------------------------
// Golden listings, one file per case, compared byte for byte (CR LF lines,
// kept as they are by .gitattributes).

struct GoldenCase {
  const char* name;
  int operation;
  Cells a;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Golden : public testing::TestWithParam<GoldenCase> {};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_P(Golden, ListingIsWrittenExactly) {
  const GoldenCase& c = GetParam();
  const std::string path = std::string(LORVENA_GOLDEN_DIR) + "/" + c.name + ".txt";
  const std::string listing = Listing(c.a, c.operation);
  if (std::getenv("LORVENA_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << listing;
  const std::string golden = ReadFile(path);
  ASSERT_FALSE(golden.empty()) << "no golden listing " << path;
  EXPECT_EQ(listing, golden);
  for (unsigned char ch : listing) EXPECT_TRUE(ch == '\r' || ch == '\n' || (ch >= 32 && ch < 127)) << int(ch);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, Golden,
    testing::Values(
        GoldenCase{"det_1x1", kDet, {{"-7/3"}}}, GoldenCase{"det_2x2", kDet, {{"1", "2"}, {"3", "4"}}},
        GoldenCase{"det_3x3", kDet, {{"2", "-1", "0,5"}, {"1/3", "3", "1"}, {"4", "0", "-2"}}},
        GoldenCase{"det_4x4_swap",
                   kDet,
                   {{"0", "2", "1", "3"}, {"1", "1", "0", "2"}, {"2", "0", "1", "1"}, {"1", "3", "2", "0"}}},
        GoldenCase{"det_5x5_singular",
                   kDet,
                   {{"1", "2", "3", "4", "5"},
                    {"2", "4", "6", "8", "10"},
                    {"0", "1", "0", "1", "0"},
                    {"1", "0", "1", "0", "1"},
                    {"3", "1", "4", "1", "5"}}},
        GoldenCase{"inverse_1x1", kInverse, {{"0,25"}}},
        GoldenCase{"inverse_2x2", kInverse, {{"1", "2"}, {"3", "4"}}},
        GoldenCase{"inverse_3x3", kInverse, {{"2", "0", "1"}, {"1", "3", "2"}, {"1", "1", "2"}}},
        GoldenCase{"inverse_4x4",
                   kInverse,
                   {{"0", "1", "2", "1"}, {"1", "0", "1", "2"}, {"2", "1", "0", "1"}, {"1", "2", "1", "1"}}},
        GoldenCase{"inverse_3x3_singular", kInverse, {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}},
        GoldenCase{"inverse_4x4_singular",
                   kInverse,
                   {{"1", "2", "0", "1"}, {"2", "4", "1", "3"}, {"0", "0", "1", "1"}, {"1", "1", "1", "1"}}},
        GoldenCase{"transpose_2x3", kTranspose, {{"1", "-2", "1/2"}, {"0,5", "1E2", "0"}}},
        GoldenCase{"rank_3x4", kRank, {{"1", "2", "1", "0"}, {"2", "4", "0", "2"}, {"3", "6", "1", "2"}}},
        GoldenCase{"system_unique",
                   kSystem,
                   {{"2", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}, {"-2", "1", "2", "-3"}}},
        GoldenCase{"system_unique_fractions", kSystem, {{"3", "1", "1"}, {"1", "2", "3"}}},
        GoldenCase{"system_none", kSystem, {{"1", "1", "2"}, {"2", "2", "5"}}},
        GoldenCase{"system_two_parameters",
                   kSystem,
                   {{"1", "2", "-1", "1", "3"}, {"2", "4", "0", "1", "4"}, {"-1", "-2", "3", "-2", "-5"}}}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// What cannot be computed

TEST(ExactRun, WhatCannotBeComputedGetsARussianMessageAndAnEmptyAnswer) {
  struct Case {
    int operation;
    int rows, columns;
    const char* message;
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
  };
  Calculator calc(',');
  for (const auto& c : cases) {
    FakeWindow w;
    w.sizes = {c.columns, c.rows, 1, 1};
    w.operation = c.operation;
    w.cells["z11"] = "bad";  // the sizes are checked before any cell
    AnswerText answer;
    answer.Append("an earlier answer");
    try {
      calc.Button1Click(w, answer);
      ADD_FAILURE() << "no error for " << c.operation;
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.Cell(), "");
    }
    EXPECT_EQ(answer.Text(), "");
    EXPECT_TRUE(w.read.empty());
  }
}

TEST(ExactRun, ReadsTheFirstMatrixOnlyAndNamesTheBadCell) {
  for (int operation = kDet; operation <= kSystem; ++operation) {
    FakeWindow w({{"1", "1/2"}, {"3", "4"}}, {{"not", "read"}});
    w.operation = operation;
    AnswerText answer;
    Calculator calc(',');
    calc.Button1Click(w, answer);
    EXPECT_EQ(w.read, (std::vector<std::string>{"z11", "z12", "z21", "z22"}));
    EXPECT_NE(answer.Text(), "");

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
  for (int operation : {0, 1, 2}) {
    w.operation = operation;
    AnswerText answer;
    Calculator calc(',');
    EXPECT_THROW(calc.Button1Click(w, answer), CalcError);
  }
}

TEST(ExactRun, FixedLastLines) {
  EXPECT_EQ(SplitLines(Listing({{"1", "2"}, {"3", "-1/3"}}, kDet)).back(),
            "det A = -19/3 ~ -6,33333333333333");
  EXPECT_EQ(SplitLines(Listing({{"1", "2"}, {"3", "-1/3"}}, kDet, '.')).back(),
            "det A = -19/3 ~ -6.33333333333333");
  EXPECT_EQ(SplitLines(Listing({{"0"}}, kInverse)).back(), "det A = 0");
  EXPECT_EQ(SplitLines(Listing({{"0", "0"}, {"0", "0"}}, kRank)).back(), "rang A = 0");
  const auto t = SplitLines(Listing({{"1", "2", "3"}}, kTranspose));
  EXPECT_EQ(std::vector<std::string>(t.end() - 4, t.end()),
            (std::vector<std::string>{"A^T =", "1", "2", "3"}));
  // Every unknown free: no line after the ranks.
  EXPECT_EQ(SplitLines(Listing({{"0", "0", "0"}}, kSystem)).back(), "rang A = 0, rang A|b = 0");
  EXPECT_EQ(SplitLines(Listing({{"0", "0", "1"}}, kSystem)).back(), "rang A = 0, rang A|b = 1");
  const auto one = SplitLines(Listing({{"1", "-1", "0"}}, kSystem));
  EXPECT_EQ(one.back(), "x1 = x2");
  const auto s = SplitLines(Listing({{"0", "2", "1", "3"}}, kSystem));
  EXPECT_EQ(s.back(), "x2 = 3/2 - 1/2*x3");
}

// ---------------------------------------------------------------------------
// Random matrices against independent computations

// A short entry and its value, known from how it was made.
struct Entry {
  std::string text;
  Rational value;
};

Entry RandomEntry(std::mt19937& random, int zeroPercent) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> small(-9, 9);
  if (percent(random) < zeroPercent) return {"0", 0};
  const int k = small(random);
  switch (percent(random) % 5) {
    case 0:
    case 1:
      return {std::to_string(k), k};
    case 2: {  // "-1,5": k + d/10
      const int d = 1 + percent(random) % 9;
      const int tenths = k * 10 + (k < 0 ? -d : d);
      return {(tenths < 0 ? "-" : "") + std::to_string(std::abs(k)) + "," + std::to_string(d),
              Rational(tenths, 10)};
    }
    case 3: {  // "3E-1", "-2e1"
      const int e = percent(random) % 3 - 1;
      const Rational v = e < 0 ? Rational(k, 10) : e > 0 ? Rational(k * 10) : Rational(k);
      return {std::to_string(k) + (percent(random) % 2 ? "E" : "e") + std::to_string(e), v};
    }
    default: {  // "-2/7"
      const int q = 1 + percent(random) % 9;
      return {std::to_string(k) + "/" + std::to_string(q), Rational(k, q)};
    }
  }
}

struct RandomMatrix {
  Cells cells;
  std::vector<std::vector<Rational>> value;
};

RandomMatrix MakeRandom(std::mt19937& random, int rows, int columns, int zeroPercent) {
  RandomMatrix m;
  m.cells.assign(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns)));
  m.value.assign(static_cast<std::size_t>(rows), std::vector<Rational>(static_cast<std::size_t>(columns)));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Entry e = RandomEntry(random, zeroPercent);
      m.cells[r][c] = e.text;
      m.value[r][c] = e.value;
    }
  }
  return m;
}

// A matrix of rank at most k: a product of random rows × k and k × columns
// matrices, written into the cells as exact fractions.
RandomMatrix MakeLowRank(std::mt19937& random, int rows, int columns, int k) {
  const RandomMatrix left = MakeRandom(random, rows, k, 20);
  const RandomMatrix right = MakeRandom(random, k, columns, 20);
  RandomMatrix m;
  m.cells.assign(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns)));
  m.value.assign(static_cast<std::size_t>(rows), std::vector<Rational>(static_cast<std::size_t>(columns)));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      for (int j = 0; j < k; ++j) m.value[r][c] += left.value[r][j] * right.value[j][c];
      m.cells[r][c] = ExactText(m.value[r][c]);
    }
  }
  return m;
}

// The determinant by the permutation expansion (Leibniz).
Rational Leibniz(const std::vector<std::vector<Rational>>& a, const std::vector<int>& rows,
                 const std::vector<int>& columns) {
  std::vector<int> p(columns);
  std::sort(p.begin(), p.end());
  Rational sum = 0;
  do {
    int inversions = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = i + 1; j < p.size(); ++j) inversions += p[i] > p[j];
    Rational product = inversions % 2 ? -1 : 1;
    for (std::size_t i = 0; i < p.size() && product != 0; ++i) product *= a[rows[i]][p[i]];
    sum += product;
  } while (std::next_permutation(p.begin(), p.end()));
  return sum;
}

std::vector<int> Range(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// The rank as the size of the largest non-zero minor.
int RankByMinors(const std::vector<std::vector<Rational>>& a, int rows, int columns) {
  for (int k = std::min(rows, columns); k > 0; --k) {
    std::vector<bool> rowPick(static_cast<std::size_t>(rows), false);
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
        if (Leibniz(a, rs, cs) != 0) return k;
      } while (std::prev_permutation(columnPick.begin(), columnPick.end()));
    } while (std::prev_permutation(rowPick.begin(), rowPick.end()));
  }
  return 0;
}

// The rows after the line `header`, to the end of the listing.
std::vector<std::vector<Rational>> MatrixAfter(const std::vector<std::string>& lines,
                                               const std::string& header) {
  const auto at = std::find(lines.begin(), lines.end(), header);
  std::vector<std::vector<Rational>> m;
  if (at == lines.end()) return m;
  for (auto it = at + 1; it != lines.end(); ++it) {
    m.emplace_back();
    for (const std::string& w : Words(*it)) m.back().push_back(ReadExact(w));
  }
  return m;
}

TEST(RandomMatrices, DeterminantIsThePermutationExpansion) {
  std::mt19937 random(1);
  Calculator calc(',');
  for (int i = 0; i < 1500; ++i) {
    const int n = 1 + i % 6;
    const RandomMatrix m = MakeRandom(random, n, n, i % 3 == 0 ? 40 : 10);
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kDet));
    const Rational expected = Leibniz(m.value, Range(n), Range(n));
    std::string last = "det A = " + ExactText(expected);
    if (denominator(expected) != 1) last += " ~ " + core::ApproxText(expected, ',');
    ASSERT_EQ(lines.back(), last) << "matrix " << i;
  }
}

TEST(RandomMatrices, InverseTimesTheMatrixIsTheIdentity) {
  std::mt19937 random(2);
  Calculator calc(',');
  int singular = 0;
  for (int i = 0; i < 1500; ++i) {
    const int n = 1 + i % 6;
    const RandomMatrix m = i % 7 == 0 && n > 1 ? MakeLowRank(random, n, n, n - 1)
                                               : MakeRandom(random, n, n, i % 3 == 0 ? 40 : 10);
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kInverse));
    if (Leibniz(m.value, Range(n), Range(n)) == 0) {
      ++singular;
      ASSERT_EQ(lines.back(), "det A = 0") << "matrix " << i;
      continue;
    }
    const auto inverse = MatrixAfter(lines, "A^-1 =");
    ASSERT_EQ(inverse.size(), static_cast<std::size_t>(n)) << "matrix " << i;
    for (int r = 0; r < n; ++r) {
      ASSERT_EQ(inverse[r].size(), static_cast<std::size_t>(n));
      for (int c = 0; c < n; ++c) {
        Rational sum = 0;
        for (int k = 0; k < n; ++k) sum += m.value[r][k] * inverse[k][c];
        ASSERT_EQ(sum, r == c ? 1 : 0) << "matrix " << i << " entry " << r << c;
      }
    }
  }
  EXPECT_GT(singular, 100);  // the singular branch was taken often enough to mean something
}

TEST(RandomMatrices, RankIsTheLargestNonZeroMinor) {
  std::mt19937 random(3);
  Calculator calc(',');
  for (int i = 0; i < 1200; ++i) {
    const int rows = 1 + i % 6;
    const int columns = 1 + (i / 6) % 6;
    const int k = static_cast<int>(random() % std::min(rows, columns)) + 1;
    const RandomMatrix m =
        i % 2 ? MakeLowRank(random, rows, columns, k) : MakeRandom(random, rows, columns, 50);
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kRank));
    ASSERT_EQ(lines.back(), "rang A = " + std::to_string(RankByMinors(m.value, rows, columns)))
        << "matrix " << i;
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
  Solved s{std::stoi(words.at(0).substr(1)), 0, {}};
  Rational sign = 1;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "~") break;
    if (w == "+" || w == "-") {
      sign = w == "-" ? -1 : 1;
      continue;
    }
    std::string term = w;
    if (term[0] == '-' && term.find('x') != std::string::npos) {
      sign = -sign;
      term.erase(0, 1);
    }
    const std::size_t x = term.find('x');
    if (x == std::string::npos) {
      s.constant = sign * ReadExact(term);
    } else {
      const Rational coefficient = x == 0 ? Rational(1) : ReadExact(term.substr(0, x - 1));
      s.terms.emplace_back(std::stoi(term.substr(x + 1)), sign * coefficient);
    }
    sign = 1;
  }
  return s;
}

TEST(RandomMatrices, SolutionsSatisfyEveryEquation) {
  std::mt19937 random(4);
  Calculator calc(',');
  int none = 0, unique = 0, families = 0;
  for (int i = 0; i < 1500; ++i) {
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
        if (i % 5 == 0) b += 1;
        m.value[r][unknowns] = b;
        m.cells[r][unknowns] = ExactText(b);
      }
    }
    const std::vector<std::string> lines = SplitLines(Listing(calc, m.cells, kSystem));
    std::vector<std::vector<Rational>> coefficients = m.value;
    for (auto& row : coefficients) row.pop_back();
    const int rankA = RankByMinors(coefficients, rows, unknowns);
    const int rankAb = RankByMinors(m.value, rows, columns);
    const std::string ranks = "rang A = " + std::to_string(rankA) + ", rang A|b = " + std::to_string(rankAb);
    const auto at = std::find(lines.begin(), lines.end(), ranks);
    ASSERT_NE(at, lines.end()) << "matrix " << i << ": no line " << ranks;
    if (rankA < rankAb) {
      ++none;
      ASSERT_EQ(at + 1, lines.end()) << "matrix " << i;
      continue;
    }
    (rankA == unknowns ? unique : families) += 1;
    // The back substitution's steps, then one line per basic unknown.
    ASSERT_GE(lines.end() - at, rankA + 1) << "matrix " << i;
    std::vector<Solved> solution;
    for (auto it = lines.end() - rankA; it != lines.end(); ++it) {
      ASSERT_EQ(it->substr(0, 1), "x") << "matrix " << i;
      solution.push_back(ReadSolutionLine(*it));
      if (solution.size() > 1) {
        ASSERT_LT(solution[solution.size() - 2].unknown, solution.back().unknown) << "in order";
      }
    }
    // Any values of the free unknowns, here three choices, give a solution.
    for (int trial = 0; trial < 3; ++trial) {
      std::vector<Rational> x(static_cast<std::size_t>(unknowns + 1));
      std::vector<bool> basic(static_cast<std::size_t>(unknowns + 1), false);
      for (const Solved& s : solution) basic[s.unknown] = true;
      for (int j = 1; j <= unknowns; ++j)
        if (!basic[j]) x[j] = trial == 0 ? Rational(0) : trial == 1 ? Rational(1) : Rational(j, 7);
      for (const Solved& s : solution) {
        Rational v = s.constant;
        for (const auto& [j, coefficient] : s.terms) {
          ASSERT_FALSE(basic[j]) << "matrix " << i << ": a basic unknown on the right";
          v += coefficient * x[j];
        }
        x[s.unknown] = v;
      }
      for (int r = 0; r < rows; ++r) {
        Rational lhs = 0;
        for (int c = 0; c < unknowns; ++c) lhs += m.value[r][c] * x[c + 1];
        ASSERT_EQ(lhs, m.value[r][unknowns]) << "matrix " << i << " equation " << r + 1;
      }
    }
  }
  EXPECT_GT(none, 100);
  EXPECT_GT(unique, 100);
  EXPECT_GT(families, 100);
}

TEST(RandomMatrices, TransposeSwapsRowsAndColumns) {
  std::mt19937 random(5);
  Calculator calc(',');
  for (int i = 0; i < 500; ++i) {
    const int rows = 1 + i % 6;
    const int columns = 1 + (i / 6) % 6;
    const RandomMatrix m = MakeRandom(random, rows, columns, 20);
    const auto t = MatrixAfter(SplitLines(Listing(calc, m.cells, kTranspose)), "A^T =");
    ASSERT_EQ(t.size(), static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r) ASSERT_EQ(t[c].at(r), m.value[r][c]) << "matrix " << i;
  }
}

// ---------------------------------------------------------------------------
// The global locales play no part

// A C++ locale that writes numbers as a Russian one does, with grouping.
struct RussianPunctuation : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ' '; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ExactRun, TheSameBytesUnderEveryGlobalLocale) {
  std::vector<std::pair<Cells, int>> runs;
  std::mt19937 random(6);
  for (int i = 0; i < 200; ++i) {
    const int n = 1 + i % 6;
    runs.emplace_back(MakeRandom(random, n, n + (n < 6 && i % 7 == 0), 15).cells, kDet + i % 5);
  }
  runs.push_back({{{"123456789", "1/3"}, {"1E20", "-1234,5"}}, kInverse});
  const auto listings = [&] {
    std::string all;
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
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      found = name;
      break;
    }
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new RussianPunctuation));
  const std::string russian = listings();
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(russian, plain) << "C locale " << (found ? found : "(no Russian locale installed)");
  if (!found)
    std::cout << "[ NOTE     ] no ru_RU or de_DE C locale installed: only the C++ locale was changed\n";
}

}  // namespace
