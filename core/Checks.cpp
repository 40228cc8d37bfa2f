/*
 * Puts a result back into what it was computed from: a product entry by entry, or a system
 * equation by equation. Each function compares exact values, goes on through the remaining rows
 * after one has failed, and returns whether all of them held.
 */
#include "ExactOperations.h"

namespace core {

bool WriteProductCheck(Solution& out, const ExactMatrix& a, const ExactMatrix& x, const ExactMatrix& expected,
                       const std::string& equality) {
  bool held = true;
  for (int r = 1; r <= a.Rows(); ++r) {
    for (int c = 1; c <= x.Columns(); ++c) {
      Rational value;
      out.Compute(ProductEntry(a, x, r, c, &value));
      held = held && value == expected(r, c);
    }
  }
  // Said as it is, should the program ever be wrong: a check that cannot
  // fail would be worth nothing.
  if (held) {
    // The caller's text must contain " = ": "A*F1 = λ1*F1" is cut there into the name "A*F1" and
    // the step "λ1*F1".
    const std::size_t is = equality.find(" = ");
    out.Compute(Chain{equality.substr(0, is), {Expression::OfName(equality.substr(is + 3))}, false});
  } else {
    out.Say(Phrase::kCheckFailed, {equality});
  }
  return held;
}

bool WriteSystemCheck(Solution& out, const ExactMatrix& coefficients, const std::vector<Rational>& x,
                      const std::vector<Rational>& rightSides) {
  bool held = true;
  for (int r = 1; r <= coefficients.Rows(); ++r) {
    Rational left;
    Computation line{{Substitution(coefficients, r, x, &left)}, false, std::nullopt};
    const Rational& right = rightSides[static_cast<std::size_t>(r - 1)];
    if (left != right) {
      line.differsFrom = right;
      held = false;
    }
    out.Add(std::move(line));
  }
  return held;
}

}  // namespace core
