/*
 * Writes the step listing for a matrix sum or difference: operands, a line per entry, then the
 * result.
 */
#include "ExactOperations.h"

namespace core {
namespace {

// Entry by entry, each written out: "c12 = 1/2 + (-1/3) = 1/6".
Solution Entrywise(const ExactMatrix& a, const ExactMatrix& b, bool subtract) {
  const std::string name = subtract ? "A-B" : "A+B";
  Solution out;
  out.Show("A", a);
  out.Show("B", b);
  // Sized and looped by a alone, so b must have the same shape.
  ExactMatrix c(a.Rows(), a.Columns());
  // Each call fills its c(r, k), so c is shown only afterwards.
  for (int r = 1; r <= c.Rows(); ++r)
    for (int k = 1; k <= c.Columns(); ++k) out.Compute(EntrywiseEntry(a, b, r, k, subtract, &c(r, k)));
  out.Show("C = " + name, c);
  out.BeginAnswer();
  out.Show(name, c);
  return out;
}

}  // namespace

Solution ExactSumSteps(const ExactMatrix& a, const ExactMatrix& b) { return Entrywise(a, b, false); }
Solution ExactDifferenceSteps(const ExactMatrix& a, const ExactMatrix& b) { return Entrywise(a, b, true); }

}  // namespace core
