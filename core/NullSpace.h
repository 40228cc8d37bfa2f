// The solutions of a homogeneous system M*X = 0 over a field of exact
// numbers (Rational, QuadraticSurd): Gauss–Jordan elimination to the
// reduced row echelon form, then one vector of the fundamental system per
// free unknown, that unknown 1 and the other free ones 0.
//
//   NullSpace of (1 2 / 2 4): rank 1, pivot column 1, the one vector (-2, 1).
#pragma once

#include <vector>

#include "EntryMatrix.h"

namespace core {

template <class Entry>
struct FundamentalSystem {
  Matrix<Entry> reduced;          // the reduced row echelon form
  std::vector<int> pivotColumns;  // by pivot row
  std::vector<int> freeColumns;
  // One per free column, in their order; entries 1..Columns() at 0..
  std::vector<std::vector<Entry>> vectors;
  int Rank() const { return static_cast<int>(pivotColumns.size()); }
};

template <class Entry>
FundamentalSystem<Entry> NullSpace(Matrix<Entry> m) {
  const Entry zero(0), one(1);
  FundamentalSystem<Entry> f;
  int row = 1;
  for (int c = 1; c <= m.Columns() && row <= m.Rows(); ++c) {
    int r = row;
    while (r <= m.Rows() && m(r, c) == zero) ++r;
    if (r > m.Rows()) continue;
    if (r != row) m.SwapRows(r, row);
    const Entry pivot = m(row, c);
    for (int j = c; j <= m.Columns(); ++j) m(row, j) = m(row, j) / pivot;
    for (int i = 1; i <= m.Rows(); ++i) {
      if (i == row || m(i, c) == zero) continue;
      const Entry factor = m(i, c);
      for (int j = c; j <= m.Columns(); ++j) m(i, j) = m(i, j) - factor * m(row, j);
    }
    f.pivotColumns.push_back(c);
    ++row;
  }
  for (int c = 1, k = 0; c <= m.Columns(); ++c) {
    if (k < f.Rank() && f.pivotColumns[static_cast<std::size_t>(k)] == c)
      ++k;
    else
      f.freeColumns.push_back(c);
  }
  for (int free : f.freeColumns) {
    std::vector<Entry> x(static_cast<std::size_t>(m.Columns()), zero);
    x[static_cast<std::size_t>(free - 1)] = one;
    for (int i = 1; i <= f.Rank(); ++i)
      x[static_cast<std::size_t>(f.pivotColumns[static_cast<std::size_t>(i - 1)] - 1)] = zero - m(i, free);
    f.vectors.push_back(std::move(x));
  }
  f.reduced = std::move(m);
  return f;
}

// A - λE over the entry type of λ.
template <class Entry>
Matrix<Entry> MinusOnDiagonal(const ExactMatrix& a, const Entry& lambda) {
  Matrix<Entry> m = ToEntries<Entry>(a);
  for (int i = 1; i <= a.Rows(); ++i) m(i, i) = m(i, i) - lambda;
  return m;
}

}  // namespace core
