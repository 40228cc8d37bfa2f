/*
 * Solves a square system by determinants. A zero det A ends the listing early with its own answer
 * line. Otherwise each unknown comes from a determinant of its own, and the values are collected
 * in order, substituted back and written as the answer.
 */
#include "ExactOperations.h"

namespace core {

Lines CramerSteps(const ExactMatrix& a, const ExactMatrix& b, char separator) {
  const int n = a.Rows();
  Lines out{"A ="};
  WriteMatrix(out, a);
  out.push_back("b =");
  WriteMatrix(out, b);
  const Rational det = WriteDeterminantSteps(out, a, "A", separator);
  if (det == 0) {
    out.push_back("det A = 0: формулы Крамера неприменимы; есть ли решения, решает метод Гаусса (A*X=B).");
    out.push_back("Ответ: формулы Крамера неприменимы, det A = 0.");
    return out;
  }
  out.push_back("det A не равен нулю: решение единственное, xk = det A_k / det A.");
  std::vector<Rational> x;
  std::vector<Rational> rightSides;
  for (int r = 1; r <= n; ++r) rightSides.push_back(b(r, 1));
  for (int k = 1; k <= n; ++k) {
    // A_k: A with its column k replaced by b.
    ExactMatrix ak = a;
    for (int r = 1; r <= n; ++r) ak(r, k) = b(r, 1);
    const std::string name = "A_" + std::to_string(k);
    out.push_back(name + " =");
    WriteMatrix(out, ak);
    const Rational detK = WriteDeterminantSteps(out, ak, name, separator);
    // For A = (1 2 / 3 4) and b = (5, 6): det A = -2, det A_1 = 5*4 - 2*6 = 8, so x1 = -4.
    x.push_back(detK / det);
    out.push_back(Numbered('x', k) + " = det " + name + " / det A = " + FactorText(detK) + "/" +
                  FactorText(det) + " = " + ValueText(x.back(), separator));
  }
  out.push_back("Проверка:");
  WriteSystemCheck(out, a, x, rightSides);
  WriteUniqueAnswer(out, x, separator);
  return out;
}

}  // namespace core
