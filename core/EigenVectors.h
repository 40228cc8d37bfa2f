// The eigenvectors of a square matrix for each of its eigenvalues
// (EigenValues.h), exactly: for a rational eigenvalue the fundamental
// system of (A - λE)*X = 0 over the fractions, for a root p ± q*√d of a
// quadratic factor over the numbers p + q*√d (complex for d < 0, where
// the vectors are complex too). A root known only approximately has no
// vectors computed, but its geometric multiplicity is still exact: the
// roots of a factor g without rational roots or a split have together
// n - rang g(A) independent vectors, shared equally among them where g is
// irreducible.
//
//   AnalyseEigen of (2 1 / 0 2): λ1 = 2, algebraic 2, geometric 1, vector
//   (1, 0); not diagonalizable.
#pragma once

#include <vector>

#include "EigenValues.h"
#include "NullSpace.h"
#include "StepWriter.h"

namespace core {

struct EigenSpace {
  // The eigenvalue: roots.roots[root], and for a pair the "+" (0) or the
  // "-" (1) one.
  std::size_t root;
  int which;
  int geometric;
  // The fundamental system of A - λE for the kinds computed exactly; the
  // reduced matrix and the vectors are empty for the approximate ones.
  FundamentalSystem<Rational> rational;
  FundamentalSystem<QuadraticSurd> surd;
};

struct EigenAnalysis {
  Polynomial characteristic;  // det(A - λE)
  Roots roots;
  // One per rational or approximate real root, two per pair, in the
  // order of roots.roots.
  std::vector<EigenSpace> spaces;
  // Every root real and the geometric multiplicities adding up to n.
  bool diagonalizable;
};

// For a square matrix of at least one row.
EigenAnalysis AnalyseEigen(const ExactMatrix& a);

// a*b, for a.Columns() == b.Rows().
ExactMatrix MatrixProduct(const ExactMatrix& a, const ExactMatrix& b);

// The eigenvalue of a space as an exact number (kRational, kQuadratic).
QuadraticSurd EigenvalueOf(const EigenAnalysis& e, const EigenSpace& s);

}  // namespace core
