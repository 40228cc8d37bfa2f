// A matrix whose entries are exact numbers, polynomials in λ or
// expressions (Solution.h), rows and columns counted from 1, as ExactMatrix
// is for numbers alone:
//
//   Matrix<Polynomial> m = CharacteristicMatrix(a);   // A - λE
//   m(1, 1)                                          -> a11 - λ
//   ToEntries<Polynomial>(a)(2, 1)                    -> a21 as a constant
#pragma once

#include <cassert>
#include <type_traits>
#include <vector>

#include "Polynomial.h"
#include "StepWriter.h"

namespace core {

template <class Entry>
class Matrix {
 public:
  Matrix() = default;
  Matrix(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns), Zero()) {}
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  Entry& operator()(int r, int c) { return cells_[Index(r, c)]; }
  const Entry& operator()(int r, int c) const { return cells_[Index(r, c)]; }
  void SwapRows(int a, int b) {
    for (int c = 1; c <= columns_; ++c) std::swap((*this)(a, c), (*this)(b, c));
  }
  // The matrix without row i and column j: the minor's matrix.
  Matrix Without(int i, int j) const {
    Matrix minor(rows_ - 1, columns_ - 1);
    for (int r = 1, mr = 1; r <= rows_; ++r) {
      if (r == i) continue;
      for (int c = 1, mc = 1; c <= columns_; ++c)
        if (c != j) minor(mr, mc++) = (*this)(r, c);
      ++mr;
    }
    return minor;
  }
  bool operator==(const Matrix&) const = default;

 private:
  // 0, or an entry's own empty value where it is no number (an expression).
  static Entry Zero() {
    if constexpr (std::is_constructible_v<Entry, int>)
      return Entry(0);
    else
      return Entry{};
  }
  std::size_t Index(int r, int c) const {
    assert(r >= 1 && r <= rows_ && c >= 1 && c <= columns_);
    return static_cast<std::size_t>((r - 1) * columns_ + (c - 1));
  }
  int rows_ = 0;
  int columns_ = 0;
  std::vector<Entry> cells_;
};

// The numbers of a as entries of the given type.
template <class Entry>
Matrix<Entry> ToEntries(const ExactMatrix& a) {
  Matrix<Entry> m(a.Rows(), a.Columns());
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Columns(); ++c) m(r, c) = Entry(a(r, c));
  return m;
}

// A - λE of a square matrix: λ subtracted on the diagonal.
inline Matrix<Polynomial> CharacteristicMatrix(const ExactMatrix& a) {
  Matrix<Polynomial> m = ToEntries<Polynomial>(a);
  for (int i = 1; i <= a.Rows(); ++i) m(i, i) -= Polynomial::Lambda();
  return m;
}

}  // namespace core
