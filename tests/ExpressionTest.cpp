// Expressions typed into the selector: their values against computations
// made here in exact fractions, the equations checked by putting X back,
// the wrong texts with their messages at their places, and the listings
// replayed intermediate by intermediate (their golden files are
// GoldenListingsTest.cpp's).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "ExactTestKit.h"
#include "Expression.h"
#include "Operations.h"
#include "RunLimits.h"

using core::CalcError;
using core::ExactMatrix;
using core::Rational;
using namespace lorvena_test;

namespace {

// ---------------------------------------------------------------------------
// Matrix arithmetic of the test's own, on rows of values.

Values Identity(int n) {
  // A fresh Rational is 0, so setting the diagonal is enough.
  Values e(static_cast<std::size_t>(n), std::vector<Rational>(static_cast<std::size_t>(n)));
  for (int i = 0; i < n; ++i) e[i][i] = 1;
  return e;
}

// The plain row-by-column sum, on exact fractions. Shapes are not checked: b must have a row,
// since b[0] gives the width, and a's rows must be as long as b has rows. For kA and kB the first
// entry is 1*0 + 2*(-1) = -2.
Values Times(const Values& a, const Values& b) {
  Values c(a.size(), std::vector<Rational>(b[0].size()));
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b[0].size(); ++j)
      for (std::size_t k = 0; k < b.size(); ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

// Takes the matrix by value and scales the copy, so the constants kA and kB can be passed. The 2
// of Times(2, kA) turns into a Rational; it cannot turn into Values, whose constructor from a size
// is explicit, so the two overloads do not clash.
Values Times(const Rational& k, Values a) {
  for (auto& row : a)
    for (Rational& x : row) x *= k;
  return a;
}

// a + k*b, so one function also serves differences: 2A - 3B^T is Plus(Times(2, kA),
// Transposed(kB), -3), whose first row is 2 - 3*0 = 2 and 4 - 3*(-1) = 7. b must have at least a's
// shape.
Values Plus(Values a, const Values& b, const Rational& k = 1) {
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a[i].size(); ++j) a[i][j] += k * b[i][j];
  return a;
}

// Needs at least one row, as a[0] gives the height of the result.
Values Transposed(const Values& a) {
  Values t(a[0].size(), std::vector<Rational>(a.size()));
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a[i].size(); ++j) t[j][i] = a[i][j];
  return t;
}

// By the adjugate: each entry a cofactor over the determinant, no
// elimination as the program's own inverse makes.
Values Inverse(const Values& a) {
  // The determinant must not be 0, since each entry is divided by it and nothing here checks that.
  // The cases invert kA, whose determinant is 1*4 - 2*3 = -2.
  const int n = static_cast<int>(a.size());
  const Rational det = Leibniz(a);
  // Taken for its size alone: the loops below overwrite each entry.
  Values inverse = Identity(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      std::vector<int> rows, columns;
      for (int k = 0; k < n; ++k) {
        // Row j and column i are left out, not row i and column j, because the adjugate is the
        // transpose of the cofactors. For kA the entry at i = 0, j = 1 keeps row 0 and column 1:
        // the minor is 2, its sign is odd, and -2 / -2 = 1.
        if (k != j) rows.push_back(k);
        if (k != i) columns.push_back(k);
      }
      // A 1 × 1 matrix has no rows left for a minor; the empty minor counts as 1, which makes the
      // inverse 1/det.
      const Rational minor = n == 1 ? Rational(1) : Leibniz(a, rows, columns);
      inverse[i][j] = ((i + j) % 2 ? -minor : minor) / det;
    }
  }
  return inverse;
}

// Multiplies |k| times by the matrix, or by its inverse for a negative k. k = 0 runs no step and
// leaves the identity, without asking for an inverse.
Values Power(const Values& a, int k) {
  Values p = Identity(static_cast<int>(a.size()));
  const Values factor = k < 0 ? Inverse(a) : a;
  for (int i = 0; i < std::abs(k); ++i) p = Times(p, factor);
  return p;
}

// ExactMatrix counts its rows and columns from 1, Values from 0, hence the shifts here and in
// ToValues. The first row sets the width, so the rows must be of equal length; no rows give a 0 ×
// 0 matrix.
ExactMatrix ToMatrix(const Values& v) {
  ExactMatrix m(static_cast<int>(v.size()), v.empty() ? 0 : static_cast<int>(v[0].size()));
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c) m(r, c) = v[r - 1][c - 1];
  return m;
}

// A matrix without rows, the form in which an equation without a unique solution comes back, gives
// empty Values.
Values ToValues(const ExactMatrix& m) {
  Values v(static_cast<std::size_t>(m.Rows()), std::vector<Rational>(static_cast<std::size_t>(m.Columns())));
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c) v[r - 1][c - 1] = m(r, c);
  return v;
}

// Matrices are compared as text so that a failed check prints both in full. The "; " after each
// row keeps the shape in the text: {{1, 2}} is "1 2 ; " while {{1}, {2}} is "1 ; 2 ; ".
std::string Written(const Values& v) {
  std::string text;
  for (const auto& row : v) {
    for (const Rational& x : row) text += core::ExactText(x) + " ";
    text += "; ";
  }
  return text;
}

// The cases rely on two properties of this pair. Both have an inverse (the determinants are -2 and
// 1/2), which the negative powers and the equations need. They do not commute: AB begins with -2
// and BA with 3/2, so factors multiplied in the wrong order show.
const Values kA = {{1, 2}, {3, 4}};
const Values kB = {{0, Rational(1, 2)}, {-1, 3}};

// ---------------------------------------------------------------------------
// Values.

struct ValueCase {
  const char* text;
  // A function, not a value, so the expected side is computed while its own test runs and not
  // while the cases are being registered.
  std::function<std::variant<Rational, Values>()> expected;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of ValueCase; a
// failing case is then shown by its typed text.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.text; }

// Has the same name as core::ExpressionValue, which is why the test body writes the core type with
// its namespace.
class ExpressionValue : public testing::TestWithParam<ValueCase> {};

// The kind of the result, number or matrix, is asserted before its value: a failed ASSERT leaves
// the test, so std::get is not reached with the wrong alternative, where it would throw.
TEST_P(ExpressionValue, IsWhatTheTestComputes) {
  const ValueCase& c = GetParam();
  const core::ExpressionValue value = core::EvaluateExpression(c.text, ToMatrix(kA), ToMatrix(kB));
  const auto expected = c.expected();
  if (std::holds_alternative<Rational>(expected)) {
    ASSERT_TRUE(std::holds_alternative<Rational>(value));
    EXPECT_EQ(std::get<Rational>(value), std::get<Rational>(expected));
  } else {
    ASSERT_TRUE(std::holds_alternative<ExactMatrix>(value));
    EXPECT_EQ(Written(ToValues(std::get<ExactMatrix>(value))), Written(std::get<Values>(expected)));
  }
}

using V = std::variant<Rational, Values>;

// The expected sides also fix how a text is read. A power binds tighter than a leading minus, so
// -A^2 is -(A^2) and -2^2 + (-2)^2 is -4 + 4 = 0; -1/3A is the fraction -1/3 times A; letters side
// by side multiply. Constants are worked out by hand: det(A) is -2, so det(A^2) is 4, and tr(A) +
// rang(B) - 1/2 is 5 + 2 - 1/2 = 13/2.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ExpressionValue,
    testing::Values(
        ValueCase{"2A - 3B^T", [] { return V(Plus(Times(2, kA), Transposed(kB), -3)); }},
        // The Russian layout's letters, "−" and "ᵀ".
        ValueCase{"2А − 3Вᵀ", [] { return V(Plus(Times(2, kA), Transposed(kB), -3)); }},
        ValueCase{"a^3", [] { return V(Times(Times(kA, kA), kA)); }},
        ValueCase{"AB - BA", [] { return V(Plus(Times(kA, kB), Times(kB, kA), -1)); }},
        ValueCase{"A^2 - 3*A + 2*E", [] { return V(Plus(Plus(Times(kA, kA), kA, -3), Identity(2), 2)); }},
        ValueCase{"A^2 - 3A + 2E", [] { return V(Plus(Plus(Times(kA, kA), kA, -3), Identity(2), 2)); }},
        ValueCase{"2(A+B)", [] { return V(Times(2, Plus(kA, kB))); }},
        ValueCase{"det(A)*B", [] { return V(Times(-2, kB)); }},
        ValueCase{"-A^2", [] { return V(Times(-1, Times(kA, kA))); }},
        ValueCase{"2^3*A", [] { return V(Times(8, kA)); }},
        ValueCase{"0,5A + 1/2*B - 0.25*E",
                  [] {
                    // The typed text mixes a decimal comma, a fraction and a decimal point; all
                    // three must come out as exact fractions, 1/2, 1/2 and 1/4.
                    return V(Plus(Plus(Times(Rational(1, 2), kA), kB, Rational(1, 2)), Identity(2),
                                  Rational(-1, 4)));
                  }},
        ValueCase{"-1/3A", [] { return V(Times(Rational(-1, 3), kA)); }},
        ValueCase{"(A - 2E)^T*B", [] { return V(Times(Transposed(Plus(kA, Identity(2), -2)), kB)); }},
        ValueCase{"A^0", [] { return V(Identity(2)); }},
        ValueCase{"A^1 + E*A*E", [] { return V(Times(2, kA)); }},
        ValueCase{"A^-1", [] { return V(Inverse(kA)); }}, ValueCase{"A^-2", [] { return V(Power(kA, -2)); }},
        ValueCase{"A⁻¹·B", [] { return V(Times(Inverse(kA), kB)); }},
        ValueCase{"A^(-3)×B", [] { return V(Times(Power(kA, -3), kB)); }},
        ValueCase{"A² + A³", [] { return V(Plus(Power(kA, 2), Power(kA, 3))); }},
        ValueCase{"(A+B)^2", [] { return V(Power(Plus(kA, kB), 2)); }},
        ValueCase{"A^20", [] { return V(Power(kA, 20)); }},
        ValueCase{"(A^T)^-1 - (A^-1)^T", [] { return V(Times(0, kA)); }},
        ValueCase{"A - -B", [] { return V(Plus(kA, kB)); }},
        ValueCase{"det(A^2)", [] { return V(Rational(4)); }},
        ValueCase{"tr(A) + rang(B) - 1/2", [] { return V(Rational(13, 2)); }},
        ValueCase{"-2^2 + (-2)^2", [] { return V(Rational(0)); }},
        ValueCase{"det(B)*det(B^-1)", [] { return V(Rational(1)); }},
        ValueCase{"2^-1", [] { return V(Rational(1, 2)); }}));

// ---------------------------------------------------------------------------
// Equations: X put back.

struct EquationCase {
  const char* text;
  // What the text calls A and B. The functions below name their matrices themselves, so a change
  // here has to be repeated there.
  Values a;
  Values b;
  // P*X*Q = R as the test computes P, Q (empty where absent) and R.
  std::function<Values(const Values& x)> left;
  std::function<Values()> right;
};

void PrintTo(const EquationCase& c, std::ostream* os) { *os << c.text; }

class ExpressionEquation : public testing::TestWithParam<EquationCase> {};

// Checks X by substitution, so no case has to state X itself. This settles the answer because each
// case has a single solution: whatever satisfies the equation is that X.
TEST_P(ExpressionEquation, XPutBackGivesTheRightSide) {
  const EquationCase& c = GetParam();
  const core::ExpressionValue value = core::EvaluateExpression(c.text, ToMatrix(c.a), ToMatrix(c.b));
  ASSERT_TRUE(std::holds_alternative<ExactMatrix>(value));
  const ExactMatrix& x = std::get<ExactMatrix>(value);
  // An equation without a unique solution gives a matrix with no rows. The test has to stop here
  // then, since Times reads the first row of its right factor.
  ASSERT_GT(x.Rows(), 0) << "no unique solution read";
  EXPECT_EQ(Written(c.left(ToValues(x))), Written(c.right()));
}

// A 3 × 2 of full column rank: A*X = B by Gauss; its transpose for X*A = B.
const Values kTall = {{1, 0}, {0, 1}, {1, 1}};
// {{1, 0, 1}, {0, 1, 1}}, of full row rank, so X*A = B has at most one X. It is computed from
// kTall and must stay below it, as constants of one file are initialized from top to bottom.
const Values kWide = Transposed(kTall);

// X is unique in each case: kA and kB have inverses, A - 2E = {{-1, 2}, {3, 2}} has the
// determinant -8, and kTall and kWide have rank 2. One case is typed in Cyrillic letters, which
// must be read as X, A and B.
INSTANTIATE_TEST_SUITE_P(
    Equations, ExpressionEquation,
    testing::Values(
        EquationCase{"A*X = B", kA, kB, [](const Values& x) { return Times(kA, x); }, [] { return kB; }},
        EquationCase{"X*A = B", kA, kB, [](const Values& x) { return Times(x, kA); }, [] { return kB; }},
        EquationCase{"A*X*B = E", kA, kB, [](const Values& x) { return Times(Times(kA, x), kB); },
                     [] { return Identity(2); }},
        EquationCase{"(A - 2E)*X = B^T", kA, kB,
                     [](const Values& x) { return Times(Plus(kA, Identity(2), -2), x); },
                     [] { return Transposed(kB); }},
        EquationCase{"ХА = 2В", kA, kB, [](const Values& x) { return Times(x, kA); },
                     [] { return Times(2, kB); }},
        // No inverse: A is not square, Gauss solves it.
        EquationCase{"A*X = B", kTall, Times(kTall, Values{{2, -1}, {1, 3}}),
                     [](const Values& x) { return Times(kTall, x); },
                     [] {
                       // Three equations for two unknowns have a solution only for a fitting B, so
                       // B is made as A times a chosen X: its rows are (2, -1), (1, 3) and their
                       // sum (3, 2).
                       return Times(kTall, Values{{2, -1}, {1, 3}});
                     }},
        EquationCase{"A*X = B", kTall, Times(kTall, Values{{2}, {Rational(1, 3)}}),
                     [](const Values& x) { return Times(kTall, x); },
                     [] {
                       // The same with a single column, where B is 2, 1/3 and their sum 7/3.
                       return Times(kTall, Values{{2}, {Rational(1, 3)}});
                     }},
        // X*A = B through the transposes.
        EquationCase{"X*A = B", kWide, Times(Values{{2, -1}, {0, 5}}, kWide),
                     [](const Values& x) { return Times(x, kWide); },
                     [] {
                       // Here the chosen X stands on the left, and the third column of B is the
                       // sum of the first two: (2, -1, 1) and (0, 5, 5).
                       return Times(Values{{2, -1}, {0, 5}}, kWide);
                     }},
        EquationCase{"X*A = B", kWide, Times(Values{{Rational(-1, 2), 4}}, kWide),
                     [](const Values& x) { return Times(x, kWide); },
                     [] {
                       // A single row, (-1/2, 4, 7/2): X is 1 × 2, so it is not square either.
                       return Times(Values{{Rational(-1, 2), 4}}, kWide);
                     }}));

// A singular A: its inverse's steps say why there is none, and Gauss
// solves A*X = B as A*X=B does, here a family of solutions.
TEST(ExpressionEquationBySingular, GaussSolvesItAsAXBDoes) {
  // The second row of A is twice the first, and 6 is twice 3, so both equations say x1 + 2*x2 = 3
  // and one unknown stays free.
  const ExactMatrix a = ToMatrix({{1, 2}, {2, 4}}), b = ToMatrix({{3}, {6}});
  std::vector<std::string> lines;
  for (const std::string& line : core::WriteText(core::ExpressionSteps("A*X = B", a, b, ',')))
    lines.push_back(line);
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("det A = 0: матрица вырожденная."));
  EXPECT_TRUE(has("Обратной к A нет (определитель равен 0): решаем методом Гаусса, как A*X=B."));
  EXPECT_TRUE(has("Ответ: бесконечно много решений"));
  // The listing holds both the attempt at an inverse and the solution by Gauss, and between them
  // they may state the answer once.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Ответ:", 0) == 0; }),
            1);
  // The value has no room for a family of solutions, so it comes back without rows, which
  // XPutBackGivesTheRightSide relies on to tell such a case.
  EXPECT_EQ(std::get<ExactMatrix>(core::EvaluateExpression("A*X = B", a, b)).Rows(), 0);
}

// X*A = B with a singular A, solved through the transposes: the steps name
// X^T's entries, the answer is X's own, with its entries' names (x21 of
// X^T is x12 of X), and ends the listing; without a solution it names the
// equation as typed.
TEST(ExpressionEquationBySingular, XTimesAAnswersForXNotItsTranspose) {
  const ExactMatrix a = ToMatrix({{1, 2}, {2, 4}});
  // Returns the listing from its first answer line to its end, so comparing the result also shows
  // that nothing follows the answer. Without an answer line the result is empty and the comparison
  // fails.
  const auto answerOf = [&](const Values& b) {
    std::vector<std::string> lines;
    for (const std::string& line : core::WriteText(core::ExpressionSteps("X*A = B", a, ToMatrix(b), ',')))
      lines.push_back(line);
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("Ответ:", 0) == 0; });
    return std::vector<std::string>(at, lines.end());
  };
  // Rows (1 - 2s, s) and (3 - 2t, t): each row times A gives B's row.
  EXPECT_EQ(answerOf({{1, 2}, {3, 6}}),
            (std::vector<std::string>{"Ответ: бесконечно много решений", "X =", "1 - 2*x12  x12",
                                      "3 - 2*x22  x22", "x12, x22 — свободные неизвестные, любые числа"}));
  // The second row of X would need x21 + 2*x22 = 3 and 2*x21 + 4*x22 = 5, but twice the first is
  // 6. The first row still has solutions; one contradictory row is enough to refuse the whole
  // equation, and the listing names it as b2.
  EXPECT_EQ(answerOf({{1, 2}, {3, 5}}), (std::vector<std::string>{"Ответ: уравнение X*A = B решений не имеет",
                                                                  "система A|b2 несовместна"}));
}

// ---------------------------------------------------------------------------
// Wrong texts: each message, at its place.

struct WrongCase {
  // An owned string, unlike the message, because the last case builds its text of 201 letters at
  // run time and a pointer into that temporary would outlive it.
  std::string text;
  const char* message;
};

void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.text; }

class WrongExpression : public testing::TestWithParam<WrongCase> {};

TEST_P(WrongExpression, IsRefusedInWordsAtItsPlace) {
  const WrongCase& c = GetParam();
  // A 3 × 2, B 3 × 3 and singular.
  const ExactMatrix a = ToMatrix({{1, 2}, {3, 4}, {5, 6}});
  // The second row is twice the first, so the determinant is 0 and the cases that need B's inverse
  // are refused. Its 3 rows do not fit the 2 columns of A, which gives the cases about sizes.
  const ExactMatrix b = ToMatrix({{1, 2, 3}, {2, 4, 6}, {0, 1, 1}});
  try {
    // ADD_FAILURE is reached when nothing was thrown. An exception of another type is not caught
    // here, and GoogleTest reports it as a failure of the case.
    core::ExpressionSteps(c.text, a, b, ',');
    ADD_FAILURE() << "no error for " << c.text;
  } catch (const CalcError& e) {
    // The whole message is compared, place included; turning what() into a string makes this a
    // comparison of characters and not of pointers.
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

// Places count characters from 1, spaces included: in "A + * B" the star is the fifth. A text that
// breaks off is refused one past its end, so "A+B+" with its 4 characters names place 5, while an
// unclosed bracket is named where it opens. The byte \xff is no valid UTF-8 and is shown as the
// replacement character. In "1e5" the letter is not an exponent, so the refusal falls on the 5 as
// a factor without an operator.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrongExpression,
    testing::Values(
        WrongCase{"A + * B", "Выражение, знак 5: после «+» ожидается матрица или число."},
        WrongCase{"A+B+", "Выражение, знак 5: после «+» ожидается матрица или число."},
        WrongCase{"*A", "Выражение, знак 1: в начале ожидается матрица или число."},
        WrongCase{"2C", "Выражение: неизвестная буква «C»."},
        WrongCase{"2Д", "Выражение: неизвестная буква «Д»."},
        WrongCase{"A#", "Выражение, знак 2: непонятный знак «#»."},
        WrongCase{"A+\xff", "Выражение, знак 3: непонятный знак «\uFFFD»."},
        WrongCase{"A^2 3A", "Выражение, знак 5: перед «3» нет знака действия: нужен «+», «-» или «*»."},
        WrongCase{"(A+B", "Выражение, знак 1: скобка «(» не закрыта."},
        WrongCase{"A+B)", "Выражение, знак 4: лишняя скобка «)»."},
        WrongCase{"A^21", "Выражение, знак 3: показатель степени 21 вне пределов: целое число от -20 до 20."},
        WrongCase{"A^-99999999999",
                  "Выражение, знак 3: показатель степени -99999999999 вне пределов: целое "
                  "число от -20 до 20."},
        WrongCase{"A^", "Выражение, знак 3: после «^» ожидается показатель: целое число от -20 до 20 или T."},
        WrongCase{"A^1,5", "Выражение, знак 4: перед «,5» нет знака действия: нужен «+», «-» или «*»."},
        // A power of powers refused before its numbers pass 20,000 characters,
        // not computed for hours.
        WrongCase{"(((3^20)^20)^20)^20",
                  "Выражение: (((3^20)^20)^20)^20: в степени получились бы числа длиннее 20000 знаков."},
        WrongCase{"((((2/3)^20)^20)^20)^20*A",
                  "Выражение: ((((2/3)^20)^20)^20)^20: в степени получились бы числа длиннее 20000 знаков."},
        WrongCase{"A/2", "Выражение, знак 2: делить можно только число на число: дробь пишется p/q."},
        WrongCase{"1/0*A", "Выражение, знак 3: деление на ноль."},
        WrongCase{"1,2,3A", "Выражение, знак 4: в числе «1,2,» два разделителя."},
        WrongCase{"1e5", "Выражение, знак 3: перед «5» нет знака действия: нужен «+», «-» или «*»."},
        WrongCase{"det A", "Выражение, знак 5: после «det» ожидается «(»."},
        WrongCase{"A = B = E", "Выражение, знак 7: второй знак «=»: уравнение бывает одно."},
        WrongCase{"A*B", "Выражение: A (3 × 2) и B (3 × 3) нельзя перемножить: у A 2 столбца, у B 3 строки."},
        WrongCase{"A^T*A*B",
                  "Выражение: A^T*A (2 × 2) и B (3 × 3) нельзя перемножить: у A^T*A 2 столбца, у B 3 "
                  "строки."},
        WrongCase{"A + B", "Выражение: A (3 × 2) и B (3 × 3) нельзя сложить: у них разные размеры."},
        WrongCase{"A + 1",
                  "Выражение: складывать матрицу и число 1 нельзя; число на диагонали пишется с E: 1*E."},
        WrongCase{"A - 2E", "Выражение: A (3 × 2) и E нельзя вычесть одну из другой: E квадратная, а A нет."},
        WrongCase{"A^2", "Выражение: A (3 × 2) нельзя возвести в степень: матрица не квадратная."},
        WrongCase{"B^-1", "Выражение: обратной матрицы к B нет: её определитель равен 0."},
        WrongCase{"det(A)",
                  "Выражение: det(A): определитель есть только у квадратной матрицы, а A (3 × 2) не "
                  "квадратная."},
        WrongCase{"det(2)", "Выражение: det(2): в скобках нужна матрица, а 2 — число."},
        WrongCase{"2E", "Выражение: размер E не из чего узнать: рядом с ней нет матрицы."},
        WrongCase{"tr(E)", "Выражение: размер E не из чего узнать: рядом с ней нет матрицы."},
        WrongCase{"2^T", "Выражение: ^T — у матрицы, а 2 — число."},
        WrongCase{"0^-1", "Выражение: 0^-1: деление на ноль."},
        WrongCase{"X + A",
                  "Выражение: X — неизвестная матрица, она стоит только в уравнении: A*X = B, X*A = B."},
        WrongCase{"A = B",
                  "Выражение: в уравнении неизвестная X стоит слева один раз, умноженная не больше чем "
                  "на одно выражение с каждой стороны: A*X = B, X*A = B, A*X*B = E."},
        WrongCase{"X^2 = B",
                  "Выражение: в уравнении неизвестная X стоит слева один раз, умноженная не больше "
                  "чем на одно выражение с каждой стороны: A*X = B, X*A = B, A*X*B = E."},
        WrongCase{"A*X = X",
                  "Выражение: в уравнении неизвестная X стоит слева один раз, умноженная не больше "
                  "чем на одно выражение с каждой стороны: A*X = B, X*A = B, A*X*B = E."},
        WrongCase{"B*X*B = B",
                  "Выражение: обратной матрицы к B нет: её определитель равен 0; уравнение "
                  "B*X*B = B так не решить."},
        WrongCase{"A^T*X*B = E",
                  "Выражение: в A^T*X*B = E матрица E квадратная, а у A^T 2 строки, у B 3 "
                  "столбца."},
        WrongCase{std::string(201, 'A'), "Выражение длиннее 200 знаков: в нём 201."}));

// Two hundred characters are read, Cyrillic ones counted as one each.
TEST(ExpressionLength, TwoHundredCharactersAreRead) {
  // One letter, 99 times a plus and a letter, and the closing space make 1 + 198 + 1 = 200
  // characters. Each Cyrillic letter takes two bytes, so the text is 300 bytes long and would be
  // refused if bytes were counted.
  std::string text = "А";
  for (int i = 0; i < 99; ++i) text += "+А";
  text += " ";
  EXPECT_TRUE(
      std::holds_alternative<ExactMatrix>(core::EvaluateExpression(text, ToMatrix(kA), ToMatrix(kB))));
}

// Powers of powers grow past any listing: the run ends soon, with the
// line that says the listing is too long or, before that, the refusal of
// a power whose numbers would be too long to compute, not after computing
// numbers of millions of digits.
TEST(ExpressionLength, PowersPastTheListingsBoundEndItSoon) {
  // Five nested powers make the exponent 20^5 = 3,200,000, once for a matrix and once for a
  // number; 2 to that power alone has close to a million digits.
  for (const char* text : {"((((A^20)^20)^20)^20)^20", "((((2^20)^20)^20)^20)^20*A"}) {
    FakeWindow w({{"2", "-1"}, {"1/3", "1"}}, {{"0"}});
    w.operation = -1;
    w.typed = text;
    core::Calculator calc(',');
    core::AnswerText answer;
    // The steady clock does not jump when the system time is set, so the difference is the time of
    // the run.
    const auto start = std::chrono::steady_clock::now();
    // Both endings pass: the one line in place of the listing, or the refusal by exception. The
    // time is checked after either of them.
    try {
      calc.Button1Click(w, answer);
      EXPECT_EQ(answer.Text(), core::kTooLongLine) << text;
    } catch (const core::CalcError& e) {
      EXPECT_NE(std::string(e.what()).find("в степени получились бы числа длиннее 20000 знаков."),
                std::string::npos)
          << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << text;
  }
}

// Any text of the grammar's pieces is read to a value or refused in words:
// never another failure.
TEST(ExpressionText, RandomTextsAreComputedOrRefusedInWords) {
  // Pieces of the grammar instead of random bytes, so that a fair share of the texts can be
  // computed. Letters in Cyrillic and superscripts are among them because they take several bytes
  // each.
  const std::vector<std::string> pieces = {"A",     "B",   "E",  "X",   "2",  "1/3", "0,5", "0", "+", "-",
                                           "*",     "^",   "^T", "^-1", "^2", "(",   ")",   "=", " ", "det(",
                                           "rang(", "tr(", "·",  "ᵀ",   "²",  "⁻¹",  "С",   "/", ",", "х"};
  // With a fixed seed each run tries the same texts. The standard fixes the engine's numbers but
  // not those of its distributions, so the remainders taken below keep the texts the same with
  // each library.
  std::mt19937 random(36);
  const ExactMatrix a = ToMatrix(kA), singular = ToMatrix({{1, 2}, {2, 4}});
  int computed = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int n = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < n; ++k) text += pieces[random() % pieces.size()];
    try {
      // B alternates between a matrix with an inverse and a singular one, so inverses and
      // equations in B meet both outcomes.
      core::ExpressionSteps(text, a, i % 2 ? a : singular, ',');
      ++computed;
    } catch (const CalcError& e) {
      // rfind from position 0 asks whether the message starts with the word, which shows that the
      // refusal speaks about the expression.
      EXPECT_EQ(std::string(e.what()).rfind("Выражение", 0), 0u) << text << ": " << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << text << ": " << e.what();
    }
  }
  // Without this floor the test would also pass if each text were refused.
  EXPECT_GT(computed, 300);
}

// The window greys the second matrix while the text does not name it.
TEST(ExpressionReads, TheSecondMatrixOnlyWhereItIsNamed) {
  // The question is asked while the text is still being typed, so it has to be answered for
  // unfinished texts too: "2A - 3B^" already names B, and "det(A) + tr(A" with its open bracket
  // does not. Small and Cyrillic letters count as well.
  EXPECT_TRUE(core::ExpressionReads("2A - 3B^T", 'B'));
  EXPECT_TRUE(core::ExpressionReads("вᵀ", 'B'));
  EXPECT_TRUE(core::ExpressionReads("2A - 3B^", 'B'));
  EXPECT_FALSE(core::ExpressionReads("A^2 - 3A + 2E", 'B'));
  EXPECT_FALSE(core::ExpressionReads("det(A) + tr(A", 'B'));
  EXPECT_FALSE(core::ExpressionReads("det(B)", 'A'));
}

// ---------------------------------------------------------------------------
// The replay of an expression's listing: each intermediate ("2*A:",
// "A^3 = A^2*A:", "2*A - 3*B^T:") recomputed here from the matrices its
// name is made of, as they were written before it, entry by entry, and
// compared with each entry line and with the matrix written under its
// name. Knows nothing of how the core writes it but the listing's look.

std::string FactorOf(const Rational& v) {
  // A factor is bracketed when it is negative or a fraction: 3 stays "3", -2 becomes "(-2)" and
  // 1/3 becomes "(1/3)".
  const std::string t = core::ExactText(v);
  return v < 0 || denominator(v) != 1 ? "(" + t + ")" : t;
}
// In a sum a fraction stands bare and a negative number is bracketed: "1/2", but "(-3)".
std::string SummandOf(const Rational& v) {
  const std::string t = core::ExactText(v);
  return v < 0 ? "(" + t + ")" : t;
}

// The numbers of a matrix row, or nothing if the line is something else. This is how the replay
// finds where a matrix ends, so a blank line must not count as an empty row.
std::optional<std::vector<Rational>> RowOf(const std::string& line) {
  std::vector<Rational> row;
  for (const std::string& w : Words(line)) {
    // A lone "-" or "/" passes the test of characters but is no number, and ReadExact could not
    // read it.
    if (w.find_first_not_of("-0123456789/") != std::string::npos || w == "-" || w == "/") return std::nullopt;
    row.push_back(ReadExact(w));
  }
  if (row.empty()) return std::nullopt;
  return row;
}

// "(A + B)" is "A + B".
std::string Unbracketed(std::string name) {
  // Repeats while one pair encloses the whole name, so "((A))" becomes "A".
  while (name.size() > 1 && name.front() == '(' && name.back() == ')') {
    int depth = 0;
    bool outer = true;
    // The last character is left out of the count. If the depth falls to 0 before it, the first
    // bracket closes early and the two ends are no pair: "(A)*(B)" reaches 0 at its third
    // character and stays as it is.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
      depth += name[i] == '(' ? 1 : name[i] == ')' ? -1 : 0;
      if (depth == 0) outer = false;
    }
    if (!outer) break;
    name = name.substr(1, name.size() - 2);
  }
  return name;
}

// The last operator outside brackets: " + ", " - ", then "*".
struct Split {
  // '+', '-' or '*'; 'n' for a leading minus, which has no left part; 0 when the name has no
  // operator to split at.
  char op = 0;
  std::string left, right;
};
// Sums are looked for before products, so the split falls on the operation done last: "2*A -
// 3*B^T" gives "2*A" and "3*B^T". The scan runs from the right because operators of equal rank
// work from the left: "A^2 - 3*A + 2*E" gives "A^2 - 3*A" and "2*E".
Split SplitName(const std::string& name) {
  for (const std::string op : {" + ", " - ", "*"}) {
    int depth = 0;
    for (std::size_t i = name.size(); i-- > 0;) {
      // Read from the right, a closing bracket comes first and so opens a level.
      depth += name[i] == ')' ? 1 : name[i] == '(' ? -1 : 0;
      if (depth == 0 && name.compare(i, op.size(), op) == 0 && i > 0)
        return {op == "*" ? '*' : op[1], name.substr(0, i), name.substr(i + op.size())};
    }
  }
  // Reached when no operator has two sides, so "-A" is a change of sign, while "-A*B" has already
  // been split at its star.
  if (!name.empty() && name[0] == '-') return {'n', "", name.substr(1)};
  return {};
}

struct ExpressionReplay {
  // Empty when the listing holds.
  std::vector<std::string> faults;
  // Counts the headings whose entries were gone through, faulty or not. The tests require it to be
  // large enough, because a listing in which no heading is recognized has no faults either.
  int intermediates = 0;
};

// Goes through the listing once. A line "N =" files the matrix below it under its name; a heading
// is recomputed from matrices filed so far, so an intermediate used before it was written is a
// fault. The matrices are filed as written, not as recomputed, so each step is judged on the
// numbers a reader sees.
ExpressionReplay ReplayExpression(const std::vector<std::string>& lines) {
  ExpressionReplay out;
  std::map<std::string, Values> named;
  // Collects rows until a line that is no row or has another length than the first.
  const auto rowsAfter = [&](std::size_t at) {
    Values m;
    for (std::size_t i = at + 1; i < lines.size(); ++i) {
      const auto row = RowOf(lines[i]);
      if (!row || (!m.empty() && row->size() != m[0].size())) break;
      m.push_back(*row);
    }
    return m;
  };
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const std::string& line = lines[at];
    const std::string where = "line " + std::to_string(at + 1) + ": ";
    // The final answer may also end in " =", but its line begins with the answer's own word and is
    // not the name of an operand.
    if (line.size() > 2 && line.compare(line.size() - 2, 2, " =") == 0 && line.rfind("Ответ:", 0) != 0) {
      named[line.substr(0, line.size() - 2)] = rowsAfter(at);
      continue;
    }
    // Lines that end in a colon but announce no entries: the expression's own line, the check and
    // the transformations of an equation.
    if (line.empty() || line.back() != ':' || line.rfind("Выражение", 0) == 0 || line == "Проверка:" ||
        line.find(" ⇔ ") != std::string::npos)
      continue;
    // A heading: "N:" or "N = L*R:".
    const std::string heading = line.substr(0, line.size() - 1);
    // "A^3 = A^2*A" files its result under "A^3" but is computed from the right side, as the name
    // alone does not tell the factors. A heading such as "2*A" is both name and computation.
    const std::size_t equals = heading.find(" = ");
    const std::string name = equals == std::string::npos ? heading : heading.substr(0, equals);
    const Split split = SplitName(equals == std::string::npos ? heading : heading.substr(equals + 3));
    if (!split.op) continue;
    // Null for a part that is not a matrix written so far, such as the 2 of "2*A". Brackets are
    // removed first because "(A + B)" as a factor was written under "A + B".
    const auto matrix = [&](const std::string& n) -> const Values* {
      const auto it = named.find(Unbracketed(n));
      return it == named.end() ? nullptr : &it->second;
    };
    const Values* l = matrix(split.left);
    const Values* r = matrix(split.right);
    // The entry lines, up to the matrix under the intermediate's name.
    std::size_t end = at + 1;
    while (end < lines.size() && lines[end] != name + " =") ++end;
    if (end == lines.size()) {
      out.faults.push_back(where + "no matrix " + name + " after its entries");
      continue;
    }
    // The shape of the written matrix sets how many entry lines are expected, row by row from c11.
    const Values written = rowsAfter(end);
    std::size_t entry = at + 1;
    // Cleared when the parts are missing, which ends both loops and leaves one fault for the
    // heading instead of one for each entry.
    bool known = true;
    for (std::size_t i = 0; known && i < written.size(); ++i) {
      for (std::size_t j = 0; known && j < written[i].size(); ++j, ++entry) {
        std::string expected = "c" + std::to_string(i + 1) + std::to_string(j + 1) + " = ";
        Rational v = 0;
        if (split.op == 'n' && r) {
          v = -(*r)[i][j];
          expected += "-" + SummandOf((*r)[i][j]);
        } else if ((split.op == '+' || split.op == '-') && l && r) {
          v = split.op == '+' ? Rational((*l)[i][j] + (*r)[i][j]) : Rational((*l)[i][j] - (*r)[i][j]);
          expected += SummandOf((*l)[i][j]) + " " + split.op + " " + SummandOf((*r)[i][j]);
        } else if (split.op == '*' && l && r) {
          // The rows of the right factor are the terms of the sum. Zero terms are expected in the
          // line too, none is skipped.
          for (std::size_t k = 0; k < r->size(); ++k) {
            if (k > 0) expected += " + ";
            expected += FactorOf((*l)[i][k]) + "*" + FactorOf((*r)[k][j]);
            v += (*l)[i][k] * (*r)[k][j];
          }
        } else if (split.op == '*' && (l || r)) {
          // A number times a matrix: the number as the first entry line
          // writes it, the same in every entry.
          const std::string& first = lines[at + 1];
          // The first entry line starts with "c11 = ", 6 characters, so a number on the left
          // begins at position 6: "c11 = 3*1 = 3" gives "3". With the matrix on the left, the
          // number stands between the last star and the " = " after it.
          const std::size_t star = l ? first.rfind('*') : first.find('*', 6);
          const std::string k =
              l ? first.substr(star + 1, first.find(" = ", star) - star - 1) : first.substr(6, star - 6);
          // The number is taken from the line because the name may hold something like det(A),
          // which ReadExact cannot read. A negative or fractional one stands in brackets there,
          // hence Unbracketed.
          const Rational kv = ReadExact(Unbracketed(k));
          v = kv * (l ? (*l)[i][j] : (*r)[i][j]);
          expected += l ? FactorOf((*l)[i][j]) + "*" + k : k + "*" + FactorOf((*r)[i][j]);
        } else {
          out.faults.push_back(where + "the parts of " + heading + " were not written before it");
          known = false;
          break;
        }
        expected += " = " + core::ExactText(v);
        // The bound is tested first, so a missing line is reported as an empty one and not read
        // from the matrix below. The whole text is compared, which covers the terms as well as the
        // result.
        if (entry >= end || lines[entry] != expected)
          out.faults.push_back("line " + std::to_string(entry + 1) + ": written \"" +
                               (entry < end ? lines[entry] : "") + "\", expected \"" + expected + "\"");
        // Checked apart from the entry line: the line may be right and the matrix under it wrong.
        if (written[i][j] != v) out.faults.push_back(where + name + " written with another entry");
      }
    }
    if (!known) continue;
    // Each entry has used up one line, so the count must now stand exactly at the matrix's name.
    if (entry != end) out.faults.push_back(where + "lines between the entries and " + name);
    ++out.intermediates;
  }
  return out;
}

// One text of all faults, so that comparing it with "" prints them when the check fails.
std::string FaultsOf(const ExpressionReplay& r) {
  std::string text;
  for (const std::string& f : r.faults) text += f + "\n";
  return text;
}

// ---------------------------------------------------------------------------
// The listings of a run on cells, the expression typed in (their golden
// files are GoldenListingsTest.cpp's), replayed.

// Every intermediate of the golden listings replayed, and of listings of
// random matrices; a wrong entry or a wrong matrix is caught.
TEST(ExpressionReplayTest, EveryIntermediateOfTheGoldenListingsHolds) {
  for (const char* name : {"expression_2a_minus_3bt", "expression_polynomial", "expression_det_times_b",
                           "expression_x_times_a"}) {
    const ExpressionReplay r =
        ReplayExpression(SplitLines(ReadFile(std::string(LORVENA_GOLDEN_DIR) + "/" + name + ".txt")));
    EXPECT_EQ(FaultsOf(r), "") << name;
    // A golden file that cannot be opened is read as an empty text, which has no faults; this
    // check makes it fail.
    EXPECT_GT(r.intermediates, 0) << name;
  }
}

TEST(ExpressionReplayTest, EveryIntermediateOfRandomListingsHolds) {
  std::mt19937 random(2036);
  // Each text fits any two square matrices of one size and none needs an inverse, so no random
  // pair, singular ones included, can be refused.
  const char* texts[] = {"2A - 3B^T",    "A^3 - AB", "AB - BA", "A^2 - 3A + 2E",
                         "-A + 1/2*B*A", "(A+B)^2",  "A*B^T*A", "det(A)*B - A"};
  int intermediates = 0;
  for (int n = 1; n <= 4; ++n) {
    for (const char* text : texts) {
      const RandomMatrix a = MakeRandom(random, n, n, 20), b = MakeRandom(random, n, n, 20);
      const core::Solution s = core::ExpressionSteps(text, ToMatrix(a.value), ToMatrix(b.value), ',');
      std::vector<std::string> lines;
      for (const std::string& line : core::WriteText(s)) lines.push_back(line);
      const ExpressionReplay r = ReplayExpression(lines);
      EXPECT_EQ(FaultsOf(r), "") << text << " " << n;
      intermediates += r.intermediates;
    }
  }
  // 4 sizes times 8 texts are 32 listings, so this asks for more than two intermediates in each on
  // average.
  EXPECT_GT(intermediates, 80);
}

// Tests the replay itself: one number is changed in an entry line and, separately, one in a
// matrix, and each change must be reported in its own words.
TEST(ExpressionReplayTest, AWrongEntryOrMatrixIsCaught) {
  std::vector<std::string> lines =
      SplitLines(ReadFile(std::string(LORVENA_GOLDEN_DIR) + "/expression_polynomial.txt"));
  const auto at = std::find(lines.begin(), lines.end(), "c12 = 3*2 = 6");
  // Stops the test if the golden listing no longer has this line, since the end iterator must not
  // be used below.
  ASSERT_NE(at, lines.end());
  std::vector<std::string> entry = lines, matrix = lines;
  // The position is carried over as an index, because the iterator belongs to lines and not to the
  // copy. The second entry is changed, not c11, from whose line the replay takes the multiplier 3.
  entry[at - lines.begin()] = "c12 = 3*2 = 5";
  const auto row = std::find(matrix.begin(), matrix.end(), "3   6");
  ASSERT_NE(row, matrix.end());
  *row = "3   7";
  // The line number is that of the entry in the golden file and moves with it when lines are added
  // above.
  EXPECT_NE(FaultsOf(ReplayExpression(entry)).find("line 16: written \"c12 = 3*2 = 5\""), std::string::npos)
      << FaultsOf(ReplayExpression(entry));
  EXPECT_NE(FaultsOf(ReplayExpression(matrix)).find("3*A written with another entry"), std::string::npos)
      << FaultsOf(ReplayExpression(matrix));
}

// A second matrix with a bad cell is not read when the expression does
// not name it; the first is, when it does.
TEST(ExpressionRun, ReadsOnlyTheMatricesItNames) {
  // The cell "x" is no number, so a run that read the second matrix would be refused; A^2 has to
  // give 4 in spite of it.
  FakeWindow w({{"2"}}, {{"x"}});
  w.operation = -1;
  w.typed = "A^2";
  core::Calculator calc(',');
  core::AnswerText answer;
  calc.Button1Click(w, answer);
  EXPECT_NE(answer.Text().find("Ответ: A^2 =\r\n4"), std::string::npos) << answer.Text();
  w.typed = "A^2 + B";
  // The same cells with B named: now the bad cell is read and the run is refused.
  EXPECT_THROW(calc.Button1Click(w, answer), CalcError);
  // Spaces alone are no expression: the empty answer, as with nothing chosen.
  w.cells["q11"] = "1";
  w.typed = "   ";
  calc.Button1Click(w, answer);
  // The same answer object held the listing of A^2 before, so an empty text also shows that the
  // run clears what was there.
  EXPECT_EQ(answer.Text(), "");
}

}  // namespace
