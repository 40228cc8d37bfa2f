#include "Elimination.h"
#include "ExactOperations.h"

namespace core {

Lines RankSteps(const ExactMatrix& a) {
  Lines out{"A ="};
  WriteMatrix(out, a);
  ExactMatrix m = a;
  // The last matrix written is the echelon form (A itself when no step was
  // needed); its non-zero rows are the pivot rows.
  const Elimination e = Eliminate(m, m.Columns(), Reduce::kForward, 0, out);
  const std::string rank = "rang A = " + std::to_string(e.Rank());
  out.push_back(rank);
  out.push_back("Ответ: " + rank);
  return out;
}

}  // namespace core
