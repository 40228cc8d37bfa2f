/*
 * Substitutes a finished answer back and writes the arithmetic out for the reader to follow. Both
 * checks compare exact fractions, with no tolerance. They go through all rows even after a
 * mismatch and return whether everything held.
 */
#include "ExactOperations.h"

namespace core {

bool WriteProductCheck(Lines& out, const ExactMatrix& a, const ExactMatrix& x, const ExactMatrix& expected,
                       const std::string& equality) {
  bool held = true;
  for (int r = 1; r <= a.Rows(); ++r) {
    for (int c = 1; c <= x.Columns(); ++c) {
      Rational value;
      out.push_back(ProductEntryText(a, x, r, c, &value));
      // The entry's text is already out when && skips a comparison, so one mismatch does not
      // shorten the listing.
      held = held && value == expected(r, c);
    }
  }
  // Said as it is, should the program ever be wrong: a check that cannot
  // fail would be worth nothing.
  out.push_back(held ? equality : "Проверка не сошлась: неверно, что " + equality + ".");
  return held;
}

bool WriteSystemCheck(Lines& out, const ExactMatrix& coefficients, const std::vector<Rational>& x,
                      const std::vector<Rational>& rightSides) {
  bool held = true;
  for (int r = 1; r <= coefficients.Rows(); ++r) {
    Rational left;
    std::string line = SubstitutionText(coefficients, r, x, &left);
    const Rational& right = rightSides[static_cast<std::size_t>(r - 1)];
    if (left != right) {
      line += " ≠ " + ExactText(right);
      held = false;
    }
    out.push_back(std::move(line));
  }
  return held;
}

}  // namespace core
