/*
 * Finds the inverse in fractions and writes the working down as it goes, by a method chosen by
 * size. Up to three rows the determinant comes first and, unless it is 0, the cofactors divided by
 * it; larger matrices are reduced together with E, and a singular one shows itself on the way.
 * Both paths leave the optional empty for a singular matrix, and InverseSteps then skips the check
 * and answers that there is no inverse.
 */
#include "Elimination.h"
#include "ExactOperations.h"

namespace core {
namespace {

std::string Index(int i, int j) { return std::to_string(i) + std::to_string(j); }

// "|4 6; 7 9|"
std::string InlineMatrix(const ExactMatrix& m) {
  std::string text = "|";
  for (int r = 1; r <= m.Rows(); ++r) {
    if (r > 1) text += "; ";
    for (int c = 1; c <= m.Columns(); ++c) {
      if (c > 1) text += ' ';
      text += ExactText(m(r, c));
    }
  }
  return text + "|";
}

// By cofactors: A^-1 = 1/det A * (Aij)^T, every cofactor with its minor.
ExactMatrix ByCofactors(const ExactMatrix& a, const Rational& det, Lines& out) {
  const int n = a.Rows();
  ExactMatrix adjugate(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const std::string ij = Index(i, j);
      // A 1 × 1 matrix has no minor to take, so its cofactor is set to 1 and the division below
      // gives 1/det A.
      if (n == 1) {
        out.push_back("A11 = 1");
        adjugate(1, 1) = 1;
        continue;
      }
      const ExactMatrix minor = a.Without(i, j);
      const DeterminantFormula f = FormulaOf(minor);
      std::string line = "M" + ij + " = ";
      if (n == 3) line += InlineMatrix(minor) + " = " + f.products + " = ";
      line += ExactText(f.value);
      const Rational cofactor = (i + j) % 2 == 0 ? f.value : Rational(-f.value);
      line += ", A" + ij + " = (-1)^(" + std::to_string(i) + "+" + std::to_string(j) + ")*" +
              FactorText(f.value) + " = " + ExactText(cofactor);
      out.push_back(std::move(line));
      // Stored with the indices swapped, so the matrix is already transposed when written. For (1
      // 2 / 3 4), A12 = -3 lands in row 2, column 1, and dividing by det A = -2 makes it 3/2.
      adjugate(j, i) = cofactor;
    }
  }
  out.push_back("(Aij)^T =");
  WriteMatrix(out, adjugate);
  // Needs det != 0, which WriteInverseSteps checks before it calls.
  out.push_back("A^-1 = 1/det A * (Aij)^T, 1/det A = " + ExactText(1 / det));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) adjugate(i, j) /= det;
  out.push_back("A^-1 =");
  WriteMatrix(out, adjugate);
  return adjugate;
}

// Gauss-Jordan on A|E: when the left half has become E, the right half is
// A^-1. It stops where the rows of A are seen to be dependent: a zero row
// in the left half, or a column without a pivot.
std::optional<ExactMatrix> ByGaussJordan(const ExactMatrix& a, Lines& out) {
  const int n = a.Rows();
  ExactMatrix m(n, 2 * n);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n; ++c) m(r, c) = a(r, c);
    m(r, n + r) = Rational(1);
  }
  out.push_back("A|E =");
  WriteMatrix(out, m, n);
  const std::string isZero = ": det A = 0.";
  // Only the first n columns are looked at: with E on the right, no whole row of A|E is zero.
  if (const int r = FirstZeroRow(m, n); r != 0) {
    out.push_back("Строка " + std::to_string(r) + " левой части состоит из нулей" + isZero);
    return std::nullopt;
  }
  const Elimination e = Eliminate(m, n, Reduce::kJordan, n, out, true, true);
  if (e.zeroRow != 0) {
    out.push_back("Строка " + std::to_string(e.zeroRow) + " левой части стала нулевой" + isZero);
    return std::nullopt;
  }
  if (e.missingPivot != 0) {
    out.push_back("В столбце " + std::to_string(e.missingPivot) + " нет ведущего элемента" + isZero);
    return std::nullopt;
  }
  ExactMatrix inverse(n, n);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) inverse(r, c) = m(r, n + c);
  out.push_back("A^-1 =");
  WriteMatrix(out, inverse);
  return inverse;
}

}  // namespace

std::optional<ExactMatrix> WriteInverseSteps(Lines& out, const ExactMatrix& a, char separator) {
  std::optional<ExactMatrix> inverse;
  // Beyond three rows no determinant is computed; singularity is found by the elimination itself.
  if (a.Rows() > 3) {
    inverse = ByGaussJordan(a, out);
  } else if (const Rational det = WriteDeterminantSteps(out, a, "A", separator); det != 0) {
    inverse = ByCofactors(a, det, out);
  }
  if (!inverse) out.push_back("det A = 0: матрица вырожденная.");
  return inverse;
}

Lines InverseSteps(const ExactMatrix& a, char separator) {
  Lines out{"A ="};
  WriteMatrix(out, a);
  const std::optional<ExactMatrix> inverse = WriteInverseSteps(out, a, separator);
  if (!inverse) {
    out.push_back("Ответ: обратной матрицы нет, det A = 0.");
    return out;
  }
  const int n = a.Rows();
  ExactMatrix identity(n, n);
  for (int i = 1; i <= n; ++i) identity(i, i) = Rational(1);
  out.push_back("Проверка:");
  WriteProductCheck(out, a, *inverse, identity, "A*A^-1 = E");
  out.push_back("Ответ: A^-1 =");
  WriteMatrix(out, *inverse);
  return out;
}

}  // namespace core
