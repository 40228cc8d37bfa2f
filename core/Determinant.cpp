#include <array>

#include "Elimination.h"
#include "ExactOperations.h"

namespace core {

DeterminantFormula FormulaOf(const ExactMatrix& a) {
  struct Product {
    bool minus;
    std::vector<std::array<int, 2>> factors;
  };
  std::vector<Product> products;
  switch (a.Rows()) {
    case 1:
      products = {{false, {{1, 1}}}};
      break;
    case 2:
      products = {{false, {{{1, 1}}, {{2, 2}}}}, {true, {{{1, 2}}, {{2, 1}}}}};
      break;
    default:
      // The rule of triangles: the main diagonal and its two parallel
      // triangles enter with "+", the other diagonal and its two with "-".
      products = {{false, {{{1, 1}}, {{2, 2}}, {{3, 3}}}}, {false, {{{1, 2}}, {{2, 3}}, {{3, 1}}}},
                  {false, {{{1, 3}}, {{2, 1}}, {{3, 2}}}}, {true, {{{1, 3}}, {{2, 2}}, {{3, 1}}}},
                  {true, {{{1, 1}}, {{2, 3}}, {{3, 2}}}},  {true, {{{1, 2}}, {{2, 1}}, {{3, 3}}}}};
      break;
  }
  DeterminantFormula f;
  for (std::size_t i = 0; i < products.size(); ++i) {
    const Product& p = products[i];
    const char* sign = p.minus ? " - " : " + ";
    if (i > 0) {
      f.products += sign;
      f.values += sign;
    }
    Rational value = 1;
    for (std::size_t k = 0; k < p.factors.size(); ++k) {
      const Rational& factor = a(p.factors[k][0], p.factors[k][1]);
      if (k > 0) f.products += '*';
      f.products += FactorText(factor);
      value *= factor;
    }
    f.values += SummandText(value);
    f.value += p.minus ? Rational(-value) : value;
  }
  return f;
}

Rational WriteDeterminantSteps(Lines& out, const ExactMatrix& a, const std::string& name, char separator) {
  const std::string det = "det " + name;
  const std::string first = det + " = ";
  // A computation goes on under its own "=".
  const std::string continued = std::string(det.size() + 1, ' ') + "= ";
  if (a.Rows() <= 3) {
    const DeterminantFormula f = FormulaOf(a);
    if (a.Rows() == 1) {
      out.push_back(first + ValueText(f.value, separator));
      return f.value;
    }
    out.push_back(first + f.products);
    out.push_back(continued + f.values);
    out.push_back(continued + ValueText(f.value, separator));
    return f.value;
  }
  // By elimination, the triangular form: an echelon form of a square
  // matrix has zeros below its diagonal, and each swap changes the sign.
  // Where the rows are seen to be dependent, the determinant is 0 and no
  // further step is needed.
  const std::string isZero = ": " + det + " = 0.";
  if (const int r = FirstZeroRow(a, a.Columns()); r != 0) {
    out.push_back("Строка " + std::to_string(r) + " состоит из нулей" + isZero);
    return 0;
  }
  if (const int c = FirstZeroColumn(a); c != 0) {
    out.push_back("Столбец " + std::to_string(c) + " состоит из нулей" + isZero);
    return 0;
  }
  ExactMatrix m = a;
  const Elimination e = Eliminate(m, m.Columns(), Reduce::kForward, 0, out, true);
  if (e.missingPivot != 0) {
    out.push_back("В столбце " + std::to_string(e.missingPivot) + " нет ведущего элемента" + isZero);
    return 0;
  }
  std::string product;
  Rational value = e.swaps % 2 == 0 ? 1 : -1;
  for (int i = 1; i <= m.Rows(); ++i) {
    if (i > 1) product += '*';
    product += FactorText(m(i, i));
    value *= m(i, i);
  }
  out.push_back(first + "(-1)^" + std::to_string(e.swaps) + " * " + product);
  out.push_back(continued + ValueText(value, separator));
  return value;
}

Lines DeterminantSteps(const ExactMatrix& a, char separator) {
  Lines out{"A ="};
  WriteMatrix(out, a);
  const Rational value = WriteDeterminantSteps(out, a, "A", separator);
  out.push_back("Ответ: det A = " + ValueText(value, separator));
  return out;
}

}  // namespace core
