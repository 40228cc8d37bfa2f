/*
 * Builds the transpose by copying entry (r, c) to (c, r), then lists it twice: as working and as
 * answer.
 */
#include "ExactOperations.h"

namespace core {

Lines TransposeSteps(const ExactMatrix& a) {
  ExactMatrix t(a.Columns(), a.Rows());
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Columns(); ++c) t(c, r) = a(r, c);
  Lines out{"A ="};
  WriteMatrix(out, a);
  out.push_back("A^T =");
  WriteMatrix(out, t);
  out.push_back("Ответ: A^T =");
  WriteMatrix(out, t);
  return out;
}

}  // namespace core
