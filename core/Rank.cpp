#include "Elimination.h"
#include "ExactOperations.h"

namespace core {

Solution RankSteps(const ExactMatrix& a) {
  Solution out;
  out.Show("A", a);
  ExactMatrix m = a;
  // The last matrix shown is the echelon form (A itself when no step was
  // needed); its non-zero rows are the pivot rows.
  const Elimination e = Eliminate(m, m.Columns(), Reduce::kForward, 0, out);
  const Chain rank{"rang A", {Expression::Value(e.Rank())}, false};
  out.Compute(rank);
  out.BeginAnswer();
  out.Compute(rank);
  return out;
}

}  // namespace core
