/*
 * Solves A*X = B by multiplying the inverse of A by B. The inverse comes first, and without one
 * the listing ends with that answer. Otherwise X is filled entry by entry, then multiplied by A
 * again for the check against B, and only then given as the answer.
 */
#include "ExactOperations.h"

namespace core {

Lines MatrixMethodSteps(const ExactMatrix& a, const ExactMatrix& b, char separator) {
  Lines out{"A ="};
  WriteMatrix(out, a);
  out.push_back("B =");
  WriteMatrix(out, b);
  const std::optional<ExactMatrix> inverse = WriteInverseSteps(out, a, separator);
  if (!inverse) {
    out.push_back(
        "Обратной матрицы нет: матричный метод неприменим; есть ли решения, решает метод Гаусса (A*X=B).");
    out.push_back("Ответ: обратной матрицы нет, det A = 0.");
    return out;
  }
  // With one column the entries of X are the unknowns x1, x2, ...; with
  // several, x11, x12, ... as the entries of any matrix.
  const bool column = b.Columns() == 1;
  ExactMatrix x(b.Rows(), b.Columns());
  out.push_back("X = A^-1*B:");
  for (int r = 1; r <= x.Rows(); ++r) {
    for (int c = 1; c <= x.Columns(); ++c) {
      const std::string entry = ProductEntryText(*inverse, b, r, c, &x(r, c));
      const std::string name = column ? Numbered('x', r) : Indexed('x', r, c);
      // The product line names its entry as one of a general product; the text from the first " =
      // " on is kept and the unknown's name put before it.
      out.push_back(name + entry.substr(entry.find(" = ")));
    }
  }
  out.push_back("X =");
  WriteMatrix(out, x);
  out.push_back("Проверка:");
  WriteProductCheck(out, a, x, b, "A*X = B");
  if (column) {
    std::vector<Rational> unknowns;
    for (int r = 1; r <= x.Rows(); ++r) unknowns.push_back(x(r, 1));
    WriteUniqueAnswer(out, unknowns, separator);
  } else {
    out.push_back("Ответ: X =");
    WriteMatrix(out, x);
  }
  return out;
}

}  // namespace core
