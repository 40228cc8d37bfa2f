#include "Elimination.h"
#include "ExactOperations.h"

namespace core {

Lines SystemSteps(const ExactMatrix& a, char separator) {
  const int unknowns = a.Columns() - 1;
  Lines out{"A|b ="};
  WriteMatrix(out, a, unknowns);
  ExactMatrix m = a;
  // Forward: the right-hand sides are eliminated too, so that a pivot in
  // their column is a row 0 = b with b != 0.
  const Elimination e = Eliminate(m, a.Columns(), Reduce::kForward, unknowns, out);
  const int rankAb = e.Rank();
  const int rankA = rankAb > 0 && e.pivotColumns.back() == a.Columns() ? rankAb - 1 : rankAb;
  out.push_back("rang A = " + std::to_string(rankA) + ", rang A|b = " + std::to_string(rankAb));
  if (rankA < rankAb) return out;

  // Back: each pivot 1, zeros above it; then row i reads
  // x(pivot i) + sum over free unknowns of m(i, j)*xj = m(i, last).
  ClearAbovePivots(m, e, unknowns, out);
  std::vector<bool> basic(static_cast<std::size_t>(unknowns + 1), false);
  for (int c : e.pivotColumns) basic[static_cast<std::size_t>(c)] = true;
  const bool unique = rankA == unknowns;
  for (int i = 1; i <= rankA; ++i) {
    const int k = e.pivotColumns[static_cast<std::size_t>(i - 1)];
    const Rational& constant = m(i, a.Columns());
    const std::string line = Numbered('x', k) + " = ";
    if (unique) {
      out.push_back(line + ValueText(constant, separator));
      continue;
    }
    std::string expression = constant == 0 ? "" : ExactText(constant);
    for (int j = k + 1; j <= unknowns; ++j)
      if (!basic[static_cast<std::size_t>(j)])
        expression += TermText(-m(i, j), Numbered('x', j), expression.empty());
    out.push_back(line + (expression.empty() ? "0" : expression));
  }
  return out;
}

}  // namespace core
