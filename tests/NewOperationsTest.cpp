// The systems as students are set them (Cramer's rule, the matrix method),
// the determinant by expansion and the product, sum and difference in
// fractions: the sizes they refuse and random cases checked against
// computations made here (their golden listings are GoldenListingsTest.cpp's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "ExactTestKit.h"
#include "Operations.h"

using core::CalcError;
using core::Calculator;
using core::ExactText;
using core::Rational;
using namespace lorvena_test;

namespace {

constexpr int kCramer = core::kCramer, kMatrixMethod = core::kMatrixMethod, kExpansion = core::kExpansion,
              kExactProduct = core::kExactProduct, kExactSum = core::kExactSum,
              kExactDifference = core::kExactDifference, kDet = core::kDeterminant, kSystem = core::kSystem;

// ---------------------------------------------------------------------------
// What each reads and refuses

TEST(NewOperations, RefuseSizesTheyCannotWorkOnBeforeReadingACell) {
  // aa and aa2 count columns, bb and bb2 rows, so {3, 2, 1, 2} is a 2 × 3 first matrix with a 2 ×
  // 1 second. field is the size the error must point at: the wrong dimension of the second matrix,
  // or empty when the first matrix is at fault.
  struct Case {
    int operation;
    core::Sizes sizes;  // aa, bb, aa2, bb2
    const char* message;
    const char* field;
  };
  // Some rows fix which refusal wins when several could apply. For the product, {0, 2, 2, 0} makes
  // both matrices empty, and the first is named. For the sum, {2, 0, 2, 0} gives equal sizes, so
  // only emptiness can refuse it. The counts also exercise the Russian noun forms (1 строка, 2
  // строки, 5 строк), which the messages must choose by number.
  const Case cases[] = {
      {kCramer,
       {3, 2, 1, 2},
       "Формулы Крамера — только для квадратной матрицы A, а в первой матрице строк: 2, столбцов: 3",
       ""},
      {kCramer,
       {3, 3, 2, 3},
       "Во второй матрице нужен один столбец правых частей b из 3 строк, по одной на уравнение, а она 3 × 2",
       "aa2"},
      {kCramer,
       {1, 1, 1, 2},
       "Во второй матрице нужен один столбец правых частей b из 1 строки, по одной на уравнение, а она 2 × 1",
       "bb2"},
      {kCramer, {0, 0, 1, 1}, "Первая матрица пуста (строк: 0, столбцов: 0), вычислять нечего", ""},
      {kMatrixMethod,
       {2, 3, 2, 3},
       "Матричный метод — только для квадратной матрицы A, а в первой матрице строк: 3, столбцов: 2",
       ""},
      {kMatrixMethod,
       {3, 3, 2, 2},
       "В B должно быть столько же строк, сколько в A: в A 3 строки, в B 2 строки",
       "bb2"},
      {kMatrixMethod,
       {5, 5, 4, 1},
       "В B должно быть столько же строк, сколько в A: в A 5 строк, в B 1 строка",
       "bb2"},
      {kMatrixMethod, {3, 3, 0, 3}, "Вторая матрица пуста (строк: 3, столбцов: 0), вычислять нечего", "aa2"},
      {kExpansion,
       {3, 2, 1, 1},
       "Определитель есть только у квадратной матрицы, а в этой строк: 2, столбцов: 3",
       ""},
      {kExpansion, {0, 0, 1, 1}, "Матрица пуста (строк: 0, столбцов: 0), вычислять нечего", ""},
      {kExactProduct,
       {3, 2, 2, 2},
       "Матрицы нельзя перемножить: в первой 3 столбца, во второй 2 строки.",
       "bb2"},
      {kExactProduct, {3, 2, 0, 3}, "Вторая матрица пуста (строк: 3, столбцов: 0), вычислять нечего", "aa2"},
      {kExactProduct, {0, 2, 2, 0}, "Первая матрица пуста (строк: 2, столбцов: 0), вычислять нечего", ""},
      {kExactSum, {2, 2, 2, 3}, "Матрицы разного размера (2 × 2 и 3 × 2) нельзя сложить.", "bb2"},
      {kExactSum, {2, 0, 2, 0}, "Первая матрица пуста (строк: 0, столбцов: 2), вычислять нечего", ""},
      {kExactDifference,
       {2, 2, 3, 2},
       "Матрицы разного размера (2 × 2 и 2 × 3) нельзя вычесть одну из другой.",
       "aa2"},
      {core::kEigen,
       {3, 2, 1, 1},
       "Собственные значения есть только у квадратной матрицы, а в этой строк: 2, столбцов: 3",
       ""},
      {core::kEigen, {0, 0, 1, 1}, "Матрица пуста (строк: 0, столбцов: 0), вычислять нечего", ""},
  };
  // One calculator serves all the cases, so a refusal must leave it fit for the next run.
  Calculator calc(',');
  for (const Case& c : cases) {
    FakeWindow w;
    w.sizes = c.sizes;
    w.operation = c.operation;
    w.cells["z11"] = w.cells["q11"] = "bad";  // the sizes come first
    core::AnswerText answer;
    // Old text is put in so that the check after the catch proves that a refused run clears the
    // answer, not merely that it writes nothing.
    answer.Append("an earlier answer");
    try {
      calc.Button1Click(w, answer);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      // For a refused size, Cell() carries a size field such as aa2 in place of a matrix cell such
      // as q21.
      EXPECT_EQ(e.Cell(), c.field) << c.message;
    }
    EXPECT_EQ(answer.Text(), "");
    // The window records the cells it is asked for, and none may be asked for before the sizes are
    // accepted.
    EXPECT_TRUE(w.read.empty());
  }
  // Beyond the window's 6 × 6, as a command line may ask.
  const auto refused = core::OperationAt(core::kEigen)->refuses(core::Request{{7, 7, 1, 1}, {}, {}});
  // Fatal, because the next line dereferences the optional.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message,
            "Собственные значения вычисляются для матриц от 1 × 1 до 6 × 6, а в этой строк: 7, столбцов: 7");
}

// Each operation must read its cells row by row, the first matrix before the second, and no cell
// it does not use. Then one cell of the second matrix is spoiled in the same window, and the error
// must name the matrix, the row, the column and the field.
TEST(NewOperations, ReadTheMatricesTheyNeedAndNameABadCell) {
  const Cells a = {{"1", "1/2"}, {"3", "4"}};
  const Cells column = {{"1"}, {"-2/3"}};
  const Cells square = {{"1", "0"}, {"-2/3", "5"}};
  const std::vector<std::string> first = {"z11", "z12", "z21", "z22"};
  // Puts the four cells of A before the given ones, because the comparison with w.read is by order
  // as well as by content.
  const auto with = [&](std::vector<std::string> second) {
    second.insert(second.begin(), first.begin(), first.end());
    return second;
  };
  struct Case {
    int operation;
    Cells b;
    std::vector<std::string> read;
  };
  // The expansion's second matrix holds words instead of numbers and must not be touched: its
  // expected list is the cells of A alone.
  const Case cases[] = {
      {kCramer, column, with({"q11", "q21"})},
      {kMatrixMethod, column, with({"q11", "q21"})},
      {kExpansion, {{"not", "read"}}, first},
      {kExactProduct, column, with({"q11", "q21"})},
      {kExactSum, square, with({"q11", "q12", "q21", "q22"})},
      {kExactDifference, square, with({"q11", "q12", "q21", "q22"})},
  };
  Calculator calc(',');
  for (const Case& c : cases) {
    FakeWindow w(a, c.b);
    w.operation = c.operation;
    core::AnswerText answer;
    calc.Button1Click(w, answer);
    EXPECT_EQ(w.read, c.read) << c.operation;
    EXPECT_NE(answer.Text(), "");
    // The expansion does not read q21, so a bad value there raises no error to catch.
    if (c.operation == kExpansion) continue;
    w.cells["q21"] = "1/0";
    try {
      calc.Button1Click(w, answer);
      ADD_FAILURE() << "no error for " << c.operation;
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Вторая матрица, строка 2, столбец 1: '1/0' — знаменатель дроби равен нулю");
      EXPECT_EQ(e.Cell(), "q21");
    }
    // The successful run above left text in the answer; the failed one must not leave it standing
    // beside the error.
    EXPECT_EQ(answer.Text(), "");
  }
}

TEST(NewOperations, SecondMatrixSizesFollowAsTheOperationNeeds) {
  const core::Sizes s{3, 2, 5, 4};  // a 2 × 3 first matrix, a 4 × 5 second
  struct Case {
    int operation;
    bool chosen;
    int aa2, bb2;
  };
  // Cramer needs one column with as many rows as A: 1 and 2. The matrix method takes B's rows from
  // A and keeps its 5 columns. The product needs as many rows as A has columns, 3, and keeps the
  // 5. The sum and the difference copy A's 3 and 2.
  const Case cases[] = {
      {kCramer, true, 1, 2},           {kCramer, false, 1, 2},      {kMatrixMethod, true, 5, 2},
      {kExpansion, false, 5, 3},       {kExactProduct, true, 5, 3}, {kExactSum, true, 3, 2},
      {kExactDifference, false, 3, 2},
  };
  for (const Case& c : cases) {
    const auto follow = core::FollowingSizes(s, c.operation, c.chosen);
    ASSERT_TRUE(follow) << c.operation;
    EXPECT_EQ(follow->aa2, c.aa2) << c.operation;
    EXPECT_EQ(follow->bb2, c.bb2) << c.operation;
  }
  EXPECT_FALSE(core::FollowingSizes(s, kExpansion, true));  // one matrix: nothing on choosing
}

// ---------------------------------------------------------------------------
// Random cases against independent computations

#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
constexpr int kRounds = 120;  // the sanitizers and Wine are slow
#else
// The sizes below come from i by remainders, so this count decides how many shapes are met. The
// product test needs 216 rounds for its 6 × 6 × 6 shapes: 1200 rounds go through them five times
// over, while 120 reach only 4 result columns, since 119 / 36 is 3.
constexpr int kRounds = 1200;
#endif

// The lines from `first` to the end, or none when no line is `first`.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& first) {
  const auto at = std::find(lines.begin(), lines.end(), first);
  return {at, lines.end()};
}

// A listing's unknowns as its answer block gives them: "Ответ: единственное
// решение", then "xk = V" or "xk = V ~ D" for k = 1..n and nothing after.
std::vector<Rational> UniqueAnswer(const std::vector<std::string>& lines, int n) {
  const std::vector<std::string> block = From(lines, "Ответ: единственное решение");
  std::vector<Rational> x;
  // Exactly n + 1 lines: a line too many or a missing heading gives an empty vector, which differs
  // from any expected answer, as n is at least 1.
  if (block.size() != static_cast<std::size_t>(n + 1)) return x;
  for (int k = 1; k <= n; ++k) {
    const std::vector<std::string> w = Words(block[static_cast<std::size_t>(k)]);
    // The words of "x2 = 1/2 ~ 0,5" are x2, =, 1/2, ~ and 0,5, so the exact value is the third.
    // The size test keeps w[2] in range.
    if (w.size() < 3 || w[0] != core::Numbered('x', k) || w[1] != "=") return {};
    x.push_back(ReadExact(w[2]));
  }
  return x;
}

// b must have at least one row, whose length gives the result its column count, and each row of a
// must have an entry for each row of b.
Values Product(const Values& a, const Values& b) {
  // Summed over the inner index first, not entry by entry as the listing
  // writes them.
  Values c(a.size(), std::vector<Rational>(b.at(0).size()));
  for (std::size_t k = 0; k < b.size(); ++k)
    for (std::size_t r = 0; r < a.size(); ++r)
      for (std::size_t j = 0; j < b[k].size(); ++j) c[r][j] += a[r][k] * b[k][j];
  return c;
}

// The check, from "Проверка:" to the answer block, must hold: a line
// saying otherwise would be a fault.
void ExpectCheckHeld(const std::vector<std::string>& lines, int i) {
  // A fatal assertion leaves only this function, not the caller's loop, so the round number in the
  // message tells which case failed.
  const std::vector<std::string> check = From(lines, "Проверка:");
  ASSERT_FALSE(check.empty()) << "case " << i << ": no check";
  for (const std::string& line : check) {
    // The answer block ends the check: what follows it is not searched, and reaching it is the
    // only way to succeed.
    if (line.rfind("Ответ:", 0) == 0) return;
    ASSERT_EQ(line.find("≠"), std::string::npos) << "case " << i << ": " << line;
    ASSERT_EQ(line.find("не сошлась"), std::string::npos) << "case " << i << ": " << line;
  }
  FAIL() << "case " << i << ": no answer after the check";
}

TEST(RandomSystems, CramerTheMatrixMethodAndGaussAgree) {
  // The fixed seed makes the engine give the same sequence on each run, so a failing case number
  // can be found again.
  std::mt19937 random(29);
  Calculator calc(',');
  int regular = 0, singular = 0;
  for (int i = 0; i < kRounds; ++i) {
    const int n = 1 + i % 6;
    // Every fifth round asks for a matrix of rank n - 1, whose determinant is 0. Size 1 is left
    // out because it would ask for rank 0: round 24 has remainder 4 but n = 1, and gets an
    // ordinary random matrix.
    const RandomMatrix a = i % 5 == 4 && n > 1 ? MakeLowRank(random, n, n, n - 1)
                                               : MakeRandom(random, n, n, i % 3 == 0 ? 40 : 10);
    const RandomMatrix x = MakeRandom(random, n, 1, 20);
    RandomMatrix b;
    // b is computed from a chosen x, so the expected solution is known without solving anything. A
    // singular system built this way still has a solution, yet both methods must refuse it.
    b.value = Product(a.value, x.value);
    for (const auto& row : b.value) b.cells.push_back({ExactText(row[0])});
    const auto cramer = SplitLines(lorvena_test::Listing(calc, a.cells, b.cells, kCramer));
    const auto matrix = SplitLines(lorvena_test::Listing(calc, a.cells, b.cells, kMatrixMethod));
    // The determinant decides, not i: an ordinary random matrix can be singular too.
    if (Leibniz(a.value) == 0) {
      ++singular;
      ASSERT_EQ(cramer.back(), "Ответ: формулы Крамера неприменимы, det A = 0.") << "case " << i;
      ASSERT_EQ(matrix.back(), "Ответ: обратной матрицы нет, det A = 0.") << "case " << i;
      continue;
    }
    ++regular;
    std::vector<Rational> expected;
    for (const auto& row : x.value) expected.push_back(row[0]);
    // With a nonzero determinant the solution is unique, so it must be the x that b was made from.
    ASSERT_EQ(UniqueAnswer(cramer, n), expected) << "case " << i;
    ASSERT_EQ(UniqueAnswer(matrix, n), expected) << "case " << i;
    ExpectCheckHeld(cramer, i);
    ExpectCheckHeld(matrix, i);
    if (n + 1 > core::kMaxSize) continue;  // A|b must fit in the first matrix
    Cells augmented = a.cells;
    for (int r = 0; r < n; ++r) augmented[r].push_back(b.cells[r][0]);
    const auto gauss = SplitLines(lorvena_test::Listing(calc, augmented, {}, kSystem));
    ASSERT_GE(gauss.size(), static_cast<std::size_t>(n));
    // The unknowns are taken from the last n lines and given the heading UniqueAnswer looks for,
    // so that its count of n + 1 lines holds. The size check above keeps gauss.end() - n inside
    // the vector.
    std::vector<std::string> last(gauss.end() - n, gauss.end());
    last.insert(last.begin(), "Ответ: единственное решение");
    ASSERT_EQ(UniqueAnswer(last, n), expected) << "case " << i;
  }
  // In every 30 rounds six have i % 5 == 4, and one of these has n = 1, so five ask for a singular
  // matrix: 200 of 1200, well over the 60 required. The bounds catch a generator that stops giving
  // one of the two kinds, which would leave its branch untested.
  EXPECT_GT(regular, kRounds / 2);
  EXPECT_GT(singular, kRounds / 20);
}

TEST(RandomSystems, TheMatrixMethodSolvesMatrixEquations) {
  std::mt19937 random(30);
  Calculator calc(',');
  for (int i = 0; i < kRounds; ++i) {
    const int n = 1 + i % 6;
    // Dividing by 6 first changes the column count only after n has gone through 1 to 6, so 36
    // rounds meet each pair.
    const int columns = 1 + (i / 6) % 6;
    const RandomMatrix a = MakeRandom(random, n, n, 15);
    // B is random rather than made from a known X, so the answer is checked by multiplying back:
    // A*X must give B exactly.
    const RandomMatrix b = MakeRandom(random, n, columns, 20);
    const auto lines = SplitLines(lorvena_test::Listing(calc, a.cells, b.cells, kMatrixMethod));
    if (Leibniz(a.value) == 0) {
      ASSERT_EQ(lines.back(), "Ответ: обратной матрицы нет, det A = 0.") << "case " << i;
      continue;
    }
    ExpectCheckHeld(lines, i);
    if (columns == 1) continue;  // a system's answer, as above
    const Values x = MatrixAfter(lines, "Ответ: X =");
    // Checked before the product, because Product takes the column count from the first row of X
    // and throws when there is none.
    ASSERT_EQ(x.size(), static_cast<std::size_t>(n)) << "case " << i;
    ASSERT_EQ(Product(a.value, x), b.value) << "case " << i;
  }
}

// The line an expansion goes along, by the rule a student follows: the
// most zeros, rows before columns, the lower number first.
std::string ExpectedHeading(const Values& m, const std::string& name) {
  const int n = static_cast<int>(m.size());
  // Lower than any count, so that row 1 is taken even when it has no zeros.
  int best = -1;
  std::string heading;
  for (bool column : {false, true}) {
    for (int k = 0; k < n; ++k) {
      int zeros = 0;
      for (int t = 0; t < n; ++t) zeros += (column ? m[t][k] : m[k][t]) == 0;
      // Only a strictly larger count replaces the choice, which settles the ties, as rows are
      // tried first. For the rows 1 2 3, 4 0 6 and 7 0 9, row 1 has no zeros, row 2 has one, row 3
      // ties and loses, and column 2 wins with two.
      if (zeros <= best) continue;
      best = zeros;
      heading =
          "Разложение " + name + " по " + (column ? "столбцу " : "строке ") + std::to_string(k + 1) + ": ";
    }
  }
  return heading;
}

// i and j count from 0, though the names in the listing count from 1. m must be square, as its row
// count also bounds the columns; a 1 × 1 matrix gives an empty result.
Values Without(const Values& m, int i, int j) {
  Values minor;
  for (int r = 0; r < static_cast<int>(m.size()); ++r) {
    if (r == i) continue;
    minor.emplace_back();
    for (int c = 0; c < static_cast<int>(m.size()); ++c)
      if (c != j) minor.back().push_back(m[r][c]);
  }
  return minor;
}

// "(-1/3)" or "2": a value as a product's factor or a sum's term writes it.
Rational ReadTerm(std::string text) {
  // From "(-1/3)", 6 characters, substr(1, 4) leaves "-1/3". The text must not be empty, since
  // front() needs a character.
  if (text.front() == '(') text = text.substr(1, text.size() - 2);
  return ReadExact(text);
}

TEST(RandomDeterminants, TheExpansionIsTheEliminationsDeterminant) {
  std::mt19937 random(31);
  Calculator calc(',');
  int zeroLines = 0, zeroLinesOfMinors = 0;
  for (int i = 0; i < kRounds; ++i) {
    const int n = 1 + i % 6;
    // The last argument goes through 0, 20, 40 and 60, changing after each run of six sizes, so 24
    // rounds meet every pair of size and setting.
    const RandomMatrix a = MakeRandom(random, n, n, (i / 6) % 4 * 20);
    const auto lines = SplitLines(lorvena_test::Listing(calc, a.cells, {}, kExpansion));
    const auto det = SplitLines(lorvena_test::Listing(calc, a.cells, {}, kDet));
    // The elimination's value, with or without an answer block after it.
    std::string value = det.back();
    if (value.rfind("Ответ: ", 0) == 0) value.erase(0, std::string("Ответ: ").size());
    ASSERT_EQ(value.rfind("det A = ", 0), 0u) << det.back();
    // The whole text is compared, so whatever follows the exact value must also agree between the
    // two operations.
    ASSERT_EQ(lines.back(), "Ответ: " + value) << "case " << i;
    // The words of "det A = 5" are det, A, = and 5, so the value is at index 3.
    ASSERT_EQ(ReadExact(Words(value).at(3)), Leibniz(a.value)) << "case " << i;

    // Every matrix the listing names, read back: A, each minor "Mij" and
    // each minor of a minor "Mkl(Mij)".
    std::map<std::string, Values> named{{"A", a.value}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& line = lines[k];
      if (line.size() < 3 || line[0] != 'M') continue;
      const std::string name = line.substr(0, line.find(' '));
      // A heading alone, such as "M12 =", is followed by the minor's rows. They are read until a
      // blank line, a word with characters other than digits, minus and slash, or n rows. A minor
      // has fewer than n rows, so that bound cuts none off.
      if (line == name + " =") {
        Values m;
        for (std::size_t r = k + 1; r < lines.size() && m.size() < static_cast<std::size_t>(n); ++r) {
          const auto words = Words(lines[r]);
          if (words.empty() || !std::all_of(words.begin(), words.end(), [](const std::string& w) {
                return w.find_first_not_of("-0123456789/") == std::string::npos;
              }))
            break;
          m.emplace_back();
          for (const std::string& w : words) m.back().push_back(ReadExact(w));
        }
        named[name] = m;
      } else if (!named.count(name)) {
        // Only for a name not yet known: a later line that begins with the name of a minor already
        // read must not replace its matrix by one number.
        named[name] = {{ReadExact(Words(line).at(2))}};  // a 1 × 1 minor: "M12 = 3"
      }
    }
    // Each cofactor "A32(M11) = (-1)^(3+2)*v = w": its minor is the
    // matrix named by that place, v its determinant and w = ±v.
    int cofactors = 0;
    for (const std::string& line : lines) {
      if (line.rfind("A", 0) != 0 || line.find(" = (-1)^(") == std::string::npos) continue;
      ++cofactors;
      const std::string name = line.substr(0, line.find(' '));
      // The digits become indexes from 0: A32 gives r = 2 and c = 1. One digit each is enough, as
      // n is at most 6.
      const int r = name[1] - '1', c = name[2] - '1';
      // In "A32(M11)", 8 characters, substr(4, 3) is M11, the matrix the cofactor belongs to. A
      // name of 3 characters, such as A32, belongs to A itself.
      const std::string parent = name.size() > 3 ? name.substr(4, name.size() - 5) : "A";
      // Required before the lookups below, because operator[] would quietly add an empty matrix
      // for an unknown name.
      ASSERT_TRUE(named.count("M" + name.substr(1)) && named.count(parent)) << line;
      const Values& minor = named["M" + name.substr(1)];
      ASSERT_EQ(minor, Without(named[parent], r, c)) << "case " << i << ": " << line;
      const auto words = Words(line);
      const std::string& product = words.at(2);  // "(-1)^(3+2)*(-10)"
      // The first ")*" is the one that closes the exponent, so what follows it is the minor's
      // value, here (-10).
      const Rational v = ReadTerm(product.substr(product.find(")*") + 2));
      ASSERT_EQ(v, Leibniz(minor)) << "case " << i << ": " << line;
      // Counting from 0 lowers r + c by 2, which keeps its parity. For A32, 2 + 1 is odd, so v =
      // -10 must give 10.
      ASSERT_EQ(ReadExact(words.at(4)), (r + c) % 2 ? Rational(-v) : v) << line;
    }
    if (n == 1) continue;
    const auto heading = std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Разложение det A", 0) == 0; });
    if (heading == lines.end()) {
      // With the heading of A at index 0 and its rows at 1 to n, the sentence about the zero row
      // or column must come directly after the matrix.
      ASSERT_NE(lines.at(n + 1).find(" состоит из нулей: det A = 0."), std::string::npos) << "case " << i;
      ASSERT_EQ(Leibniz(a.value), 0);
      ++zeroLines;
      continue;
    }
    ASSERT_EQ(heading->rfind(ExpectedHeading(a.value, "det A"), 0), 0u) << "case " << i << ": " << *heading;
    // Without this, the loop over the cofactors would pass even if it recognised no line.
    ASSERT_GT(cofactors, 0) << "case " << i;
    for (const std::string& line : lines) zeroLinesOfMinors += line.rfind("В M", 0) == 0;
  }
  // Each way a zero row or column ends a determinant was taken.
  EXPECT_GT(zeroLines, 0);
  EXPECT_GT(zeroLinesOfMinors, 0);
}

TEST(RandomExact, TheProductAgreesWithASecondComputation) {
  std::mt19937 random(32);
  Calculator calc(',');
  for (int i = 0; i < kRounds; ++i) {
    const int rows = 1 + i % 6, inner = 1 + (i / 6) % 6, columns = 1 + (i / 36) % 6;
    const RandomMatrix a = MakeRandom(random, rows, inner, 20);
    const RandomMatrix b = MakeRandom(random, inner, columns, 20);
    const auto lines = SplitLines(lorvena_test::Listing(calc, a.cells, b.cells, kExactProduct));
    const Values c = Product(a.value, b.value);
    ASSERT_EQ(MatrixAfter(lines, "Ответ: A*B ="), c) << "case " << i;
    // Each entry written out: its factors are the entries of A's row and
    // B's column, its value the entry.
    for (int r = 0; r < rows; ++r) {
      for (int k = 0; k < columns; ++k) {
        const std::string head = "c" + std::to_string(r + 1) + std::to_string(k + 1) + " = ";
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.rfind(head, 0) == 0; });
        ASSERT_NE(line, lines.end()) << head;
        const auto words = Words(*line);
        // With inner = 2 a line reads "c11 = a*b + c*d = v", which is 2 * 2 + 3 = 7 words. The
        // count also keeps the term indexes 2, 4, ... in range.
        ASSERT_EQ(words.size(), static_cast<std::size_t>(2 * inner + 3)) << *line;
        for (int j = 0; j < inner; ++j) {
          const std::string& term = words[static_cast<std::size_t>(2 + 2 * j)];
          // The star between the factors is at index 4 in "(-2)*3" and at index 1 in "2*(-3)".
          const std::size_t star =
              term.find(")*") != std::string::npos ? term.find(")*") + 1 : term.find('*');
          ASSERT_EQ(ReadTerm(term.substr(0, star)), a.value[r][j]) << *line;
          ASSERT_EQ(ReadTerm(term.substr(star + 1)), b.value[j][k]) << *line;
        }
        ASSERT_EQ(ReadExact(words.back()), c[r][k]) << *line;
      }
    }
  }
}

TEST(RandomExact, SumsAndDifferencesEntryByEntry) {
  std::mt19937 random(33);
  Calculator calc(',');
  for (int i = 0; i < kRounds; ++i) {
    const int rows = 1 + i % 6, columns = 1 + (i / 6) % 6;
    const RandomMatrix a = MakeRandom(random, rows, columns, 20);
    const RandomMatrix b = MakeRandom(random, rows, columns, 20);
    for (const bool subtract : {false, true}) {
      const auto lines =
          SplitLines(lorvena_test::Listing(calc, a.cells, b.cells, subtract ? kExactDifference : kExactSum));
      // Copied for its shape only; each entry is overwritten below.
      Values c = a.value;
      for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
          c[r][k] =
              subtract ? Rational(a.value[r][k] - b.value[r][k]) : Rational(a.value[r][k] + b.value[r][k]);
      ASSERT_EQ(MatrixAfter(lines, subtract ? "Ответ: A-B =" : "Ответ: A+B ="), c) << "case " << i;
      for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
          const std::string head = "c" + std::to_string(r + 1) + std::to_string(k + 1) + " = ";
          const auto line = std::find_if(lines.begin(), lines.end(),
                                         [&](const std::string& l) { return l.rfind(head, 0) == 0; });
          ASSERT_NE(line, lines.end()) << head;
          const auto words = Words(*line);
          // In "c12 = 1/2 - (-3) = 7/2" the operands are words 2 and 4, the sign is word 3 and the
          // result word 6.
          ASSERT_EQ(words.size(), 7u) << *line;
          EXPECT_EQ(ReadTerm(words[2]), a.value[r][k]) << *line;
          EXPECT_EQ(words[3], subtract ? "-" : "+") << *line;
          EXPECT_EQ(ReadTerm(words[4]), b.value[r][k]) << *line;
          EXPECT_EQ(ReadExact(words[6]), c[r][k]) << *line;
          // Brackets around negative numbers only.
          for (const std::string& w : {words[2], words[4]})
            EXPECT_EQ(w.front() == '(', w[w.front() == '(' ? 1 : 0] == '-') << *line;
        }
      }
    }
  }
}

}  // namespace
