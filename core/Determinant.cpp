#include "Elimination.h"
#include "ExactOperations.h"

namespace core {

Rational WriteDeterminantSteps(Solution& out, const ExactMatrix& a, const std::string& name) {
  const std::string det = "det " + name;
  if (a.Rows() <= 3) {
    DeterminantFormula f = FormulaOf(a);
    if (a.Rows() == 1) {
      out.Compute(Chain{det, {Expression::Value(f.value)}, true});
      return f.value;
    }
    out.ComputeContinued(
        Chain{det, {std::move(f.products), std::move(f.values), Expression::Value(f.value)}, true});
    return f.value;
  }
  // By elimination, the triangular form: an echelon form of a square
  // matrix has zeros below its diagonal, and each swap changes the sign.
  // Where the rows are seen to be dependent, the determinant is 0 and no
  // further step is needed.
  if (const int r = FirstZeroRow(a, a.Columns()); r != 0) {
    out.Say(Phrase::kZeroRow, {r, det});
    return 0;
  }
  if (const int c = FirstZeroColumn(a); c != 0) {
    out.Say(Phrase::kZeroColumn, {c, det});
    return 0;
  }
  ExactMatrix m = a;
  const Elimination e = Eliminate(m, m.Columns(), Reduce::kForward, 0, out, true);
  if (e.missingPivot != 0) {
    out.Say(Phrase::kNoPivot, {e.missingPivot, det});
    return 0;
  }
  Term product{false, {Factor::MinusOne({e.swaps})}, {}};
  Rational value = e.swaps % 2 == 0 ? 1 : -1;
  for (int i = 1; i <= m.Rows(); ++i) {
    product.factors.push_back(Factor::Number(m(i, i)));
    value *= m(i, i);
  }
  out.ComputeContinued(
      Chain{det,
            {Expression{Expression::Style::kWrittenOut, {std::move(product)}}, Expression::Value(value)},
            true});
  return value;
}

Solution DeterminantSteps(const ExactMatrix& a, char separator) {
  Solution out;
  out.separator = separator;
  out.Show("A", a);
  const Rational value = WriteDeterminantSteps(out, a, "A");
  out.BeginAnswer();
  out.Compute(Chain{"det A", {Expression::Value(value)}, true});
  return out;
}

}  // namespace core
