#include "ExactOperations.h"

namespace core {
namespace {

// Entry by entry, each written out: "c12 = 1/2 + (-1/3) = 1/6".
Lines Entrywise(const ExactMatrix& a, const ExactMatrix& b, bool subtract) {
  const std::string name = subtract ? "A-B" : "A+B";
  Lines out{"A ="};
  WriteMatrix(out, a);
  out.push_back("B =");
  WriteMatrix(out, b);
  ExactMatrix c(a.Rows(), a.Columns());
  for (int r = 1; r <= c.Rows(); ++r) {
    for (int k = 1; k <= c.Columns(); ++k) out.push_back(EntrywiseText(a, b, r, k, subtract, &c(r, k)));
  }
  out.push_back("C = " + name + " =");
  WriteMatrix(out, c);
  out.push_back("Ответ: " + name + " =");
  WriteMatrix(out, c);
  return out;
}

}  // namespace

Lines ExactSumSteps(const ExactMatrix& a, const ExactMatrix& b) { return Entrywise(a, b, false); }
Lines ExactDifferenceSteps(const ExactMatrix& a, const ExactMatrix& b) { return Entrywise(a, b, true); }

}  // namespace core
