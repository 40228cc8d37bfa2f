/*
 * Solves a square system by determinants and writes each step into the solution. The determinant
 * of A comes first: when it is 0, the answer block says that the rule does not apply and nothing
 * more is computed. Otherwise each unknown is the determinant of A with one column replaced by b,
 * divided by det A. The values are then put back into the equations before the answer block states
 * them.
 */
#include "ExactOperations.h"

namespace core {

Solution CramerSteps(const ExactMatrix& a, const ExactMatrix& b, char separator) {
  const int n = a.Rows();
  Solution out;
  out.separator = separator;
  out.Show("A", a);
  out.Show("b", b);
  const Rational det = WriteDeterminantSteps(out, a, "A");
  if (det == 0) {
    out.Say(Phrase::kCramerInapplicable);
    out.BeginAnswer();
    out.Say(Phrase::kCramerInapplicableAnswer);
    return out;
  }
  out.Say(Phrase::kCramerApplies);
  std::vector<Rational> x;
  std::vector<Rational> rightSides;
  for (int r = 1; r <= n; ++r) rightSides.push_back(b(r, 1));
  for (int k = 1; k <= n; ++k) {
    // A_k: A with its column k replaced by b.
    ExactMatrix ak = a;
    for (int r = 1; r <= n; ++r) ak(r, k) = b(r, 1);
    const std::string name = "A_" + std::to_string(k);
    out.Show(name, ak);
    const Rational detK = WriteDeterminantSteps(out, ak, name);
    // The division is exact, and det is not 0 here: that case has returned above.
    x.push_back(detK / det);
    const auto quotient = [](Factor dividend, Factor divisor) {
      return Expression{Expression::Style::kWrittenOut,
                        {Term{false, {std::move(dividend)}, std::move(divisor)}}};
    };
    // The quotient of the two numbers, then its value where that reads
    // otherwise: "14/7 = 2", but "4/5" once.
    Chain chain{Numbered('x', k), {quotient(Factor::Name("det " + name), Factor::Name("det A"))}, true};
    Expression numbers = quotient(Factor::Number(detK), Factor::Number(det));
    if (ExpressionText(numbers) != ExactText(x.back())) chain.steps.push_back(std::move(numbers));
    chain.steps.push_back(Expression::Value(x.back()));
    out.Compute(std::move(chain));
  }
  out.BeginCheck();
  WriteSystemCheck(out, a, x, rightSides);
  out.BeginAnswer();
  AddUniqueAnswer(out, x);
  return out;
}

}  // namespace core
