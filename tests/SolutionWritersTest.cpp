// The two writers of a solution fed the same hand-made solutions: the text
// listing line by line (with its matrix rows marked) and the LaTeX fragment
// compared with its golden form, so that both say the same values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Solution.h"
#include "SolutionLatex.h"

using core::Chain;
using core::Expression;
using core::Factor;
using core::Phrase;
using core::Rational;
using core::Term;

namespace {

core::ExactMatrix Matrix(int rows, int columns, std::vector<Rational> entries) {
  core::ExactMatrix m(rows, columns);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) m(r, c) = entries[static_cast<std::size_t>((r - 1) * columns + c - 1)];
  return m;
}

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
  s.separator = ',';
  s.Show("A|b", Matrix(2, 3, {0, 2, 1, 3, 1, 2}), 2);
  core::RowSteps step;
  step.operations = {{core::RowOperation::Kind::kSwap, 1, 2, 0},
                     {core::RowOperation::Kind::kScale, 2, 0, Rational(1, 2)},
                     {core::RowOperation::Kind::kAddMultiple, 1, 2, Rational(1)}};
  step.result = Matrix(2, 3, {3, 0, Rational(3, 2), 0, 1, Rational(1, 2)});
  step.bar = 2;
  s.Add(step);
  s.Say(Phrase::kUniqueSolution, {"rang A", "rang A|b", 2});
  s.Compute(Chain{"x1", {Expression::Value(Rational(1, 2))}, true});
  Expression quotient{Expression::Style::kWrittenOut,
                      {Term{false, {Factor::Name("det A_2")}, Factor::Name("det A")}}};
  s.Compute(Chain{"x2", {quotient, Expression::Value(Rational(-1, 4))}, true});
  s.BeginCheck();
  core::Computation failed{
      {core::Substitution(Matrix(1, 2, {2, -1}), 1, {Rational(1, 2), 3})}, false, Rational(5)};
  s.Add(failed);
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
  s.ComputeContinued(
      Chain{"det A",
            {Expression{Expression::Style::kWrittenOut,
                        {Term{false, {Factor::Number(Rational(1, 2)), Factor::Number(4)}, {}},
                         Term{true, {Factor::Number(-2), Factor::Number(3)}, {}}}},
             Expression{Expression::Style::kWrittenOut,
                        {Term{false, {Factor::Number(2)}, {}}, Term{true, {Factor::Number(-6)}, {}}}},
             Expression::Value(8)},
            true});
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
  s.ComputeContinued(Chain{
      "det A",
      {Expression{
           Expression::Style::kWrittenOut,
           {Term{false, {Factor::MinusOne({1}), Factor::Number(2), Factor::Number(Rational(3, 2))}, {}}}},
       Expression::Value(-3)},
      true});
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

TEST(SolutionWriters, NamesAndNumbersInLatex) {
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
  };
  for (const auto& [name, latex] : names) EXPECT_EQ(core::LatexName(name), latex) << name;
  EXPECT_EQ(core::LatexNumber(Rational(-7, 3)), "-\\frac{7}{3}");
  EXPECT_EQ(core::LatexNumber(Rational(12)), "12");
}

}  // namespace
