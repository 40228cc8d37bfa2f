/*
 * Inverts a square matrix in exact fractions while writing each step into a Solution. Up to three
 * rows it works from the determinant and cofactors, and from four rows on by elimination on A|E.
 * Both routes append to the same Solution, so the order of calls is the order of the text. An
 * empty optional means A is singular; the full listing then ends with that answer, and otherwise
 * multiplies back as a check before answering.
 */
#include "Elimination.h"
#include "ExactOperations.h"

namespace core {
namespace {

// By cofactors: A^-1 = 1/det A * (Aij)^T, every cofactor with its minor.
ExactMatrix ByCofactors(const ExactMatrix& a, const Rational& det, Solution& out) {
  const int n = a.Rows();
  ExactMatrix adjugate(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const std::string cofactorName = Indexed('A', i, j);
      // A 1x1 matrix has no minor to write, so its cofactor is 1 and the division by det below
      // gives 1/a11.
      if (n == 1) {
        out.Compute(Chain{cofactorName, {Expression::Value(1)}, false});
        adjugate(1, 1) = 1;
        continue;
      }
      const ExactMatrix minor = a.Without(i, j);
      DeterminantFormula f = FormulaOf(minor);
      Chain minorChain{Indexed('M', i, j), {}, false};
      // Only a 3x3 matrix has 2x2 minors with products to write out; for 2x2 the minor is a single
      // entry and its value is enough.
      if (n == 3) {
        minorChain.steps.push_back(
            Expression{Expression::Style::kWrittenOut, {Term{false, {Factor::DeterminantOf(minor)}, {}}}});
        minorChain.steps.push_back(std::move(f.products));
      }
      minorChain.steps.push_back(Expression::Value(f.value));
      const Rational cofactor = (i + j) % 2 == 0 ? f.value : Rational(-f.value);
      Chain cofactorChain{cofactorName,
                          {Expression{Expression::Style::kWrittenOut,
                                      {Term{false, {Factor::MinusOne({i, j}), Factor::Number(f.value)}, {}}}},
                           Expression::Value(cofactor)},
                          false};
      out.Add(Computation{{std::move(minorChain), std::move(cofactorChain)}, false, std::nullopt});
      // Swapped indices transpose as the cofactors arrive: for rows (1 2), (3 4), A12 = -3 lands
      // in row 2, column 1, and dividing by det = -2 gives 3/2 there.
      adjugate(j, i) = cofactor;
    }
  }
  out.Show("(Aij)^T", adjugate);
  out.Say(Phrase::kByAdjugate, {Rational(1 / det)});
  // The division is done in place, so the adjugate has to be shown before it; det is nonzero
  // because the caller tests it.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) adjugate(i, j) /= det;
  out.Show("A^-1", adjugate);
  return adjugate;
}

// Gauss-Jordan on A|E: when the left half has become E, the right half is
// A^-1. It stops where the rows of A are seen to be dependent: a zero row
// in the left half, or a column without a pivot.
std::optional<ExactMatrix> ByGaussJordan(const ExactMatrix& a, Solution& out) {
  const int n = a.Rows();
  ExactMatrix m(n, 2 * n);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n; ++c) m(r, c) = a(r, c);
    m(r, n + r) = Rational(1);
  }
  out.Show("A|E", m, n);
  if (const int r = FirstZeroRow(m, n); r != 0) {
    out.Say(Phrase::kLeftZeroRow, {r});
    return std::nullopt;
  }
  // The elimination works on m itself, whose right half is read as the inverse only after both
  // failure checks pass.
  const Elimination e = Eliminate(m, n, Reduce::kJordan, n, out, true, true);
  if (e.zeroRow != 0) {
    out.Say(Phrase::kLeftRowBecameZero, {e.zeroRow});
    return std::nullopt;
  }
  if (e.missingPivot != 0) {
    out.Say(Phrase::kNoPivot, {e.missingPivot, "det A"});
    return std::nullopt;
  }
  ExactMatrix inverse(n, n);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) inverse(r, c) = m(r, n + c);
  out.Show("A^-1", inverse);
  return inverse;
}

}  // namespace

std::optional<ExactMatrix> WriteInverseSteps(Solution& out, const ExactMatrix& a) {
  std::optional<ExactMatrix> inverse;
  if (a.Rows() > 3) {
    inverse = ByGaussJordan(a, out);
  } else if (const Rational det = WriteDeterminantSteps(out, a, "A"); det != 0) {
    inverse = ByCofactors(a, det, out);
  }
  if (!inverse) out.Say(Phrase::kSingular);
  return inverse;
}

Solution InverseSteps(const ExactMatrix& a, char separator) {
  Solution out;
  out.separator = separator;
  out.Show("A", a);
  const std::optional<ExactMatrix> inverse = WriteInverseSteps(out, a);
  if (!inverse) {
    out.BeginAnswer();
    out.Say(Phrase::kNoInverse);
    return out;
  }
  const int n = a.Rows();
  ExactMatrix identity(n, n);
  for (int i = 1; i <= n; ++i) identity(i, i) = Rational(1);
  out.BeginCheck();
  WriteProductCheck(out, a, *inverse, identity, "A*A^-1 = E");
  out.BeginAnswer();
  out.Show("A^-1", *inverse);
  return out;
}

}  // namespace core
