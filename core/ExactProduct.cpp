/*
 * Multiplies A by B entry by entry: ProductEntryText returns the line for one entry and fills c
 * through its pointer, so c is complete before it is written.
 */
#include "ExactOperations.h"

namespace core {

Lines ExactProductSteps(const ExactMatrix& a, const ExactMatrix& b) {
  Lines out{"A ="};
  WriteMatrix(out, a);
  out.push_back("B =");
  WriteMatrix(out, b);
  ExactMatrix c(a.Rows(), b.Columns());
  for (int r = 1; r <= c.Rows(); ++r)
    for (int k = 1; k <= c.Columns(); ++k) out.push_back(ProductEntryText(a, b, r, k, &c(r, k)));
  out.push_back("C = A*B =");
  WriteMatrix(out, c);
  out.push_back("Ответ: A*B =");
  WriteMatrix(out, c);
  return out;
}

}  // namespace core
