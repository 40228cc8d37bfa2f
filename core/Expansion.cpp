#include "DeterminantParts.h"
#include "ExactOperations.h"

namespace core {

Solution ExpansionSteps(const ExactMatrix& a, char separator) {
  Solution out;
  out.separator = separator;
  out.Show("A", a);
  Rational value;
  if (a.Rows() == 1) {
    value = a(1, 1);
    out.Compute(Chain{"det A", {Expression::Value(value)}, true});
  } else {
    value = WriteExpansion(out, a, {"A", "det A", ""});
  }
  out.BeginAnswer();
  out.Compute(Chain{"det A", {Expression::Value(value)}, true});
  return out;
}

}  // namespace core
