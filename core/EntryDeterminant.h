// The value of a determinant over an entry type: exact numbers (Rational)
// or polynomials in λ (Polynomial), by the three ways a listing computes
// one:
//
//   FormulaDeterminant(m)     1 × 1 to 3 × 3: the products of the formula
//                             (for 3 × 3 the rule of triangles);
//   ExpansionDeterminant(m)   along the line with the most zeros, each
//                             minor by the formula up to 3 × 3 and by the
//                             same expansion beyond;
//   BareissDeterminant(m)     fraction-free elimination: every division is
//                             exact, so that polynomial entries stay
//                             polynomials.
//
// An entry type needs Entry(0), Entry(1), +, -, *, ==, and an exact
// quotient ExactQuotient(a, b) for a b that divides a.
#pragma once

#include <array>
#include <type_traits>
#include <vector>

#include "EntryMatrix.h"

namespace core {

inline Rational ExactQuotient(const Rational& a, const Rational& b) { return a / b; }

// One product of the formula of an n × n determinant: its sign and the
// positions (row, column) of its factors, in the order a listing writes
// them.
struct FormulaProduct {
  bool minus;
  std::vector<std::array<int, 2>> factors;
};

// The products of the formula for n = 1, 2 or 3.
inline std::vector<FormulaProduct> FormulaProducts(int n) {
  switch (n) {
    case 1:
      return {{false, {{1, 1}}}};
    case 2:
      return {{false, {{{1, 1}}, {{2, 2}}}}, {true, {{{1, 2}}, {{2, 1}}}}};
    default:
      // The rule of triangles: the main diagonal and its two parallel
      // triangles enter with "+", the other diagonal and its two with "-".
      return {{false, {{{1, 1}}, {{2, 2}}, {{3, 3}}}}, {false, {{{1, 2}}, {{2, 3}}, {{3, 1}}}},
              {false, {{{1, 3}}, {{2, 1}}, {{3, 2}}}}, {true, {{{1, 3}}, {{2, 2}}, {{3, 1}}}},
              {true, {{{1, 1}}, {{2, 3}}, {{3, 2}}}},  {true, {{{1, 2}}, {{2, 1}}, {{3, 3}}}}};
  }
}

template <class Entry>
Entry FormulaDeterminant(const Matrix<Entry>& m) {
  Entry sum(0);
  for (const FormulaProduct& p : FormulaProducts(m.Rows())) {
    Entry product(1);
    for (const auto& f : p.factors) product = product * m(f[0], f[1]);
    if (p.minus)
      sum = sum - product;
    else
      sum = sum + product;
  }
  return sum;
}

// The line to expand along: the most zeros; on a tie a row before a
// column, the lower number first, as a student scans the matrix.
struct ExpansionLine {
  bool column;
  int number;
  int zeros;
  // Entry t of the line, as (row, column).
  int Row(int t) const { return column ? t : number; }
  int Column(int t) const { return column ? number : t; }
};

// Of any matrix with square brackets' (r, c): Matrix<Entry>, ExactMatrix.
template <class M>
ExpansionLine MostZerosLine(const M& m) {
  const std::decay_t<decltype(m(1, 1))> zero(0);
  ExpansionLine best{false, 1, -1};
  for (bool column : {false, true}) {
    for (int k = 1; k <= m.Rows(); ++k) {
      int zeros = 0;
      for (int t = 1; t <= m.Rows(); ++t) zeros += (column ? m(t, k) : m(k, t)) == zero;
      if (zeros > best.zeros) best = {column, k, zeros};
    }
  }
  return best;
}

template <class Entry>
Entry ExpansionDeterminant(const Matrix<Entry>& m) {
  const int n = m.Rows();
  if (n <= 3) return FormulaDeterminant(m);
  const ExpansionLine line = MostZerosLine(m);
  const Entry zero(0);
  Entry sum(0);
  for (int t = 1; t <= n; ++t) {
    const int i = line.Row(t), j = line.Column(t);
    if (m(i, j) == zero) continue;
    const Entry term = m(i, j) * ExpansionDeterminant(m.Without(i, j));
    if ((i + j) % 2 == 0)
      sum = sum + term;
    else
      sum = sum - term;
  }
  return sum;
}

// Bareiss: after step k every entry below and right of the pivot is a
// 2 × 2 determinant divided by the previous pivot, exactly; the last one
// is the determinant. A zero pivot is swapped with the first non-zero
// entry below it, which changes the sign.
template <class Entry>
Entry BareissDeterminant(Matrix<Entry> m) {
  const int n = m.Rows();
  const Entry zero(0);
  Entry previous(1);
  bool negative = false;
  for (int k = 1; k < n; ++k) {
    if (m(k, k) == zero) {
      int r = k + 1;
      while (r <= n && m(r, k) == zero) ++r;
      if (r > n) return zero;
      m.SwapRows(k, r);
      negative = !negative;
    }
    for (int i = k + 1; i <= n; ++i) {
      for (int j = k + 1; j <= n; ++j)
        m(i, j) = ExactQuotient(m(i, j) * m(k, k) - m(i, k) * m(k, j), previous);
      m(i, k) = zero;
    }
    previous = m(k, k);
  }
  return negative ? zero - m(n, n) : m(n, n);
}

}  // namespace core
