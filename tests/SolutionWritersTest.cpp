// The two writers of a solution fed the same hand-made solutions: the text
// listing line by line (with its matrix rows marked) and the LaTeX fragment
// compared with its golden form, so that both say the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "DeterminantParts.h"
#include "EntryDeterminant.h"
#include "ExactOperations.h"
#include "ExactTestKit.h"
#include "Solution.h"
#include "SolutionLatex.h"

using core::Chain;
using core::Expression;
using core::Factor;
using core::Phrase;
using core::Rational;
using core::Term;

namespace {

// Entries are listed row by row. The matrix counts rows and columns from 1 and the vector from 0,
// hence the index (r - 1) * columns + c - 1: in a 2 x 3 matrix, row 2, column 1 takes entry 3. The
// index is not checked, so the list must hold at least rows * columns values.
core::ExactMatrix Matrix(int rows, int columns, std::vector<Rational> entries) {
  core::ExactMatrix m(rows, columns);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) m(r, c) = entries[static_cast<std::size_t>((r - 1) * columns + c - 1)];
  return m;
}

// Runs the text writer and copies its lines into plain strings, so that gtest can compare and
// print them. Where `rows` is given, one flag a line is appended to it; the vector must come in
// empty for flag i to belong to line i.
std::vector<std::string> TextOf(const core::Solution& s, std::vector<bool>* rows = nullptr) {
  const core::Lines lines = core::WriteText(s);
  if (rows)
    for (std::size_t i = 0; i < lines.size(); ++i) rows->push_back(lines.IsMatrixRow(i));
  return {lines.begin(), lines.end()};
}

// A system of two equations, by hand: the augmented matrix, one step of
// two row operations, the verdict, the unknowns (one a fraction, with its
// decimal), the check with one failed equation, the answer.
TEST(SolutionWriters, ASystemReadsAlikeInTextAndInLatex) {
  core::Solution s;
  // The separator reaches the decimals of both writers: "0,5" in the text, "0{,}5" in LaTeX, where
  // the braces keep TeX from setting a space after the comma.
  s.separator = ',';
  // The last argument, 2, puts the bar after the second column: "0  2  |  1" in the text, the
  // column format cc|c in LaTeX.
  s.Show("A|b", Matrix(2, 3, {0, 2, 1, 3, 1, 2}), 2);
  core::RowSteps step;
  // The operations follow one another. The swap gives (3 1 2) and (0 2 1), the scaling makes the
  // second row (0 1 1/2), and the last takes it from the first: (3 0 3/2). The factor of
  // kAddMultiple is the one subtracted: 1 is written as "R1 = R1 - R2".
  step.operations = {{core::RowOperation::Kind::kSwap, 1, 2, 0},
                     {core::RowOperation::Kind::kScale, 2, 0, Rational(1, 2)},
                     {core::RowOperation::Kind::kAddMultiple, 1, 2, Rational(1)}};
  // The result is typed in beside the operations, so a change to either by hand must be carried
  // into the other. It needs its own bar as well, set on the next line.
  step.result = Matrix(2, 3, {3, 0, Rational(3, 2), 0, 1, Rational(1, 2)});
  step.bar = 2;
  s.Add(step);
  s.Say(Phrase::kUniqueSolution, {"rang A", "rang A|b", 2});
  // The closing `true` asks for a decimal after the exact value: 1/2 goes on as "~ 0,5". A whole
  // value gets none even so, as the chains ending in 8 and -3 in the next test show.
  s.Compute(Chain{"x1", {Expression::Value(Rational(1, 2))}, true});
  // The third member of a Term is its divisor: the text writes it after " / ", LaTeX makes the two
  // names a \frac.
  Expression quotient{Expression::Style::kWrittenOut,
                      {Term{false, {Factor::Name("det A_2")}, Factor::Name("det A")}}};
  s.Compute(Chain{"x2", {quotient, Expression::Value(Rational(-1, 4))}, true});
  s.BeginCheck();
  // Row 1 of the small matrix with the unknowns put in: 2*(1/2) + (-1)*3 = 1 - 3 = -2. The last
  // member is the value the equation should have had; since it is given, both writers close the
  // line with "≠ 5". The coefficients are not those of the system above; they are picked to miss.
  core::Computation failed{
      {core::Substitution(Matrix(1, 2, {2, -1}), 1, {Rational(1, 2), 3})}, false, Rational(5)};
  s.Add(failed);
  // The two writers part here: the text puts "Ответ: " and the sentence after it on one line,
  // while LaTeX gives the label a line to itself. The heading of the check stands alone in both.
  s.BeginAnswer();
  s.Say(Phrase::kOneSolutionAnswer);

  std::vector<bool> rows;
  EXPECT_EQ(TextOf(s, &rows), (std::vector<std::string>{
                                  "A|b =",
                                  "0  2  |  1",
                                  "3  1  |  2",
                                  "R1 <-> R2",
                                  "R2 = 1/2*R2",
                                  "R1 = R1 - R2",
                                  "3  0  |  3/2",
                                  "0  1  |  1/2",
                                  "rang A = rang A|b = 2: система совместна, решение единственное.",
                                  "x1 = 1/2 ~ 0,5",
                                  "x2 = det A_2 / det A = -1/4 ~ -0,25",
                                  "Проверка:",
                                  "2*(1/2) + (-1)*3 = -2 ≠ 5",
                                  "Ответ: единственное решение",
                              }));
  // Fourteen flags for fourteen lines. The four true ones are the two rows of the first matrix and
  // the two of the step's result; the line "A|b =" and the operations do not count as matrix rows.
  EXPECT_EQ(rows, (std::vector<bool>{false, true, true, false, false, false, true, true, false, false, false,
                                     false, false, false}));
  EXPECT_EQ(core::WriteLatex(s),
            "\\begin{gather*}\n"
            "A|b = \\left(\\begin{array}{cc|c}0 & 2 & 1 \\\\ 3 & 1 & 2\\end{array}\\right) \\\\\n"
            "\\overset{\\substack{R_{1} \\leftrightarrow R_{2} \\\\ R_{2} = \\frac{1}{2} R_{2} \\\\ R_{1} = "
            "R_{1} - "
            "R_{2}}}{\\sim} \\left(\\begin{array}{cc|c}3 & 0 & \\frac{3}{2} \\\\ 0 & 1 & "
            "\\frac{1}{2}\\end{array}\\right) \\\\\n"
            "\\operatorname{rang} A = \\operatorname{rang} A|b = 2\\text{: система совместна, решение "
            "единственное.} \\\\\n"
            "x_{1} = \\frac{1}{2} \\approx 0{,}5 \\\\\n"
            "x_{2} = \\frac{\\det A_{2}}{\\det A} = -\\frac{1}{4} \\approx -0{,}25 \\\\\n"
            "\\text{Проверка:} \\\\\n"
            "2 \\cdot \\frac{1}{2} + \\left(-1\\right) \\cdot 3 = -2 \\ne 5 \\\\\n"
            "\\text{Ответ:} \\\\\n"
            "\\text{единственное решение}\n"
            "\\end{gather*}\n");
}

// A determinant by its formula over three lines, a cofactor and a minor
// written inline, and a sign of swaps before a product.
TEST(SolutionWriters, ComputationsReadAlikeInTextAndInLatex) {
  core::Solution s;
  s.separator = '.';
  // Each expression after the first goes on a new line. A term's own sign is kept apart from its
  // factors' signs: the flag `true` with the factors -2 and 3 is written "- (-2)*3". By value, 1/2
  // * 4 = 2 and -2 * 3 = -6, so 2 - (-6) = 8.
  s.ComputeContinued(
      Chain{"det A",
            {Expression{Expression::Style::kWrittenOut,
                        {Term{false, {Factor::Number(Rational(1, 2)), Factor::Number(4)}, {}},
                         Term{true, {Factor::Number(-2), Factor::Number(3)}, {}}}},
             Expression{Expression::Style::kWrittenOut,
                        {Term{false, {Factor::Number(2)}, {}}, Term{true, {Factor::Number(-6)}, {}}}},
             Expression::Value(8)},
            true});
  // Two chains in one Computation share a line, parted by a comma. The 1 x 2 matrix has no
  // determinant: its entries are just printed between bars, and the -2 after it is the value typed
  // in. The cofactor follows from it: (-1)^(1+2) * (-2) = 2. With nullopt as the last member no
  // "≠" is written.
  s.Add(
      core::Computation{{Chain{"M12",
                               {Expression{Expression::Style::kWrittenOut,
                                           {Term{false, {Factor::DeterminantOf(Matrix(1, 2, {4, 6}))}, {}}}},
                                Expression::Value(-2)},
                               false},
                         Chain{"A12",
                               {Expression{Expression::Style::kWrittenOut,
                                           {Term{false, {Factor::MinusOne({1, 2}), Factor::Number(-2)}, {}}}},
                                Expression::Value(2)},
                               false}},
                        false,
                        std::nullopt});
  // With a single exponent the sign is written "(-1)^1 * ", with spaces around the star and no
  // brackets in the power, unlike the cofactor's "(-1)^(1+2)*". The value is -1 * 2 * 3/2 = -3.
  s.ComputeContinued(Chain{
      "det A",
      {Expression{
           Expression::Style::kWrittenOut,
           {Term{false, {Factor::MinusOne({1}), Factor::Number(2), Factor::Number(Rational(3, 2))}, {}}}},
       Expression::Value(-3)},
      true});
  // In a combination the signs belong to the terms and no factor is bracketed: the coefficient
  // -1/2 becomes " - 1/2*x3", and a coefficient 1 is left out, giving " + x4".
  Expression combination{Expression::Style::kCombination, {Term{true, {Factor::Number(3)}, {}}}};
  combination.terms.push_back(*core::CombinationTerm(Rational(-1, 2), "x3"));
  combination.terms.push_back(*core::CombinationTerm(1, "x4"));
  s.Compute(Chain{"x1", {combination}, false});

  EXPECT_EQ(TextOf(s), (std::vector<std::string>{
                           "det A = (1/2)*4 - (-2)*3",
                           "      = 2 - (-6)",
                           "      = 8",
                           "M12 = |4 6| = -2, A12 = (-1)^(1+2)*(-2) = 2",
                           "det A = (-1)^1 * 2*(3/2)",
                           "      = -3",
                           "x1 = -3 - 1/2*x3 + x4",
                       }));
  EXPECT_EQ(
      core::WriteLatex(s),
      "\\begin{gather*}\n"
      "\\begin{aligned} \\det A &= \\frac{1}{2} \\cdot 4 - \\left(-2\\right) \\cdot 3 \\\\ &= 2 - "
      "\\left(-6\\right) \\\\ &= 8 \\end{aligned} \\\\\n"
      "M_{12} = \\begin{vmatrix}4 & 6\\end{vmatrix} = -2, \\quad A_{12} = (-1)^{1+2} \\cdot "
      "\\left(-2\\right) = 2 \\\\\n"
      "\\begin{aligned} \\det A &= (-1)^{1} \\cdot 2 \\cdot \\frac{3}{2} \\\\ &= -3 \\end{aligned} \\\\\n"
      "x_{1} = -3 - \\frac{1}{2} x_{3} + x_{4}\n"
      "\\end{gather*}\n");
}

// The determinant's parts over A - λE: the formula's steps with
// polynomial entries, written as the listings write them.
TEST(SolutionWriters, TheFormulaOverPolynomialsReadsAlikeInTextAndInLatex) {
  const core::Matrix<core::Polynomial> m = core::CharacteristicMatrix(Matrix(2, 2, {1, 2, 3, 4}));
  auto f = core::FormulaOf(m);
  // Coefficients go from the constant up, so {-2, -5, 1} is λ^2 - 5*λ - 2. By hand: (1 - λ)(4 - λ)
  // = λ^2 - 5*λ + 4, less 2*3 = 6.
  EXPECT_EQ(f.value, core::Polynomial::FromCoefficients({-2, -5, 1}));
  core::Solution s;
  s.Show("A", m);
  // The three expressions are the three lines of the listing: the products as written, the
  // products worked out, and their sum.
  s.ComputeContinued(Chain{"det A", {f.products, f.values, Expression::Value(f.value)}, false});
  EXPECT_EQ(TextOf(s), (std::vector<std::string>{
                           "A =",
                           "1 - λ      2",
                           "    3  4 - λ",
                           "det A = (1 - λ)*(4 - λ) - 2*3",
                           "      = (λ^2 - 5*λ + 4) - 6",
                           "      = λ^2 - 5*λ - 2",
                       }));
  EXPECT_EQ(
      core::WriteLatex(s),
      "\\begin{gather*}\n"
      "A = \\begin{pmatrix}1 - \\lambda & 2 \\\\ 3 & 4 - \\lambda\\end{pmatrix} \\\\\n"
      "\\begin{aligned} \\det A &= \\left(1 - \\lambda\\right) \\cdot \\left(4 - \\lambda\\right) - 2 "
      "\\cdot 3 \\\\ &= \\left(\\lambda^{2} - 5 \\lambda + 4\\right) - 6 \\\\ &= \\lambda^{2} - 5 \\lambda - "
      "2 "
      "\\end{aligned}\n"
      "\\end{gather*}\n");
}

// The lines going on stand under the "=" of a name with λ in it, counted
// in characters, not in bytes.
TEST(SolutionWriters, ALineGoingOnStandsUnderTheEqualsSignOfANameWithLambda) {
  auto f = core::FormulaOf(core::CharacteristicMatrix(Matrix(2, 2, {0, 5, 1, 0})));
  core::Solution s;
  // The name has 11 characters, so the second line starts with 12 spaces. In UTF-8 λ takes two
  // bytes, and a count of bytes would push the "=" one place too far. The worked-out products are
  // left out of the chain, which makes it two lines.
  s.ComputeContinued(Chain{"det(A - λE)", {f.products, Expression::Value(f.value)}, false});
  EXPECT_EQ(TextOf(s), (std::vector<std::string>{
                           "det(A - λE) = (-λ)*(-λ) - 5*1",
                           "            = λ^2 - 5",
                       }));
}

// det(A - λE) by the listing's own formula and expansion, on random 1 × 1
// to 6 × 6 integer and fraction matrices, against Bareiss's fraction-free
// elimination (itself checked against Faddeev–LeVerrier) and, at λ = 0,
// against det A by the permutation expansion.
TEST(SolutionWriters, TheDeterminantsPartsComputeDetOfAMinusLambdaE) {
  // The fixed seed repeats the same sequence of numbers on every run. Another draw added inside
  // the loops shifts the matrices that come after it.
  std::mt19937 random(41);
  for (int n = 1; n <= 6; ++n) {
    for (int run = 0; run < 6; ++run) {
      const lorvena_test::RandomMatrix a = lorvena_test::MakeRandom(random, n, n, run % 2 == 0 ? 0 : 10);
      core::ExactMatrix exact(n, n);
      // The kit's values count from 0, the exact matrix from 1.
      for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) exact(r, c) = a.value[r - 1][c - 1];
      const core::Matrix<core::Polynomial> m = core::CharacteristicMatrix(exact);
      SCOPED_TRACE(testing::Message() << n << " × " << n << ", run " << run);
      const core::Polynomial expected = core::BareissDeterminant(m);
      // At λ = 0 the matrix A - λE is A itself, so the polynomial's constant term must be det A.
      EXPECT_EQ(expected(0), lorvena_test::Leibniz(a.value));
      // λ^n comes from the product of the diagonal alone, with the coefficient (-1)^n, so it
      // cannot cancel: for n = 3 the polynomial starts with -λ^3.
      EXPECT_EQ(expected.Degree(), n);
      // The formula is checked up to 3 x 3 and the expansion from 2 x 2 on, so each size from 1 to
      // 6 meets at least one of them, and sizes 2 and 3 meet both.
      if (n <= 3) {
        EXPECT_EQ(core::FormulaOf(m).value, expected);
      }
      if (n >= 2) {
        // A new solution for each matrix: WriteExpansion both adds its lines to it and returns the
        // value, and the last line is compared below.
        core::Solution s;
        EXPECT_EQ(core::WriteExpansion(s, m, {"A", "det A", ""}), expected);
        // Its last line is the value as the listing writes it.
        EXPECT_EQ(TextOf(s).back(), std::string(6, ' ') + "= " + core::ExactText(expected));
        // The same code over the numbers gives det A.
        core::Solution numbers;
        EXPECT_EQ(core::WriteExpansion(numbers, exact, {"A", "det A", ""}), expected(0));
      }
    }
  }
}

TEST(SolutionWriters, NamesAndNumbersInLatex) {
  // A number right after a letter becomes an index, one after a spaced sign does not: "λ1" against
  // "λ - 2". A comma has two readings: in "λ1,2" it stays inside the index, in "1,32472" it is a
  // decimal comma and gets braces.
  const std::pair<const char*, const char*> names[] = {
      {"A", "A"},
      {"A^-1", "A^{-1}"},
      {"A^T", "A^{T}"},
      {"det A_2", "\\det A_{2}"},
      {"M12(M21)", "M_{12}(M_{21})"},
      {"A*A^-1", "A \\cdot A^{-1}"},
      {"rang A|b2", "\\operatorname{rang} A|b_{2}"},
      {"(Aij)^T", "(A_{ij})^{T}"},
      {"C = A*B", "C = A \\cdot B"},
      {"det(A - λE)", "\\det(A - \\lambda E)"},
      {"λ1", "\\lambda_{1}"},
      {"λ12", "\\lambda_{12}"},
      {"λ2,3", "\\lambda_{2,3}"},
      {"λ1*F1", "\\lambda_{1} \\cdot F_{1}"},
      {"λ1,2 = ±√2", "\\lambda_{1,2} = \\pm \\sqrt{2}"},
      {"λ - 2", "\\lambda - 2"},
      {"λ2 ≈ 1,32472", "\\lambda_{2} \\approx 1{,}32472"},
      {"λ3,4 ≈ -0,662359 ± 0,56228*i", "\\lambda_{3,4} \\approx -0{,}662359 \\pm 0{,}56228 \\cdot i"},
      {"λ1,2 = ±i", "\\lambda_{1,2} = \\pm i"},
  };
  for (const auto& [name, latex] : names) EXPECT_EQ(core::LatexName(name), latex) << name;
  EXPECT_EQ(core::LatexNumber(Rational(-7, 3)), "-\\frac{7}{3}");
  EXPECT_EQ(core::LatexNumber(Rational(12)), "12");
  using P = core::Polynomial;
  constexpr auto kEntry = core::PolynomialForm::kEntry;
  constexpr auto kValue = core::PolynomialForm::kValue;
  // The same coefficients appear under both forms to pin the order: kEntry writes the constant
  // first, kValue the highest power first. Zero coefficients are skipped and a 1 before a power is
  // dropped, so {-5, 1, 0, -1/2} has no λ^2 and a bare λ; the zero polynomial still writes "0".
  const std::tuple<P, core::PolynomialForm, const char*> polynomials[] = {
      {P::FromCoefficients({-5, 1, 0, Rational(-1, 2)}), kValue, "-\\frac{1}{2} \\lambda^{3} + \\lambda - 5"},
      {P::FromCoefficients({Rational(3, 4), -2}), kEntry, "\\frac{3}{4} - 2 \\lambda"},
      {P::FromCoefficients({Rational(3, 4), -2}), kValue, "-2 \\lambda + \\frac{3}{4}"},
      {P::FromCoefficients({Rational(-1, 2), -1}), kEntry, "-\\frac{1}{2} - \\lambda"},
      {P::FromCoefficients({Rational(-1, 2), -1}), kValue, "-\\lambda - \\frac{1}{2}"},
      {P::FromCoefficients({0, -1}), kEntry, "-\\lambda"},
      {P::FromCoefficients({0, 0, 1}), kValue, "\\lambda^{2}"},
      {P(), kEntry, "0"},
      {P(-7), kValue, "-7"},
  };
  for (const auto& [p, form, latex] : polynomials)
    EXPECT_EQ(core::LatexPolynomial(p, form), latex) << core::ExactText(p);
}

// In det(A - λE) the entries are written as A - λE has them, constant
// first ("2*(8 - λ)"), the values of minors, cofactors and products in
// descending powers ("(-3*λ - 6)"), in the text and in LaTeX.
TEST(SolutionWriters, EntriesOfAMinusLambdaEConstantFirstValuesInDescendingPowers) {
  core::Solution s;
  // Worked by hand for the cases below: M12 leaves out row 1 and column 2, so it is 3*(8 - λ) -
  // 5*6 = -3*λ - 6, and A12 = 3*λ + 6. A11 = (4 - λ)(8 - λ) - 35 = λ^2 - 12*λ - 3. The entry 0 is
  // still written as "0*A13", but its term is gone from the line with the values.
  core::WriteExpansion(s, core::CharacteristicMatrix(Matrix(3, 3, {1, 2, 0, 3, 4, 5, 6, 7, 8})),
                       {"A - λE", "det(A - λE)", ""});
  const std::vector<std::string> text = TextOf(s);
  const std::string latex = core::WriteLatex(s);
  const std::pair<const char*, const char*> cases[] = {
      {"6  8 - λ", "\\begin{pmatrix}3 & 5 \\\\ 6 & 8 - \\lambda\\end{pmatrix}"},
      {"M12 = 3*(8 - λ) - 5*6", "M_{12} &= 3 \\cdot \\left(8 - \\lambda\\right) - 5 \\cdot 6"},
      {"    = (-3*λ + 24) - 30", "&= \\left(-3 \\lambda + 24\\right) - 30"},
      {"    = -3*λ - 6", "&= -3 \\lambda - 6 \\end"},
      {"A12 = (-1)^(1+2)*(-3*λ - 6) = 3*λ + 6",
       "A_{12} = (-1)^{1+2} \\cdot \\left(-3 \\lambda - 6\\right) = 3 \\lambda + 6"},
      {"det(A - λE) = (1 - λ)*A11 + 2*A12 + 0*A13",
       "\\det(A - \\lambda E) &= \\left(1 - \\lambda\\right) \\cdot A_{11} + 2 \\cdot A_{12}"},
      {"            = (1 - λ)*(λ^2 - 12*λ - 3) + 2*(3*λ + 6)",
       "&= \\left(1 - \\lambda\\right) \\cdot \\left(\\lambda^{2} - 12 \\lambda - 3\\right) + 2 \\cdot "
       "\\left(3 \\lambda + 6\\right)"},
  };
  for (const auto& [line, fragment] : cases) {
    // The text must hold the whole line, its leading spaces included; the LaTeX fragment may stand
    // anywhere in the output.
    EXPECT_NE(std::find(text.begin(), text.end(), line), text.end()) << line;
    EXPECT_NE(latex.find(fragment), std::string::npos) << fragment << "\nin\n" << latex;
  }
}

// The eigenvalues' listing in LaTeX: each numbered λ keeps its number as
// an index, and M = A - λ1*E reads as λ1 times E; a complex pair has
// its multiplicity and no geometric one.
TEST(SolutionWriters, NumberedEigenvaluesKeepTheirIndexInLatex) {
  struct Case {
    std::vector<Rational> a;
    std::vector<const char*> lines;
  };
  // The first matrix is triangular, with the eigenvalues 2 and 3 on its diagonal. The second has
  // the characteristic polynomial λ^2 + 1, hence the pair ±i and no real vectors.
  const Case cases[] = {
      {{2, 0, 1, 3},
       {"\\lambda_{1} = 2\\ \\text{(кратность $1$)}", "\\text{Собственные векторы для $\\lambda_{1} = 2$:}",
        "M = A - \\lambda_{1} E", "A \\cdot F_{2} = \\lambda_{2} \\cdot F_{2}",
        "\\lambda_{2}\\text{: } X = c_{1} \\cdot F_{2}, \\quad c_{1} \\ne 0",
        "\\lambda_{2} = 3\\text{: алгебраическая кратность $1$, геометрическая $1$}"}},
      {{0, -1, 1, 0},
       {"\\lambda_{1,2} = \\pm i\\ \\text{(кратность $1$)}",
        "\\lambda_{1,2} = \\pm i\\text{: комплексные, действительных векторов нет.}",
        "\\lambda_{1,2} = \\pm i\\text{: кратность $1$, действительных векторов нет}",
        "\\text{матрица не диагонализируема над действительными числами: $\\lambda_{1,2}$ не "
        "действительные}"}},
  };
  for (const Case& c : cases) {
    const std::string latex = core::WriteLatex(core::EigenSteps(Matrix(2, 2, c.a), '.'));
    std::vector<std::string> lines;
    // Splits at each newline; text after the last one would be dropped, but the LaTeX ends with a
    // newline. The closing " \\", three characters, is cut off, so that a line compares equal
    // whether or not another follows it.
    for (std::size_t begin = 0, end; (end = latex.find('\n', begin)) != std::string::npos; begin = end + 1) {
      std::string line = latex.substr(begin, end - begin);
      if (line.size() >= 3 && line.compare(line.size() - 3, 3, " \\\\") == 0) line.resize(line.size() - 3);
      lines.push_back(std::move(line));
    }
    // Just the listed lines are looked for, in no order; the rest of the listing is not compared.
    for (const char* line : c.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\nin\n" << latex;
  }
}

}  // namespace

// A step check's words by hand: a step of integer elimination read off A's
// rows at once, row numbers in a sentence, a new order of rows with a
// scaling, a row proportional to another, rows left out, and an integer
// elimination as a step of a chain.
TEST(SolutionWriters, StepsInWordsReadAlikeInTextAndInLatex) {
  using Op = core::RowOperation;
  core::Solution s;
  // For kCombine the numbers are the row, the other row, the row's own factor and the other's: 2,
  // 1, 2, -3 is R2 = 2*R2 - 3*R1. Here the sign is written as given, unlike kAddMultiple, whose
  // factor is subtracted. R3 reads R2, which the first operation changes, so the flag `true`
  // matters: it adds the words saying that both start from A's rows.
  core::StepNotation together{
      {{Op::Kind::kCombine, 2, 1, 2, -3}, {Op::Kind::kCombine, 3, 2, -1, Rational(1, 2)}}, true};
  s.Say(Phrase::kRowsChanged, {core::RowNumbers{{1, 2, 4}}});
  s.Say(Phrase::kStepGivesB, {together});
  // A new order has no single row or factor, so those places hold 0 and the rows go in the list at
  // the end; the rows left out further down are given the same way.
  s.Say(Phrase::kStepInWordsGivesB,
        {core::StepNotation{{{Op::Kind::kPermute, 0, 0, 0, 0, {2, 3, 1}}, {Op::Kind::kScale, 3, 0, -2}}}});
  s.Say(Phrase::kLeftOutProportional, {3, 1, core::StepNotation{{{Op::Kind::kMultipleOf, 3, 1, -2}}}});
  s.BeginAnswer();
  s.Say(Phrase::kStepRight, {core::StepNotation{{{Op::Kind::kLeaveOut, 0, 0, 0, 0, {1, 3}}}}});
  core::RowSteps step;
  // The step is added after the answer has begun and is still written below it, as an ordinary
  // step. Its result has no bar set, so LaTeX uses a pmatrix and not an array.
  step.operations = {{Op::Kind::kCombine, 2, 1, 3, -1}};
  step.result = Matrix(2, 2, {1, 2, 0, 1});
  s.Add(step);

  EXPECT_EQ(TextOf(s),
            (std::vector<std::string>{
                "Изменились строки 1, 2 и 4.",
                "Шаг R2 = 2*R2 - 3*R1, R3 = -R3 + 1/2*R2 (одновременно, по строкам A) даёт из A ровно B.",
                "Шаг (строки переставлены: 2, 3, 1, R3 = -2*R3) даёт из A ровно B.",
                "Строка 3 вычеркнута: она пропорциональна строке 1 (R3 = -2*R1).",
                "Ответ: шаг верен: вычеркнуты строки 1 и 3",
                "R2 = 3*R2 - R1",
                "1  2",
                "0  1",
            }));
  EXPECT_EQ(
      core::WriteLatex(s),
      "\\begin{gather*}\n"
      "\\text{Изменились строки $1, 2\\text{ и }4$.} \\\\\n"
      "\\text{Шаг $R_{2} = 2 R_{2} - 3 R_{1}, R_{3} = -R_{3} + \\frac{1}{2} R_{2}\\text{ (одновременно, по "
      "строкам $A$)}$ даёт из $A$ ровно $B$.} \\\\\n"
      "\\text{Шаг ($\\text{строки переставлены: } 2, 3, 1, R_{3} = -2 R_{3}$) даёт из $A$ ровно $B$.} \\\\\n"
      "\\text{Строка $3$ вычеркнута: она пропорциональна строке $1$ ($R_{3} = -2 R_{1}$).} \\\\\n"
      "\\text{Ответ:} \\\\\n"
      "\\text{шаг верен: } \\text{вычеркнуты строки } 1\\text{ и }3 \\\\\n"
      "\\overset{\\substack{R_{2} = 3 R_{2} - R_{1}}}{\\sim} \\begin{pmatrix}1 & 2 \\\\ 0 & 1\\end{pmatrix}\n"
      "\\end{gather*}\n");
}
