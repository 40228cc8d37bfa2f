/*
 * Lists A and its transpose, built by exchanging each entry's indices, then repeats the transpose
 * as the answer.
 */
#include "ExactOperations.h"

namespace core {

Solution TransposeSteps(const ExactMatrix& a) {
  ExactMatrix t(a.Columns(), a.Rows());
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Columns(); ++c) t(c, r) = a(r, c);
  Solution out;
  out.Show("A", a);
  out.Show("A^T", t);
  out.BeginAnswer();
  out.Show("A^T", t);
  return out;
}

}  // namespace core
