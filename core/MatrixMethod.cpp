#include "ExactOperations.h"

namespace core {

Solution MatrixMethodSteps(const ExactMatrix& a, const ExactMatrix& b, char separator) {
  Solution out;
  out.separator = separator;
  out.Show("A", a);
  out.Show("B", b);
  const std::optional<ExactMatrix> inverse = WriteInverseSteps(out, a);
  if (!inverse) {
    out.Say(Phrase::kMatrixMethodInapplicable);
    out.BeginAnswer();
    out.Say(Phrase::kNoInverse);
    return out;
  }
  // With one column the entries of X are the unknowns x1, x2, ...; with
  // several, x11, x12, ... as the entries of any matrix.
  const bool column = b.Columns() == 1;
  ExactMatrix x(b.Rows(), b.Columns());
  out.Say(Phrase::kMatrixMethodProduct);
  for (int r = 1; r <= x.Rows(); ++r) {
    for (int c = 1; c <= x.Columns(); ++c) {
      Chain entry = ProductEntry(*inverse, b, r, c, &x(r, c));
      entry.left = column ? Numbered('x', r) : Indexed('x', r, c);
      out.Compute(std::move(entry));
    }
  }
  out.Show("X", x);
  out.BeginCheck();
  WriteProductCheck(out, a, x, b, "A*X = B");
  out.BeginAnswer();
  if (column) {
    std::vector<Rational> unknowns;
    for (int r = 1; r <= x.Rows(); ++r) unknowns.push_back(x(r, 1));
    AddUniqueAnswer(out, unknowns);
  } else {
    out.Show("X", x);
  }
  return out;
}

}  // namespace core
