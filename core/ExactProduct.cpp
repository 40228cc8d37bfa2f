/*
 * Multiplies two matrices exactly, writing out each entry's computation as it fills C, then
 * repeats the product as the answer block.
 */
#include "ExactOperations.h"

namespace core {

Solution ExactProductSteps(const ExactMatrix& a, const ExactMatrix& b) {
  Solution out;
  out.Show("A", a);
  out.Show("B", b);
  ExactMatrix c(a.Rows(), b.Columns());
  for (int r = 1; r <= c.Rows(); ++r)
    for (int k = 1; k <= c.Columns(); ++k) out.Compute(ProductEntry(a, b, r, k, &c(r, k)));
  out.Show("C = A*B", c);
  out.BeginAnswer();
  out.Show("A*B", c);
  return out;
}

}  // namespace core
